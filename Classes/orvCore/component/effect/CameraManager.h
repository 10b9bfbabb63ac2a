// The framework's two camera singletons. Every screen of the game is drawn by the engine's default
// camera, so neither drives a camera here; they keep what the scenes and the drawing code ask of them.
//
// cc::CameraManager: the scrolling-world camera. Each scene's initialisation resets it
// (resetForScene: its state to 0, its map rectangle to the zero rectangle); its update callback is
// one that does nothing.
//
// cc::GameCameraManager: the perspective game camera. It has none until a camera is given to it, and
// nothing in the game gives one, so getCameraScale() is 0 and no visible rectangle comes from it.
#pragma once

#include <functional>
#include <optional>

#include "engine/core/math.h"
#include "orvCore/component/base/SingletonT.h"

namespace cc {

class CameraManager : public SingletonT<CameraManager> {
    friend class SingletonT<CameraManager>;

public:
    using UpdateCallback = std::function<void(bool)>;

    // What every scene's initialisation does.
    void resetForScene();

    void setCameraState(int state) { state_ = state; }
    int getCameraState() const { return state_; }
    void setMapRect(engine::Rect rect) { mapRect_ = rect; }
    engine::Rect getMapRect() const { return mapRect_; }
    const UpdateCallback& getUpdateCallback() const { return update_; }
    void setUpdateCallback(UpdateCallback callback) { update_ = std::move(callback); }

private:
    CameraManager();

    int state_ = 0;
    engine::Rect mapRect_;
    UpdateCallback update_;
};

class GameCameraManager : public SingletonT<GameCameraManager> {
    friend class SingletonT<GameCameraManager>;

public:
    // The design height over this gives the distance at which the camera shows scale 1.
    static constexpr float kStandardDistanceDivisor = 1.1566f;

    // A camera at `position`, `distance` away along z; until then there is none.
    void setGameCamera(engine::Vec2 position, float distance);
    bool hasGameCamera() const { return hasCamera_; }

    // The camera's position less half the design size divided by its scale; zero without a camera.
    engine::Vec2 getCameraOffset() const;
    // The standard distance over the camera's distance; 0 without a camera.
    float getCameraScale() const;
    // The design rectangle the camera shows; none without a camera (callers use the engine's own test).
    std::optional<engine::Rect> getVisibleRect() const;

private:
    GameCameraManager() = default;

    bool hasCamera_ = false;
    engine::Vec2 position_;
    float distance_ = 0;
};

}  // namespace cc
