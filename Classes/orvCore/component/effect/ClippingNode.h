// cc::ClippingNode: the stencil clipping node with an on/off switch that holds the nodes attached to
// a skeleton slot. Without a stencil, or while disabled, it visits as a plain node (nothing clipped).
#pragma once

#include "engine/nodes/clip_node.h"
#include "engine/nodes/shader.h"

namespace cc {

class ClippingNode : public engine::ClipNode {
public:
    static ClippingNode* create();
    bool init() override { return true; }

    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    // Forwards to the stencil state.
    virtual void setAlphaThreshold(float threshold) { engine::ClipNode::setAlphaThreshold(threshold); }
    // Programs are not set on clipping nodes.
    static void setProgram(engine::Node* node, engine::ShaderState* program) {}

    void visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) override;

private:
    bool enabled_ = true;
};

}  // namespace cc
