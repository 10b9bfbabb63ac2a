/*
 * Lays out five tabs and switches between them. Construction looks up the bar's elements, makes
 * the separators, computes the places that tabs, separators and panel can take, and wires the
 * touches. After that a switch only picks from these tables: changeUITo stores the tab, swaps
 * icons and buttons, closes touch for a while and moves icons, separators and panel. A touch on a
 * tab does not switch by itself; it calls tabCallback_, whose handler has to call changeUITo.
 * Missing elements stay null and are skipped.
 */
#include "forms/menu/TopUINavigationBar.h"

#include <cmath>
#include <string>

#include "engine/core/actions/act.h"
#include "forms/menu/MainUIConfig.h"
#include "forms/menu/MenuRules.h"
#include "forms/menu/MenuScreen.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "player/LeaderboardSystem.h"

namespace {

// Entry k of both tables belongs to the tab whose MainSceneUIType value is k, so their order must
// follow that enum.
const char* const kButtonNames[TopUINavigationBar::kTabCount] = {"bt1", "bt2", "bt3", "bt4", "bt5"};
const char* const kIconNames[TopUINavigationBar::kTabCount] = {"or5", "or6", "or7", "or8", "or9"};

void show(cc::UIBase* node, bool visible) {
    if (node) node->setVisible(visible);
}

}  // namespace

// Keeps plain pointers to the bar node and its elements, so these must live as long as the bar is
// used.
TopUINavigationBar::TopUINavigationBar(cc::UIBase* barNode) : barNode_(barNode) {
    init();
}

bool TopUINavigationBar::init() {
    buildBaseElements();
    showGreyCovers();
    computePlaces();
    wireButtons();
    return true;
}

cc::UIBase* TopUINavigationBar::element(const char* name) const {
    return barNode_ ? barNode_->findChildByName(kFormName, name) : nullptr;
}

void TopUINavigationBar::buildBaseElements() {
    if (cc::UIBase* back = element("or2")) back->setZ(-1);
    panel_ = element("or3");
    for (int k = 0; k < kTabCount; ++k) {
        tabButtons_[k] = element(kButtonNames[k]);
        selectedIcons_[k] = element(kIconNames[k]);
    }
    // When init runs again, the old copies must leave the bar node, or they would stay there
    // beside the new ones with nothing left to move them.
    for (cc::UIBase*& separator : separators_) {
        if (separator && separator->parent()) separator->removeFromParent();
        separator = nullptr;
    }
    if (!barNode_) return;
    cc::UIManager* ui = cc::UIManager::getInstance();
    // Pair member 0 of separator i is copy i of "or19" (z-orders 18..21), member 1 copy i of "or16"
    // (z-orders 10..13).
    for (int i = 0; i < kSeparatorCount; ++i) {
        if (auto* copy = ui->createUIControlByName<cc::UIBase>(kFormName, "or19", true)) {
            barNode_->addChild(copy, 18 + i);
            separators_[2 * i] = copy;
        }
    }
    for (int i = 0; i < kSeparatorCount; ++i) {
        if (auto* copy = ui->createUIControlByName<cc::UIBase>(kFormName, "or16", true)) {
            barNode_->addChild(copy, 10 + i);
            separators_[2 * i + 1] = copy;
        }
    }
}

// The achievements and leaderboard covers show while their feature is closed. The bar reads that
// state only here, so it takes another init to follow a feature that opens later.
void TopUINavigationBar::showGreyCovers() {
    const bool achievements = menu::achievementsOpen();
    show(element("or22"), !achievements);
    show(element("or21"), !achievements);
    const bool leaderboard = LeaderboardSystem::getInstance()->leaderboardOpen();
    show(element("or23"), !leaderboard);
    show(element("or25"), !leaderboard);
    show(element("or24"), true);
    show(element("or26"), true);
}

// The width holds four slots of width b and one panel of width d. With w = 720 and d = 240, e is
// -360 and b is 120. When tab 2 is current, tabs 0 and 1 stand at -300 and -180, tab 2 at 0, and
// tabs 3 and 4 at 180 and 300.
void TopUINavigationBar::computePlaces() {
    const float w = menu::visibleSize().width;
    const float e = -w / 2;
    panelWidth_ = panel_ ? panel_->contentSize().width : 0;
    const float d = panelWidth_;
    const float b = (w - d) * 0.25f;
    slotWidth_ = b;
    const cc::UIBase* row = element("or10");
    const float y = row ? row->y() : 0;
    for (int k = 0; k < kTabCount; ++k) {
        leftPlaces_[k] = {e + (k + 0.5f) * b, y};
        rightPlaces_[k] = {e + d + (k - 0.5f) * b, y};
        currentPlaces_[k] = {e + d / 2 + k * b, y};
    }
    // Separator i is the border between tabs i and i + 1. In the same example with tab 2 current,
    // separators 0 and 1 stand at -240 and -120, and 2 and 3 at 120 and 240, beyond the panel.
    for (int i = 0; i < kSeparatorCount; ++i) {
        separatorPlaces_[i] = {e + (i + 1) * b, y};
        separatorPlaces_[kSeparatorCount + i] = {e + d + i * b, y};
    }
}

void TopUINavigationBar::wireButtons() {
    for (int k = 0; k < kTabCount; ++k) {
        if (!tabButtons_[k]) continue;
        // The touch-enter callback: the page changes when the finger comes down on the tab.
        std::weak_ptr<int> life = life_;
        tabButtons_[k]->setTouchEnterCallback([this, life, k](cc::UIBase*) {
            // life is tested first: once the bar is gone, even reading tabCallback_ would touch
            // freed memory.
            if (life.expired() || !tabCallback_) return;
            const TabCallback callback = tabCallback_;  // the handler may set a new one
            callback(static_cast<MainSceneUIType>(k), false);
        });
    }
}

// setUIVisible must come before the touch closure: it turns touch on for the button it brings
// back, which would otherwise stay open during the move. Naming the current tab again repeats the
// moves and the sound.
void TopUINavigationBar::changeUITo(MainSceneUIType tab, bool immediate) {
    if (!validTab(tab)) return;
    currentTab_ = tab;
    setUIVisible(tab);
    setBtnTouchTemporaryClosure(immediate);
    moveIconTo(tab, immediate);
    moveLineTo(tab, immediate);
    moveMovablePanelTo(tab, immediate);
}

void TopUINavigationBar::setUIVisible(MainSceneUIType tab) {
    for (int k = 0; k < kTabCount; ++k) {
        engine::Node* icon = selectedIcons_[k];
        cc::UIBase* button = tabButtons_[k];
        if (k == tab) {
            if (icon && !icon->isVisible()) icon->setVisible(true);
            if (button && button->isVisible()) {
                button->setVisible(false);
                button->setEnableUserTouch(false);
            }
        } else {
            if (icon && icon->isVisible()) icon->setVisible(false);
            if (button && !button->isVisible()) {
                button->setVisible(true);
                button->setEnableUserTouch(true);
            }
        }
    }
}

void TopUINavigationBar::setBtnTouchTemporaryClosure(bool immediate) {
    setBtnEnable(false);
    if (!barNode_) return;
    // The delayed call holds weak references and not this, because the bar object or a button may
    // be gone when it runs.
    std::array<cc::WeakNodeRef<cc::UIBase>, kTabCount> buttons;
    for (int k = 0; k < kTabCount; ++k)
        buttons[k] = tabButtons_[k];
    const float delay = immediate ? MainUIConfig::INITANIMATIONTIME : MainUIConfig::ANIMATIONTIME;
    barNode_->run(engine::act::sequence({engine::act::delay(delay), engine::act::call([buttons] {
                                             for (const auto& button : buttons) {
                                                 if (cc::UIBase* live = button.get())
                                                     live->setEnableUserTouch(true);
                                             }
                                         })}));
}

// A tab's button and icon go to the same place, the hidden one included, so a later swap of the
// two shows no jump.
void TopUINavigationBar::moveIconTo(MainSceneUIType tab, bool immediate) {
    for (int k = 0; k < kTabCount; ++k) {
        const engine::Vec2 place = k < tab ? leftPlaces_[k] : (k > tab ? rightPlaces_[k] : currentPlaces_[k]);
        moveTo(tabButtons_[k], place, immediate);
        moveTo(selectedIcons_[k], place, immediate);
    }
}

void TopUINavigationBar::moveLineTo(MainSceneUIType tab, bool immediate) {
    for (int i = 0; i < kSeparatorCount; ++i) {
        // With tab 2, separators 0 and 1 take entries 0 and 1, while 2 and 3 take entries 6 and 7.
        const engine::Vec2 place = i < tab ? separatorPlaces_[i] : separatorPlaces_[kSeparatorCount + i];
        moveTo(separators_[2 * i], place, immediate);
        moveTo(separators_[2 * i + 1], place, immediate);
    }
}

void TopUINavigationBar::moveMovablePanelTo(MainSceneUIType tab, bool immediate) {
    cc::SoundManager::getInstance()->playSound(kSwitchSound, false, 1.0f);
    if (!panel_) return;
    panel_->setVisible(true);
    const engine::Vec2 place = currentPlaces_[tab];
    if (immediate) {
        panel_->setPosition(place);
        return;
    }
    // An older move left running would go on setting the position against the new one.
    if (panel_->isRunning()) panel_->stopActions();
    panel_->run(
        engine::act::sequence({engine::act::ease(engine::act::Ease::SineInOut,
                                                 engine::act::moveTo(MainUIConfig::ANIMATIONTIME, place)),
                               engine::act::delay(0.1)}));
}

void TopUINavigationBar::moveTo(engine::Node* node, engine::Vec2 place, bool immediate) {
    runMoveToActionStopCurrent(node, MainUIConfig::ANIMATIONTIME, place, immediate);
}

void TopUINavigationBar::runMoveToActionStopCurrent(engine::Node* node, float duration, engine::Vec2 place,
                                                    bool immediate) {
    if (!node) return;
    if (immediate) {
        node->setPosition(place);
        return;
    }
    if (node->isRunning()) node->stopActions();
    node->run(engine::act::ease(engine::act::Ease::SineInOut, engine::act::moveTo(duration, place)));
}

engine::Vec2 TopUINavigationBar::getBtnWorldPositionWithType(MainSceneUIType tab) const {
    if (!validTab(tab)) return {};
    const engine::Node* button = tabButtons_[tab];
    const engine::Node* origin = button && button->isVisible() ? button : selectedIcons_[tab];
    return origin ? origin->toWorld({0, 0}) : engine::Vec2{};
}

// Measures from the current tab's place, not from where the panel is, so repeated calls do not add
// up. With slots 120 wide and tab 2 at 0, fraction 0.5 puts the panel at -60 and -0.5 puts it at
// 60.
void TopUINavigationBar::scrollMovablePanelWithPercent(float fraction) {
    if (!panel_ || !validTab(currentTab_)) return;
    const engine::Vec2 current = currentPlaces_[currentTab_];
    const float slot = std::fabs(currentPlaces_[0].x - currentPlaces_[1].x);
    panel_->setPosition(current.x - slot * fraction, current.y);
}

// Goes by the icon and not by currentTab_, so showBigIcon and showSmallIcon change the answer
// without a change of tab.
bool TopUINavigationBar::isOnFormWithType(MainSceneUIType tab) const {
    return validTab(tab) && selectedIcons_[tab] && selectedIcons_[tab]->isVisible();
}

// Changes the look only: currentTab_, the places and the other tabs stay as they are, so the
// caller has to put the former tab back with showSmallIcon.
void TopUINavigationBar::showBigIcon(MainSceneUIType tab) {
    if (!validTab(tab)) return;
    if (selectedIcons_[tab]) selectedIcons_[tab]->setVisible(true);
    if (cc::UIBase* button = tabButtons_[tab]) {
        button->setVisible(false);
        button->setEnableUserTouch(false);
    }
}

void TopUINavigationBar::showSmallIcon(MainSceneUIType tab) {
    if (!validTab(tab)) return;
    if (selectedIcons_[tab]) selectedIcons_[tab]->setVisible(false);
    if (cc::UIBase* button = tabButtons_[tab]) {
        button->setVisible(true);
        button->setEnableUserTouch(true);
    }
}

void TopUINavigationBar::setBtnEnable(bool enable) {
    for (cc::UIBase* button : tabButtons_) {
        if (button) button->setEnableUserTouch(enable);
    }
}
