/*
 * Builds one page from a TMX file and ties level numbers to its buttons. init loads and centres
 * the map, then hangs buttons, skeletons and effects on the map node, so they move with it.
 * buttons_ holds the buttons in object order, and together with startLevel_ it decides which
 * button stands for which level: refreshAllButton sets the start and renumbers, getButtonWithLevel
 * does the same sum backwards. A page whose map did not load stays empty, and its size and
 * position queries answer zero.
 */
#include "forms/menu/TileMap.h"

#include "engine/nodes/tile_map.h"
#include "forms/menu/LevelButton.h"
#include "forms/menu/MenuScreen.h"
#include "gameplay/level/GameData.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"
#include "orvCore/component/effect/Spine.h"

namespace {

float number(const engine::Value::Map& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? 0.0f : it->second.asFloat();
}

std::string text(const engine::Value::Map& object, const char* key) {
    auto it = object.find(key);
    return it == object.end() ? std::string() : it->second.asString();
}

// The centre of the object's rectangle.
engine::Vec2 centre(const engine::Value::Map& object) {
    return {number(object, "x") + number(object, "width") * 0.5f,
            number(object, "y") + number(object, "height") * 0.5f};
}

}  // namespace

TileMap::~TileMap() = default;

bool TileMap::init(const std::string& tmxFile) {
    if (!engine::Node::init()) return false;
    map_ = engine::TileMap::load(tmxFile);
    buttons_.clear();
    if (!map_) return true;
    // Leaves the same margin or overhang on both sides: a screen 720 wide and a map 1000 wide give
    // x = -140.
    map_->setPosition((menu::visibleSize().width - map_->contentSize().width) * 0.5f, 0);
    add(map_);
    addButtons();
    addSkeletons();
    addEffects();
    return true;
}

void TileMap::addButtons() {
    const engine::TmxObjectGroup* group = map_->objectGroup("object");
    if (!group) return;
    // i advances only when a button was made, so a tag stays one above the index in buttons_: the
    // third button has index 2, tag 3 and z-order 1998.
    int i = 1;
    for (const engine::Value::Map& object : group->objects) {
        LevelButton* button = LevelButton::create();
        if (!button) continue;
        button->setLevel(i, 0);
        button->setPosition(centre(object));
        button->setTag(i);
        buttons_.push_back(button);
        map_->add(button, kFirstButtonZOrder - (i - 1));
        ++i;
    }
}

void TileMap::addSkeletons() {
    const engine::TmxObjectGroup* group = map_->objectGroup("adornment");
    if (!group) return;
    for (const engine::Value::Map& object : group->objects) {
        cc::Spine* skeleton = cc::Spine::create(text(object, "name"), "");
        if (!skeleton) continue;
        skeleton->setAnimation(0, text(object, "animation"), true);
        skeleton->setPosition(centre(object));
        map_->add(skeleton);
    }
}

void TileMap::addEffects() {
    const engine::TmxObjectGroup* group = map_->objectGroup("adornment2");
    if (!group) return;
    for (const engine::Value::Map& object : group->objects) {
        cc::ParticleGroup* effect =
            cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(text(object, "name"));
        if (!effect) continue;
        effect->setPosition(centre(object));
        map_->add(effect, kEffectZOrder);
    }
}

engine::Size TileMap::getContentSize() const {
    return map_ ? map_->contentSize() : engine::Size{};
}

void TileMap::refreshAllButton(uint64_t start, int unused) {
    startLevel_ = start;
    // Start 30 and maxLevel 32 give lastShown 33: the first three buttons show 31 to 33, and the
    // fourth, 34, is hidden.
    const int64_t lastShown = static_cast<int64_t>(GameData::getInstance()->maxLevel) + 1;
    for (size_t i = 0; i < buttons_.size(); ++i) {
        const int64_t level = static_cast<int64_t>(start) + static_cast<int64_t>(i) + 1;
        buttons_[i]->setLevel(static_cast<int>(level), unused);
        buttons_[i]->setVisible(level <= lastShown);
    }
}

engine::Vec2 TileMap::getButtonPositionWithLevel(int level) const {
    const LevelButton* button = getButtonWithLevel(level);
    if (!button || !map_) return {};
    return {map_->x() + button->x(), button->y()};
}

void TileMap::setContentSize(engine::Size size) {
    if (map_) map_->setContentSize(size);
}

void TileMap::setInnerMapPosition(engine::Vec2 position) {
    if (map_) map_->setPosition(position);
}

LevelButton* TileMap::getButtonWithLevel(int level) const {
    // For start 30, level 31 gives index 0. Level 30 gives -1, which turns into a huge unsigned
    // number, so the one comparison below rejects levels before the page as well as those after
    // it.
    const uint64_t index =
        static_cast<uint64_t>(static_cast<int64_t>(level) - static_cast<int64_t>(startLevel_) - 1);
    return index < buttons_.size() ? buttons_[index] : nullptr;
}
