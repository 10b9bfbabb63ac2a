// cc::SpineAnimationData: one loaded skeletal animation — its atlas with the page textures, the
// skeleton data read from "EFFECT/<name>.json", the attachment loader bound to the atlas, and the
// actions of the ".sp" companion file ("ANIMATION/<name>.sp") with their attack and collision boxes.
//
//   std::shared_ptr<cc::SpineAnimationData> data =
//       cc::SpineAnimationData::createWithFileName("hero", "");   // the atlas found by name or map
//   if (!data) return;                                            // nothing is logged
//   const std::string& animation = data->getActionNameByIndex(2);
//
// The atlas is "EFFECT/<atlas name>.atlas", or "EFFECT/<skeleton name>.atlas" when no atlas name is
// given; when that file does not exist the atlas map "EFFECT/atlas.map" names the atlas shared by the
// skeleton. The data is normally made and cached by cc::EditorDataManager::getSpineAnimationDataBy.
// Whoever holds the skeleton data (getSharedSkeletonData) holds the whole data with it, so atlas
// regions and page textures stay valid for every node that draws them.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "skeleton/atlas.h"
#include "skeleton/model.h"
#include "skeleton/model_reader.h"

namespace cc {

class InputStream;

class SpineAnimationData : public std::enable_shared_from_this<SpineAnimationData> {
public:
    // Skeleton name -> atlas name, filled once per process from the atlas map.
    static std::map<std::string, std::string> ATLAS_MAP;

    // Null when the skeleton file, the atlas or a readable skeleton is missing.
    static std::shared_ptr<SpineAnimationData> createWithFileName(const std::string& skeletonName,
                                                                  const std::string& atlasName);
    // The atlas file the map gives for the skeleton when that file exists, else "".
    static std::string findAtlas(const std::string& skeletonName);
    // Fills ATLAS_MAP on its first effective call (while the map is empty).
    static void loadAtlasMap();
    // The map's lines into a map: "<atlas>:<skeleton>,<skeleton>", or a line that is a name alone.
    static void parseAtlasMap(const std::string& text, std::map<std::string, std::string>& into);
    // The texture loader every atlas loads its pages with.
    static skeleton::TextureLoader& textureLoader();

    ~SpineAnimationData();

    // Reads the ".sp" companion file into the action maps (only with skeleton data).
    void addSoundTimeLineData(const std::string& path);
    // The same from an open stream; answers whether every record was whole.
    bool readCompanion(InputStream& stream);

    // The name of an action by index; a shared empty text for an index the file did not define.
    const std::string& getActionNameByIndex(int index) const;
    // The boxes of an action's animation; the sequence is ignored; the zero rectangle when undefined.
    const engine::Rect& getAttackBox(int action, int sequence) const;
    const engine::Rect& getCollisionBox(int action, int sequence) const;
    // Whether the skeleton data has an animation of exactly that name.
    bool hasAnimation(const std::string& name) const;
    // Distinct action names.
    int getActionCount() const { return static_cast<int>(actionIndicesByName_.size()); }

    skeleton::AtlasFile* getAtlas() const { return atlas_.get(); }
    skeleton::SkeletonModel* getSkeletonData() const { return skeletonData_.get(); }
    // The skeleton data, sharing ownership with this whole data.
    std::shared_ptr<skeleton::SkeletonModel> getSharedSkeletonData();
    // The reader bound to the atlas (reads animations again from the skeleton file).
    skeleton::ModelReader* getAttachmentLoader() const { return loader_.get(); }
    const std::string& getSkeletonFilePath() const { return skeletonFilePath_; }

    SpineAnimationData() = default;

private:
    std::unique_ptr<skeleton::AtlasFile> atlas_;
    std::shared_ptr<skeleton::SkeletonModel> skeletonData_;
    std::unique_ptr<skeleton::ModelReader> loader_;
    std::string skeletonFilePath_;
    std::unordered_map<int, std::string> actionNamesByIndex_;
    std::unordered_map<std::string, int> actionIndicesByName_;
    std::unordered_map<std::string, engine::Rect> collisionBoxes_;
    std::unordered_map<std::string, engine::Rect> attackBoxes_;
};

}  // namespace cc
