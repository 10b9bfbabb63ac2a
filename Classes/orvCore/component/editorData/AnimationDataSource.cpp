/*
 * Links the editor data manager's animation caches to the code that reads the files, and decides
 * by file presence which kind of player an actor gets. The manager receives a set of callbacks and
 * calls them when a cache has no entry, when skeletal data is unloaded or when a duration is asked
 * for. The base player receives two creators in the same way, one by class id and one by actor
 * name. The callbacks capture nothing and fetch the singletons on each call.
 */
#include "orvCore/component/editorData/AnimationDataSource.h"

#include <memory>

#include "engine/services/files.h"
#include "orvCore/component/ani/BaseAniPlayer.h"
#include "orvCore/component/ani/SpineAniPlayer.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/AnimationData.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/editorData/SpineAnimationData.h"

namespace cc {

// The clip file is tested first, so an actor that has both files counts as a clip actor. Nothing
// is cached: each call asks the file system again.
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
    // The path comes from the same configuration call that the kind test uses, so an actor judged
    // a clip actor is loaded from the file that was found.
    source.loadAnimation = [](const std::string& actorName) -> std::shared_ptr<AnimationData> {
        std::shared_ptr<AnimationData> data =
            AnimationData::createWithFileName(GlobleConfig::getInstance()->getAnimationDataPath(actorName));
        // Loading gives null for an unreadable file, and that null is passed on to the caller.
        if (data) data->setActorName(actorName);
        return data;
    };
    source.actorNameByClassId = [](int classId) {
        return SceneCommonDataManager::getInstance()->getAniFileNameByClassID(classId);
    };
    source.loadSpineAnimation = [](const std::string& fileName, const std::string& atlasName) {
        return SpineAnimationData::createWithFileName(fileName, atlasName);
    };
    // Data without an atlas has no pages to drop and is left alone.
    source.releaseSpineTextures = [](SpineAnimationData& data) {
        if (skeleton::AtlasFile* atlas = data.getAtlas())
            atlas->unloadTextures(SpineAnimationData::textureLoader());
    };
    // Gives -1 when there is no skeleton model or no motion of that name, the same answer the
    // manager gives when the data itself is absent.
    source.spineAnimationDuration = [](SpineAnimationData& data, int actionIndex) {
        const skeleton::SkeletonModel* model = data.getSkeletonData();
        const skeleton::Motion* motion =
            model ? model->findMotion(data.getActionNameByIndex(actionIndex)) : nullptr;
        return motion ? motion->duration : -1.0f;
    };
    EditorDataManager::getInstance()->setAnimationDataSource(std::move(source));
    installSkeletalPlayers();
}

void installSkeletalPlayers() {
    BaseAniPlayer::SkeletalCreators creators;
    creators.byClassId = [](int classId, int actionId, int sequenceId, bool selfUpdate, AniPlayState state,
                            AniPlayType type) -> BaseAniPlayer* {
        return SpineAniPlayer::create(classId, actionId, sequenceId, selfUpdate, state, type);
    };
    creators.byName = [](const std::string& actorFileName, int actionId, int sequenceId, bool selfUpdate,
                         AniPlayState state, AniPlayType type) -> BaseAniPlayer* {
        return SpineAniPlayer::create(actorFileName, actionId, sequenceId, selfUpdate, state, type);
    };
    BaseAniPlayer::setSkeletalCreators(std::move(creators));
}

}  // namespace cc
