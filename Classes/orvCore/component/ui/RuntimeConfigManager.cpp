#include "orvCore/component/ui/RuntimeConfigManager.h"

#include "orvCore/component/ui/UIControlCreators.h"
#include "orvCore/component/ui/game/LocalCheckBox.h"
#include "orvCore/component/ui/game/LocalCheckBoxGroup.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"
#include "orvCore/component/ui/tutorial/GameTeachStepTypes.h"
#include "orvCore/component/ui/tutorial/TeachStepTypes.h"

namespace orv {

namespace {

// The names or ids of a class table list, in its order.
template <class Key, class Creator>
std::vector<Key> keysOf(const std::vector<std::pair<Key, Creator>>& entries) {
    std::vector<Key> keys;
    keys.reserve(entries.size());
    for (const auto& entry : entries)
        keys.push_back(entry.first);
    return keys;
}

}  // namespace

const std::vector<std::string>& RuntimeConfigManager::formNames() {
    static const std::vector<std::string> names = keysOf(gameClassTable().forms);
    return names;
}

const std::vector<int>& RuntimeConfigManager::sceneIds() {
    static const std::vector<int> ids = keysOf(gameClassTable().scenes);
    return ids;
}

void RuntimeConfigManager::registerUI() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    // 1. Control types 0 to 23, in ascending order (a type without a class of its own yet gets the
    // plain control).
    for (int type = 0; type < cc::kDefaultControlTypeCount; ++type)
        ui->registerUIControlCreateFunc(type, cc::defaultControlCreator(type));

    // 2. The framework's tutorial step types 0, 1, 2, 4 and 3.
    cc::TeachStepTypes::registerFrameworkTypes();

    // 3. The game's 47 form classes.
    for (const auto& [name, creator] : gameClassTable().forms)
        ui->registUICustomControlCreateFunc(name, name, creator);
}

void RuntimeConfigManager::registerCustomizeUI() {
    // 1. The game's tutorial step types 6, 7 and 8.
    GameTeachStepTypes::registerGameTypes();
    // 2. The game's control classes replace types 4, 6 and 5, in that order.
    cc::UIManager* ui = cc::UIManager::getInstance();
    ui->registerUIControlCreateFunc(4, cc::controlCreatorOf<LocalProgressBar>());
    ui->registerUIControlCreateFunc(6, cc::controlCreatorOf<LocalCheckBoxGroup>());
    ui->registerUIControlCreateFunc(5, cc::controlCreatorOf<LocalCheckBox>());
}

void RuntimeConfigManager::registerScenes() {
    cc::GameStateManager* states = cc::GameStateManager::getInstance();
    for (const auto& [id, creator] : gameClassTable().scenes)
        states->regiterGameState(id, creator);
}

}  // namespace orv
