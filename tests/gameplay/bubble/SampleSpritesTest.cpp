// The sprite sheets of the sample data set hold every frame the bubbles, covers and aim line look up,
// for every bubble and cell property the sample levels use.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

#include "BubbleFixture.h"
#include "engine/services/files.h"
#include "gameplay/bubble/Cover.h"
#include "gameplay/level/LevelLoad.h"

namespace bubbletest {
namespace {

// Binary mode keeps the level bytes free of newline translation. A file that cannot be opened
// gives an empty vector and no error here, so callers have to check what they loaded.
std::vector<uint8_t> readSample(const std::string& name) {
    std::ifstream in(std::string(ORV_SAMPLE_DATA_DIR) + "/" + name, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

class SampleSprites : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The sheet names below are relative, so the data directory must be on the search path
        // before they are added. A failed ASSERT in SetUp also keeps the test body from running.
        engine::Files::instance().addSearchPath(ORV_SAMPLE_DATA_DIR, true);
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/bubbles.plist"));
        ASSERT_TRUE(engine::SheetFrameStore::current().addSheet("plist/imgs.plist"));
    }
    static bool has(const std::string& name) { return engine::SheetFrameStore::current().contains(name); }
};

TEST_F(SampleSprites, EveryNamedFrameIsThere) {
    std::vector<std::string> names = {"sehngzi.png", "bubbles/fire_energy.png", Bubble::kMaskFrame};
    // An empty name marks a type without a frame. Reading its first character needs
    // bubbleFrameName to return a valid string for all 256 types.
    for (int type = 0; type <= 255; ++type)
        if (*BubbleUtils::bubbleFrameName(type)) names.push_back(BubbleUtils::bubbleFrameName(type));
    for (int colour = 0; colour <= 7; ++colour) {
        names.push_back(SingleColorBubble::frameName(colour));
        names.push_back(BubbleUtils::aimDotFrameName(colour));
    }
    // Plain overlays at every level a board uses: colours 1-6, stone 1-3, chain 1-2, count-downs 1-10.
    const int highest[] = {0, 6, 1, 3, 1, 0, 1, 2, 10, 1, 6};
    // The table is indexed by property and slot 0 is filler: property 8 is tried with values 1 to
    // 10, property 5 with none. Raising the loop limit needs a further entry in the table.
    for (int index = 1; index <= 10; ++index)
        for (int value = 1; value <= highest[index]; ++value)
            if (!BubbleUtils::propertyFrameName(index, value).empty())
                names.push_back(BubbleUtils::propertyFrameName(index, value));
    for (const std::string& name : names)
        EXPECT_TRUE(has(name)) << name;
}

TEST_F(SampleSprites, EveryBubbleAndOverlayOfTheSampleLevelsHasAPicture) {
    for (const char* set : {"normal_stage.bin", "hard_stage.bin", "chanllenge_stage.bin"}) {
        LevelLoad load;
        load.loadData(readSample(set), set);
        ASSERT_GT(load.getLevelCount(), 0) << set;
        // Levels are numbered from 1, so the count itself is a valid level.
        for (int level = 1; level <= load.getLevelCount(); ++level) {
            const LevelMeta* meta = load.getLevelMeta(level);
            ASSERT_NE(meta, nullptr);
            for (int r = 0; r < meta->rows; ++r) {
                for (const TileData& cell : meta->cells[r]) {
                    // The first number of a cell is the bubble type; an empty cell or type 0 holds
                    // no bubble.
                    if (cell.empty() || cell[0] == 0) continue;
                    SCOPED_TRACE(std::string(set) + " level " + std::to_string(level) + " type " +
                                 std::to_string(cell[0]));
                    // Random placeholders resolve to colours, which have pictures.
                    const int type = (cell[0] >= 17 && cell[0] <= 21) || cell[0] == 31 ? 1 : cell[0];
                    Bubble* bubble = BubbleUtils::createBubble(type, r, 0);
                    ASSERT_NE(bubble, nullptr);
                    // A bubble may come without a main sprite, and then there is no picture to
                    // check.
                    if (bubble->getMainSprite()) EXPECT_TRUE(bubble->getMainSprite()->hasPicture());
                    // The position in the cell is the property index and the number there its
                    // value: a 2 in cell[3] asks for propertyFrameName(3, 2). Zero means the
                    // property is not set, and an empty name means there is no plain frame to look
                    // for.
                    for (size_t i = 1; i < cell.size(); ++i) {
                        const std::string frame =
                            BubbleUtils::propertyFrameName(static_cast<int>(i), cell[i]);
                        if (cell[i] != 0 && !frame.empty()) EXPECT_TRUE(has(frame)) << frame;
                    }
                }
            }
        }
    }
}

}  // namespace
}  // namespace bubbletest
