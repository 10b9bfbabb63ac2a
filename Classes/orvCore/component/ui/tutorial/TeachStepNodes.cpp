/*
 * Builds the visible parts of a tutorial step and takes them down again. Holes, text boxes and
 * pointers are wrapper nodes around their content, and editor actions run on the wrapper. No
 * pointers to the parts are kept here: they are found again by tag, holes under the stencil node,
 * the mask in the clipping node, text box and pointer on the layer. Enter actions start after the
 * node is attached, and exit actions are followed by its removal.
 */
#include "orvCore/component/ui/tutorial/TeachStepNodes.h"

#include <utility>

#include "engine/core/actions/act.h"
#include "engine/core/queue.h"
#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "engine/view/view.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/richtext/UIRichTextSimple.h"
#include "orvCore/component/ui/tutorial/UITeachLayerBase.h"

namespace cc::teachsteps {

engine::Vec2 viewLocation(const engine::Touch* touch) {
    return Tools::ConvertPointFromGL(touch->location());
}

// The same flip serves both directions because it undoes itself: with a design height of 640, y
// 100 becomes 540 and 540 becomes 100.
engine::Vec2 toEngine(engine::Vec2 viewPoint) {
    return Tools::ConvertPointFromGL(viewPoint);
}

bool runAction(engine::Node* node, int actionId) {
    if (!node || actionId < 0) return false;
    return UIEditorActions::runBy(node, actionId, nullptr, -1);
}

// The continuation is chained behind the action or, when none runs, called before this returns, so
// callers must be ready for both. It must not be empty, since calling an empty std::function
// throws.
void runActionThen(engine::Node* node, int actionId, std::function<void()> then) {
    if (node && actionId >= 0) {
        const bool runs = UIEditorActions::runBy(
            node, actionId,
            [then](engine::Action* action) -> engine::Action* {
                if (!action) return nullptr;
                return engine::act::sequence({action, engine::act::call([then](engine::Node*) { then(); })});
            },
            -1);
        if (runs) return;
    }
    then();
}

engine::Node* getMask(UITeachLayerBase* layer) {
    engine::ClipNode* clip = layer ? layer->getClippingNode() : nullptr;
    return clip ? clip->childByTag(UITeachLayerBase::kMaskTag) : nullptr;
}

engine::Node* ensureMask(UITeachLayerBase* layer, int opacity) {
    engine::ClipNode* clip = layer ? layer->getClippingNode() : nullptr;
    if (!clip) return nullptr;
    engine::Node* mask = clip->childByTag(UITeachLayerBase::kMaskTag);
    if (!mask) {
        // Starts opaque and stays so when opacity is left at -1; a mask that already exists then
        // keeps its current opacity.
        mask = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 255});
        if (!mask) return nullptr;
        clip->add(mask, 0, UITeachLayerBase::kMaskTag);
    }
    // Capped before the cast, as 300 would otherwise wrap to 44 in a uint8_t.
    if (opacity >= 0) mask->setOpacity(static_cast<uint8_t>(opacity > 255 ? 255 : opacity));
    return mask;
}

engine::Node* addHole(UITeachLayerBase* layer, int tag, engine::Vec2 centre, engine::Size size,
                      const std::string& stencilImage, int enterActionId) {
    engine::Node* stencil = layer ? layer->getStencilNode() : nullptr;
    if (!stencil) return nullptr;
    engine::Node* hole = engine::Node::create();
    hole->setPosition(centre);
    if (engine::Sprite* picture = engine::Sprite::create(stencilImage)) {
        const engine::Size natural = picture->contentSize();
        // Only the picture is scaled, so the enter action gets an unscaled hole node. A 50 by 50
        // picture for a 200 by 100 hole gets scales 4 and 2; a natural side of zero uses 1 to
        // avoid dividing by zero.
        picture->setScale(natural.width > 0 ? size.width / natural.width : 1,
                          natural.height > 0 ? size.height / natural.height : 1);
        hole->add(picture);
    }
    stencil->add(hole, 0, tag);
    runAction(hole, enterActionId);
    return hole;
}

engine::Node* addTextBox(UITeachLayerBase* layer, const TextBox& box) {
    if (!layer) return nullptr;
    engine::Node* node = engine::Node::create();
    // Lets a fade on the box reach its label and background.
    node->setCascadeOpacityEnabled(true);
    UIRichTextSimple* text = UIRichTextSimple::create(box.text, box.textRect, false, box.verticalSpace);
    if (text) {
        node->add(text);
        text->setPosition(box.labelPosition);
        text->setHomePosition(box.labelPosition);
    }
    if (!box.background.empty()) {
        if (engine::NineSlice* background = engine::NineSlice::create(box.background)) {
            if (box.capsOrigin.x != 0 && box.capsOrigin.y != 0)
                background->setCapInsets(
                    engine::Rect(box.capsOrigin.x, box.capsOrigin.y, box.capsSize.x, box.capsSize.y));
            // The label is made first because its size decides the background: 180 by 40 with
            // margin (10, 8) gives 200 by 56.
            const engine::Size real = text ? text->getRealSize() : engine::Size{};
            background->setPreferredSize({real.width + 2 * box.margin.x, real.height + 2 * box.margin.y});
            background->setPosition(box.labelPosition);
            node->add(background, -1);
        }
    }
    node->setPosition(box.position);
    layer->add(node, 0, UITeachLayerBase::kTextBoxTag);
    runAction(node, box.enterActionId);
    return node;
}

engine::Node* addPointer(UITeachLayerBase* layer, const std::vector<int>& animation, engine::Vec2 position,
                         int enterActionId) {
    // The size test precedes the two reads to keep them in bounds. The [-1, -1] that
    // TeachDataManager answers for an absent entry stops here.
    if (!layer || animation.size() < 2 || animation[0] < 0 || animation[1] < 0) return nullptr;
    const std::string& file = UIManager::getInstance()->getAniFileNameByUIAniID(animation[0]);
    AniPlayer* player = AniPlayer::create(file, animation[1], 0, true, APS_LOOP, APT_FORWARD);
    if (!player) return nullptr;
    engine::Node* node = engine::Node::create();
    node->add(player);
    node->setPosition(position);
    layer->add(node, 0, UITeachLayerBase::kPointerTag);
    runAction(node, enterActionId);
    return node;
}

void removeNode(engine::Node* node, int exitActionId) {
    if (!node) return;
    engine::Ptr<engine::Node> keep(node);
    // Retagged before the exit action starts, so lookups by the old tag miss a node that is still
    // leaving and a replacement can take that tag at once.
    node->setTag(UITeachLayerBase::kRemovedTag);
    if (exitActionId >= 0) {
        const bool runs = UIEditorActions::runBy(
            node, exitActionId,
            [](engine::Action* action) -> engine::Action* {
                if (!action) return nullptr;
                return engine::act::sequence({action, engine::act::removeSelf()});
            },
            -1);
        if (runs) return;
    }
    node->detach(true);
}

void removeTagged(UITeachLayerBase* layer, int tag, int exitActionId) {
    if (!layer) return;
    // Holes hang from the stencil node, so they have to be looked up there.
    const bool hole = tag == UITeachLayerBase::kFirstHoleTag || tag == UITeachLayerBase::kSecondHoleTag;
    engine::Node* parent = hole ? layer->getStencilNode() : layer;
    if (parent) removeNode(parent->childByTag(tag), exitActionId);
}

void simulateTap(engine::Vec2 point) {
    engine::Context* context = engine::Context::current();
    engine::View* view = context ? context->view() : nullptr;
    if (!view) return;
    const engine::Vec2 pixels = view->toPixels(point);
    view->touchesBegin({0}, {pixels.x}, {pixels.y});
    // The touch ends in a queued task, so the view is held until then. The captured pixel position
    // makes touch 0 end exactly where it began.
    engine::Ptr<engine::View> hold(view);
    engine::MainQueue::shared().post([hold, pixels] { hold->touchesEnd({0}, {pixels.x}, {pixels.y}); });
}

}  // namespace cc::teachsteps
