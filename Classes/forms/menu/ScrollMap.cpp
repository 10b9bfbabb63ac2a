/*
 * Maps levels to places in a tall scrolling column and keeps a few page objects moving to where
 * the player looks. init measures the pages and builds the scroll view; initScroll then places the
 * first page and the icon. From then on scroll events reach scrollViewDidScroll, which picks a
 * page from the leading edge of the view and has placePage move and renumber its object. The
 * unlock animation is a chain of callbacks: star action, unlock effect, icon walk, optional
 * achievement flight, and finally the caller's callback.
 */
#include "forms/menu/ScrollMap.h"

#include <algorithm>
#include <cmath>

#include "app/config/RemoteConfig.h"
#include "devpanel/SunflowerBible.h"
#include "engine/core/actions/act.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "engine/widgets/scroller.h"
#include "forms/menu/LevelButton.h"
#include "forms/menu/MenuScreen.h"
#include "forms/menu/TileMap.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIScrollView.h"
#include "player/AchievementSystem.h"
#include "player/UserManager.h"

namespace act = engine::act;

std::vector<std::string> ScrollMap::_tiledMapNameList = {
    "background/background.tmx", "background/background.tmx", "background/background.tmx"};

ScrollMap::~ScrollMap() = default;

bool ScrollMap::init() {
    if (!engine::Node::init()) return false;
    usable_ = true;
    for (const std::string& name : _tiledMapNameList) {
        TileMap* page = TileMap::create(name);
        if (!page) return false;
        pages_.emplace_back(page);
        const size_t buttons = page->getButtons().size();
        const float height = page->getContentSize().height;
        levelsPerCycle_ += static_cast<uint32_t>(buttons);
        // The sum is cut to a whole number after each page, the same way getPagePositionYWithIndex
        // adds heights, so both agree on where a cycle ends.
        cycleHeight_ = static_cast<uint32_t>(std::max(0.0f, static_cast<float>(cycleHeight_) + height));
        if (height <= 0) usable_ = false;
    }
    // The geometry methods divide by levelsPerCycle_ and pageCount(), so they return early when
    // usable_ is false. init still goes on and can succeed.
    if (levelsPerCycle_ == 0 || pages_.empty()) usable_ = false;
    if (!usable_)
        engine::log::warn("ScrollMap: the map pages have no buttons or no height; no page is shown");

    engine::Sprite* picture = engine::Sprite::create(kExtensionPicture);
    float pictureHeight = 0;
    if (picture) {
        picture->setAnchor({0, 1});
        pictureHeight = picture->contentSize().height;
        picture->setY(pictureHeight / 3);
    }
    // The picture's top edge stands at a third of its height and the rest hangs below the
    // content's origin. With a height of 300, page 0 starts at y 100 and the content may be pulled
    // up by 200, just enough to show the picture's lower end.
    topClamp_ = static_cast<int>(2 * (pictureHeight / 3));
    bottomOffset_ = static_cast<int>(pictureHeight / 3);

    lastPage_ = getPageIndexWithLevel(GameData::getInstance()->maxLevel);
    contentHeight_ = getPagePositionYWithIndex(lastPage_ + 1) + kContentTopMargin;
    visibleSize_ = menu::visibleSize();

    scrollView_ = cc::UIScrollView::create(visibleSize_, cc::UIScrollView::Direction::Vertical);
    if (!scrollView_) return false;
    scrollView_->setInnerContainerSize({visibleSize_.width, static_cast<float>(contentHeight_)});
    scrollView_->_autoLayout = false;
    scrollView_->setScrollBarEnabled(false);
    add(scrollView_);
    scrollView_->_scrollView->addEventListener(
        [this](engine::ui::Scroller* sender, engine::ui::ScrollEvent event) {
            if (event == engine::ui::ScrollEvent::ContainerMoved) scrollViewDidScroll(sender);
        });

    if (picture) {
        picture->setX((visibleSize_.width - picture->contentSize().width) * 0.5f);
        scrollView_->addChild(picture, -1);
    }
    return true;
}

// ---- Geometry ----

int ScrollMap::clampLevel(int level) const {
    // The inner max keeps the upper bound at 1 or more, since std::clamp is undefined when the
    // bounds cross.
    return std::clamp(level, 1, std::max(1, GameData::getInstance()->maxLevel + 1));
}

float ScrollMap::pageHeight(int object) const {
    return pages_[object]->getContentSize().height;
}

// Whole cycles are divided out first, then the rest is walked page by page. With three pages of 20
// buttons, level 45 gives index 44; taking off 20 twice leaves 4, so the result is page 2.
int ScrollMap::getPageIndexWithLevel(int level) const {
    if (!usable_) return 0;
    const uint32_t index = static_cast<uint32_t>(clampLevel(level) - 1);
    uint32_t r = index % levelsPerCycle_;
    int page = static_cast<int>(index / levelsPerCycle_) * pageCount();
    for (int k = 0; r > 0 && k < pageCount() && r >= pages_[k]->getButtons().size(); ++k) {
        r -= static_cast<uint32_t>(pages_[k]->getButtons().size());
        ++page;
    }
    return page;
}

// Counts the levels below the page, not its first level. With three pages of 20 buttons, page 4
// gives 1 * 60 + 20 = 80, so its first button is level 81.
uint64_t ScrollMap::getStartLevelWithPageIndex(int page) const {
    if (!usable_ || page <= 0) return 0;
    uint64_t start = static_cast<uint64_t>(page / pageCount()) * levelsPerCycle_;
    for (int k = 0; k < page % pageCount(); ++k)
        start += pages_[k]->getButtons().size();
    return start;
}

// With a bottom offset of 100 and three pages 1000 high, page 4 starts at 100 + 3000 + 1000 =
// 4100.
int ScrollMap::getPagePositionYWithIndex(int page) const {
    if (!usable_ || page <= 0) return bottomOffset_;
    int y = bottomOffset_ + (page / pageCount()) * static_cast<int>(cycleHeight_);
    for (int k = 0; k < page % pageCount(); ++k)
        y = static_cast<int>(static_cast<float>(y) + pageHeight(k));
    return y;
}

// Inverse of getPagePositionYWithIndex. With an offset of 100 and pages 1000 high, y 2500 leaves
// 2400, then 1400, then 400, which is page 2. A point exactly on a border belongs to the lower
// page. Testing against the offset first keeps the unsigned subtraction from wrapping.
int ScrollMap::getPageIndexWithPositionY(uint32_t y) const {
    if (!usable_ || y <= static_cast<uint32_t>(bottomOffset_)) return 0;
    uint32_t r = y - static_cast<uint32_t>(bottomOffset_);
    if (static_cast<float>(r) <= pageHeight(0)) return 0;
    int k = 0;
    // Positions above the content count as its last page.
    const int limit = lastPage_ + 1;
    do {
        r = static_cast<uint32_t>(static_cast<float>(r) - pageHeight(k % pageCount()));
        ++k;
    } while (static_cast<float>(r) > pageHeight(k % pageCount()) && k < limit);
    return k;
}

TileMap* ScrollMap::getPageWithLevel(int level) const {
    if (pages_.empty()) return nullptr;
    // Finds the object that serves the level's page but does not place it; the object may still be
    // standing at another page of the column.
    return pages_[getPageIndexWithLevel(level) % pageCount()].get();
}

LevelButton* ScrollMap::getButtonWithLevel(int level) const {
    TileMap* page = getPageWithLevel(level);
    return page ? page->getButtonWithLevel(level) : nullptr;
}

engine::Vec2 ScrollMap::getButtonPositionAtMapWithLevel(int level) const {
    TileMap* page = getPageWithLevel(level);
    if (!page) return {};
    const engine::Vec2 p = page->getButtonPositionWithLevel(level);
    // Uses the page's computed y, not the object's current one, so the result holds even while the
    // object is placed elsewhere.
    return {p.x, p.y + static_cast<float>(getPagePositionYWithIndex(getPageIndexWithLevel(level)))};
}

// ---- Placing pages ----

engine::Node* ScrollMap::getScrollContent() const {
    return scrollView_ ? scrollView_->getInnerContainer() : nullptr;
}

float ScrollMap::getContentY() const {
    return scrollView_ ? scrollView_->_scrollView->innerContainerPosition().y : 0;
}

engine::Node* ScrollMap::getLevelIcon() const {
    engine::Node* content = getScrollContent();
    return content ? content->childByName(kIconName) : nullptr;
}

// Moves the shared page object to this page, which takes it away from whichever page it showed
// before. Negative pages are ignored, so callers can pass page - 1 without a check.
void ScrollMap::placePage(int page) {
    if (!usable_ || page < 0) return;
    TileMap* object = pages_[page % pageCount()].get();
    object->refreshAllButton(getStartLevelWithPageIndex(page), 0);
    object->setY(static_cast<float>(getPagePositionYWithIndex(page)));
    if (!object->parent()) scrollView_->addChild(object, lastPage_ - page);
    // Lower pages get the higher z: with lastPage_ 5, page 0 has 5 and page 5 has 0. A reused
    // object keeps its parent, so its z must be set anew here.
    object->setZ(lastPage_ - page);
}

void ScrollMap::refreshPageWithIndex(int page) {
    placePage(page);
}

// Places only the two neighbours; the page itself is left as it is.
void ScrollMap::refreshAroundPageWithIndex(int page) {
    placePage(page - 1);
    placePage(page + 1);
}

void ScrollMap::initScroll(cc::UIBase* runningForm) {
    runningForm_ = runningForm;
    iconLevel_ = UserManager::getInstance()->userRef->topLevelId;
    placePage(getPageIndexWithLevel(iconLevel_));
    jumpToBottom();
    if (cc::Spine* icon = cc::Spine::create(kIconSkeleton, "")) {
        icon->setAnimation(0, "stand", true);
        // getLevelIcon finds the icon by this name; no pointer to it is kept.
        icon->setName(kIconName);
        scrollView_->addChild(icon, kIconZOrder);
        refreshIconPositionWithLevel(iconLevel_);
    }
    SunflowerBible::registJumpLevel(this, [this](int level) { jumpToLevelId(level); });
}

void ScrollMap::refreshIconPositionWithLevel(int level) {
    if (engine::Node* icon = getLevelIcon()) icon->setPosition(getIconPositionWithLevel(level));
}

engine::Vec2 ScrollMap::getIconPositionWithLevel(int level) const {
    const engine::Vec2 p = getButtonPositionAtMapWithLevel(level);
    return {p.x, p.y + kIconRise};
}

// ---- Scrolling ----

void ScrollMap::jumpToBottom() {
    if (scrollView_) scrollView_->_scrollView->jumpToBottom();
}

void ScrollMap::jumpToTop() {
    if (scrollView_) scrollView_->_scrollView->jumpToTop();
}

// Percent 0 is the top of the content and 100 the bottom. The button is brought to two fifths of
// the view's height above its lower edge: with content 10500, view 1000 and a button at 5150,
// (5150 - 400) / 9500 is one half, so the result is 50. Content no taller than the view cannot
// scroll and gives 0.
float ScrollMap::jumpPercentForLevel(int level) const {
    const float buttonY = getButtonPositionAtMapWithLevel(level).y;
    const float vh = visibleSize_.height;
    const float range = static_cast<float>(contentHeight_) - vh;
    if (range <= 0) return 0;
    const float percent = 100 - (buttonY - 2 * vh / 5) / range * 100;
    return std::clamp(percent, 0.0f, 100.0f);
}

void ScrollMap::jumpToLevelId(int level) {
    const int page = getPageIndexWithLevel(level);
    // Three pages in a row use three different objects, so none displaces another. The neighbours
    // are needed because the view can overlap them after the jump, while a scroll event places one
    // page at most.
    placePage(page - 1);
    placePage(page + 1);
    placePage(page);
    scrollView_->_scrollView->jumpToPercentVertical(jumpPercentForLevel(level));
}

void ScrollMap::scrollToLevelId(int level, std::function<void()> done) {
    placePage(getPageIndexWithLevel(level));
    scrollView_->_scrollView->scrollToPercentVertical(jumpPercentForLevel(level), 1.0f, true);
    // The callback is timed by this node's own delay, which equals the scroll time, and not by an
    // event from the scroller.
    run(act::sequence({act::delay(1.0), act::call([done] {
                           if (done) done();
                       })}));
}

void ScrollMap::scrollViewDidScroll(engine::ui::Scroller* scroller) {
    if (!scroller) return;
    const engine::Vec2 position = scroller->innerContainerPosition();
    const float y = position.y;
    // With a clamp of 200, a pull to 250 is set back to 200. Returning here leaves lastContentY_
    // and currentPage_ to the move that the correction reports.
    if (y > static_cast<float>(topClamp_)) {
        // Reports a new move, which runs the steps below at the clamp.
        scroller->setInnerContainerPosition({position.x, static_cast<float>(topClamp_)});
        return;
    }
    const float dy = y - lastContentY_;
    int page = 0;
    if (dy != 0) {
        // Looks at the edge where new content appears: the lower one when the content moves up,
        // the upper one when it moves down. At y -1500 in a view 1000 high these are 1500 and
        // 2500. The cap keeps the value within uint32_t, as converting a larger float is
        // undefined.
        const float edge = dy > 0 ? std::fabs(y) : std::fabs(y - visibleSize_.height);
        page = getPageIndexWithPositionY(static_cast<uint32_t>(std::min(edge, 4.0e9f)));
    }
    // Placing a page renumbers its buttons, so moves within the same page skip it.
    if (page != currentPage_) placePage(page);
    currentPage_ = page;
    lastContentY_ = y;
    updateJumpButton(y);
}

void ScrollMap::updateJumpButton(float contentY) {
    cc::UIBase* button = jumpButton_.get();
    if (!button) return;
    // The content's y falls as the player climbs: -401 shows the button, -400 does not.
    const bool shown = contentY < kJumpButtonDepth;
    button->setVisible(shown);
    button->setEnableUserTouch(shown);
}

void ScrollMap::setjumpButton(cc::UIBase* button) {
    jumpButton_ = button;
    // Applied at once, so the button is right before the first scroll event.
    updateJumpButton(getContentY());
}

// ---- The unlock animation ----

void ScrollMap::later(std::function<void()> fn) {
    run(act::sequence({act::delay(0), act::call(std::move(fn))}));
}

// Plays one of two endings. With a new top level 12, the icon is hidden and put at 11, button 11
// runs its stars, then the unlock effect and the walk to 12 follow and the callback gets (12, 1).
// Without a new level, only the current level's stars run and the callback gets 0 as its second
// value.
void ScrollMap::unLockNewLevel(UnlockCallback callback) {
    GameData* game = GameData::getInstance();
    if (game->newLevelUnlocked) {
        const int top = UserManager::getInstance()->userRef->topLevelId;
        // The level just won may lie on the page before: with 20 buttons to a page, level 21 opens
        // page 1 while level 20 is on page 0.
        refreshAroundPageWithIndex(getPageIndexWithLevel(top));
        if (engine::Node* icon = getLevelIcon()) icon->setVisible(false);
        refreshIconPositionWithLevel(top - 1);
        auto next = [this, top, callback] { playUnlockEffect(top, top - 1, callback); };
        if (LevelButton* won = getButtonWithLevel(top - 1)) {
            won->hideGoldBlock();
            won->hideStars();
            won->runStarAction(next);
        } else {
            // With no button to animate, the chain still continues, and still not inside this
            // call.
            later(next);
        }
        return;
    }
    const int level = game->currentLevel;
    auto done = [callback, level] {
        if (callback) callback(level, 0);
    };
    if (LevelButton* button = getButtonWithLevel(level))
        button->runStarAction(done);
    else
        later(done);
}

void ScrollMap::playUnlockEffect(int newLevel, int previousLevel, UnlockCallback callback) {
    // Cleared when the effect starts, so a later unLockNewLevel takes the plain star ending until
    // the flag is set again.
    GameData::getInstance()->newLevelUnlocked = false;
    auto walk = [this, newLevel, previousLevel, callback] {
        runIcon(
            [callback](int level) {
                if (callback) callback(level, 1);
            },
            previousLevel, newLevel);
    };
    LevelButton* opened = getButtonWithLevel(newLevel);
    // A missing button costs only the sound and the effect; the walk still runs and brings the
    // callback.
    if (!opened) {
        walk();
        return;
    }
    opened->unlock();
    cc::SoundManager::getInstance()->playSound(kUnlockSound, false, 1.0f);
    opened->playUnlockEffect(walk);
}

void ScrollMap::runIcon(std::function<void(int)> done, int fromLevel, int toLevel) {
    auto arrived = [this, done, toLevel] {
        // done is called right on arrival, or handed to the achievement flight when isUnlockLvl
        // accepts the level.
        if (!AchievementSystem::getInstance()->isUnlockLvl(toLevel)) {
            if (done) done(toLevel);
            return;
        }
        flyAchievementIcon(toLevel, done);
    };
    engine::Node* icon = getLevelIcon();
    // With nothing to move or nowhere to go, the walk is skipped but its ending still runs.
    if (!icon || !getButtonWithLevel(toLevel)) {
        arrived();
        return;
    }
    // unLockNewLevel hid the icon while the stars and the effect played.
    icon->setVisible(true);
    icon->run(
        act::sequence({act::ease(act::Ease::SineInOut, act::moveTo(0.8, getIconPositionWithLevel(toLevel))),
                       act::call(arrived)}));
}

void ScrollMap::flyAchievementIcon(int toLevel, std::function<void(int)> done) {
    // The sprite flies inside the running form, which may outlive this map.
    auto finish = [self = cc::WeakNodeRef<ScrollMap>(this), done, toLevel] {
        // If the map is gone by the time the sprite lands, done is dropped, since it may refer to
        // the map.
        if (self.get() && done) done(toLevel);
    };
    cc::UIBase* form = runningForm_.get();
    cc::UIBase* target =
        form ? form->findChildByName(form->getFormName(), RemoteConfig::_useSubfield ? "bt2" : "bt12")
             : nullptr;
    engine::Sprite* sprite = engine::Sprite::withFrameName(kAchievementFrame);
    engine::Node* content = getScrollContent();
    if (!form || !target || !sprite || !content) {
        finish();
        return;
    }
    form->addChild(sprite, kFlightZOrder);
    // Start and target live in different nodes, so both go through world coordinates into the
    // form's space, where the sprite is a child.
    const engine::Vec2 start = form->toLocal(content->toWorld(getIconPositionWithLevel(toLevel)));
    const engine::Vec2 end = form->toLocal(target->toWorld({0, 0}));
    sprite->setPosition(start);
    cc::WeakNodeRef<cc::UIBase> targetRef(target);
    sprite->run(act::sequence(
        {act::ease(act::Ease::SineInOut, act::bezierTo(1.0, {start, {start.x, end.y}, end})), act::hide(),
         act::call([targetRef, finish] {
             // The target may vanish during the one-second flight. Then only the particles are
             // left out; the sound and the callback still follow.
             if (cc::UIBase* live = targetRef.get()) {
                 if (cc::ParticleGroup* effect =
                         cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(
                             kAchievementEffect)) {
                     effect->setPosition(0, 0);
                     live->addChild(effect, kFlightZOrder);
                 }
             }
             cc::SoundManager::getInstance()->playSound(kAchievementSound, false, 1.0f);
             finish();
         }),
         act::removeSelf()}));
}
