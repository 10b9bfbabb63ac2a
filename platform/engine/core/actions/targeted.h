// Targeted: runs its child on another node than its own target.
//
// The other node is held weakly: once it is destroyed the child is left alone. During each update
// it is retained, so the child may remove it.
#pragma once

#include <memory>

#include "engine/core/actions/timed.h"
#include "engine/core/counted.h"

namespace engine::act {

class Targeted : public Timed {
public:
    // The child must be non-null and the node non-null (the factory sees to it).
    Targeted(Node* other, Action* child);
    // For copies: the node with the token it had when the original was made.
    Targeted(Node* other, std::weak_ptr<void> token, Action* child);

    Action* clone() const override;
    bool isFinite() const override { return child_->isFinite(); }
    void start(Node* target) override;
    void step(double dt) override;
    void progress(double t) override;
    void stop() override;

    Node* other() const { return alive() ? other_ : nullptr; }
    Action* child() const { return child_.get(); }

private:
    bool alive() const { return !token_.expired(); }

    Node* other_;
    std::weak_ptr<void> token_;
    Ptr<Action> child_;
};

// Null for a null node or action (logged).
Targeted* targeted(Node* other, Action* child);

}  // namespace engine::act
