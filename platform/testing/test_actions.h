// Small actions for tests of the platform itself: a timed probe, an instant call and one that never
// ends. System tests use the real catalogue (engine::act) instead.
#pragma once

#include <functional>
#include <utility>

#include "engine/core/action.h"

namespace engine::test {

// A timed action that reports every update(t) (and its stop) to a callback.
class ProbeAction : public Action {
public:
    static ProbeAction* create(double seconds, std::function<void(float)> onUpdate = {},
                               std::function<void()> onStop = {});
    bool init(double seconds, std::function<void(float)> onUpdate, std::function<void()> onStop);
    ProbeAction* clone() const override;
    void update(float t) override;
    void stop() override;

    int updates = 0;
    float lastT = -1;

private:
    std::function<void(float)> onUpdate_;
    std::function<void()> onStop_;
};

// An instant action: calls fn in its only step.
class CallAction : public Action {
public:
    static CallAction* create(std::function<void()> fn);
    bool init(std::function<void()> fn);
    CallAction* clone() const override;
    void update(float t) override;

private:
    std::function<void()> fn_;
};

// Never finishes; calls fn(dt) on every step.
class ForeverAction : public Action {
public:
    static ForeverAction* create(std::function<void(double)> fn = {});
    bool init(std::function<void(double)> fn);
    ForeverAction* clone() const override;
    bool isFinite() const override { return false; }
    void step(double dt) override;

private:
    std::function<void(double)> fn_;
};

}  // namespace engine::test
