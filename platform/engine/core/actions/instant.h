// Instant actions: they do their work once, in the step that reaches them (a top-level one on its
// first step, never inside run()).
#pragma once

#include <functional>

#include "engine/core/actions/timed.h"
#include "engine/core/math.h"

namespace engine::act {

// Calls a function; the node form gets the node the action runs on.
class Call : public Instant {
public:
    explicit Call(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}
    Action* clone() const override;

protected:
    void fire(Node* target) override;

private:
    std::function<void(Node*)> fn_;
};

enum class Visibility { Hide, Show, Toggle };

class SetVisible : public Instant {
public:
    explicit SetVisible(Visibility change) : change_(change) {}
    Action* clone() const override;

protected:
    void fire(Node* target) override;

private:
    Visibility change_;
};

// Removes the node from its parent, by default with cleanup (which ends this action too).
class RemoveSelf : public Instant {
public:
    explicit RemoveSelf(bool cleanup) : cleanup_(cleanup) {}
    Action* clone() const override;

protected:
    void fire(Node* target) override;

private:
    bool cleanup_;
};

class Place : public Instant {
public:
    explicit Place(Vec2 position) : position_(position) {}
    Action* clone() const override;

protected:
    void fire(Node* target) override;

private:
    Vec2 position_;
};

Call* call(std::function<void()> fn);
Call* call(std::function<void(Node*)> fn);
SetVisible* hide();
SetVisible* show();
SetVisible* toggleVisible();
RemoveSelf* removeSelf(bool cleanup = true);
Place* place(Vec2 position);

}  // namespace engine::act
