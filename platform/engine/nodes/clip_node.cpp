/*
 * Draws children between two recorded commands, with the stencil visited first, and carries a
 * parentless stencil through the stage events. stencilEntered_ remembers that this node did the
 * entering, so the exit steps touch only a stencil it brought in. Replacing the stencil on a
 * running node exits the old one before the new one enters.
 */
#include "engine/nodes/clip_node.h"

namespace engine {

ClipNode* ClipNode::create() {
    return engine::create<ClipNode>();
}

ClipNode* ClipNode::create(Node* stencil) {
    return engine::create<ClipNode>(stencil);
}

bool ClipNode::init(Node* stencil) {
    setStencil(stencil);
    return true;
}

void ClipNode::enterStencil() {
    if (!ownsStencilLife() || stencil_->isRunning()) return;
    stencil_->onStageEnter();
    stencilEntered_ = true;
}

void ClipNode::exitStencil() {
    if (!stencilEntered_ || !stencil_) return;
    stencilEntered_ = false;
    if (!stencil_->isRunning()) return;
    stencil_->onStageExitBegin();
    stencil_->onStageExit();
}

void ClipNode::setStencil(Node* stencil) {
    if (stencil == stencil_.get()) return;
    if (stencil_) {
        // This reference keeps the old stencil alive through its exit callbacks and cleanup, even
        // if one of them makes this node let go of it.
        Ptr<Node> old = stencil_;
        exitStencil();
        // A stencil with a parent is still in use there, so its cleanup is left to that parent.
        if (!old->parent()) old->cleanup();
    }
    stencil_ = stencil;
    stencilEntered_ = false;
    if (stencil_ && isRunning()) {
        enterStencil();
        if (stencilEntered_) stencil_->onStageEnterDone();
    }
}

void ClipNode::onStageEnter() {
    Node::onStageEnter();
    enterStencil();
}

void ClipNode::onStageEnterDone() {
    Node::onStageEnterDone();
    if (stencilEntered_) stencil_->onStageEnterDone();
}

void ClipNode::onStageExitBegin() {
    if (stencilEntered_ && stencil_->isRunning()) stencil_->onStageExitBegin();
    Node::onStageExitBegin();
}

void ClipNode::onStageExit() {
    // Children first, as nodes exit: the stencil goes before this node.
    if (stencilEntered_) {
        // The flag is cleared before the call, so a callback that reaches exitStencil() does not
        // exit the stencil twice.
        stencilEntered_ = false;
        if (stencil_->isRunning()) stencil_->onStageExit();
    }
    Node::onStageExit();
}

void ClipNode::cleanup() {
    if (stencil_ && !stencil_->parent()) stencil_->cleanup();
    Node::cleanup();
}

void ClipNode::visit(DrawRecorder& recorder, const Mat4& parentWorld, uint32_t flags) {
    if (!isVisible()) return;
    if (!stencil_) {
        Node::visit(recorder, parentWorld, flags);
        return;
    }
    const Mat4& world = visitWorld(parentWorld);
    recorder.add(makeCommand("stencil-begin", world));
    Ptr<Node> stencil = stencil_;
    // The stencil gets this node's world matrix as its parent's, while Node::visit takes the
    // parent matrix.
    stencil->visit(recorder, world, flags);
    Node::visit(recorder, parentWorld, flags);
    recorder.add(makeCommand("clip-end", world));
}

}  // namespace engine
