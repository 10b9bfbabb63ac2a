/*
 * Turns the scene configuration into lookup tables in one forward pass over the stream: header
 * numbers, actors, scenes, then images. An actor's position in the list is its class id, and the
 * name map and the flagged list both refer back to that position. The texture path cache and the
 * image-type table are filled by callers instead, so a reload leaves them alone.
 */
#include "orvCore/component/editorData/SceneCommonDataManager.h"

#include "orvCore/component/base/DataFileWarning.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/AnimationDataSource.h"

namespace cc {

// Clearing comes before the file is opened, so a missing file leaves no records of an earlier one
// behind. The animation source is installed even when the read then fails.
void SceneCommonDataManager::initWithFile(const std::string& path) {
    clear();
    installAnimationDataSource();
    InputStream stream(path);
    if (stream.invalid()) {
        datafile::logLoadFailed(path);
        return;
    }
    if (!load(stream)) datafile::warnStopped(path, stream, datafile::count(actors_.size(), "actor"));
}

bool SceneCommonDataManager::load(InputStream& stream) {
    clear();
    for (int& value : header_)
        value = stream.ReadJInt16();
    const int actorCount = stream.ReadJUInt16();
    // One check covers the header and the actor count; a partly read header is zeroed rather than
    // kept.
    if (stream.failed()) {
        header_ = {};
        return false;
    }

    for (int i = 0; i < actorCount; ++i) {
        ActorData actor;
        actor.flag = stream.ReadBool();
        actor.resType = static_cast<ActorResType>(stream.ReadInt8());
        actor.value1 = stream.ReadInt8();
        actor.value2 = stream.ReadInt8();
        actor.fileName = stream.ReadStringUTF8();
        if (stream.failed()) return false;
        // The id is the list size before the push, so the first actor gets 0. With equal names at
        // 2 and 5, the name resolves to 5, while both ids still reach their own record.
        const int classId = static_cast<int>(actors_.size());
        classIdByName_[actor.fileName] = classId;
        if (actor.flag) flaggedActors_.push_back(classId);
        actors_.push_back(std::move(actor));
    }

    const int sceneCount = stream.ReadJUInt16();
    for (int i = 0; i < sceneCount && !stream.failed(); ++i) {
        SceneRecord scene;
        for (std::string& text : scene)
            text = stream.ReadStringUTF8();
        if (stream.failed()) return false;
        scenes_.push_back(std::move(scene));
    }

    // This count is signed, so a negative one reads no images.
    const int imageCount = stream.ReadJInt16();
    const GlobleConfig& config = *GlobleConfig::getInstance();
    for (int i = 0; i < imageCount && !stream.failed(); ++i) {
        const std::string name = stream.ReadStringUTF8();
        const bool additive = stream.ReadBool();
        if (stream.failed()) return false;
        // The key is the built path, so lookups must pass that and not the bare name. The index
        // counts every image record: if only the second is additive, 1 is stored.
        if (additive) additiveImages_[config.getAnimationImagePath(name)] = i;
    }
    return !stream.failed();
}

void SceneCommonDataManager::clear() {
    header_ = {};
    actors_.clear();
    classIdByName_.clear();
    flaggedActors_.clear();
    scenes_.clear();
    additiveImages_.clear();
}

std::string SceneCommonDataManager::getAniFileNameByClassID(int classId) const {
    const ActorData* actor = getActor(classId);
    return actor ? actor->fileName : std::string(kCantFind);
}

int SceneCommonDataManager::getClassIDByAniFileName(const std::string& fileName) const {
    auto it = classIdByName_.find(fileName);
    return it == classIdByName_.end() ? -1 : it->second;
}

bool SceneCommonDataManager::isImageNeedBlendAdditive(const std::string& imagePath) const {
    return additiveImages_.count(imagePath) != 0;
}

// The returned reference survives later insertions, because an unordered_map does not move its
// elements when it grows.
const std::string& SceneCommonDataManager::getClipAnimationTextureFullPath(const std::string& imageName) {
    auto it = texturePaths_.find(imageName);
    if (it == texturePaths_.end()) {
        it = texturePaths_.emplace(imageName, GlobleConfig::getInstance()->getAnimationImagePath(imageName))
                 .first;
    }
    return it->second;
}

bool SceneCommonDataManager::isClipAnimationTextureFullPathExist(const std::string& imageName) const {
    return texturePaths_.count(imageName) != 0;
}

int SceneCommonDataManager::getImageTypeByPath(const std::string& imagePath) const {
    auto it = imageTypes_.find(imagePath);
    return it == imageTypes_.end() ? -1 : it->second;
}

// A negative type removes the entry, which matches the -1 that the getter answers for an unlisted
// path.
void SceneCommonDataManager::setImageType(const std::string& imagePath, int type) {
    if (type < 0) {
        imageTypes_.erase(imagePath);
    } else {
        imageTypes_[imagePath] = type;
    }
}

// The pointer goes into the actor vector, so it must not be kept across a load or clear.
const SceneCommonDataManager::ActorData* SceneCommonDataManager::getActor(int classId) const {
    if (classId < 0 || classId >= static_cast<int>(actors_.size())) return nullptr;
    return &actors_[static_cast<size_t>(classId)];
}

}  // namespace cc
