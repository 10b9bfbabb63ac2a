// TileMap: one page of the level map: a tile map read from a TMX file, with a level button at each
// object of its group "object", looping skeletons at the objects of "adornment" and particle effects
// at those of "adornment2". The scrolling map tells the page which levels it shows and where it
// stands; the page only renumbers its buttons:
//
//   TileMap* page = TileMap::create("background/background.tmx");
//   page->refreshAllButton(30, 0);            // the buttons now show levels 31, 32, ...
//   LevelButton* b = page->getButtonWithLevel(31);
//
// A file without the group "object" gives a page without buttons; a missing number in an object
// reads 0.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"

namespace engine {
class TileMap;
}

class LevelButton;

class TileMap : public cc::CreateT<TileMap, engine::Node> {
public:
    static constexpr int kFirstButtonZOrder = 2000;
    static constexpr int kEffectZOrder = 4000;

    ~TileMap() override;

    virtual bool init(const std::string& tmxFile);
    // The tile map's content size (not the page node's).
    engine::Size getContentSize() const;

    // The buttons show levels start + 1, start + 2, ...; those past the level after the last level
    // are hidden.
    void refreshAllButton(uint64_t start, int unused);
    // The centre of the level's button in the page's space; the level must lie on the page.
    engine::Vec2 getButtonPositionWithLevel(int level) const;
    void setContentSize(engine::Size size) override;
    void setInnerMapPosition(engine::Vec2 position);
    // The button showing the level, or null when the level is not on this page.
    LevelButton* getButtonWithLevel(int level) const;

    engine::TileMap* getMap() const { return map_; }
    uint64_t getStartLevel() const { return startLevel_; }
    const std::vector<LevelButton*>& getButtons() const { return buttons_; }

private:
    void addButtons();
    void addSkeletons();
    void addEffects();

    engine::TileMap* map_ = nullptr;
    uint64_t startLevel_ = 0;
    // Children of the tile map, which keeps them alive.
    std::vector<LevelButton*> buttons_;
};
