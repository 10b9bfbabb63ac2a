// Entry points of the HUD's out-of-shots, continue, retry, pause, restart and quit flows. The forms
// of those flows ("more5", "pause", "retry" and their offers) and their wiring come with the flows
// themselves; until then each entry point opens its form as the layout made it, and the in-level
// offers and the video-reward broadcasts change nothing.
#include "forms/level/UIFormGame.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv {

void UIFormGame::showMore5() {
    cc::UIManager::getInstance()->popUpFormByName("more5", false);
}

void UIFormGame::showPause() {
    cc::UIManager::getInstance()->popUpFormByName("pause", false);
}

void UIFormGame::showRetry() {
    cc::UIManager::getInstance()->popUpFormByName("retry", false);
}

void UIFormGame::retry() {}

void UIFormGame::updateShotOffers(int /*remaining*/) {}

void UIFormGame::onLevelBackVideoReward() {}
void UIFormGame::onFailedBackVideoReward() {}
void UIFormGame::onChallengeFailedBackVideoReward() {}
void UIFormGame::onLevelRestartVideoReward() {}
void UIFormGame::onLevelExitRestartVideoReward() {}
void UIFormGame::onFailRetryVideoReward() {}

}  // namespace orv
