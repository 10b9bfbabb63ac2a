// Every loader of a data file names a file it cannot read whole in one warning: the file, what was
// wrong, where it stopped and what it kept. Each file of the sample data set is emptied, cut in half
// and garbled in turn, in front of the rest of the set.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "engine/services/files.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/tutorial/TeachDataManager.h"
#include "testing/harness.h"

namespace {

class DataFileWarning : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The damaged file lies in the resource root, in front of the whole set.
        engine::Files::instance().setSearchPaths({roots().resourceDir(), ORV_SAMPLE_DATA_DIR});
        reset();
    }
    void TearDown() override {
        reset();
        EngineTest::TearDown();
    }
    static void reset() {
        cc::SpineAnimationData::ATLAS_MAP.clear();
        cc::EditorDataManager::destroyInstance();
        cc::TeachDataManager::destroyInstance();
        cc::ParticleDataManager::destroyInstance();
        cc::ExtendParticleDataManager::destroyInstance();
        cc::SceneCommonDataManager::destroyInstance();
        cc::VelmActionDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }
    static std::string sample(const std::string& name) {
        return engine::test::TempRoots::readFile(std::string(ORV_SAMPLE_DATA_DIR) + "/" + name);
    }
    std::vector<std::string> warningsAbout(const std::string& name) {
        std::vector<std::string> out;
        for (const std::string& line : logs().lines())
            if (line.find(name) != std::string::npos && line.rfind("data file ", 0) == 0) out.push_back(line);
        return out;
    }
};

struct Reader {
    const char* file;
    std::function<void()> load;
    // The start of the line for each damage; null where the damage cannot be told from good data.
    const char* empty;
    const char* cut;
    const char* garbled;
};

void loadSkeleton() {
    (void)cc::SpineAnimationData::createWithFileName("tips_effect", "");
}

// The binary files' loaders stop where a read runs past the end.
Reader binary(const char* file, std::function<void()> load) {
    return {file, std::move(load), "is empty; nothing loaded", "runs past the end at byte ",
            "runs past the end at byte "};
}

const std::vector<Reader>& readers() {
    static const std::vector<Reader> list = {
        binary("UI/uiform.bin", [] { cc::UILayoutData().initUIDataWithFile("UI/uiform.bin"); }),
        binary("UI/uicontrol.bin", [] { cc::UILayoutData().initUIControlDataWithFile("UI/uicontrol.bin"); }),
        binary("gamedata.bin",
               [] { cc::EditorDataManager::getInstance()->initGameDataWithFile("gamedata.bin"); }),
        binary("Scene/questvar.bin",
               [] {
                   cc::EditorDataManager::getInstance()->initSystemVariatesAndQuestVarWithFile(
                       "Scene/questvar.bin");
               }),
        binary("teachData.bin", [] { cc::TeachDataManager::getInstance()->initWithFile("teachData.bin"); }),
        binary("Scene/flyer.bin",
               [] { cc::ParticleDataManager::getInstance()->initWithFile("Scene/flyer.bin"); }),
        binary("ParticleEx/particle.bin",
               [] { cc::ExtendParticleDataManager::getInstance()->initWithFile("ParticleEx/particle.bin"); }),
        binary("Scene/scene.config",
               [] { cc::SceneCommonDataManager::getInstance()->initWithFile("Scene/scene.config"); }),
        binary("Scene/music.bin", [] { cc::SoundManager::getInstance()->initWithFile("Scene/music.bin"); }),
        binary("gameaction.bin",
               [] { cc::VelmActionDataManager::getInstance()->initWithFile("gameaction.bin"); }),
        binary("ANIMATION/tips_effect.sp", loadSkeleton),
        {"EFFECT/tips_effect.json", loadSkeleton, "is empty; nothing loaded", "is no usable skeleton (",
         "is no usable skeleton ("},
        {"EFFECT/effect_common.atlas", loadSkeleton, "holds no atlas page", nullptr, nullptr},
        // A text cut short still maps what it names.
        {"EFFECT/atlas.map", loadSkeleton, "is empty; no skeleton is mapped to an atlas", nullptr,
         "holds bytes that are no text at line 1; "},
    };
    return list;
}

TEST_F(DataFileWarning, EachReaderNamesTheFileWhatWasWrongAndWhatItKept) {
    struct Damage {
        const char* name;
        std::function<std::string(const std::string&)> apply;
        const char* Reader::*expected;
    };
    const std::vector<Damage> damages = {
        {"empty", [](const std::string&) { return std::string(); }, &Reader::empty},
        {"cut", [](const std::string& good) { return good.substr(0, good.size() / 2); }, &Reader::cut},
        // Counts and lengths far past the end, and no text.
        {"garbled",
         [](const std::string& good) { return std::string(std::max<size_t>(good.size(), 8), '\x7f'); },
         &Reader::garbled},
    };
    for (const Reader& reader : readers()) {
        const std::string good = sample(reader.file);
        ASSERT_FALSE(good.empty()) << reader.file;
        for (const Damage& damage : damages) {
            const char* expected = reader.*damage.expected;
            if (!expected) continue;
            SCOPED_TRACE(std::string(reader.file) + ", " + damage.name);
            reset();
            logs().clear();
            roots().writeResource(reader.file, damage.apply(good));
            reader.load();
            const std::vector<std::string> lines = warningsAbout(reader.file);
            ASSERT_EQ(lines.size(), 1u) << logs().lines().size() << " lines";
            const std::string start = std::string("data file ") + reader.file + " " + expected;
            EXPECT_EQ(lines[0].rfind(start, 0), 0u) << lines[0];
            if (std::string(expected).find("at byte ") != std::string::npos)
                EXPECT_NE(lines[0].find(" kept"), std::string::npos) << lines[0];
        }
        std::filesystem::remove(roots().resourcePath(reader.file));
    }
}

TEST_F(DataFileWarning, TheLineSaysWhereTheDataStoppedAndWhatWasKept) {
    // Half of the form layouts: the forms before the cut are kept, and the line counts them.
    const std::string good = sample("UI/uiform.bin");
    const std::string cut = good.substr(0, good.size() / 2);
    roots().writeResource("UI/uiform.bin", cut);
    cc::UILayoutData layout;
    layout.initUIDataWithFile("UI/uiform.bin");
    const std::vector<std::string> lines = warningsAbout("UI/uiform.bin");
    ASSERT_EQ(lines.size(), 1u);
    const std::string kept = std::to_string(layout.getFormCount()) + " forms kept";
    EXPECT_GT(layout.getFormCount(), 0);
    EXPECT_NE(lines[0].find(" of " + std::to_string(cut.size()) + "; " + kept), std::string::npos)
        << lines[0];
    // A missing file is not this line's business: the preload names it.
    logs().clear();
    cc::UILayoutData().initUIDataWithFile("UI/none.bin");
    EXPECT_TRUE(warningsAbout("UI/none.bin").empty());
}

}  // namespace
