// ClipNode: clips its children to a stencil node (or to where the stencil is not, when inverted).
//
// Without a stencil it visits like a plain node. With one it records "stencil-begin", visits the
// stencil (in the clip node's space), visits its own children, then records "clip-end". Nothing is
// rasterised; the alpha threshold and the inversion are kept for readers.
//
// The stencil may change at any time. A stencil that has no parent enters and exits the stage with
// the clip node; a stencil that is also a child (or is placed elsewhere) enters and exits only through
// its parent, so it never enters twice.
#pragma once

#include "engine/core/node.h"

namespace engine {

class ClipNode : public Node {
public:
    static ClipNode* create();
    static ClipNode* create(Node* stencil);
    bool init() override { return true; }
    bool init(Node* stencil);

    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* stencil);
    // Pixels of the stencil with alpha above this count (1: every drawn pixel).
    float alphaThreshold() const { return alphaThreshold_; }
    void setAlphaThreshold(float threshold) { alphaThreshold_ = threshold; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool inverted) { inverted_ = inverted; }

    void onStageEnter() override;
    void onStageEnterDone() override;
    void onStageExitBegin() override;
    void onStageExit() override;
    void cleanup() override;
    void visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) override;

private:
    // Whether this node carries the stencil's stage life (the stencil has no parent).
    bool ownsStencilLife() const { return stencil_ && !stencil_->parent(); }
    void enterStencil();
    void exitStencil();

    Ptr<Node> stencil_;
    float alphaThreshold_ = 1;
    bool inverted_ = false;
    bool stencilEntered_ = false;  // the stencil entered through this node
};

}  // namespace engine
