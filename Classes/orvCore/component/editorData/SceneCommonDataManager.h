// cc::SceneCommonDataManager: the scene configuration "Scene/scene.config" — the actor list (a class
// id is an index into it), the scene list and the images whose clip sprites draw additively.
//
//   auto* scene = cc::SceneCommonDataManager::getInstance();
//   scene->initWithFile("Scene/scene.config");      // once, at preload
//   std::string actor = scene->getAniFileNameByClassID(3);
//   int classId = scene->getClassIDByAniFileName("btn_start");   // -1 when not listed
//
// Reading is bounds-checked: a missing file leaves the configuration empty, a truncated one keeps the
// records read whole before the end. Loading also installs the editor data manager's animation data
// source (see AnimationDataSource.h), since the preload reads this file before anything plays.
#pragma once

#include <array>
#include <string>
#include <unordered_map>
#include <vector>

#include "orvCore/component/base/SingletonT.h"

namespace cc {

class InputStream;

class SceneCommonDataManager : public SingletonT<SceneCommonDataManager> {
    friend class SingletonT<SceneCommonDataManager>;

public:
    // The editor's resource type of an actor, a signed byte; its values are the editor's.
    enum ActorResType : int {};

    struct ActorData {
        bool flag = false;
        ActorResType resType = ActorResType(0);
        int value1 = 0;  // two further signed bytes, stored as read
        int value2 = 0;
        std::string fileName;  // without extension
    };

    // Four texts per scene; the first is the scene file name.
    using SceneRecord = std::array<std::string, 4>;

    // The name a class id outside the actor list resolves to.
    static constexpr const char* kCantFind = "__cantFind__";

    // Reads the configuration (replacing what was loaded) and installs the animation data source.
    void initWithFile(const std::string& path);
    // The same over an open stream, without installing anything. Answers whether the data was whole.
    bool load(InputStream& stream);

    // The actor file name of a class id; "__cantFind__" below 0 or at and beyond the actor count.
    std::string getAniFileNameByClassID(int classId) const;
    // The class id of an actor file name (the later of two equal names), or -1.
    int getClassIDByAniFileName(const std::string& fileName) const;
    // Whether an image path ("vfs/" + image name) is drawn with additive blending.
    bool isImageNeedBlendAdditive(const std::string& imagePath) const;
    // The "vfs/" path of an image name, computed and cached on first use.
    const std::string& getClipAnimationTextureFullPath(const std::string& imageName);
    bool isClipAnimationTextureFullPathExist(const std::string& imageName) const;

    // The image-type table: image paths whose clip parts host a child player of a registered kind.
    // Nothing in the file fills it; -1 for a path without a type.
    int getImageTypeByPath(const std::string& imagePath) const;
    void setImageType(const std::string& imagePath, int type);

    // What was read.
    const std::array<int, 4>& getHeaderValues() const { return header_; }
    int getActorCount() const { return static_cast<int>(actors_.size()); }
    const ActorData* getActor(int classId) const;
    // Class ids of the flagged actors, in file order; position n is flagged actor n.
    const std::vector<int>& getFlaggedActors() const { return flaggedActors_; }
    const std::vector<SceneRecord>& getScenes() const { return scenes_; }
    // Additive image path -> its image record index.
    const std::unordered_map<std::string, int>& getAdditiveImages() const { return additiveImages_; }

    void clear();

private:
    SceneCommonDataManager() = default;

    std::array<int, 4> header_{};
    std::vector<ActorData> actors_;
    std::unordered_map<std::string, int> classIdByName_;
    std::vector<int> flaggedActors_;
    std::vector<SceneRecord> scenes_;
    std::unordered_map<std::string, int> additiveImages_;
    std::unordered_map<std::string, std::string> texturePaths_;
    std::unordered_map<std::string, int> imageTypes_;
};

}  // namespace cc
