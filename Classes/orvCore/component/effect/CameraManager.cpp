/*
 * Turns a camera position and distance into the scale, origin and rectangle of the visible world.
 * Offset and rectangle both derive from the scale, so a scale of 0 means no camera throughout.
 */
#include "orvCore/component/effect/CameraManager.h"

#include "orvCore/component/base/GlobleConfig.h"

namespace cc {
namespace {

engine::Size designSize() {
    return GlobleConfig::getInstance()->designSize;
}

}  // namespace

CameraManager::CameraManager() : update_([](bool) {}) {}

void CameraManager::resetForScene() {
    state_ = 0;
    mapRect_ = engine::Rect{};
}

void GameCameraManager::setGameCamera(engine::Vec2 position, float distance) {
    // A zero or negative distance removes the camera, which keeps the scale's division away from
    // zero.
    hasCamera_ = distance > 0;
    position_ = position;
    distance_ = distance;
}

float GameCameraManager::getCameraScale() const {
    if (!hasCamera_) return 0;
    return designSize().height / kStandardDistanceDivisor / distance_;
}

engine::Vec2 GameCameraManager::getCameraOffset() const {
    const float scale = getCameraScale();
    if (scale <= 0) return {};
    const engine::Size design = designSize();
    // With a design width of 960, scale 0.5 and x 1000, the left edge is 1000 - 480 / 0.5 = 40.
    return {position_.x - design.width / 2 / scale, position_.y - design.height / 2 / scale};
}

std::optional<engine::Rect> GameCameraManager::getVisibleRect() const {
    const float scale = getCameraScale();
    if (scale <= 0) return std::nullopt;
    const engine::Size design = designSize();
    const engine::Vec2 origin = getCameraOffset();
    return engine::Rect{origin, {design.width / scale, design.height / scale}};
}

}  // namespace cc
