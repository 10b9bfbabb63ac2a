/*
 * Creates and sizes the root nodes of a scene graph and records the draw command of a colour
 * layer. The screen size is read from the current context once, at init, and nothing here resizes
 * a node when the view changes later.
 */
#include "engine/view/scene.h"

#include "engine/view/context.h"

namespace engine {
namespace {

// The view's size wins, then the frame size from the context's options, then the built-in default
// when no context lives.
Size visibleSize() {
    if (Context* c = Context::current()) {
        if (View* v = c->view()) return v->visibleSize();
        return c->options().frameSize;
    }
    return kDefaultFrameSize;
}

void coverScreen(Node& node) {
    node.setIgnoresAnchorForPosition(true);
    node.setAnchor({0.5f, 0.5f});
    node.setContentSize(visibleSize());
}

}  // namespace

Scene* Scene::create() {
    return engine::create<Scene>();
}

bool Scene::init() {
    coverScreen(*this);
    return true;
}

Layer* Layer::create() {
    return engine::create<Layer>();
}

bool Layer::init() {
    coverScreen(*this);
    return true;
}

ColorLayer* ColorLayer::create(Color4B color) {
    return engine::create<ColorLayer>(color);
}

ColorLayer* ColorLayer::create(Color4B color, float width, float height) {
    return engine::create<ColorLayer>(color, width, height);
}

bool ColorLayer::init() {
    return init(Color4B(0, 0, 0, 0));
}

bool ColorLayer::init(Color4B color) {
    const Size size = visibleSize();
    return init(color, size.width, size.height);
}

bool ColorLayer::init(Color4B color, float width, float height) {
    if (!Layer::init()) return false;
    // Replaces the screen size that Layer::init has just set.
    setContentSize({width, height});
    setColor(color.rgb());
    // Alpha is kept as node opacity, apart from the colour: alpha 128 gives opacity 128.
    setOpacity(color.a);
    return true;
}

void ColorLayer::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    DrawCommand c = makeCommand("color", world);
    c.blend = blend_;
    c.quadCount = 1;
    recorder.add(std::move(c));
}

GridNode* GridNode::create() {
    return engine::create<GridNode>();
}

GridNode* GridNode::create(Rect rect) {
    return engine::create<GridNode>(rect);
}

bool GridNode::init(Rect rect) {
    rect_ = rect;
    return true;
}

void GridNode::cleanup() {
    Node::cleanup();
    // Releases the held target, so a target that leads back to this node cannot keep both alive.
    target_ = nullptr;
}

}  // namespace engine
