// ScrollMap: the level map of the map forms. A vertical scroll view whose content is a column of map
// pages, level 1 at the bottom: page p of the column is shown by page object p mod 3, so while the
// player scrolls, the three page objects move up and down and renumber their buttons. An extension
// picture fills the space below page 0. The map also owns the level icon above the top level, shows
// the map form's play button (the jump button) only while the view stands well above the bottom,
// answers the developer panel's jump-to-level event and plays the unlock animation after a win:
//
//   ScrollMap* map = ScrollMap::create();
//   map->initScroll(runningForm);            // the top level's page, the icon, the jump listener
//   map->jumpToLevelId(GameData::getInstance()->currentLevel);
//   map->unLockNewLevel([](int level, int unlocked) { ... });   // always on a later tick
//   mapForm->findChildByName("map", "tb1")->addChild(map);
//
// Content coordinates: the content's origin is its bottom-left corner; its y position is 0 with the
// content's bottom at the view's bottom, negative when scrolled up.
//
// The geometry needs pages with buttons and a positive height; with pages that lack either, the map
// shows no page and every level lies on page 0. Levels are taken inside 1..level count + 1.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "forms/menu/TileMap.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {
class UIScrollView;
}
namespace engine::ui {
class Scroller;
}

class LevelButton;

class ScrollMap : public cc::CreateT<ScrollMap, engine::Node> {
public:
    using UnlockCallback = std::function<void(int level, int unlocked)>;

    static constexpr const char* kExtensionPicture = "background/background_ex.png";
    static constexpr const char* kIconSkeleton = "level_icon";
    static constexpr const char* kIconName = "icon";
    static constexpr const char* kAchievementFrame = "img/icon_achive.png";
    static constexpr const char* kAchievementEffect = "ach_unlock";
    static constexpr const char* kUnlockSound = "sounds/level_open.mp3";
    static constexpr const char* kAchievementSound = "sounds/ach_up.mp3";
    static constexpr int kIconZOrder = 1000;
    static constexpr int kFlightZOrder = 10000;
    static constexpr float kIconRise = 100;
    static constexpr int kContentTopMargin = 500;
    // The jump button shows while the content stands more than this far above the bottom.
    static constexpr float kJumpButtonDepth = -400;

    // The page files: "background/background.tmx" three times; also the number of page objects.
    static std::vector<std::string> _tiledMapNameList;

    ~ScrollMap() override;
    bool init() override;

    void initScroll(cc::UIBase* runningForm);
    void jumpToBottom();
    void jumpToTop();
    void jumpToLevelId(int level);
    void scrollToLevelId(int level, std::function<void()> done);
    void setjumpButton(cc::UIBase* button);
    void unLockNewLevel(UnlockCallback callback);
    void scrollViewDidScroll(engine::ui::Scroller* scroller);

    void refreshPageWithIndex(int page);
    void refreshAroundPageWithIndex(int page);
    void refreshIconPositionWithLevel(int level);
    engine::Vec2 getIconPositionWithLevel(int level) const;

    void playUnlockEffect(int newLevel, int previousLevel, UnlockCallback callback);
    void runIcon(std::function<void(int)> done, int fromLevel, int toLevel);

    // Geometry.
    int getPageIndexWithLevel(int level) const;
    uint64_t getStartLevelWithPageIndex(int page) const;
    int getPagePositionYWithIndex(int page) const;
    int getPageIndexWithPositionY(uint32_t y) const;
    TileMap* getPageWithLevel(int level) const;
    LevelButton* getButtonWithLevel(int level) const;
    engine::Vec2 getButtonPositionAtMapWithLevel(int level) const;

    // State, for the forms and tests.
    cc::UIScrollView* getScrollView() const { return scrollView_; }
    engine::Node* getScrollContent() const;
    float getContentY() const;
    engine::Node* getLevelIcon() const;
    const std::vector<engine::Ptr<TileMap>>& getPages() const { return pages_; }
    int getCurrentPage() const { return currentPage_; }
    int getIconLevel() const { return iconLevel_; }
    int getContentHeight() const { return contentHeight_; }
    int getLastPage() const { return lastPage_; }
    int getBottomOffset() const { return bottomOffset_; }
    int getTopClamp() const { return topClamp_; }
    uint32_t getCycleHeight() const { return cycleHeight_; }
    uint32_t getLevelsPerCycle() const { return levelsPerCycle_; }
    bool hasUsablePages() const { return usable_; }

private:
    int pageCount() const { return static_cast<int>(pages_.size()); }
    int clampLevel(int level) const;
    float pageHeight(int object) const;
    void placePage(int page);
    float jumpPercentForLevel(int level) const;
    void updateJumpButton(float contentY);
    void flyAchievementIcon(int toLevel, std::function<void(int)> done);
    // Runs the function on a later tick (a zero delay on this node).
    void later(std::function<void()> fn);

    int currentPage_ = 0;
    float lastContentY_ = 0;
    int iconLevel_ = 0;
    int contentHeight_ = 0;
    int lastPage_ = 0;
    int bottomOffset_ = 0;
    int topClamp_ = 0;
    engine::Size visibleSize_;
    std::vector<engine::Ptr<TileMap>> pages_;
    cc::UIScrollView* scrollView_ = nullptr;
    uint32_t cycleHeight_ = 0;
    uint32_t levelsPerCycle_ = 0;
    // Neither is owned.
    cc::WeakNodeRef<cc::UIBase> jumpButton_;
    cc::WeakNodeRef<cc::UIBase> runningForm_;
    bool usable_ = false;
};
