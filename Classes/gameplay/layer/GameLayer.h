// GameLayer: the engine layer on which one level is played.
//
// The HUD form (orv::UIFormGame) creates it for every attempt at a level and owns it. The layer
// builds the board view from the level's board model, holds the shooter (Battery) and the aim line
// (AimLine), drives the turn state machine from its per-frame update, keeps the level's score,
// combo and remaining shots, and tells the form about every change through GameLayerHud.
//
//   GameLayer* layer = GameLayer::create();
//   layer->initWith(form, level);        // reads the level record and builds everything
//   form->addChild(layer);
//
// Board cells are addressed by IntCoord; a bubble node in the bubble layer carries its cell's tag
// (BoardGeometry::cellTag). The fields are public: the board logic of the shot, the destruction and
// the level end works on them directly.
//
// The operations are spread over files by topic: GameLayer.cpp (creation, level set-up, geometry,
// enter animation, touch switching), GameLayerBoard.cpp (the bubble nodes), GameLayerAim.cpp (touches, guide
// mask, landing ghost, guide tip), GameLayerShooter.cpp (shooter loading, colours in view, prop hooks),
// GameLayerShot.cpp (the shot's flight, landing and lasers), GameLayerMatch.cpp (what a landing
// destroys and the special bubbles' effects), GameLayerFalling.cpp (the per-frame board step),
// GameLayerTurn.cpp (the post-shot steps and the turn end).
//
// After a shot every board change is a board action (boardActions, GameBoardActionDataSet) that the
// runners of the falling phase play out frame by frame (DestroyItemLogic).
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/view/scene.h"
#include "gameplay/action/GameBoardActionArray.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/board/IntCoord.h"
#include "gameplay/layer/BoardGeometry.h"
#include "orvCore/component/base/Delegate.h"

namespace engine {
class Action;
class Event;
class Node;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine
namespace cc {
class Spine;
}
class AimLine;
class Battery;
class Bubble;
class GameLayerHud;
class LevelModel;
class RandomObject;
class StateMachine;
struct LevelMeta;

class GameLayer : public engine::Layer {
public:
    // The cause of a destruction; it decides the score and the death effect.
    enum DeleteType : int {
        Matching = 0,
        FireBall = 1,
        Lava = 2,
    };

    // gameState values.
    static constexpr int kPlaying = 0;
    static constexpr int kWon = 6;
    static constexpr int kOutOfShots = 7;

    static constexpr int kBubbleZOrder = 4;  // shooter balls and flying copies in the layer
    static constexpr int kBannerZOrder = 10001;
    static constexpr const char* kFormName = "battleui";
    static constexpr const char* kRopeFrame = "sehngzi.png";

    // Allocates and initialises the layer; null only when allocation fails.
    static GameLayer* create();

    bool init() override;
    // Moves the shooter to the form's shooter node and renews the aim line's top limit.
    void onStageEnter() override;
    // Forwards the frame time to the turn state machine.
    void update(float dt) override;

    // ---- Level set-up (called by the HUD form) ----
    // Starts the level of that number: level statistics, the daily counter, the remote switches, then
    // the level record of the played set.
    bool initWith(GameLayerHud* form, int level);
    // Builds everything from the record. False for a null record, which builds nothing: the HUD then
    // leaves the level for the main menu.
    bool initWith(GameLayerHud* form, const LevelMeta* meta);

    // ---- Props and offers (called by the HUD form) ----
    // Turns up to three plain bubbles, each in a different row, into lightning bubbles.
    void useLightingProp(bool animate);
    // Stores the callback run at the end of the turn in which the prop ball was shot, and loads the
    // prop ball (0x10 fire ball, 0x100 bomb).
    void setSpecBall(int prop, std::function<void()> callback);
    void recoverSpecBall(bool shotFired);
    void setThreeBallMode(bool on);
    // Switches the aim line's long line.
    void setExtensionCord(bool on);
    bool getExtensionCord() const;

    // ---- Results ----
    int getScore() const { return score; }
    // 3, 2, 1 or 0 by the level's three thresholds.
    int getStarNum() const;
    // Bubbles of that type destroyed in this level.
    int getDestroyBall(BallProperty type) const;

    // ---- Score and touch ----
    void setScore(int value, bool animate);
    // Nested switch: every request to switch off is matched by one to switch on; touch is on only
    // while no request to switch off is outstanding.
    void setTouchEnabled(bool on);
    bool isTouchOn() const { return touchDisableStack.empty(); }

    // ---- Geometry ----
    BoardGeometry geometry() const;
    // Centre of a cell in the play layer, the bubble layer's scroll included.
    engine::Vec2 convertToWorldPosition(int row, int col) const;
    engine::Vec2 convertToWorldPosition(const IntCoord& cell) const;
    // Centre of a cell in the bubble layer.
    engine::Vec2 convertToLocalPosition(int row, int col) const;
    engine::Vec2 convertToLocalPosition(const IntCoord& cell) const;
    // The cell under a play-layer point (may lie outside the board).
    IntCoord worldConverToIntCoord(engine::Vec2 point) const;
    // The board's top line (rope sprite y plus bubble layer y) is below the layer's height.
    bool lineInScreen() const;
    float getTopLineHeight() const;
    // The aim line's top limit in the play layer for a row count.
    int getTopHeight(int rows) const;
    // Sets the aim line's top limit for the current row count.
    void updateAimLineTop();
    // The bubble node of a cell, or null.
    engine::Node* bubbleNodeAt(const IntCoord& cell) const;
    Bubble* bubbleAt(const IntCoord& cell) const;
    // The cell's node is made again from its tile data, which changed under it (a laser's new colour,
    // a count-down's rock): the node shows what the cell holds, also where it had no node before.
    void showCellAnew(const IntCoord& cell);

    // ---- Collision (the aim line and the shot share them) ----
    IntCoord getCollinsion(engine::Vec2 point) const;
    IntCoord getCollinsionLine(engine::Vec2 point) const;
    IntCoord getPlaceCoord(const IntCoord& hit, engine::Vec2 from, engine::Vec2 to) const;

    // ---- Level ready ----
    // Fires the level-ready delegate when it has listeners.
    void onReady();

    // ---- Aiming (single-touch handlers; the layer claims every touch that begins) ----
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void showGuideMask(Bubble* ball);
    void hideGuideMask();
    void showTargetBubble(Bubble* ball);
    void removeTargetBubble();
    void showGuideTip();
    void stopGuideTip();

    // ---- Shooter loading ----
    std::vector<int> findBubbleTypeVecInView();
    std::vector<int> findBubbleTypeVecInViewLine();
    // A new, unplaced shooter ball (cell (-1, -1)) for the next colour.
    Bubble* createShootBubble(const std::vector<int>& colors);
    // Deals the three balls at level start.
    void addShootBubble();
    // Refills the shooter at the turn end and decides won (6) or out of shots (7).
    void chamberingShootBubble(bool specBallWasShot);
    // Clears the search marks of rows rowCount to 0.
    void resetBubbleState();

    // ---- The shot (GameLayerShot.cpp) ----
    // Fires the loaded ball along the aim line's path; `placed` runs when it has landed (a fire ball:
    // at once, as it burns while it flies). No path or no ball: the state machine is told the shot
    // failed.
    void shootBubble(std::function<void()> placed);
    // Moves along the points at 2500 points a second; a bounce sound at every point but the last
    // (with `sound`); the node hides one frame before it reaches the last point.
    std::vector<engine::Action*> createShootMoveActions(engine::Vec2 start,
                                                        const std::vector<engine::Vec2>& points, bool sound);
    using FireBallHit = std::function<void(const std::vector<IntCoord>& cells, bool blackHole)>;
    // Walks the points (play-layer space), queues the timed burns of every cell the fire ball reaches
    // and answers the waits that call `hit` when the ball gets there; stops at the first black hole.
    std::vector<engine::Action*> createFireBallMoveAction(engine::Vec2 start,
                                                          const std::vector<engine::Vec2>& points,
                                                          const FireBallHit& hit);
    // The cells a fire ball at the point burns; each gets its search and destroy marks, so it burns
    // once per shot.
    std::vector<IntCoord> getFireBallCollinsions(engine::Vec2 point);
    // Puts the landed ball on the board at the cell and lets its special neighbours react.
    void addShootbubbleToLayer(const IntCoord& cell, Bubble* ball);
    // The laser overlays of the board, at level start.
    void addLaserEffect();
    // Starts the per-frame laser test ("lasercheck") of the ball in flight; endLaserChecked stops it.
    void startLaserChecked(Bubble* ball);
    void endLaserChecked();
    // A laser of the ball's colour whose ring the ball has entered catches it: the laser takes a new
    // colour, the ball drops off the board and the turn goes on to the falling phase. True on a catch.
    bool updateLaserChecked(const std::vector<IntCoord>& lasers, Bubble* ball);
    // The cell's laser overlay leaves the scene and laserAnis.
    void removeLaserAni(const IntCoord& cell);
    // The cell's laser overlay leaves laserAnis and plays its death, then leaves the scene.
    void endLaserAni(const IntCoord& cell);

    // ---- Matching and special bubbles (GameLayerMatch.cpp) ----
    // The cells a ball of the type placed at the cell destroys: a bomb's range of 2, else its colour
    // group when it holds 3 or more.
    void findDeleteBubble(const IntCoord& cell, int type, std::vector<IntCoord>& out);
    // Every cell of the list (ordered, each once) either has the hit absorbed by a property or is
    // queued for destruction. False for an empty list.
    bool tryDeleteBubble(const std::vector<IntCoord>& cells, DeleteType type);
    void tryDeleteBubble(const IntCoord& cell, DeleteType type, float delay);
    // A chain, stone, water or ice absorbs the hit (true); a laser overlay goes with its bubble.
    bool doEffectAtByMatchAt(const IntCoord& cell);
    // Queues the destruction of the cell by its bubble's kind; a cell whose bubble is already being
    // destroyed is left alone.
    void doDeleteAtByMatchAt(const IntCoord& cell, DeleteType type, float delay);
    // Lava next to a destroyed bubble bursts.
    void doDeleteAtByAroundAt(const IntCoord& cell);
    // A fire cover on a destroyed bubble flies to the fire prop.
    void doDeleteAtByCoverAt(const IntCoord& cell);
    void dyeingColorBySingleColorBubble(const IntCoord& cell, int color);
    void dyeingColorByRainbowBubble(const IntCoord& cell);
    void dyeingColorByInkpotBubble(const IntCoord& cell);
    void trySmileSpread(const IntCoord& cell, int radius);
    void deleteByLightingBall(const IntCoord& cell);
    void addStepByAddStepBubble(const IntCoord& cell);
    // Every single-colour bubble shows the colour (the shooter's loaded ball).
    void changeSingleColorBall(int color);
    // The bubbles around a landing wobble.
    void playImpactEffect(const IntCoord& cell, int type);
    void addScore(DeleteType type);
    void addScore(int points);
    void setCombo(int n);
    void addCombo(int n);
    void collectTaskBubble(int type);

    // The view of a FireEnergyAdd action: the HUD flies a fire-energy picture from the cell to the
    // fire-ball prop; when it arrives the action, if the layer still holds it, is tagged "over". With
    // no HUD the energy arrives at once.
    void flyFireEnergy(GameBoardActionDataSet& action);

    // ---- The board's resolution (GameLayerFalling.cpp) ----
    // The per-frame board step of the falling phase: destructions, then falls and flights and the
    // bottom line, then the board-stable event.
    void fallingMatchUpdate(float dt);
    // The board-stable event, once per shot, when the board is at rest.
    void tryStableHandle();
    // The falling search once more, for the post-shot steps: true when something falls, and then the
    // board resolves again (and tells when it is at rest).
    bool dropLooseBubbles();
    // The falling search as a query: the cells of the groups that would fall now, into fallingCells
    // and (those with a fly-ball) flyingCells; nothing is queued or marked to drop.
    void findDroppingBubble();
    // The fall of a detached bubble node: 300 points as it starts (none while out of shots), a sound,
    // a curve down past the bottom of the screen, and its removal.
    void playDroppingAction(Bubble* node);
    // A board bubble leaves the bubble layer and falls from `from` (its cell's centre, or where its
    // flight was cut short; layer space), on the layer at the falling depth
    // (Bubble::detachForFall hands over the node that falls).
    void fallFromBoard(Bubble* bubble, const engine::Vec2& from);
    // Every bubble of the lower board (up to 25 rows above the lowest) falls, at the end of a level.
    void tryDroppingAllBubble();
    // The cells of droppingList fall. The flag is accepted for its callers and changes nothing.
    void dropping(bool flag);
    // 1 + the lowest row holding a bubble that is not marked to drop (0 for none).
    int getBottomLine() const;
    // The board grew below the screen: one row up (true).
    bool updateBottomlineUp(int bottom);
    // The board got shorter: the new rowCount and the rows to scroll down (negative) or 0.
    int updateBottomlineDown(int bottom);
    // The bottom-line check of every falling frame: a scroll of the bubble layer when needed, then done.
    void tryBottomlineMove(std::function<void()> done);
    // The bubble layer moves by whole rows (up for positive rows) over 0.16 s a row, touch off meanwhile.
    void moveBubbleLayer(int rows, std::function<void()> done);

    // ---- Post-shot steps and the turn end (GameLayerTurn.cpp) ----
    void tryCountdown();
    void tryWaterSpread();
    void updateFlipProperty();
    void tryFlipAddStep();
    // Up to two neighbours of a broken ice cover freeze (an IceSpread action each).
    void tryIceSpread(const IntCoord& cell);
    // The node of a fly-ball bubble flies from its old cell to its new one (the board data has moved
    // already) at 300 points a second; `done` runs when it has arrived, at once when there is no node.
    void flyBall(const IntCoord& from, const IntCoord& to, std::function<void()> done);

    // ---- The turn end and the level end (GameLayerTurn.cpp) ----
    // One shot is paid for, the shooter reloaded; then the level plays on, is won or is out of shots.
    void checkGameState();
    // remainingbubble += n and the HUD shows it (textOnly: the two labels only, no offers); reaching
    // exactly 10 while playing shows the "10_shots_left" banner.
    void addRemainingbubble(int n, bool textOnly);
    // A continue: playing again with n more shots.
    void reviveWithRemainingbubble(int n);
    // The win banner; the remaining shots go off 0.5 s later.
    void playWinEffect(std::function<void()> done);
    // Every remaining shot is fired off, one every 0.1 s, for 300 points each; done after the last.
    void playFireworkDisplay(std::function<void()> done);
    // The lose animation after the player gave up: the board shakes and drops, the banner plays.
    void playFailEffect(std::function<void()> done);
    // Clears the destroy marks of rows 0 to rowCount.
    void resetTileRunningState();
    // The HUD's bomb bar fills when more than 9 bubbles dropped.
    void setDropCount(int count);

    // ---- Fields, in declaration order ----
    GameBoardActionArray boardActions;
    std::shared_ptr<LevelModel> levelModel;
    int rowCount = 0;
    bool bubbleShot = false;
    engine::Node* bubbleLayer = nullptr;
    int dropCount = 0;
    GameLayerHud* gameForm = nullptr;  // the owning HUD form, not owned
    float boardLeft = 0;
    int levelId = 1;
    int gameState = kPlaying;
    int baseY = 0;
    int rowOffset = 0;
    int remainingbubble = 0;
    int score = 0;
    int combo = 0;
    int maskColor = -1;
    bool useGuideMask = false;
    bool useAI = false;
    bool useNewGame = false;
    bool useTargetBubbleTip = false;
    bool shotDestroyed = false;
    bool comboHit = false;
    bool specialHit = false;
    bool boardResolving = true;
    bool stableNotified = false;
    bool boardStable = false;
    bool specBallShot = false;
    bool shotGivenBack = false;  // the shot's ball found no cell inside the board: the turn end takes no shot
    std::map<int, int> destroyBallCounts;
    std::map<int, int> shootColorCounts;
    engine::Sprite* ropeSprite = nullptr;
    AimLine* aimLine = nullptr;
    Battery* battery = nullptr;
    std::shared_ptr<StateMachine> stateMachine;
    std::vector<IntCoord> matchGroup;
    std::vector<IntCoord> fallingCells;
    std::vector<IntCoord> flyingCells;
    std::vector<IntCoord> droppingList;  // the cells tryDroppingAllBubble drops
    std::vector<int> touchDisableStack;
    std::vector<int> presetShootQueue;
    std::function<void()> specBallCallback;
    std::map<IntCoord, cc::Spine*> laserAnis;
    cc::Spine* guideTip = nullptr;
    cc::Delegate<void> levelReadyDelegate;
    bool winShown = false;
    Bubble* targetBubble = nullptr;
    std::shared_ptr<RandomObject> random;
    int matchedBubbles = 0;  // bubbles destroyed by matching in this level (the HUD's achievements)
    int droppedBubbles = 0;  // bubbles dropped in this level

    // The height of the rope sprite (0 while there is none).
    float ropeHeight() const;

private:
    void initBubblePool();
    void addBackground();
    void addBattery();
    void addBubbleLayer();
    void initBeforeEnterAction();
    void runEnterAction();
    void onBoardArrived();
    // Touch off without the nesting pop: the steps every switch-off shares.
    void switchTouchOff();

    // The shot's steps.
    void placeShotBall(const IntCoord& cell, Bubble* ball);
    void checkCombo(int ballType);
    void onFireBallHit(Bubble* ball, const std::vector<IntCoord>& cells, bool blackHole);
    // A copy of the node, in the play layer, shrinks onto the target point and goes.
    void swallowCopy(Bubble* node, engine::Vec2 from, engine::Vec2 target);
    // The ball or bomb range group of a placed ball, without the minimum size.
    void findGroup(const IntCoord& cell, int type, std::vector<IntCoord>& out);
    void queueAction(GameBoardActionDataSet::Ptr action);
    // The two ends of a won level: the firework's last shot (or no firework), and the skip button.
    void finishWin(int shotsLeft);
    void skipFirework(int shotsLeft);
    // The aim line's top limit from a play-layer y; the limit line for a bottom row.
    void setAimLineTop(int y);
    int limitLine(int bottom) const;
    // The layer-space position of a node anywhere under the layer.
    engine::Vec2 layerPositionOf(const engine::Node* node) const;

    engine::TouchListener* touchListener_ = nullptr;
    bool guideTipStarted_ = false;
};
