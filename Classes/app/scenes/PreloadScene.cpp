/*
 * Spreads the start-up work over frames, so that the black screen is up before the loading begins.
 * After the start delay, update logs the current step, runs it through runStep and moves the
 * counter on by one. The steps share data through singletons and static classes, so their order
 * matters: scenes are registered before the cover is fetched, and the game data and remote
 * configuration are loaded before the player data. A missing data file does not stop the sequence,
 * and the scene's work ends when the cover scene replaces it.
 */
#include "app/scenes/PreloadScene.h"

#include <cstdlib>
#include <string>

#include "app/ads/ADsLogic.h"
#include "app/analytics/UserDimension.h"
#include "app/config/RemoteConfig.h"
#include "app/purchases/PaymentLogic.h"
#include "app/resources/ResourceManager.h"
#include "app/sdk/SDKConfig.h"
#include "engine/core/actions/act.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "forms/menu/MainUIConfig.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionCreater.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"
#include "orvCore/component/ui/GameStateManager.h"
#include "orvCore/component/ui/RuntimeConfigManager.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "player/AchievementSystem.h"
#include "player/ChallengeSystem.h"
#include "player/DBSystem.h"
#include "player/LeaderboardSystem.h"
#include "player/MissionSystem.h"
#include "player/RankSystem.h"
#include "player/UserManager.h"
#include "player/WinStreakSystem.h"
#include "player/rundata/RunDataManager.h"

namespace orv {
namespace {

// The seed is in whole seconds, so two calls within the same second restart the same random
// sequence.
void seedRandom() {
    std::srand(static_cast<unsigned>(engine::clock().unixSeconds()));
}

// A data file the preload hands to its owner: warned about when neither it nor its ".meta"
// companion is there (the owner then goes without that data).
std::string essential(const std::string& name) {
    // Either the plain name or its ".meta" companion is enough to keep the log quiet.
    const engine::Files& files = engine::Files::instance();
    if (!files.exists(name) && !files.exists(name + ".meta"))
        engine::log::warn("Preload: the data file \"%s\" is missing", name.c_str());
    // The name comes back unchanged even after a warning, so the call can stand inside the owner's
    // argument list and the owner still gets its load call.
    return name;
}

// Step 8 adds these in the order listed; a further sheet needs only a new entry here.
constexpr const char* kSpriteSheets[] = {"plist/imgs.plist", "flag/flag.plist", "plist/targets.plist",
                                         "plist/bubbles.plist"};

}  // namespace

bool PreloadScene::init() {
    if (!cc::BaseScene::init()) return false;
    seedRandom();
    // An opaque black layer (alpha 255) covers the view while the steps run.
    add(engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255}));
    // The steps wait for this action: startUpdates is called from its callback after kStartDelay,
    // so step 0 does not hold up the set-up of the scene itself.
    run(engine::act::sequence(
        {engine::act::delay(kStartDelay), engine::act::call([this] { startUpdates(); })}));
    cc::SoundManager::getInstance()->setAudioCountPerFrame(true, kSoundStartsPerFrame);
    return true;
}

// One call does one step, however long that step takes, and the frame time is ignored. The counter
// goes up after the step: the call that finds step_ at 12 shows the cover and leaves 13, where it
// stays.
void PreloadScene::update(float /*dt*/) {
    // Logged before the step runs, so if start-up hangs or crashes, the last of these messages
    // names the step at fault.
    if (step_ <= kLastStep) engine::log::debug("Preload step %d: %s", step_, stepName(step_));
    runStep(step_);
    // Past the last step the counter stands still: every later frame does nothing all the same.
    if (step_ <= kLastStep) ++step_;
}

// These labels serve the log only and must be kept in line with the switch in runStep. A new step
// after 12 also needs kLastStep raised, or it would run again on every later frame, because the
// counter stops one past kLastStep.
const char* PreloadScene::stepName(int step) {
    switch (step) {
        case 0:
            return "SDK settings";
        case 1:
            return "editor data";
        case 2:
            return "data readers, registries, ad and purchase handlers, game data";
        case 3:
        case 4:
        case 5:
        case 6:
        case 7:
            return "idle";
        case 8:
            return "sprite sheets";
        case 9:
            return "resource lists";
        case 10:
            return "remote configuration, level files, user properties, player data";
        case 11:
            return "meta-game systems";
        case 12:
            return "cover scene";
        default:
            return "";
    }
}

// Numbers without a case fall to default, which makes the idle frames and the calls after the last
// step harmless.
void PreloadScene::runStep(int step) {
    switch (step) {
        case 0:
            loadSdkSettings();
            break;
        case 1:
            loadEditorData();
            break;
        case 2:
            registerEverything();
            break;
        case 8:
            loadSpriteSheets();
            break;
        case 9:
            loadResourceLists();
            break;
        case 10:
            loadConfigurationAndPlayer();
            break;
        case 11:
            loadSystems();
            break;
        case 12:
            showCover();
            break;
        default:
            break;  // 3 to 7 and after the last step: nothing
    }
}

// Seeds again, since the start delay may have carried the clock into a new second, then fills the
// SDKConfig values ahead of the steps that follow.
void PreloadScene::loadSdkSettings() {
    seedRandom();
    SDKConfig::initSDKConfig();
}

// Each manager gets its own file, and the whole set is read in one frame. This comes a step before
// registerEverything, so forms, scenes and action creators are registered with the editor data
// already read.
void PreloadScene::loadEditorData() {
    cc::EditorDataManager* editor = cc::EditorDataManager::getInstance();
    editor->initGameDataWithFile(essential("gamedata.bin"));
    editor->initSystemVariatesAndQuestVarWithFile(essential("Scene/questvar.bin"));
    cc::ParticleDataManager::getInstance()->initWithFile(essential(cc::ParticleDataManager::kFlyerFile));
    cc::SceneCommonDataManager::getInstance()->initWithFile(essential("Scene/scene.config"));
    cc::SoundManager::getInstance()->initWithFile(essential("Scene/music.bin"));
    cc::ExtendParticleDataManager::getInstance()->initWithFile(
        essential(cc::ExtendParticleDataManager::kLibraryFile));
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->initUIDataWithFile(essential("UI/uiform.bin"));
    ui->initUIControlDataWithFile(essential("UI/uicontrol.bin"));
    cc::TeachDataManager::getInstance()->initWithFile(essential("teachData.bin"));
    cc::VelmActionDataManager::getInstance()->initWithFile(essential("gameaction.bin"));
}

// Two later steps depend on this one: showCover asks for a scene that registerScenes has to have
// registered, and loadConfigurationAndPlayer reads maxLevel from the game data loaded here.
void PreloadScene::registerEverything() {
    RunDataManager::getInstance()->initDatas();
    RuntimeConfigManager* registry = RuntimeConfigManager::getInstance();
    registry->registerUI();
    registry->registerCustomizeUI();
    registry->registerScenes();
    cc::VelmActionCreater::getInstance()->init();
    ADsLogic::init();
    PaymentLogic::init();
    GameData::getInstance()->loadAll();
}

void PreloadScene::loadSpriteSheets() {
    engine::SheetFrameStore& sheets = engine::SheetFrameStore::current();
    for (const char* sheet : kSpriteSheets)
        sheets.addSheet(sheet);
}

// Hands over only the configuration file that names the resources.
void PreloadScene::loadResourceLists() {
    ResourceManager::getInstance()->loadResourceConfig(essential(ResourceManager::kConfigFile));
}

// The order inside matters: the remote configuration picks the level file, the level count is set
// before the player is loaded, and the current level is taken from the loaded player.
void PreloadScene::loadConfigurationAndPlayer() {
    RemoteConfig::load();
    // Exactly one of the two level files is used: true picks "hard_stage.bin", false
    // "normal_stage.bin". Only the chosen one is checked by essential, so the other may be absent
    // without a warning.
    const char* levels = RemoteConfig::readHardNormalStage() ? "hard_stage.bin" : "normal_stage.bin";
    LevelManager::getInstance()->load(essential(levels), essential("chanllenge_stage.bin"));
    UserDimension::load();
    UserManager* user = UserManager::getInstance();
    // maxLevel comes from the game data loaded in step 2; the user manager has the count before
    // its load runs.
    user->levelCount = GameData::getInstance()->maxLevel;
    user->load();
    // Has to follow user->load(), because topLevelId is read from the loaded record: a player
    // whose topLevelId is 12 starts with currentLevel 12.
    GameData::getInstance()->currentLevel = user->userRef->topLevelId;
}

// Runs one step after the player data and remote configuration are in place; moved before step 10,
// these systems would load without them.
void PreloadScene::loadSystems() {
    MissionSystem::getInstance()->load();
    DBSystem::getInstance()->load();
    RankSystem::getInstance()->load();
    WinStreakSystem::getInstance()->load();
    AchievementSystem::getInstance()->load();
    ChallengeSystem::getInstance()->load();
    MainUIConfig::init();
    LeaderboardSystem::getInstance()->load();
}

void PreloadScene::showCover() {
    engine::Scene* cover = cc::GameStateManager::getInstance()->getScene(kCoverScene);
    // Without a registered cover the black screen stays up. There is no second try, because update
    // moves the counter past this step all the same.
    if (!cover) {
        engine::log::error("Preload: no scene is registered for the cover (game state %d); staying here",
                           kCoverScene);
        return;
    }
    engine::Context::get().scenes().replace(cover);
}

}  // namespace orv
