// The flyer unit file and the cache of particle descriptions.
#include "orvCore/component/effect/particle/ParticleDataManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/nodes/particle_emitter.h"
#include "engine/services/files.h"
#include "media_writer.h"
#include "orvCore/component/base/InputStream.h"
#include "particlewriter/ParticleWriter.h"
#include "testing/harness.h"

namespace {

using cc::ParticleDataManager;

// Text form of the test file, turned into bytes by flyerFromText. Each unit line is a name
// followed by 17 values, and the second list is left without units on purpose.
constexpr const char* kFlyer = R"(
entry 1 2 3
entry 4 5 6 7 8 9
list
  unit star 10 11 12 13 14 15 16 17 18 19 20 21 22 23 24 25 26
  unit "" -1 -2 -3 -4 -5 -6 -7 -8 -9 -10 -11 -12 -13 -14 -15 -16 -17
list
list
  unit coin 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 32767
)";

// The manager is a singleton, so it is destroyed before and after each test; otherwise lists and
// cached descriptions would carry over from one test to the next.
class FlyerTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        ParticleDataManager::destroyInstance();
    }
    void TearDown() override {
        ParticleDataManager::destroyInstance();
        EngineTest::TearDown();
    }
    ParticleDataManager* m() { return ParticleDataManager::getInstance(); }
    // Parses into a fresh manager on every call, so nothing read by an earlier load can show up in
    // the result. References taken from the previous manager must not be used afterwards.
    bool load(const std::vector<uint8_t>& bytes) {
        ParticleDataManager::destroyInstance();
        cc::InputStream stream(bytes.data(), bytes.size());
        return m()->initWithStream(stream);
    }
    static std::vector<uint8_t> bytes() {
        std::string error;
        auto b = particlewriter::flyerFromText(kFlyer, &error);
        EXPECT_EQ(error, "");
        return b;
    }
};

TEST_F(FlyerTest, UnitListsAreKeptInFileOrderWithoutTheirNames) {
    roots().writeResource("Scene/flyer.bin", bytes());
    ASSERT_TRUE(m()->initWithFile("Scene/flyer.bin"));
    ASSERT_EQ(m()->getListCount(), 3);
    const auto& lists = m()->getLists();
    ASSERT_EQ(lists[0].size(), 2u);
    // An empty list still takes its place, which is why the coin unit is found at index 2 and not
    // 1.
    EXPECT_TRUE(lists[1].empty());
    EXPECT_EQ(lists[0][0].name, "star");
    EXPECT_EQ(lists[0][0].values,
              (std::vector<int16_t>{10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26}));
    EXPECT_EQ(lists[0][1].name, "");
    EXPECT_EQ(lists[0][1].values.back(), -17);
    // 32767 is the largest int16_t, so the value must come through without wrapping.
    EXPECT_EQ(lists[2][0].values.back(), 32767);

    EXPECT_TRUE(load({0, 0, 0, 0}));
    EXPECT_EQ(m()->getListCount(), 0);
    EXPECT_TRUE(m()->getLists().empty());
    EXPECT_FALSE(m()->initWithFile("Scene/none.bin"));
    EXPECT_TRUE(m()->getLists().empty());
}

TEST_F(FlyerTest, ADamagedFileKeepsTheListsReadSoFar) {
    const std::vector<uint8_t> full = bytes();
    // Tries every proper prefix, from no bytes at all up to one byte short, and each must be
    // refused.
    for (size_t cut = 0; cut < full.size(); ++cut) {
        EXPECT_FALSE(load({full.begin(), full.begin() + static_cast<long>(cut)})) << cut;
        // The count has to match the lists actually held, even when the file announced more than
        // it contains.
        EXPECT_EQ(m()->getListCount(), static_cast<int>(m()->getLists().size()));
        for (const auto& list : m()->getLists()) {
            for (const auto& unit : list)
                EXPECT_EQ(unit.values.size(), 17u);  // only whole units
        }
    }
    // Negative counts read as none.
    EXPECT_TRUE(load({0xFF, 0xFF, 0x80, 0x00}));
    // Read as big-endian 16-bit numbers, the bytes above are -1 and -32768.
    EXPECT_EQ(m()->getListCount(), 0);
}

TEST_F(FlyerTest, ParticleDescriptionsAreReadOnceAndMakeEmitters) {
    std::string plist;
    std::string error;
    ASSERT_TRUE(media_writer::particleFromLines({"maxParticles 12", "duration -1", "particleLifespan 1"},
                                                &plist, &error))
        << error;
    roots().writeResource("particles/star.plist", plist);
    const engine::Value& first = m()->getParticleValueMapBy("particles/star.plist");
    ASSERT_TRUE(first.isMap());
    EXPECT_EQ(first["maxParticles"].asInt(), 12);
    EXPECT_TRUE(m()->isCached("particles/star.plist"));
    // Overwriting the file makes a second read detectable; the same address afterwards shows that
    // the cached map was returned.
    roots().writeResource("particles/star.plist", "changed");
    EXPECT_EQ(&m()->getParticleValueMapBy("particles/star.plist"), &first);  // not read again
    EXPECT_TRUE(m()->getParticleValueMapBy("particles/none.plist").isNull());

    engine::Ptr<engine::ParticleEmitter> star(cc::Particle::create("particles/star.plist"));
    ASSERT_NE(star.get(), nullptr);
    // The file now holds only "changed", so the 12 can only come from the cached description.
    EXPECT_EQ(star->totalParticles(), 12);
    EXPECT_EQ(cc::Particle::create("particles/none.plist"), nullptr);
}

}  // namespace
