#include "level_road.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "driver.h"
#include "engine/view/context.h"
#include "forms/menu/LevelButton.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "host_session.h"
#include "orvCore/component/ui/UIBase.h"
#include "play_report.h"
#include "player/UserManager.h"
#include "screen.h"

namespace orv::host {
namespace {

// The pre-level form's start buttons: one per difficulty in the single and the double layout.
constexpr const char* kStartButtons[] = {"bt5", "bt6", "bt7", "bt8", "bt11", "bt12", "bt13", "bt14"};

cc::UIBase* standbyStart() {
    cc::UIBase* standby = screen::popUp("standby");
    for (const char* name : kStartButtons) {
        cc::UIBase* button = screen::element(standby, name);
        if (screen::isTappable(button)) return button;
    }
    return nullptr;
}

cc::UIBase* buttonOf(LevelButton* button) {
    cc::UIBase* form = button ? button->getForm() : nullptr;
    return form ? form->findChildByName(LevelButton::kFormName, "bt1") : nullptr;
}

}  // namespace

bool LevelRoad::onMenu() {
    const std::string form = screen::mainFormName();
    return form == "top_ui" || form == "map_a";
}

bool LevelRoad::inGame() {
    return screen::mainFormName() == "battleui";
}

GameLayer* LevelRoad::playLayer() {
    // Asked on every frame of a level: the layer found last is kept while it lives in the running
    // scene (a level has one play layer at a time; the next attempt's replaces it).
    static GameLayer* kept = nullptr;
    static std::weak_ptr<void> keptAlive;
    if (kept && !keptAlive.expired()) {
        const engine::Node* root = kept;
        while (root->parent())
            root = root->parent();
        engine::Context* context = engine::Context::current();
        if (context && root == context->scenes().running()) return kept;
    }
    kept = dynamic_cast<GameLayer*>(
        screen::findInScene([](engine::Node* n) { return dynamic_cast<GameLayer*>(n) != nullptr; }));
    keptAlive = kept ? kept->aliveToken() : std::weak_ptr<void>();
    return kept;
}

bool LevelRoad::readyToShoot(GameLayer* layer) {
    if (!layer || layer->gameState != GameLayer::kPlaying || !layer->isTouchOn()) return false;
    if (!layer->aimLine || layer->aimLine->isTouchOff() || !layer->battery || !layer->battery->getMainBall())
        return false;
    if (layer->remainingbubble <= 0 || !layer->stateMachine) return false;
    GameState* waiting = layer->stateMachine->getWaitingState();
    return layer->stateMachine->getCurrentState() == waiting && !waiting->getNextState() &&
           screen::topPopUpName().empty() && screen::inputOpen();
}

std::string LevelRoad::describe(GameLayer* layer) {
    if (!layer) return "no play layer";
    std::string phase = "none";
    if (StateMachine* machine = layer->stateMachine.get()) {
        const GameState* current = machine->getCurrentState();
        if (current == machine->getWaitingState()) phase = "waiting";
        if (current == machine->getShootingState()) phase = "shooting";
        if (current == machine->getFallingState()) phase = "falling";
    }
    const std::string popUp = screen::topPopUpName();
    return "game state " + std::to_string(layer->gameState) + ", phase " + phase + ", touch " +
           (layer->isTouchOn() ? "on" : "off") + ", " + std::to_string(layer->boardActions.totalSize()) +
           " board actions, " + std::to_string(layer->remainingbubble) + " shots left" +
           (popUp.empty() ? std::string() : ", pop-up \"" + popUp + "\"");
}

LevelButton* LevelRoad::levelButton(int level) {
    return dynamic_cast<LevelButton*>(screen::findInScene([level](engine::Node* n) {
        auto* button = dynamic_cast<LevelButton*>(n);
        return button && button->getLevel() == level && screen::isShown(button);
    }));
}

GameLayer* LevelRoad::reach(int level) {
    Driver& d = driver_;
    auto start = [] { return screen::element(screen::mainForm(), "bt1"); };
    if (!d.waitFor("the cover's start button", kCoverFrames,
                   [&] { return screen::mainFormName() == "cover" && screen::isTappable(start()); }))
        return nullptr;
    // The player data is read by now: what an earlier run on the same writable directory kept.
    d.say(PlayReport::progressLine(PlayReport::currentProgress(), true));
    const UserManager* user = UserManager::getInstance();
    const bool newPlayer = user->userRef->isNewPlayer;
    if (newPlayer && level != 1) {
        d.fail("level " + std::to_string(level) + " is locked: a new player starts with level 1");
        return nullptr;
    }
    if (!newPlayer && level > user->userRef->topLevelId) {
        d.fail("level " + std::to_string(level) + " is locked: the top level is " +
               std::to_string(user->userRef->topLevelId));
        return nullptr;
    }
    if (!d.tap(start(), "cover/bt1 (start)")) return nullptr;
    if (!d.waitFor("the menu or the game", kSceneFrames, [] { return onMenu() || inGame(); })) return nullptr;
    if (onMenu() && !openFromMap(level)) return nullptr;
    return waitForPlay(level);
}

bool LevelRoad::bringIntoView(int level) {
    Driver& d = driver_;
    engine::View* view = d.session().context().view();
    if (!view) return false;
    const engine::Size size = view->visibleSize();
    const engine::Vec2 middle{size.width * 0.5f, size.height * 0.5f};
    for (int drag = 0; drag < kMaxDrags; ++drag) {
        LevelButton* button = levelButton(level);
        cc::UIBase* tapArea = buttonOf(button);
        if (tapArea && screen::isTappable(tapArea)) {
            // Still for a few frames: the map has stopped moving.
            const engine::Vec2 before = screen::centreOf(tapArea);
            if (!d.steps(5)) return false;
            tapArea = buttonOf(levelButton(level));
            if (tapArea && screen::isTappable(tapArea) && screen::centreOf(tapArea).distance(before) < 0.5f)
                return true;
            continue;
        }
        // Up the map for a higher level than those in view, down for a lower one; a button in view
        // but off the screen is pulled to the middle.
        float dy = size.height * 0.4f;
        if (tapArea) {
            dy = middle.y - screen::centreOf(tapArea).y;
        } else if (LevelButton* any = dynamic_cast<LevelButton*>(screen::findInScene(
                       [](engine::Node* n) { return dynamic_cast<LevelButton*>(n) && screen::isShown(n); }));
                   any && any->getLevel() < level) {
            dy = -dy;
        }
        const float step = std::clamp(dy, -size.height * 0.4f, size.height * 0.4f);
        d.note("drag the map by " + std::to_string(static_cast<int>(std::lround(step))));
        const engine::Vec2 from = middle;
        const engine::Vec2 to{middle.x, middle.y + step};
        d.finger().press(from);
        constexpr int kMoves = 20;
        for (int i = 1; i <= kMoves; ++i) {
            d.finger().move(from + (to - from) * (static_cast<float>(i) / kMoves));
            if (!d.step()) return false;
        }
        // Held still before letting go, so the map does not glide on.
        if (!d.steps(10)) return false;
        d.finger().release(to);
        if (!d.steps(30)) return false;
    }
    return false;
}

bool LevelRoad::openFromMap(int level) {
    Driver& d = driver_;
    if (!d.waitFor("the level map", kMapFrames, [&] { return levelButton(level) || levelButton(1); }))
        return false;
    if (!d.waitFor("the menu's pop-ups to close", kMapFrames, [] { return screen::topPopUpName().empty(); }))
        return false;
    // While the menu's scene still fades in, the engine drops every touch: a drag or a tap then is lost.
    if (!d.waitFor("the menu's scene to come in", kSceneFrames, [] { return screen::inputOpen(); }))
        return false;
    if (!bringIntoView(level)) {
        d.fail("the button of level " + std::to_string(level) + " does not come into view");
        return false;
    }
    if (!d.tap(buttonOf(levelButton(level)), "level " + std::to_string(level) + " on the map")) return false;
    if (!d.waitFor("the pre-level form's start button", kFormFrames,
                   [] { return standbyStart() != nullptr; }))
        return false;
    if (!d.tap(standbyStart(), "standby/" + standbyStart()->getElementName() + " (start)")) return false;
    return d.waitFor("the game", kSceneFrames, [] { return inGame(); });
}

GameLayer* LevelRoad::waitForPlay(int level) {
    Driver& d = driver_;
    if (!d.waitFor("the play layer of level " + std::to_string(level), kLevelFrames,
                   [] { return playLayer() != nullptr; }))
        return nullptr;
    d.setStopDetail([] { return describe(playLayer()); });
    GameLayer* layer = playLayer();
    if (layer->levelId != level) {
        d.fail("the game opened level " + std::to_string(layer->levelId) + ", not level " +
               std::to_string(level));
        return nullptr;
    }
    // A level with a tutorial entry opens its tip on a first try; the player reads it and closes it.
    auto tipClose = [] { return screen::element(screen::popUp("teach"), "bt2"); };
    if (!d.waitFor("the first shot", kLevelFrames, [&] {
            return readyToShoot(playLayer()) ||
                   (screen::topPopUpName() == "teach" && screen::isTappable(tipClose()));
        }))
        return nullptr;
    if (!readyToShoot(playLayer())) {
        if (!d.tap(tipClose(), "teach/bt2 (close the tip)")) return nullptr;
        // The tip leaves the pop-up stack at once but the screen only on the next frame; until then
        // it still takes the touches that come down (a finger needs that long anyway).
        auto tipOnScreen = [] {
            return screen::findInScene([](engine::Node* node) {
                       auto* form = dynamic_cast<cc::UIBase*>(node);
                       return form && form->getFormName() == "teach" && form->getElementName() == "teach";
                   }) != nullptr;
        };
        if (!d.waitFor("the first shot", kLevelFrames,
                       [&] { return readyToShoot(playLayer()) && !tipOnScreen(); }))
            return nullptr;
    }
    return playLayer();
}

}  // namespace orv::host
