#include "orvCore/component/editorData/AnimationDataSource.h"

#include <memory>

#include "engine/services/files.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/AnimationData.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"

namespace cc {

AnimationKind getAnimationKindByActorName(const std::string& actorName) {
    const GlobleConfig& config = *GlobleConfig::getInstance();
    engine::Files& files = engine::Files::instance();
    if (files.exists(config.getAnimationDataPath(actorName))) return AK_CLIP;
    if (files.exists(config.getSpineAnimationDataPath(actorName))) return AK_SKELETAL;
    return AK_NONE;
}

AnimationKind getAnimationKindByClassID(int classId) {
    return getAnimationKindByActorName(
        SceneCommonDataManager::getInstance()->getAniFileNameByClassID(classId));
}

void installAnimationDataSource() {
    EditorDataManager::AnimationDataSource source;
    source.loadAnimation = [](const std::string& actorName) -> std::shared_ptr<AnimationData> {
        std::shared_ptr<AnimationData> data =
            AnimationData::createWithFileName(GlobleConfig::getInstance()->getAnimationDataPath(actorName));
        if (data) data->setActorName(actorName);
        return data;
    };
    source.actorNameByClassId = [](int classId) {
        return SceneCommonDataManager::getInstance()->getAniFileNameByClassID(classId);
    };
    EditorDataManager::getInstance()->setAnimationDataSource(std::move(source));
}

}  // namespace cc
