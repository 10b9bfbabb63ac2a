// cc::GlobleConfig: the framework's global configuration — the design size and its centre, the
// path templates of animation and effect files, and the animation flags. Built on first use with
// the values below; the launch writes the design size, the centre and the packed clip-image flag.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "orvCore/component/base/SingletonT.h"

namespace cc {

class GlobleConfig : public SingletonT<GlobleConfig> {
    friend class SingletonT<GlobleConfig>;

public:
    // The layout size some controls are laid out against; the launch leaves it.
    engine::Size referenceSize{854, 480};
    engine::Size designSize{854, 480};
    engine::Vec2 designCenter{427, 240};

    std::string animationImagePathTemplate = "vfs/%s";
    std::string animationDataPathTemplate = "ANIMATION/%s.actor";
    std::string spineAnimationDataPathTemplate = "ANIMATION/%s.sp";
    std::string sceneDataPathTemplate = "Scene/%s.sc";
    std::string spineAnimationTextPathTemplate = "EFFECT/%s.json";
    std::string spineAtlasPathTemplate = "EFFECT/%s.atlas";
    std::string atlasMapFile = "EFFECT/atlas.map";

    // Clip-animation players multiply their frame durations by this.
    float clipAnimationTimeFactor = 1.0f;
    // While set, clip-animation players take their textures from cc::EncryptManager::addEncryptImage.
    bool usePackedClipImages = false;

    std::string getAnimationImagePath(const std::string& name) const;
    std::string getAnimationDataPath(const std::string& name) const;
    std::string getSpineAnimationDataPath(const std::string& name) const;
    std::string getSceneDataPath(const std::string& name) const;
    std::string getSpineAtlasDataPath(const std::string& name) const;
    std::string getSpineAnimationTextPath(const std::string& name) const;

    // The template with the name in place of its first "%s"; any length, and a '%' in the name is
    // taken literally.
    static std::string formatPath(const std::string& pathTemplate, const std::string& name);

private:
    GlobleConfig() = default;
};

}  // namespace cc
