// GameLayer: creation, level set-up, geometry, the enter animation, touch switching and the results.
#include "gameplay/layer/GameLayer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/config/RemoteConfig.h"
#include "app/net/DcUtil.h"
#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "engine/nodes/sprite.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"
#include "engine/view/context.h"
#include "engine/view/view.h"
#include "gameplay/aim/AimLine.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayerHud.h"
#include "gameplay/layer/TeachTip.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "gameplay/level/LevelMeta.h"
#include "gameplay/level/RandomObject.h"
#include "gameplay/shooter/Battery.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/ChallengeSystem.h"
#include "player/SettingsKeys.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"
#include "player/rundata/RunDataReaders.h"

namespace {

constexpr const char* kStatsVersion = "1.0";
// Keeps challenge levels apart from normal ones in the statistics: challenge level 12 is reported
// as 100012.
constexpr int kChallengeStatsOffset = 100000;
// Levels this close to the last level get the remote "newlevel_move" bonus.
constexpr int kNewLevelRange = 200;
constexpr const char* kEnterBanner = "tips_effect_pop";
constexpr const char* kTeachForm = "teach";
constexpr const char* kShooterNode = "or47";

void playSound(const char* path) {
    cc::SoundManager::getInstance()->playSound(path, false, 1.0f, nullptr);
}

}  // namespace

GameLayer* GameLayer::create() {
    return engine::create<GameLayer>();
}

bool GameLayer::init() {
    if (!engine::Layer::init()) return false;
    levelId = 1;
    maskColor = -1;
    boardResolving = true;

    // Single-touch dispatch; the listener is switched on when the board has arrived.
    touchListener_ = engine::TouchListener::create();
    touchListener_->setSwallow(true);
    touchListener_->setEnabled(false);
    touchListener_->onBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener_->onMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener_->onEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    // A cancelled touch runs the same handler as a lifted one, so an aim the system interrupts
    // still goes through onTouchEnded().
    touchListener_->onCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    if (engine::Events* events = engine::Events::current()) events->add(touchListener_, this);

    initBubblePool();
    const float designWidth = cc::GlobleConfig::getInstance()->designSize.width;
    // Centres a board of the design width in the layer, then shifts it 5 to the right: a layer 80
    // wider than the design gives 40 + 5 = 45.
    boardLeft = (contentSize().width - designWidth) * 0.5f + 5.0f;
    random = RandomObject::create();
    // The generator must exist before initWith(), which hands it to the board model for the random
    // balls. Layers made within the same second start from the same seed.
    random->randSeed(static_cast<int>(engine::clock().now().seconds));
    stateMachine = StateMachine::create(this);
    return true;
}

void GameLayer::onStageEnter() {
    engine::Layer::onStageEnter();
    // Needs the form and the shooter that initWith() stores, so the layer is set up before it is
    // added to the form. The shooter node belongs to the form's tree, hence the way through world
    // space into this layer's space.
    if (battery && gameForm) {
        if (cc::UIBase* node = gameForm->findChildByName(kFormName, kShooterNode)) {
            battery->resetPos(toLocal(node->toWorld({0, 0})));
        }
    }
    updateAimLineTop();
}

void GameLayer::update(float dt) {
    if (stateMachine) stateMachine->update(dt);
}

// ---- Level set-up ----

bool GameLayer::initWith(GameLayerHud* form, int level) {
    // Stored before the record overload runs, because that overload takes the win-streak, remote
    // offset and last-levels bonuses from levelId, not from the record.
    levelId = level;
    const bool challenge = ChallengeSystem::getInstance()->isChallengeLevel;
    const bool firstTry = form && form->isFirstTry();
    DcUtil::startLevel(challenge ? levelId + kChallengeStatsOffset : levelId, firstTry, kStatsVersion);

    UserManager* user = UserManager::getInstance();
    // Counted before the record is looked up, so an attempt whose record is missing counts too.
    // The value is kept both in the user object and in the settings.
    user->dailyEnterLevelTimes += 1;
    writeSetting(SettingsKeys::UserDefault_DailyEnterLevelTimes, user->dailyEnterLevelTimes);

    useAI = RemoteConfig::useAI(levelId);
    useNewGame = RemoteConfig::useNewGame();
    const LevelMeta* meta = LevelManager::getInstance()->getLevelMeta(
        levelId, challenge ? LEVEL_TYPE_CHALLENGE : LEVEL_TYPE_NORMAL);
    return initWith(form, meta);
}

bool GameLayer::initWith(GameLayerHud* form, const LevelMeta* meta) {
    // The form is kept even when the record is null. It may itself be null, which is why its uses
    // here are guarded.
    gameForm = form;
    if (!meta) {
        engine::log::debug("GameLayer: no record for level %d", levelId);
        return false;
    }
    levelModel = std::make_shared<LevelModel>(*meta);
    levelModel->resetRandBall(random);
    // Starts at the level's full row count and later follows the lowest row in use, while
    // levelModel->rows stays the reference for cell positions.
    rowCount = static_cast<int>(levelModel->rows);

    // Shots: the level's own, the win-streak bonus on the top level, the remote offset, and the bonus
    // of the daily challenge or of the last levels.
    UserManager* user = UserManager::getInstance();
    const bool challenge = ChallengeSystem::getInstance()->isChallengeLevel;
    const bool firstTry = form && form->isFirstTry();
    int shots = static_cast<int>(levelModel->shots);
    if (levelId == user->userRef->topLevelId) {
        WinStreakSystem* streak = WinStreakSystem::getInstance();
        shots += RemoteConfig::getWSReduceMoves(streak->stage, streak->isWSOpen(), firstTry);
    }
    shots += RemoteConfig::getRemainingbubbleOffset(levelId);
    // The two bonuses exclude each other: a challenge level takes only the challenge bonus,
    // whatever its number. With maxLevel 1000 the other bonus covers normal levels from 800 up.
    if (challenge) {
        shots += RemoteConfig::getChallengeAddMoves();
    } else if (levelId >= GameData::getInstance()->maxLevel - kNewLevelRange) {
        shots += remoteInt(RemoteConfig::getRemoteConfig("newlevel_move").moves);
    }
    remainingbubble = shots;
    if (gameForm) gameForm->setRemainingbubbleText(remainingbubble, false);

    useGuideMask = RemoteConfig::useGuideMask(levelId);
    useTargetBubbleTip = RemoteConfig::useTargetBubbleTip(levelId);
    presetShootQueue = levelModel->presetBalls;
    score = 0;
    if (gameForm) gameForm->setScoreText(0, false);

    // The order matters: the bubbles must stand before initBeforeEnterAction() turns some into
    // lightning bubbles, and the bubble layer must exist before runEnterAction() moves it. The
    // state machine gets its first state last, when nodes, score and shots are ready.
    addBackground();
    addBattery();
    addBubbleLayer();
    addShootBubble();
    initBeforeEnterAction();
    runEnterAction();

    startUpdates();
    if (stateMachine) stateMachine->initState();
    return true;
}

void GameLayer::addBackground() {
    const char* file = RemoteConfig::showBG2() ? "background/bg_2.png" : "background/bg.png";
    engine::Sprite* background = engine::Sprite::create(file);
    if (!background) return;
    background->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
    add(background, -1);
}

void GameLayer::addBattery() {
    // Made before the shooter, because Battery::initWith() takes the aim line.
    aimLine = AimLine::create(this);
    if (aimLine) {
        aimLine->setLongLine(true);
        add(aimLine, 0);
    }
    battery = Battery::create();
    if (battery) {
        // A provisional place: onStageEnter() moves the shooter to the form's shooter node when
        // there is one.
        battery->setPosition(contentSize().width * 0.5f, 380);
        add(battery, 0);
        battery->initWith(this, aimLine);
    }
}

// Spends the props chosen before the level. Each flag is cleared once its prop is applied, so the
// next attempt does not get it again. kinds and counts are parallel lists: entry i of one belongs
// to entry i of the other.
void GameLayer::initBeforeEnterAction() {
    GameData* data = GameData::getInstance();
    std::vector<int> kinds;
    std::vector<int> counts;
    if (data->preLevelLightning) {
        kinds.push_back(6);
        counts.push_back(1);
        useLightingProp(false);
        data->preLevelLightning = false;
        DcUtil::levelInfo.standbyProps[1] += 1;
    }
    if (data->preLevelExtraShots) {
        kinds.push_back(5);
        counts.push_back(1);
        // Added on top of the total that initWith() worked out, so the label is written again: 20
        // shots become 25.
        remainingbubble += 5;
        if (gameForm) gameForm->setRemainingbubbleText(remainingbubble, false);
        data->preLevelExtraShots = false;
        DcUtil::levelInfo.standbyProps[0] += 1;
    }
    if (gameForm) {
        gameForm->checkChievement(kinds, counts, false);
        // Counts the kinds of prop used, 0 to 2, not the shots or bubbles they gave.
        gameForm->preLevelPropsUsed = static_cast<int>(kinds.size());
    }
}

void GameLayer::runEnterAction() {
    if (!bubbleLayer) return;
    const engine::Vec2 centre{contentSize().width * 0.5f, contentSize().height * 0.5f};
    engine::Ptr<cc::Spine> banner = cc::Spine::create(kEnterBanner, "");
    if (banner) {
        banner->setAnimation(0, "level_show", false);
        banner->addAnimation(0, "level_stand", true, 0);
        banner->setPosition(centre);
        add(banner.get(), kBannerZOrder);
    }

    const int rows = rowCount;
    // The board starts this far below its resting place. For 10 rows it is lowered by 1134, rises
    // 1161 and settles back 27, which ends at the height it started from. The 594 and 621 must
    // keep their difference of 27, or the board comes to rest off its cells.
    const float drop = static_cast<float>(BoardGeometry::kRowHeight * rows + 594);
    bubbleLayer->setY(bubbleLayer->y() - drop);
    // Raises the aim line while the board moves in; onBoardArrived() puts it back to 0.
    if (aimLine) aimLine->setZ(2);
    // Paired with the setTouchEnabled(true) in onBoardArrived(). Without that call the stack would
    // keep an entry and touch would stay off for the whole level.
    setTouchEnabled(false);

    // Speed is 1200 points a second within limits: 10 rows (1134) would take 0.945 s and get 1 s,
    // 15 rows (1404) take 1.17 s, and 34 rows or more are held at 2 s.
    const double duration = std::clamp(static_cast<double>(drop) / 1200.0, 1.0, 2.0);
    // The callback holds its own reference to the banner, so the node is still valid when the
    // delay is over.
    auto bannerEnd = engine::act::call([banner] {
        if (!banner) return;
        cc::Spine* node = banner.get();
        node->setAnimation(0, "level_end", false);
        // Captures the plain pointer: an owning one, stored in the banner's own listener, would
        // make the banner keep itself alive.
        node->setCompleteListener([node](cc::TrackEntry*) { node->detach(true); });
    });
    const float x = bubbleLayer->x();
    auto rise = engine::act::sequence(
        {engine::act::ease(
             engine::act::Ease::SineOut,
             engine::act::moveBy(duration, {x, static_cast<float>(BoardGeometry::kRowHeight * rows + 621)})),
         engine::act::call([this] { onBoardArrived(); }), engine::act::moveBy(0.05, {x, -27.0f})});
    // The banner starts to leave 0.3 s before the rise ends. As the duration is at least 1 s, the
    // delay never drops below 0.7 s. onBoardArrived() runs at the top of the overshoot, before the
    // 0.05 s settling move.
    bubbleLayer->run(
        engine::act::spawn({engine::act::sequence({engine::act::delay(duration - 0.3), bannerEnd}), rise}));
    playSound("sounds/gamestart.mp3");
}

void GameLayer::onBoardArrived() {
    if (aimLine) aimLine->setZ(0);
    if (touchListener_) touchListener_->setEnabled(true);
    setTouchEnabled(true);

    // The first tutorial row for the current level wins. It stays null when the table is not
    // loaded or has no such row, and the level then becomes ready without a tip.
    const orv::LevelTeach* teach = nullptr;
    if (auto* reader = orv::RunDataManager::find<orv::RDTeachData>()) {
        const int current = GameData::getInstance()->currentLevel;
        for (const orv::LevelTeach& row : reader->teaches) {
            if (row.level == current) {
                teach = &row;
                break;
            }
        }
    }
    if (teach && gameForm && gameForm->isFirstTry()) {
        cc::UIBase* form = cc::UIManager::getInstance()->popUpFormByName(kTeachForm, false);
        if (auto* tip = dynamic_cast<TeachTip*>(form)) {
            tip->initWithAni(teach->animation);
            // The level is ready when the tip goes (its out action starts).
            std::weak_ptr<void> alive = aliveToken();
            auto fired = std::make_shared<bool>(false);
            form->onOutActionDelegate += [this, alive, fired](cc::UIBase*) {
                if (*fired || alive.expired()) return;
                *fired = true;
                onReady();
            };
            addLaserEffect();
            showGuideTip();
            // Leaves without onReady(), which now waits for the tip to go.
            return;
        }
        // The tutorial cannot be shown: the level is ready at once.
    }
    addLaserEffect();
    showGuideTip();
    onReady();
}

void GameLayer::onReady() {
    if (!levelReadyDelegate.empty()) levelReadyDelegate();
}

// ---- Results ----

int GameLayer::getStarNum() const {
    if (!levelModel) return 0;
    // Thresholds are tested from the highest down and reaching one exactly is enough: with 1000,
    // 2000 and 3000, a score of 2000 gives 2 stars.
    const auto s = static_cast<int64_t>(score);
    if (s >= levelModel->starScore3) return 3;
    if (s >= levelModel->starScore2) return 2;
    if (s >= levelModel->starScore1) return 1;
    return 0;
}

int GameLayer::getDestroyBall(BallProperty type) const {
    // Looks the type up without operator[], which would add an entry and is not allowed on the map
    // in a const method. A type not destroyed yet counts 0.
    const auto it = destroyBallCounts.find(toInt(type));
    return it == destroyBallCounts.end() ? 0 : it->second;
}

// ---- Score and touch ----

void GameLayer::setScore(int value, bool animate) {
    score = value;
    if (gameForm) gameForm->setScoreText(score, animate);
}

void GameLayer::switchTouchOff() {
    // Only the number of entries matters, the value 1 is never read. The aim line, shooter and
    // props are told again on every nested request.
    touchDisableStack.push_back(1);
    if (aimLine) aimLine->setTouchOff(true);
    if (battery) battery->setTouchEnable(false);
    if (gameForm) gameForm->setPropTouchEnable(false);
}

void GameLayer::setTouchEnabled(bool on) {
    if (!on) {
        switchTouchOff();
        return;
    }
    // Off, off, on leaves one entry, so touch stays off; the second on empties the stack and
    // enables everything. An on without a matching off pops nothing and simply enables the parts
    // again.
    if (!touchDisableStack.empty()) touchDisableStack.pop_back();
    if (!touchDisableStack.empty()) return;
    if (aimLine) aimLine->setTouchOff(false);
    if (battery) battery->setTouchEnable(true);
    if (gameForm) gameForm->setPropTouchEnable(true);
}

// ---- Geometry ----

BoardGeometry GameLayer::geometry() const {
    // Made anew for each call, as baseY, rowOffset and the model can change. A copy kept across a
    // scroll of the bubble layer would give old world positions.
    BoardGeometry g;
    g.boardLeft = boardLeft;
    g.baseY = baseY;
    g.rowOffset = rowOffset;
    g.levelRows = levelModel ? static_cast<int>(levelModel->rows) : 0;
    return g;
}

engine::Vec2 GameLayer::convertToWorldPosition(int row, int col) const {
    return geometry().worldPosition(row, col);
}

engine::Vec2 GameLayer::convertToWorldPosition(const IntCoord& cell) const {
    return geometry().worldPosition(cell);
}

engine::Vec2 GameLayer::convertToLocalPosition(int row, int col) const {
    return geometry().localPosition(row, col);
}

engine::Vec2 GameLayer::convertToLocalPosition(const IntCoord& cell) const {
    return geometry().localPosition(cell);
}

IntCoord GameLayer::worldConverToIntCoord(engine::Vec2 point) const {
    return geometry().worldConverToIntCoord(point);
}

float GameLayer::ropeHeight() const {
    return ropeSprite ? ropeSprite->contentSize().height : 0.0f;
}

float GameLayer::getTopLineHeight() const {
    // Without a rope sprite or bubble layer the missing part counts as 0, so lineInScreen() can be
    // asked before the board is built.
    const float rope = ropeSprite ? ropeSprite->y() : 0.0f;
    return rope + (bubbleLayer ? bubbleLayer->y() : 0.0f);
}

bool GameLayer::lineInScreen() const {
    return getTopLineHeight() < contentSize().height;
}

int GameLayer::getTopHeight(int rows) const {
    // Boards of fewer than 10 rows get the limit one row lower. With rope 100 and baseY 200, 8
    // rows give 100 + 15 + 200 + 432 - 54 = 693, while 10 rows or more give 855.
    return BoardGeometry::topLimitY(ropeHeight(), baseY, rows, rows < 10);
}

void GameLayer::updateAimLineTop() {
    if (!aimLine) return;
    const float y = static_cast<float>(getTopHeight(rowCount));
    // The limit is worked out in this layer's space but the aim line wants it in its own, so the
    // point passes through world space. Call this again whenever rowCount, baseY or the rope
    // changes.
    aimLine->setTop(aimLine->toLocal(toWorld({0, y})).y);
}

// ---- Collision ----

IntCoord GameLayer::getCollinsion(engine::Vec2 point) const {
    if (!levelModel) return IntCoord::NPOS;
    // The collider is built for this one query from the current scroll and row count, so the aim
    // line and the shot both test against the board as it stands now.
    const BoardGeometry g = geometry();
    return BoardCollider(*levelModel, g, rowCount).getCollinsion(point);
}

IntCoord GameLayer::getCollinsionLine(engine::Vec2 point) const {
    if (!levelModel) return IntCoord::NPOS;
    const BoardGeometry g = geometry();
    return BoardCollider(*levelModel, g, rowCount).getCollinsionLine(point);
}

IntCoord GameLayer::getPlaceCoord(const IntCoord& hit, engine::Vec2 from, engine::Vec2 to) const {
    // Without a board model there is no cell to offer, so callers must be ready for NPOS here as
    // in the two queries above.
    if (!levelModel) return IntCoord::NPOS;
    const BoardGeometry g = geometry();
    return BoardCollider(*levelModel, g, rowCount).getPlaceCoord(hit, from, to);
}
