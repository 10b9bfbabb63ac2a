// A fresh engine and an effect library read from a readable description (tools/particlewriter),
// for tests of the effect library, its groups and its particle systems.
//
//   class MyTest : public effects::EffectsTest {};
//   TEST_F(MyTest, Something) {
//       load(R"(
//   group boom
//     layer main
//       emitter sparks
//   record boom/main/sparks
//     const count 10
//   )");
//       cc::ParticleGroup* group = library()->createParticleGroupByName("boom");
//   }
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/particle/ParticleLayer.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"
#include "particlewriter/ParticleWriter.h"
#include "testing/harness.h"

namespace effects {

class EffectsTest : public engine::test::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        cc::ExtendParticleDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }
    void TearDown() override {
        EngineTest::TearDown();
        cc::ExtendParticleDataManager::destroyInstance();
        cc::SoundManager::destroyInstance();
    }

    cc::ExtendParticleDataManager* library() { return cc::ExtendParticleDataManager::getInstance(); }

    static std::vector<uint8_t> bytesOf(const std::string& description) {
        std::string error;
        std::vector<uint8_t> bytes = particlewriter::libraryFromText(description, &error);
        EXPECT_EQ(error, "");
        return bytes;
    }
    // Reads the description into the library; answers whether the file was read to its end.
    bool load(const std::string& description) { return loadBytes(bytesOf(description)); }
    bool loadBytes(const std::vector<uint8_t>& bytes) {
        cc::InputStream stream(bytes.data(), bytes.size());
        return library()->initWithStream(stream);
    }

    // A group added to the stage at the origin (null when the library has none of that name).
    cc::ParticleGroup* show(const std::string& name, int z = 0) {
        cc::ParticleGroup* group = library()->createParticleGroupByName(name);
        if (group) stage()->add(group, z);
        return group;
    }
    static velmrt::ParticleSystemQuadExtend* systemOf(cc::ParticleGroup* group, const std::string& layer,
                                                      const std::string& emitter) {
        cc::ParticleLayer* l = group ? group->getLayer(layer) : nullptr;
        return l ? l->getSystem(emitter) : nullptr;
    }
    // A system bound to a record of the library, on the stage.
    velmrt::ParticleSystemQuadExtend* systemFor(const std::string& namePath) {
        velmrt::ParticleSystemQuadExtend* system = velmrt::ParticleSystemQuadExtend::create();
        EXPECT_TRUE(system && system->initWithExtendParticalDataNamePath(namePath)) << namePath;
        if (system) stage()->add(system);
        return system;
    }
};

}  // namespace effects
