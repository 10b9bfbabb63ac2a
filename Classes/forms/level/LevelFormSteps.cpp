/*
 * Reads which level is being played from the shared game and challenge objects, and dresses
 * whichever form is passed in to match it. The shown level leads to a difficulty, which callers
 * hand on to the board and colour functions. Elements are looked up by name on each call, and
 * missing ones are skipped, so a layout may lack some parts. The item row and the rewarded-video
 * request stand apart from that path.
 */
#include "forms/level/LevelFormSteps.h"

#include <array>
#include <cstdlib>

#include "app/analytics/UserDimension.h"
#include "app/sdk/VelmSDK.h"
#include "engine/core/counted.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/services/clock.h"
#include "forms/level/UIFormItemlist.h"
#include "gameplay/level/GameData.h"
#include "gameplay/level/LevelManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/ChallengeSystem.h"

namespace orv::levelsteps {

namespace {

constexpr float kItemSpacing = 130;

// The index is the difficulty, and each row holds title outline, dark text and light text in that
// order. The range check in coloursOf follows the array's size.
constexpr std::array<DifficultyColours, 4> kColours = {{
    {{134, 81, 16}, {134, 81, 16}, {255, 202, 110}},
    {{217, 107, 0}, {168, 81, 28}, {255, 207, 156}},
    {{147, 76, 155}, {113, 62, 142}, {255, 161, 252}},
    {{178, 59, 67}, {159, 56, 63}, {255, 196, 191}},
}};

// The cast gives null both for a missing element and for one that is no label, so callers need
// just one test.
engine::Label* innerLabel(cc::UIBase* element) {
    auto* label = dynamic_cast<cc::UILabelBase*>(element);
    return label ? label->getBaseLabel() : nullptr;
}

engine::Color4B opaque(engine::Color3B c) {
    return engine::Color4B(c.r, c.g, c.b, 255);
}

// Takes a node from its parent into the holder at a place of the row.
void placeInRow(cc::UIBase* holder, engine::Node* node, int index, int count) {
    // Holds a reference during the move; otherwise detaching could release the last one and
    // destroy the node before the holder takes it.
    engine::Ptr<engine::Node> keep(node);
    if (node->parent()) node->detach(false);
    holder->addChild(node);
    // Position 0 of 3 gives -130, position 2 gives 130; a single item stands at 0.
    const float x = (static_cast<float>(index) - static_cast<float>(count - 1) / 2.0f) * kItemSpacing;
    node->setPosition(x, 0);
}

}  // namespace

bool isChallenge() {
    return ChallengeSystem::getInstance()->isChallengeLevel;
}

int shownLevel() {
    if (!isChallenge()) return GameData::getInstance()->currentLevel;
    const ChallengeSystem* challenge = ChallengeSystem::getInstance();
    const int c = challenge->selectedLevel;
    const int n = challenge->levelCount;
    if (n <= 0) return c;
    // Adding n before the second remainder keeps the result in 1..n. With n = 30, c = 31 gives 1,
    // and c = 0 goes through -1 and 29 to 30.
    return ((c - 1) % n + n) % n + 1;
}

int difficulty() {
    // The second argument picks the challenge set (1) or the normal levels (0), and must agree
    // with the set shownLevel numbered the level in.
    return LevelManager::getInstance()->getLevelDiff(shownLevel(), isChallenge() ? 1 : 0);
}

std::string levelTitle() {
    if (isChallenge()) {
        const ChallengeSystem* challenge = ChallengeSystem::getInstance();
        // Uses the selected number before it is wrapped into the set, so two dates that share a
        // level still show their own titles.
        return challenge->getDateStrByLevel(challenge->selectedLevel);
    }
    return "Level " + std::to_string(GameData::getInstance()->currentLevel);
}

const DifficultyColours* coloursOf(int difficulty) {
    if (difficulty < 0 || difficulty >= static_cast<int>(kColours.size())) return nullptr;
    // Points into the constant table, so the caller may keep the pointer and must not free it.
    return &kColours[static_cast<size_t>(difficulty)];
}

void setShown(cc::UIBase* element, bool visible) {
    if (element) element->setVisible(visible);
}

cc::UIBase* child(cc::UIBase* form, const std::string& element) {
    return form ? form->findChildByName(form->getFormName(), element) : nullptr;
}

void showBoard(cc::UIBase* form, int difficulty, std::initializer_list<int> firstNumbers) {
    // Difficulty 2 with {5, 15} shows "or7" and "or17". Nothing here hides the parts of another
    // difficulty, so a second call with a new one leaves both sets visible.
    for (int first : firstNumbers)
        setShown(child(form, "or" + std::to_string(difficulty + first)), true);
}

void colourLabels(cc::UIBase* form, int difficulty, const std::string& title,
                  std::initializer_list<const char*> dark, std::initializer_list<const char*> light) {
    const DifficultyColours* colours = coloursOf(difficulty);
    // Leaves before any label is touched, so an unknown difficulty never recolours half a form.
    if (!colours) return;
    if (engine::Label* label = innerLabel(child(form, title)))
        label->enableOutline(opaque(colours->titleOutline));
    for (const char* name : dark) {
        if (engine::Label* label = innerLabel(child(form, name)))
            label->setTextColor(opaque(colours->darkText));
    }
    for (const char* name : light) {
        if (engine::Label* label = innerLabel(child(form, name)))
            label->setTextColor(opaque(colours->lightText));
    }
}

bool addChallengeBadge(cc::UIBase* holder, int difficultyStars) {
    if (!holder) return false;
    // Two stars give "or36".
    const std::string name = "or" + std::to_string(34 + difficultyStars);
    cc::UIBase* badge =
        cc::UIManager::getInstance()->createUIControlByName<cc::UIBase>("standby", name, true);
    if (!badge) return false;
    holder->addChild(badge);
    badge->setPosition(0, 0);
    return true;
}

void setText(cc::UIBase* element, const std::string& text) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(element)) label->setString(text);
}

void setText(cc::UIBase* element, int number) {
    if (auto* label = dynamic_cast<cc::UILabelBase*>(element)) label->setString(number);
}

int drawLayoutChoice() {
    // This reseeds the process-wide generator, so two draws within the same second give the same
    // choice, and other users of rand are affected too.
    std::srand(static_cast<unsigned>(engine::clock().unixSeconds()));
    return std::rand() % 2;
}

void requestRewardVideo(ADsLogic::VideoTrackType tracked, int rewardKind) {
    ADsLogic::trackVideo(tracked, ADsLogic::VideoClick);
    UserDimension::add(UserDimension::VideosStarted, 1.0f);
    VelmSDK::showRewardAd(VelmSDK::AD_GAME_PASSLEVEL, rewardKind);
    // Taken after the ad call has returned, not when the click was tracked.
    ADsLogic::_showAdTime = ADsLogic::now();
}

void layOutItemRow(cc::UIBase* holder, cc::UIBase* emptyNote, bool noteWhenEmpty,
                   const std::vector<UIFormItemlist*>& cells, engine::Sprite* badge) {
    std::vector<engine::Node*> row;
    if (badge) row.push_back(badge);
    for (UIFormItemlist* cell : cells) {
        if (cell) row.push_back(cell);
    }
    // Set before the holder is checked, so the note is right even without a holder. Null cells
    // were dropped above and do not count as content.
    setShown(emptyNote, noteWhenEmpty && row.empty());
    if (!holder) return;
    const int count = static_cast<int>(row.size());
    for (int i = 0; i < count; ++i)
        placeInRow(holder, row[static_cast<size_t>(i)], i, count);
}

}  // namespace orv::levelsteps
