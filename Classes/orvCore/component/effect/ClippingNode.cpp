/*
 * Chooses on each visit between stencil clipping and plain traversal, bypassing the clip node's
 * own visit when there is nothing to clip.
 */
#include "orvCore/component/effect/ClippingNode.h"

namespace cc {

ClippingNode* ClippingNode::create() {
    return engine::create<ClippingNode>();
}

void ClippingNode::visit(engine::DrawRecorder& recorder, const engine::Mat4& parentWorld, uint32_t flags) {
    if (!stencil() || !enabled_) {
        engine::Node::visit(recorder, parentWorld, flags);
        return;
    }
    engine::ClipNode::visit(recorder, parentWorld, flags);
}

}  // namespace cc
