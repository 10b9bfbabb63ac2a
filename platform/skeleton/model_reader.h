// ModelReader: reads the game's skeleton JSON into a SkeletonModel.
//
//   skeleton::ModelReader reader(atlas.get());               // atlas may be null (no pictures)
//   std::shared_ptr<skeleton::SkeletonModel> model = reader.read("EFFECT/hero.json");
//   if (!model) engine::log::warn("%s", reader.error().c_str());
//
// Read: "skeleton" (width, height), "bones", "slots", "ik" / "transform" / "path" (constraint names
// only), "skins" (object or array form), "events" and "animations". Per animation: bone "rotate",
// "translate", "scale" and "shear"; slot "attachment", "color" and "twoColor"; "events"; "drawOrder".
// "deform", "ik", "transform" and "path" channels keep their key times only (they count for the
// duration, nothing is applied). "time" defaults to 0; a motion lasts until its latest key.
//
// Unknown keys are skipped and values of the wrong type take their defaults. What cannot make a
// usable model fails the whole read with an error text: text that is not JSON, a bone, slot, skin slot
// or event that names nothing defined before it, an attachment whose picture the atlas lacks, mesh
// indices or weighted vertices that point outside their lists. Nothing in the file can make the reader
// touch memory outside what it parsed; sizes come from the lists themselves, never from counts alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "skeleton/model.h"

namespace skeleton {

class AtlasFile;

class ModelReader {
public:
    explicit ModelReader(const AtlasFile* atlas = nullptr, float scale = 1);

    // Reads a file through engine::Files; null (with error()) when it is missing or unusable.
    std::shared_ptr<SkeletonModel> read(const std::string& path);
    // The same over text already read; `name` becomes the model's name.
    std::shared_ptr<SkeletonModel> readText(std::string_view json, const std::string& name = {});
    // A fresh copy of one animation of the file, resolved against a model read from it before; null
    // when the file or the animation is missing or unusable.
    std::unique_ptr<Motion> readMotion(const std::string& path, const SkeletonModel& model,
                                       const std::string& motionName);

    const std::string& error() const { return error_; }

private:
    const AtlasFile* atlas_;
    float scale_;
    std::string error_;
};

}  // namespace skeleton
