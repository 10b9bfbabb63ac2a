/*
 * Writes small TMX maps, loads them and checks the sizes, layers, tilesets, objects and properties
 * that come out. Most maps are described by short text lines that the fixture turns into TMX and
 * stores as a resource; a few are given as raw XML to reach structures or errors directly. Two
 * parameterised suites run one body over a table, for layer encodings and for refused maps. Damage
 * to the map element refuses the whole map, whereas an unreadable layer or tileset is logged and
 * left empty while the rest still loads.
 */
#include "engine/nodes/tile_map.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testing/harness.h"
#include "tmx_writer.h"

namespace engine::test {
namespace {

class TileMaps : public EngineTest {
protected:
    std::string writeMap(const std::string& name, const std::vector<std::string>& lines) {
        std::string tmx, error;
        // ASSERT_TRUE cannot be used in a function that returns a value, so a bad line is reported
        // here and the test carries on with whatever text was produced.
        EXPECT_TRUE(tmx_writer::fromLines(lines, &tmx, &error)) << error;
        roots().writeResource(name, tmx);
        return tmx;
    }
};

TEST_F(TileMaps, SmallMapGivesSizesObjectsAndTypedProperties) {
    // A property line belongs to the item above it: theme goes to the map, while the last four go
    // to flower. Object lines give name, type, x, y, width and height, with a dash for an empty
    // name or type.
    writeMap(
        "background/page.tmx",
        {"map 10 8 64 64", "property theme string meadow", "tileset 1 meadow 64 64 image meadow.png 256 64",
         "layer ground csv fill 1", "group object", "object - - 100 200 80 60", "object - - 300 100 80 60",
         "group adornment", "object flower skeleton 40 40 20 30", "property animation string idle",
         "property loops int 3", "property speed float 1.5", "property shown bool true"});
    TileMap* map = TileMap::load("background/page.tmx");
    ASSERT_NE(map, nullptr);
    // The content size is tiles times tile size: 10 * 64 = 640 by 8 * 64 = 512.
    EXPECT_EQ(map->contentSize(), Size(640, 512));
    EXPECT_EQ(map->anchor(), Vec2(0, 0));
    EXPECT_EQ(map->mapWidth(), 10);
    EXPECT_EQ(map->tileSize(), Size(64, 64));
    EXPECT_EQ(map->property("theme").asString(), "meadow");
    ASSERT_EQ(map->tilesets().size(), 1u);
    EXPECT_EQ(map->tilesets()[0].image, "meadow.png");
    EXPECT_EQ(map->tilesets()[0].imageSize, Size(256, 64));
    ASSERT_NE(map->layer("ground"), nullptr);
    EXPECT_EQ(map->layer("ground")->gids.size(), 80u);
    // Column 9 of row 7 is the last cell, index 7 * 10 + 9 = 79 of the 80, so the fill must have
    // reached the end.
    EXPECT_EQ(map->layer("ground")->gidAt(9, 7), 1u);

    const TmxObjectGroup* buttons = map->objectGroup("object");
    ASSERT_NE(buttons, nullptr);
    ASSERT_EQ(buttons->objects.size(), 2u);
    const Value first(buttons->objects[0]);
    EXPECT_DOUBLE_EQ(first["x"].asDouble(), 100);
    // The map file measures y downward to the object's top edge, whereas the loaded y goes up from
    // the map's bottom to the object's lower edge: 512 - 200 - 60 = 252.
    EXPECT_DOUBLE_EQ(first["y"].asDouble(), 512 - 200 - 60);  // turned y-up
    EXPECT_DOUBLE_EQ(first["width"].asDouble(), 80);
    EXPECT_DOUBLE_EQ(first["height"].asDouble(), 60);
    EXPECT_EQ(first["name"].asString(), "");

    const Value flower(map->objectGroup("adornment")->objects.at(0));
    EXPECT_EQ(flower["name"].asString(), "flower");
    EXPECT_EQ(flower["type"].asString(), "skeleton");
    // Custom properties are read by key from the same value as name and type, and they keep the
    // type declared in the map.
    EXPECT_EQ(flower["animation"].asString(), "idle");
    EXPECT_TRUE(flower["loops"].isInt());
    EXPECT_EQ(flower["loops"].asInt(), 3);
    EXPECT_TRUE(flower["speed"].isDouble());
    EXPECT_TRUE(flower["shown"].isBool());
    EXPECT_NE(map->objectGroup("adornment")->object("flower"), nullptr);
}

TEST_F(TileMaps, MissingGroupIsNull) {
    writeMap("m.tmx", {"map 2 2 16 16", "group object", "object - - 0 0 16 16"});
    TileMap* map = TileMap::load("m.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_NE(map->objectGroup("object"), nullptr);
    EXPECT_EQ(map->objectGroup("adornment2"), nullptr);
    EXPECT_TRUE(map->property("none").isNull());
}

struct EncodingCase {
    const char* encoding;
    bool readable;
};

// Deriving from both bases gives the test body writeMap as well as GetParam.
class TileMapEncodings : public TileMaps, public ::testing::WithParamInterface<EncodingCase> {};

TEST_P(TileMapEncodings, LayerDataIsReadOrLeftEmpty) {
    // The same six gids fill the 3 x 2 layer under every encoding. The fifth, 2147483653, is 2^31
    // + 5: tile 5 with the top bit set, which TMX uses as a flip flag. It does not fit a signed
    // 32-bit integer.
    const std::string tmx = writeMap(
        "e.tmx", {"map 3 2 16 16", std::string("layer a ") + GetParam().encoding + " 1,2,3,4,2147483653,6"});
    TileMap* map = TileMap::load("e.tmx");
    ASSERT_NE(map, nullptr);
    const TmxLayer* layer = map->layer("a");
    ASSERT_NE(layer, nullptr);
    if (GetParam().readable) {
        EXPECT_EQ(layer->gids, (std::vector<uint32_t>{1, 2, 3, 4, 2147483653u, 6}));
        // Row 1, column 1 is index 1 * 3 + 1 = 4, the fifth gid.
        EXPECT_EQ(layer->gidAt(1, 1), 2147483653u);  // flip flags kept
        // Column 3 is past the end of the row and gives 0. Plain index arithmetic would have given
        // 4, the first cell of the next row.
        EXPECT_EQ(layer->gidAt(3, 0), 0u);
    } else {
        // The layer can still be found by name; it just holds no gids, so callers must not assume
        // width times height entries.
        EXPECT_TRUE(layer->gids.empty());
        EXPECT_TRUE(logs().contains("compressed layer data is not read: a"));
    }
}

INSTANTIATE_TEST_SUITE_P(Table, TileMapEncodings,
                         ::testing::Values(EncodingCase{"xml", true}, EncodingCase{"csv", true},
                                           EncodingCase{"base64", true}, EncodingCase{"base64-zlib", false}));

TEST_F(TileMaps, LayerDataOfTheWrongSizeStaysEmptyAndTheRestLoads) {
    // The layer supplies 3 gids where 3 * 2 = 6 are needed. It is emptied as a whole, not filled
    // in part.
    writeMap("w.tmx", {"map 3 2 16 16", "layer short csv 1,2,3", "group g", "object a - 1 2 3 4"});
    TileMap* map = TileMap::load("w.tmx");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->layer("short")->gids.empty());
    EXPECT_TRUE(logs().contains("layer data does not match its size: short"));
    EXPECT_EQ(map->objectGroup("g")->objects.size(), 1u);
}

TEST_F(TileMaps, PolygonPointsAreRelativeAndTurnedUp) {
    writeMap("p.tmx", {"map 4 4 10 10", "group shapes", "object tri - 5 5 0 0 polygon 0,0 10,0 10,20"});
    TileMap* map = TileMap::load("p.tmx");
    ASSERT_NE(map, nullptr);
    const Value tri(map->objectGroup("shapes")->objects.at(0));
    ASSERT_EQ(tri["points"].size(), 3u);
    EXPECT_DOUBLE_EQ(tri["points"].at(2)["x"].asDouble(), 10);
    // Points are relative to the object, so turning y up just changes the sign: 20 down becomes
    // -20. The object's own y is taken from the map height of 4 * 10 = 40.
    EXPECT_DOUBLE_EQ(tri["points"].at(2)["y"].asDouble(), -20);
    EXPECT_DOUBLE_EQ(tri["y"].asDouble(), 40 - 5);
}

TEST_F(TileMaps, ExternalTilesetIsReadBesideTheMap) {
    tmx_writer::Tileset set;
    set.name = "shared";
    set.tileWidth = set.tileHeight = 8;
    set.image = "shared.png";
    set.imageWidth = 64;
    set.imageHeight = 8;
    roots().writeResource("maps/shared.tsx", tmx_writer::writeTileset(set));
    // Both sources are bare names, looked up in the map's own folder, which is why the tileset was
    // written as maps/shared.tsx. gone.tsx does not exist, yet it keeps its place in the list with
    // an empty name.
    writeMap("maps/x.tmx",
             {"map 1 1 8 8", "tileset 5 - 8 8 source shared.tsx", "tileset 9 - 8 8 source gone.tsx"});
    TileMap* map = TileMap::load("maps/x.tmx");
    ASSERT_NE(map, nullptr);
    ASSERT_EQ(map->tilesets().size(), 2u);
    EXPECT_EQ(map->tilesets()[0].firstGid, 5);
    EXPECT_EQ(map->tilesets()[0].name, "shared");
    EXPECT_EQ(map->tilesets()[0].image, "shared.png");
    EXPECT_TRUE(map->tilesets()[1].name.empty());
    EXPECT_TRUE(logs().contains("tileset not readable: gone.tsx"));
}

TEST_F(TileMaps, ObjectGroupsInsideLayerGroupsKeepDocumentOrder) {
    // Groups are walked depth first and flattened: b and c lie one and two levels down but still
    // come between a and d.
    TileMap* map = TileMap::fromText(
        "<map orientation=\"orthogonal\" width=\"1\" height=\"1\" tilewidth=\"4\" tileheight=\"4\">"
        "<objectgroup name=\"a\"/><group name=\"g\"><objectgroup name=\"b\"/><group><objectgroup name=\"c\"/>"
        "</group></group><objectgroup name=\"d\"/></map>");
    ASSERT_NE(map, nullptr);
    std::vector<std::string> names;
    for (const auto& g : map->objectGroups())
        names.push_back(g.name);
    EXPECT_EQ(names, (std::vector<std::string>{"a", "b", "c", "d"}));
}

struct BadCase {
    const char* what;
    // A std::string, since one row has a zero byte inside the text and a plain C string would end
    // there.
    std::string text;
    const char* logged;
};

class TileMapRefusals : public TileMaps, public ::testing::WithParamInterface<BadCase> {};

TEST_P(TileMapRefusals, GiveNullAndALine) {
    EXPECT_EQ(TileMap::fromText(GetParam().text), nullptr) << GetParam().what;
    EXPECT_TRUE(logs().contains(GetParam().logged)) << GetParam().what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, TileMapRefusals,
    ::testing::Values(BadCase{"malformed", "<map><layer></map>", "tmx: malformed"},
                      BadCase{"no map", "<tileset/>", "tmx: no <map> element"},
                      BadCase{"isometric", "<map orientation=\"isometric\" width=\"1\" height=\"1\"/>",
                              "only orthogonal maps are read, not isometric"},
                      BadCase{"huge", "<map width=\"70000\" height=\"1\" tilewidth=\"1\" tileheight=\"1\"/>",
                              "tmx: map size out of range"},
                      BadCase{"negative", "<map width=\"-3\" height=\"1\"/>", "tmx: map size out of range"},
                      BadCase{"NUL", std::string("<map/>\0<x>", 9), "tmx: NUL byte in the map"}));

TEST_F(TileMaps, MissingFileIsNullAndLogged) {
    EXPECT_EQ(TileMap::load("background/none.tmx"), nullptr);
    EXPECT_TRUE(logs().contains("tmx: no file background/none.tmx"));
}

TEST_F(TileMaps, OversizedLayerIsRefusedWithoutReadingIt) {
    // 65536 * 65536 is 2^32 cells, one more than an unsigned 32-bit number can hold, and at four
    // bytes a gid would take 16 GiB. The map size itself is accepted, unlike 70000 above; the
    // layer alone is refused.
    TileMap* map = TileMap::fromText(
        "<map width=\"65536\" height=\"65536\" tilewidth=\"1\" tileheight=\"1\">"
        "<layer name=\"big\"><data encoding=\"csv\">1</data></layer></map>");
    ASSERT_NE(map, nullptr);
    EXPECT_TRUE(map->layer("big")->gids.empty());
    EXPECT_TRUE(logs().contains("tmx: layer too large: big"));
}

}  // namespace
}  // namespace engine::test
