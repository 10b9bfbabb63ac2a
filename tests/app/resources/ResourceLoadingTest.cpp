// The resource lists of "resourceConfig.json" and their one-per-tick loading with a percentage.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/resources/FrameLoader.h"
#include "app/resources/LoadResourceProcessor.h"
#include "app/resources/ResourceManager.h"
#include "engine/core/node.h"
#include "engine/media/sheet_frame.h"
#include "engine/media/texture_store.h"
#include "engine/services/audio.h"
#include "engine/view/context.h"
#include "media_writer.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/particle/ParticleDataManager.h"
#include "testing/harness.h"

namespace {

// Fixture for the list tests and, by inheritance, the loader tests. Both singletons outlive a
// test, so they are destroyed on the way in and on the way out; lists read by one test would
// otherwise be added to those of the next.
class ResourceListTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ResourceManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }
    void TearDown() override {
        ResourceManager::destroyInstance();
        cc::SoundManager::destroyInstance();
        EngineTest::TearDown();
    }
    ResourceManager& resources() { return *ResourceManager::getInstance(); }
    // Only writes the file. The manager sees it at the next read(), so a test that changes the
    // config has to call both, in that order.
    void config(const std::string& text) { roots().writeResource(ResourceManager::kConfigFile, text); }
    void read() { resources().loadResourceConfig(ResourceManager::kConfigFile); }

    // The queue a loader gets, as "kind:path" texts.
    std::vector<std::string> queue() {
        // The entries are copied before load(), because the loader disposes of itself once it has
        // run through its queue and must not be touched afterwards.
        FrameLoader* loader = FrameLoader::create();
        resources().initFrameLoader(loader);
        std::vector<std::string> out;
        for (const FrameLoader::Resource& r : loader->getQueue())
            out.push_back(std::to_string(r.type) + ":" + r.path);
        loader->load(0);  // nothing set: it loads what it can, completes and goes
        // With interval 0 the loader takes one entry per frame, so as many frames as there are
        // entries let it finish inside this call. An empty queue needs none.
        frames().steps(static_cast<int>(out.size()));
        return out;
    }
};

TEST_F(ResourceListTest, TheQueueFollowsTheKindsNotTheFile) {
    config(R"({"png": ["A", "B"], "music": ["C"]})");
    read();
    // Kinds come out by ascending number, so music (4) precedes png (7) although the file names
    // png first. Within a kind the order of the file is kept: A, then B.
    EXPECT_EQ(queue(), (std::vector<std::string>{"4:C", "7:A", "7:B"}));
    // A second read appends; nothing is removed.
    config(R"({"texture": ["sheet.plist"], "png": ["D"]})");
    // The file was overwritten, yet A, B and C stay in the manager. D joins the end of its own
    // kind, behind B, and not the end of the whole queue.
    read();
    EXPECT_EQ(queue(), (std::vector<std::string>{"4:C", "7:A", "7:B", "7:D", "11:sheet.plist"}));
}

TEST_F(ResourceListTest, OddMembersAndElementsAreSkippedOrCountedOnly) {
    config(R"({"movie": ["intro.mp4"], "sound": ["a.mp3", 7, null, {"p": 1}, "b.mp3"], "jpg": [],
               "plist": "one.plist", "json": ["x.json"]})");
    read();
    // Kind 0 holds both the unknown "movie" and "json", in file order. Of the five elements of
    // "sound", the number, the null and the object are dropped, which leaves two paths and the
    // count of 3 in the log.
    EXPECT_EQ(queue(), (std::vector<std::string>{"0:intro.mp4", "0:x.json", "5:a.mp3", "5:b.mp3"}));
    EXPECT_TRUE(logs().contains("\"movie\" is not a resource kind"));
    EXPECT_TRUE(logs().contains("3 entries of \"sound\" are not paths"));
    EXPECT_TRUE(logs().contains("\"plist\" is not a list of paths"));
    EXPECT_FALSE(logs().contains("\"jpg\""));    // an empty list is simply skipped
    EXPECT_TRUE(frameLoaderKnowsKind("movie"));  // added to the kind table as kind 0
    EXPECT_EQ(frameLoaderKindOf("skeleton"), FRAME_LOADER_SKELETON);
}

TEST_F(ResourceListTest, AMissingOrMalformedFileListsNothing) {
    // In order: no file, an empty file, an object cut off before its end, a list at the top level,
    // and a bare number. The null case has to stand first, since a file written by one pass stays
    // in the root for the next.
    for (const char* text :
         {static_cast<const char*>(nullptr), "", "{\"png\": [\"a.png\"", "[\"a.png\"]", "12"}) {
        // A new manager and an empty log for each pass, so that neither an old list nor the
        // message of the pass before can decide the checks.
        ResourceManager::destroyInstance();
        logs().clear();
        if (text) config(text);
        read();
        EXPECT_EQ(resources().totalCount(), 0u) << (text ? text : "(none)");
        EXPECT_TRUE(logs().contains("ResourceManager: resourceConfig.json")) << (text ? text : "(none)");
    }
}

// ---- the loader ----

class ResourceLoaderTest : public ResourceListTest {
protected:
    // What the callbacks saw. Tests hold it by shared_ptr and each callback holds a copy, so a use
    // count of 1 proves that the processor has let go of its callbacks.
    struct Run {
        std::vector<float> percents;
        std::vector<uint64_t> progressFrames;
        uint64_t completedFrame = 0;
        int completions = 0;
    };

    // A processor over the lists; its callbacks note what they see. `alive` tells when the processor
    // and its callbacks are gone.
    LoadResourceProcessor* processor(const std::shared_ptr<Run>& run) {
        // The caller gets a plain pointer and does not own the processor, which destroys itself
        // when the loading ends. It is valid up to that point only; with empty lists that is
        // already inside start().
        LoadResourceProcessor* p = LoadResourceProcessor::create();
        p->setProgressCallback([this, run](float percent) {
            run->percents.push_back(percent);
            run->progressFrames.push_back(frames().frame());
        });
        p->setCompletedCallback([this, run] {
            ++run->completions;
            run->completedFrame = frames().frame();
        });
        return p;
    }
};

TEST_F(ResourceLoaderTest, OneResourcePerFrameWithItsPercentage) {
    config(R"({"json": ["a", "b", "c", "d"]})");
    read();
    auto run = std::make_shared<Run>();
    processor(run)->start(0);
    // With something to load, start() only schedules: the first percentage arrives in the next
    // frame.
    EXPECT_TRUE(run->percents.empty());
    frames().steps(10);
    // Each value is reported before its resource is counted: 0, 1, 2 and 3 of 4 done give 0, 25,
    // 50 and 75. 100 is never reported; the completed callback marks the end.
    EXPECT_EQ(run->percents, (std::vector<float>{0, 25, 50, 75}));
    EXPECT_EQ(run->progressFrames, (std::vector<uint64_t>{1, 2, 3, 4}));
    EXPECT_EQ(run->completions, 1);
    EXPECT_EQ(run->completedFrame, 4u);  // in the tick of the last resource
    EXPECT_EQ(run.use_count(), 1);       // the processor and its callbacks are gone
    EXPECT_EQ(context().scheduler().timerCount(), 0u);
}

TEST_F(ResourceLoaderTest, PercentagesAreFormedInSinglePrecision) {
    config(R"({"xml": ["1", "2", "3"]})");
    read();
    auto run = std::make_shared<Run>();
    processor(run)->start(0);
    frames().steps(3);
    // The comparison is exact, so the order of the operations counts. In single precision 100.0f /
    // 3 is 33.333332, while 1.0f / 3 * 100 would round to 33.333336.
    EXPECT_EQ(run->percents, (std::vector<float>{0, 100.0f / 3, 200.0f / 3}));
}

TEST_F(ResourceLoaderTest, OneResourceLoadsAndCompletesInTheFirstTick) {
    config(R"({"zip": ["only"]})");
    read();
    auto run = std::make_shared<Run>();
    processor(run)->start(0);
    frames().step();
    // The first resource is also the last: the tick reports 0 percent, loads it and completes, all
    // in frame 1.
    EXPECT_EQ(run->percents, (std::vector<float>{0}));
    EXPECT_EQ(run->completedFrame, 1u);
    EXPECT_EQ(run.use_count(), 1);
}

TEST_F(ResourceLoaderTest, NothingListedCompletesInsideStartAndLeavesNothingBehind) {
    read();  // no file: empty lists
    auto run = std::make_shared<Run>();
    processor(run)->start(0);  // completes and destroys itself in here; nothing is touched after
    // With no entries the completed callback runs before start() returns, without a frame or a
    // timer. Callbacks must therefore be set before start(), and the pointer is dead after it.
    EXPECT_EQ(run->completions, 1);
    EXPECT_TRUE(run->percents.empty());
    EXPECT_EQ(run.use_count(), 1);
    EXPECT_EQ(context().scheduler().timerCount(), 0u);
}

TEST_F(ResourceLoaderTest, AnIntervalSpacesTheTicks) {
    config(R"({"sfx": ["a", "b"]})");
    read();
    auto run = std::make_shared<Run>();
    processor(run)->start(0.1f);
    frames().steps(20);
    // 0.1 s is six frames of 1/60 s. The first resource waits for a full interval too, hence 6 and
    // 12 and not 1 and 7.
    EXPECT_EQ(run->progressFrames, (std::vector<uint64_t>{6, 12}));
}

TEST_F(ResourceLoaderTest, EachKindGoesToItsCache) {
    roots().writeResource("img/a.png", media_writer::solidPng(4, 2, 0xFF0000FF));
    roots().writeResource("img/sheet.png", media_writer::solidPng(8, 8, 0x00FF00FF));
    roots().writeResource("img/sheet.plist",
                          media_writer::sheetPlist({{"btn.png", 0, 0, 4, 4}}, 2, "sheet.png"));
    roots().writeResource("sounds/a.mp3", std::string("silent"));
    roots().writeResource("music/m.mp3", std::string("silent"));
    roots().writeResource("fx/star.plist", media_writer::particlePlist(media_writer::typicalParticle(false)));
    // The fixture does not reset this singleton, so the test does it here and again at its end.
    cc::ParticleDataManager::destroyInstance();
    config(R"({"png": ["img/a.png", "img/none.png"], "texture": ["img/sheet.plist"],
               "sound": ["sounds/a.mp3"], "music": ["music/m.mp3"], "plist": ["fx/star.plist"]})");
    read();
    auto run = std::make_shared<Run>();
    processor(run)->start(0);
    // Six paths are listed and each takes a frame, including img/none.png, which does not exist.
    frames().steps(6);
    EXPECT_EQ(run->completions, 1);  // a missing file does not stop the loading
    EXPECT_NE(engine::TextureStore::current().get("img/a.png"), nullptr);
    // Sheet frames are looked up by their name inside the plist, not by the path of the sheet.
    EXPECT_NE(engine::SheetFrameStore::current().get("btn.png"), nullptr);
    std::vector<std::string> preloaded;
    for (const engine::AudioCall& call : engine::Audio::log().callsOf("preload"))
        preloaded.push_back(call.path);
    // Music (4) is preloaded before sound (5), although the config lists them the other way round.
    EXPECT_EQ(preloaded, (std::vector<std::string>{"music/m.mp3", "sounds/a.mp3"}));
    EXPECT_TRUE(cc::ParticleDataManager::getInstance()->isCached("fx/star.plist"));
    EXPECT_TRUE(cc::ParticleDataManager::getInstance()->getParticleValueMapBy("fx/star.plist").isMap());
    cc::ParticleDataManager::destroyInstance();
}

TEST_F(ResourceLoaderTest, CallbacksStopOnceTheirOwnerIsGone) {
    config(R"({"json": ["a", "b", "c"]})");
    read();
    auto run = std::make_shared<Run>();
    engine::Ptr<engine::Node> owner(engine::Node::create());
    LoadResourceProcessor* p = processor(run);
    // The processor does not keep its owner alive: the Ptr above holds the node, and clearing it
    // ends the callbacks.
    p->setOwner(owner.get());
    p->start(0);
    frames().step();
    owner = nullptr;  // the form goes (a scene switch) while loading
    // Two of the three entries are left, so five frames are more than the silent rest of the
    // loading needs.
    frames().steps(5);
    EXPECT_EQ(run->percents, (std::vector<float>{0}));
    EXPECT_EQ(run->completions, 0);
    EXPECT_EQ(run.use_count(), 1);  // the loading went on to its end and cleaned up
}

TEST_F(ResourceLoaderTest, ASecondStartDoesNothing) {
    config(R"({"json": ["a"]})");
    read();
    auto run = std::make_shared<Run>();
    LoadResourceProcessor* p = processor(run);
    p->start(0);
    // The pointer is still good here because one entry is listed and no frame has run. With empty
    // lists the first start() would already have destroyed the processor.
    p->start(0);
    EXPECT_TRUE(logs().contains("already started"));
    frames().steps(3);
    EXPECT_EQ(run->completions, 1);
}

TEST_F(ResourceLoaderTest, ALoaderDroppedWithItsContextTakesItsProcessorAlong) {
    config(R"({"json": ["a", "b", "c"]})");
    read();
    auto run = std::make_shared<Run>();
    {
        engine::ContextOptions options;
        options.createView = true;
        // While this second context lives, the loader runs on its loop and not on the fixture's.
        // Leaving the block destroys it after one of three resources, so the loading can never
        // complete.
        engine::Context inner(std::move(options));
        processor(run)->start(0);
        inner.loop().step(1.0 / 60);
    }
    EXPECT_EQ(run->percents.size(), 1u);
    EXPECT_EQ(run->completions, 0);
    EXPECT_EQ(run.use_count(), 1);  // freed, not leaked
    EXPECT_TRUE(logs().contains("FrameLoader: dropped after 1 of 3 resources"));
}

}  // namespace
