// The preload: one step per frame from the first frame after half a second, on the sample data, then
// the cover scene; and what it does when its files are missing or damaged.
#include "app/scenes/PreloadScene.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "../../support/AppFixture.h"
#include "app/scenes/CoverScene.h"
#include "companion_writer.h"
#include "engine/media/sheet_frame.h"
#include "engine/services/settings.h"
#include "forms/menu/MainUIConfig.h"
#include "orvCore/component/effect/SoundManager.h"
#include "player/SettingsKeys.h"

namespace {

// The data files the preload hands to their owners.
constexpr const char* kEssentialFiles[] = {
    "gamedata.bin",           "Scene/questvar.bin", "Scene/scene.config",   "Scene/music.bin",
    "UI/uiform.bin",          "UI/uicontrol.bin",   "teachData.bin",        "gameaction.bin",
    "resourceConfig.json",    "normal_stage.bin",   "chanllenge_stage.bin", "Scene/flyer.bin",
    "ParticleEx/particle.bin"};

// Launches the app and follows the preload from outside. The steps are seen through their log
// lines, so the wording "Preload step N:" is part of what these tests rely on.
class PreloadTest : public orv_test::AppTest {
protected:
    // Steps frame by frame, noting the frame of each "Preload step" line.
    std::map<int, uint64_t> stepFrames(int frameCount) {
        std::map<int, uint64_t> frames_of;
        // Counts the log lines already looked at and is kept across frames, so each line is parsed
        // once and credited to the frame in which it appeared. Starting over every frame would
        // move each step to the last frame.
        size_t seen = 0;
        for (int i = 0; i < frameCount; ++i) {
            frames().step();
            const std::vector<std::string> lines = logs().lines("main");
            for (; seen < lines.size(); ++seen) {
                int step = -1;
                // Lines of another form do not match and are passed over. A step logged twice
                // would keep its later frame.
                if (std::sscanf(lines[seen].c_str(), "Preload step %d:", &step) == 1)
                    frames_of[step] = frames().frame();
            }
        }
        return frames_of;
    }
    std::vector<std::string> warnings() {
        std::vector<std::string> out;
        for (const auto& record : logs().records()) {
            // Errors rank above warnings and are included, so warned() finds a message of either
            // level.
            if (record.level >= engine::log::Level::Warn) out.push_back(record.text);
        }
        return out;
    }
    bool warned(const std::string& fragment) {
        for (const std::string& w : warnings()) {
            if (w.find(fragment) != std::string::npos) return true;
        }
        return false;
    }
};

TEST_F(PreloadTest, ThirteenStepsOnePerFrameFromFrame31ThenTheCover) {
    ASSERT_TRUE(launch());
    // The preload scene is already running when launch() returns, before the test has stepped a
    // frame.
    auto* preload = dynamic_cast<orv::PreloadScene*>(context().scenes().running());
    ASSERT_NE(preload, nullptr);
    // Its set-up limits one sound to two starts per frame.
    EXPECT_TRUE(cc::SoundManager::getInstance()->isAudioCountPerFrameOn());
    EXPECT_EQ(cc::SoundManager::getInstance()->getAudioCountPerFrame(), 2);

    // Half a second is 30 frames at 60 per second, so step 0 falls in frame 31 and step n in frame
    // 31 + n. Frame 42 thus brings step 11, the twelfth, and leaves the last one outstanding.
    const std::map<int, uint64_t> at = stepFrames(42);
    ASSERT_EQ(at.size(), 12u);
    for (int step = 0; step <= 11; ++step)
        EXPECT_EQ(at.at(step), static_cast<uint64_t>(31 + step)) << "step " << step;
    EXPECT_EQ(context().scenes().running(), preload);

    frames().step();  // frame 43: step 12, and the switch in the same frame
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
    cc::UIBase* form = cc::UIManager::getInstance()->getRunningForm(0);
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->getFormName(), "cover");

    // Half a second more, in which a sequence that failed to stop would log further lines. Steps 0
    // to 12 make the 13.
    frames().steps(30);
    int stepLines = 0;
    for (const std::string& line : logs().lines("main"))
        stepLines += line.rfind("Preload step", 0) == 0 ? 1 : 0;
    EXPECT_EQ(stepLines, 13);  // nothing after the last step
}

TEST_F(PreloadTest, TheStepsLoadTheSampleData) {
    // Set to true first, so that the false found at the end can only come from the run itself.
    MainUIConfig::SLIDE_OPEN = true;
    ASSERT_TRUE(launch());
    runPreload();
    // A file is warned about exactly when the sample data set lacks it.
    for (const char* file : kEssentialFiles) {
        // The expectation follows the data set on disk: a file counts as shipped if it can be read
        // and is not empty. Samples may be added or taken away without touching this test.
        const bool shipped =
            !engine::test::TempRoots::readFile(std::string(ORV_SAMPLE_DATA_DIR) + "/" + file).empty();
        EXPECT_EQ(warned(std::string("\"") + file + "\" is missing"), !shipped) << file;
    }

    // The two types are added up, so one of them may be empty as long as the other has data.
    EXPECT_GT(cc::EditorDataManager::getInstance()->getDataCountByType(0) +
                  cc::EditorDataManager::getInstance()->getDataCountByType(1),
              0);
    EXPECT_GT(cc::SceneCommonDataManager::getInstance()->getActorCount(), 0);
    EXPECT_FALSE(cc::SoundManager::getInstance()->getEditorSounds().empty());
    EXPECT_NE(cc::UIManager::getInstance()->getFormBlockTreeData("cover"), nullptr);
    EXPECT_GT(cc::VelmActionDataManager::getInstance()->getActionCount(), 0);
    // The ids of the scenes that can be switched to; 2 is the cover, where the preload ends.
    for (int id : {2, 3, 4, 5, 6})
        EXPECT_TRUE(cc::GameStateManager::getInstance()->hasGameState(id)) << id;

    LevelManager* levels = LevelManager::getInstance();
    EXPECT_GT(levels->getLevelCount(LEVEL_TYPE_NORMAL), 0);
    EXPECT_GT(levels->getLevelCount(LEVEL_TYPE_CHALLENGE), 0);
    EXPECT_FALSE(levels->isHardStage());

    // These two counts come from the sample resourceConfig.json and have to change together with
    // its lists.
    EXPECT_EQ(ResourceManager::getInstance()->getList(FRAME_LOADER_MUSIC).size(), 2u);
    EXPECT_EQ(ResourceManager::getInstance()->getList(FRAME_LOADER_PNG).size(), 5u);

    EXPECT_FALSE(MainUIConfig::SLIDE_OPEN);

    // A first start: the new player's top level, counted as the first launch.
    EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
    EXPECT_EQ(UserManager::getInstance()->enterGameTimes, 1);
    // The count must be in the settings store as well as in memory, or the next start would again
    // look like the first.
    EXPECT_EQ(engine::Settings::instance().getInt(SettingsKeys::UserDefault_EnterGameTimes.name), 1);
}

TEST_F(PreloadTest, TheHardLevelSwitchPicksTheHardFile) {
    // Has to be in place before the launch, because the preload picks the level file while it
    // runs.
    sdk->remoteTexts["hardlevel"] = R"({"show": true})";
    ASSERT_TRUE(launch());
    runPreload();
    EXPECT_TRUE(LevelManager::getInstance()->isHardStage());
    EXPECT_GT(LevelManager::getInstance()->getLevelCount(LEVEL_TYPE_CHALLENGE), 0);
}

TEST_F(PreloadTest, AReturningPlayerStartsAtTheStoredTopLevel) {
    // The store is filled before the launch, as a former session would have left it.
    engine::Settings::instance().setInt(SettingsKeys::UserDefault_TopLevelId.name, 17);
    engine::Settings::instance().setBool(SettingsKeys::UserDefault_IsNewPlayer.name, false);
    ASSERT_TRUE(launch());
    frames().steps(33);  // through step 2, which copies the top level the player data holds so far
    // The stored 17 has not reached the player data yet, so step 2 copies the default 1. A later
    // step reads the store and sets the level again, which gives the 17 below.
    EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
    runPreload();
    EXPECT_EQ(GameData::getInstance()->currentLevel, 17);
}

TEST_F(PreloadTest, MissingFilesAreWarnedAboutAndTheSequenceGoesOn) {
    // Leaves only the test's own resource directory, in which nothing has been written. This comes
    // before launch() because startupConfig.json is already read there, as the check right after
    // it shows.
    engine::Files::instance().setSearchPaths({roots().resourceDir()});  // no sample data
    ASSERT_TRUE(launch());
    EXPECT_TRUE(warned("startupConfig.json is missing"));
    runPreload();
    for (const char* file : kEssentialFiles)
        EXPECT_TRUE(warned(std::string("\"") + file + "\" is missing")) << file;
    EXPECT_TRUE(warned("RemoteConfigDefault.json"));
    EXPECT_TRUE(warned("plist/targets.plist"));
    // The registries are code: the cover still comes, without its layout.
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
    EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
}

TEST_F(PreloadTest, DamagedFilesGiveDefaultsAndALogLine) {
    // The bare word tall makes the whole text invalid JSON, so no member is used and the design
    // size stays at its default of 720 x 1280.
    roots().writeResource("startupConfig.json", std::string("{\"designResolutionSize_w\": tall}"));
    // Valid JSON with unusable contents: "png" is a text where a list is expected, and "music" is
    // a list without a single text. Both contribute nothing, hence the total of 0.
    roots().writeResource("resourceConfig.json",
                          std::string(R"({"png": "vfs/glow.png", "music": [3, null]})"));
    // The closing brace of the outer object is absent, so the file is refused as a whole. The next
    // test has the same kinds of wrong values in well-formed JSON, where they are judged member by
    // member.
    roots().writeResource(
        "RemoteConfigDefault.json",
        std::string(R"({"hardlevel": {"show": "yes"}, "page_ui": 1, "daily_challenge": [])"));
    ASSERT_TRUE(launch());
    runPreload();
    EXPECT_EQ(StartupConfig::getInstance()->getDesignSize(), (engine::Size{720, 1280}));
    EXPECT_TRUE(warned("startupConfig.json is not a JSON object"));
    EXPECT_EQ(ResourceManager::getInstance()->totalCount(), 0u);
    EXPECT_TRUE(warned("\"png\" is not a list of paths"));
    EXPECT_TRUE(warned("entries of \"music\" are not paths"));
    EXPECT_TRUE(warned("RemoteConfigDefault.json"));  // not JSON: every default is off
    EXPECT_FALSE(LevelManager::getInstance()->isHardStage());
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
}

TEST_F(PreloadTest, WrongTypedRemoteDefaultsCountAsAbsent) {
    roots().writeResource("RemoteConfigDefault.json",
                          std::string(R"({"hardlevel": {"show": "yes"}, "page_ui": 1, "new_version": []})"));
    ASSERT_TRUE(launch());
    runPreload();
    EXPECT_TRUE(warned("\"page_ui\" is not an object"));
    // "yes" is a text and not a boolean, so the switch counts as absent and stays off.
    EXPECT_FALSE(LevelManager::getInstance()->isHardStage());
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
}

TEST_F(PreloadTest, ACorruptSettingsStoreStartsAFreshPlayer) {
    // The reset comes before the damaged file is written, so that the next use opens the store
    // anew and meets these bytes.
    engine::Settings::reset();
    roots().writeWritable("settings.sqlite", std::string("this is not a database, just bytes"));
    ASSERT_TRUE(launch());
    runPreload();
    EXPECT_TRUE(logs().contains("corrupt"));
    EXPECT_EQ(GameData::getInstance()->currentLevel, 1);
    EXPECT_EQ(UserManager::getInstance()->enterGameTimes, 1);
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
}

TEST_F(PreloadTest, CompanionsThatLoopOrLeaveTheRootFailTheirReadQuietly) {
    std::string error;
    // Writes companion files next to the resources they are named after. A read that goes through
    // such a companion has to end with an empty result and a warning, without running in circles
    // or reading outside the root.
    ASSERT_TRUE(companion_writer::writeFromLines(
        // resourceConfig.json's companion names itself as a piece: a cycle.
        "meta resourceConfig.json.meta 0 0 resourceConfig.json resourceConfig.json\n"
        // the remote defaults' companion reaches out of the resource root.
        "meta RemoteConfigDefault.json.meta 0 0 ../outside.json RemoteConfigDefault.json\n",
        roots().resourceDir(), error))
        << error;
    ASSERT_TRUE(launch());
    runPreload();
    // The sample data lists resources under this name, but a failed companion leaves the lists
    // empty.
    EXPECT_EQ(ResourceManager::getInstance()->totalCount(), 0u);
    EXPECT_TRUE(warned("resourceConfig.json is missing or empty"));
    EXPECT_TRUE(warned("RemoteConfigDefault.json is missing or unreadable"));
    EXPECT_NE(dynamic_cast<orv::CoverScene*>(context().scenes().running()), nullptr);
}

TEST_F(PreloadTest, WithoutACoverSceneThePreloadScreenStays) {
    ASSERT_TRUE(launch());
    frames().steps(33);  // the scenes are registered in step 2 (frame 33)
    // Replaces the registration of id 2, the cover, with a factory that yields no scene. Done
    // before frame 33, it would be overwritten when step 2 registers the real scenes.
    cc::GameStateManager::getInstance()->regiterGameState(2, [] { return nullptr; });
    engine::Scene* preload = context().scenes().running();
    runPreload();
    EXPECT_EQ(context().scenes().running(), preload);
    EXPECT_TRUE(logs().contains("no scene is registered for the cover"));
    // Another second of frames shows that the failed switch is neither repeated nor followed by a
    // different scene.
    frames().steps(60);
    EXPECT_EQ(context().scenes().running(), preload);
}

}  // namespace
