/*
 * Plays a level as a loop of waiting for the player's turn and shooting, then walks the closing
 * forms back to the menu. play() repeats shoot() until the game state leaves kPlaying, and leave()
 * takes the result it returned. The play layer is asked for again after frames have run, because
 * it can be replaced or vanish meanwhile. Each shot is measured by comparing the occupied cells
 * before and after it.
 */
#include "level_play.h"

#include <set>

#include "aim_player.h"
#include "driver.h"
#include "engine/view/context.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/bubble/Bubble.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "host_session.h"
#include "level_road.h"
#include "orvCore/component/ui/UIBase.h"
#include "screen.h"

namespace orv::host {
namespace {

std::set<IntCoord> occupiedCells(const LevelModel& model) {
    std::set<IntCoord> cells;
    for (int row = 0; row < LevelModel::kRows; ++row) {
        for (int col = 0; col < LevelModel::kCols; ++col) {
            if (model.tileAt(row, col).occupied()) cells.insert({row, col});
        }
    }
    return cells;
}

// The cell the aim line's current path lands in, as the shot will take it.
IntCoord landingOf(GameLayer& layer) {
    AimLine* aim = layer.aimLine;
    // The path's last point is read below, so an empty path has to be caught here. shoot() tests
    // the returned cell with isValidCoord before counting it.
    if (!aim || aim->getPathPoints().empty() || !layer.levelModel) return IntCoord::NPOS;
    return layer.getPlaceCoord(aim->getHitCell(), aim->getLastBouncePoint(), aim->getPathPoints().back());
}

bool levelOver(GameLayer* layer) {
    // No layer means "not over", so a true answer also proves that the layer exists.
    return layer && layer->gameState != GameLayer::kPlaying;
}

bool shotUnderway(GameLayer* layer) {
    // Anything but idle waiting counts as underway. A queued next state is included because the
    // current state can still be the waiting one at that moment. A missing layer counts too, which
    // ends the short wait for the shot to leave.
    return !layer || levelOver(layer) || !layer->stateMachine ||
           layer->stateMachine->getCurrentState() != layer->stateMachine->getWaitingState() ||
           layer->stateMachine->getWaitingState()->getNextState() != nullptr;
}

}  // namespace

std::optional<LevelResult> LevelPlay::play(GameLayer* layer) {
    Driver& d = driver_;
    if (!layer || !layer->levelModel) return std::nullopt;
    level_ = layer->levelId;
    d.setStopDetail([] { return LevelRoad::describe(LevelRoad::playLayer()); });
    const LevelModel& model = *layer->levelModel;
    d.say(PlayReport::levelLine(level_, layer->remainingbubble, layer->rowCount,
                                static_cast<int>(model.starScore1), static_cast<int>(model.starScore2),
                                static_cast<int>(model.starScore3)));
    // A level that starts with 20 shots may take 50 before the run gives up.
    const int shotLimit = layer->remainingbubble + kExtraShots;
    int shots = 0;
    for (;;) {
        if (!d.waitFor("the next shot", kTurnFrames, [] {
                GameLayer* l = LevelRoad::playLayer();
                return levelOver(l) || LevelRoad::readyToShoot(l);
            }))
            return std::nullopt;
        // Comes before the limit check, so a level that ends on the last permitted shot is still
        // reported as a result.
        if (levelOver(LevelRoad::playLayer())) break;
        if (shots >= shotLimit) {
            d.fail("no end after " + std::to_string(shots) + " shots");
            return std::nullopt;
        }
        if (!shoot(++shots)) return std::nullopt;
    }
    GameLayer* end = LevelRoad::playLayer();
    LevelResult result;
    result.level = level_;
    result.won = end->gameState == GameLayer::kWon;
    result.shots = shots;
    // The shots left when the level ended (a win's bonus then fires them).
    result.shotsLeft = end->remainingbubble;
    if (result.won) {
        // The win bonus fires the shots left; the win form follows.
        if (!d.waitFor("the win form", kEndFrames, [] { return screen::popUp("win") != nullptr; }))
            return std::nullopt;
    }
    // Asked for again after the wait for the win form, so a win's score is read after the bonus.
    // If the layer is gone, score and stars are 0.
    end = LevelRoad::playLayer();
    result.score = end ? end->getScore() : 0;
    result.stars = result.won && end ? end->getStarNum() : 0;
    d.say(PlayReport::resultLine(result));
    return result;
}

bool LevelPlay::shoot(int number) {
    Driver& d = driver_;
    GameLayer* layer = LevelRoad::playLayer();
    engine::View* view = d.session().context().view();
    const std::optional<AimChoice> aim = view ? AimPlayer::choose(*layer, *view) : std::nullopt;
    if (!aim) {
        d.fail("no direction lands the ball anywhere");
        return false;
    }
    ShotRecord shot;
    shot.number = number;
    shot.ballType = layer->battery->getMainBall()->getTypeId();
    shot.angle = aim->angle;

    // Touch, aim, let go.
    d.finger().press(aim->touch);
    // The app gets one frame with the finger down, so the aim line can take up the touch before
    // its path is read.
    if (!d.step()) return false;
    layer = LevelRoad::playLayer();
    if (!layer) return false;
    // Moves to the same point as the press, which keeps the chosen angle. Landing cell and board
    // are then recorded before the release, as the shot changes the board.
    d.finger().move(aim->touch);
    shot.landing = landingOf(*layer);
    const std::set<IntCoord> before = occupiedCells(*layer->levelModel);
    d.finger().release(aim->touch);

    // No frame has run since the release, so the layer may still look ready to shoot. Without this
    // wait the next one could pass at once and compare the board with itself.
    if (!d.waitFor("shot " + std::to_string(number) + " to leave", kFireFrames,
                   [] { return shotUnderway(LevelRoad::playLayer()); }))
        return false;
    if (!d.waitFor("the end of shot " + std::to_string(number), kTurnFrames, [] {
            GameLayer* l = LevelRoad::playLayer();
            return levelOver(l) || LevelRoad::readyToShoot(l);
        }))
        return false;

    layer = LevelRoad::playLayer();
    const std::set<IntCoord> after = occupiedCells(*layer->levelModel);
    std::set<IntCoord> touched = before;
    // The fired ball is not in the earlier snapshot, so its cell is added to count it if it bursts
    // too. With 30 cells before and a new landing cell there are 31; if 24 of them are still
    // occupied, 7 were removed.
    if (LevelModel::isValidCoord(shot.landing)) touched.insert(shot.landing);
    int removed = 0;
    for (const IntCoord& cell : touched) {
        if (!after.count(cell)) ++removed;
    }
    shot.fallen = layer->dropCount;
    // What did not fall has burst: 7 removed with 4 fallen gives 3. The floor of 0 covers a drop
    // count larger than the number of cells that emptied.
    shot.burst = std::max(removed - shot.fallen, 0);
    shot.score = layer->getScore();
    shot.shotsLeft = layer->remainingbubble;
    d.say(PlayReport::shotLine(shot));
    return true;
}

bool LevelPlay::leave(const LevelResult& result) {
    Driver& d = driver_;
    auto tapOn = [&](const char* form, const char* button, const std::string& label) {
        // A lookup and not a stored pointer, so the control is found afresh for each test and for
        // the tap itself.
        auto control = [form, button] { return screen::element(screen::popUp(form), button); };
        if (!d.waitFor("\"" + std::string(form) + "\" with its button " + button, kFormFrames,
                       [&] { return screen::topPopUpName() == form && screen::isTappable(control()); }))
            return false;
        return d.tap(control(), std::string(form) + "/" + button + " (" + label + ")");
    };
    if (result.won) {
        if (!tapOn("win", "bt4", "close")) return false;
    } else {
        // A lost level has had no wait for its form in play(), unlike a win, so the longer
        // end-of-level limit is spent here before tapOn() applies its shorter one.
        if (!d.waitFor("the continue offer", kEndFrames, [] { return screen::popUp("more5") != nullptr; }))
            return false;
        if (!tapOn("more5", "bt2", "give up")) return false;
        if (!d.waitFor("the retry form", kEndFrames, [] { return screen::popUp("retry") != nullptr; }))
            return false;
        if (!tapOn("retry", "bt2", "exit")) return false;
    }
    // Both conditions are needed: the menu must be the main form and the old play layer gone from
    // the scene before the progress is read.
    if (!d.waitFor("the menu", LevelRoad::kSceneFrames,
                   [] { return LevelRoad::onMenu() && !LevelRoad::playLayer(); }))
        return false;
    d.say(PlayReport::progressLine(PlayReport::currentProgress(), false));
    return true;
}

}  // namespace orv::host
