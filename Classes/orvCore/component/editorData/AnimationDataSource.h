// Where animation data comes from: which data files an actor has (and so which kind of player shows
// it), and the loaders the editor data manager's animation caches use.
//
//   cc::installAnimationDataSource();       // done by cc::SceneCommonDataManager::initWithFile
//   int kind = cc::getAnimationKindByClassID(classId);   // 0 none, 1 clip, 2 skeletal
#pragma once

#include <string>

namespace cc {

// Player kinds by the files present.
enum AnimationKind : int {
    AK_NONE = 0,      // neither file
    AK_CLIP = 1,      // "ANIMATION/<actor>.actor" exists
    AK_SKELETAL = 2,  // no ".actor", but "ANIMATION/<actor>.sp" exists
};

// The kind of an actor name, by the files the engine's file utilities find.
AnimationKind getAnimationKindByActorName(const std::string& actorName);
// The same for the actor the scene configuration lists for a class id ("__cantFind__" outside it).
AnimationKind getAnimationKindByClassID(int classId);

// Installs into cc::EditorDataManager the clip-data loader (cc::AnimationData from the configured
// ".actor" path, named after its actor), the class-id-to-actor lookup of the scene configuration and
// the skeletal loaders (cc::SpineAnimationData, the removal of its atlas pages from the texture
// cache, the duration of an action's animation); then installSkeletalPlayers().
void installAnimationDataSource();
// Makes cc::BaseAniPlayer create cc::SpineAniPlayer for skeletal actors.
void installSkeletalPlayers();

}  // namespace cc
