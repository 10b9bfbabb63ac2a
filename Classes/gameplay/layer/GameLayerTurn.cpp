// GameLayer: the post-shot board steps and the turn end, which the post-shot chain of the turn
// machine runs once the board is at rest.
#include "engine/services/log.h"
#include "forms/level/UIFormGame.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "gameplay/state/StateMachine.h"
#include "orvCore/component/effect/Spine.h"

void GameLayer::tryCountdown() {}

void GameLayer::tryWaterSpread() {}

void GameLayer::updateFlipProperty() {}

void GameLayer::tryFlipAddStep() {}

void GameLayer::tryIceSpread(const IntCoord& cell) {
    if (!levelModel) return;
    levelModel->iceSpread(cell, [this](const IntCoord& frozen) {
        queueAction(GameBoardActionDataSet::create(GameItemActionType::IceSpread, 1.0f,
                                                   std::vector<IntCoord>{frozen}));
    });
}

void GameLayer::checkGameState() {
    // The turn end of a level that plays on.
    if (stateMachine) stateMachine->onBoardStableEnded();
}

void GameLayer::addRemainingbubble(int n, bool textOnly) {
    remainingbubble += n;
    if (gameForm) gameForm->setRemainingbubbleText(remainingbubble, textOnly);
    if (remainingbubble != 10 || gameState != kPlaying) return;
    engine::Ptr<cc::Spine> banner = cc::Spine::create("tips_effect", "");
    if (!banner) return;
    banner->setAnimation(0, "10_shots_left", false);
    cc::Spine* node = banner.get();
    banner->setCompleteListener([node](cc::TrackEntry*) { node->detach(true); });
    banner->setPosition(contentSize().width * 0.5f, contentSize().height * 0.5f);
    add(banner.get(), kBannerZOrder);
}
