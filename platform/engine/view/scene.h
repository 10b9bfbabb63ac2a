// Scenes and layers: full-screen roots of the scene graph.
//
// A scene or layer covers the visible size of the view (the design size), ignores its anchor for
// position (its origin is the bottom left of the screen) and keeps its anchor at the middle.
#pragma once

#include "engine/core/node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    // Sizes the scene to the visible size; subclasses build their content after calling it.
    bool init() override;
    Size designSize() const { return contentSize(); }
};

class Layer : public Node {
public:
    static Layer* create();
    bool init() override;
    Size visibleSize() const { return contentSize(); }
};

// A layer filled with one colour (recorded as a "color" command).
class ColorLayer : public Layer {
public:
    static ColorLayer* create(Color4B color);
    static ColorLayer* create(Color4B color, float width, float height);
    bool init() override;
    bool init(Color4B color);
    bool init(Color4B color, float width, float height);

    void changeWidth(float w) { setContentSize({w, contentSize().height}); }
    void changeHeight(float h) { setContentSize({contentSize().width, h}); }
    void changeSize(float w, float h) { setContentSize({w, h}); }
    Blend blend() const { return blend_; }
    void setBlend(Blend blend) { blend_ = blend; }

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    Blend blend_ = Blend::nonPremultiplied();
};

// A node that keeps a grid target for grid effects (the effects themselves are not drawn).
class GridNode : public Node {
public:
    static GridNode* create();
    static GridNode* create(Rect rect);
    bool init() override { return true; }
    bool init(Rect rect);

    Node* gridTarget() const { return target_.get(); }
    void setGridTarget(Node* target) { target_ = target; }
    Rect gridRect() const { return rect_; }
    void setGridRect(Rect rect) { rect_ = rect; }
    void cleanup() override;

private:
    Ptr<Node> target_;
    Rect rect_;
};

}  // namespace engine
