/*
 * Stacks widget children in a column or a row, and draws a panel's colour and stretched picture
 * behind them. A linear layout is worked out again before each visit from the children's sizes,
 * scales and layout parameters, so positions set by hand on widget children last only until then.
 * The colour goes out as one draw command, while the picture lives in two protected children, a
 * sprite and a nine-slice. placeImage() decides which of the two shows and fits them to the panel,
 * so a change of size, mode or picture has to end there.
 */
#include "engine/widgets/panel.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "engine/widgets/pictures.h"

namespace engine::ui {

Panel* Panel::create() {
    return engine::create<Panel>();
}

bool Panel::init() {
    if (!Widget::init()) return false;
    setAnchor({0, 0});
    return true;
}

void Panel::setLayoutType(PanelLayout type) {
    layoutType_ = type;
}

void Panel::prepareForVisit() {
    // There is no dirty flag, so a changed child size or margin is picked up at the next visit
    // without notice. The test also keeps a subclass's own doLayout() from running here while its
    // layout type is Absolute.
    if (layoutType_ != PanelLayout::Absolute) doLayout();
}

void Panel::doLayout() {
    switch (layoutType_) {
        case PanelLayout::Absolute:
            break;
        case PanelLayout::Vertical:
            layoutVertical();
            break;
        case PanelLayout::Horizontal:
            layoutHorizontal();
            break;
    }
}

namespace {

// A child's anchor as positions use it (a child that ignores its anchor is placed by its corner).
Vec2 placementAnchor(const Node* n) {
    return n->ignoresAnchorForPosition() ? Vec2{0, 0} : n->anchor();
}

Size scaledSize(const Node* n) {
    const Size s = n->contentSize();
    // Scale counts towards the room a child takes, rotation does not: a 100 x 40 child at scale
    // 0.5 takes 50 x 20.
    return {s.width * n->scaleX(), s.height * n->scaleY()};
}

}  // namespace

void Panel::layoutVertical() {
    const Size size = contentSize();
    float top = size.height;
    for (Node* child : userChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        // Only widgets carry a layout parameter; other nodes are skipped and take no room in the
        // stack.
        if (!w) continue;
        const LayoutParameter& lp = w->layoutParameter();
        const Size s = scaledSize(w);
        const Vec2 a = placementAnchor(w);
        // Positions refer to the anchor, so its offset is added to put the left edge on the
        // margin. Gravities that belong to a row keep this default.
        float x = lp.margin.left + a.x * s.width;
        switch (lp.gravity) {
            case LinearGravity::Right:
                x = size.width - lp.margin.right - (1 - a.x) * s.width;
                break;
            case LinearGravity::CenterHorizontal:
                // Centring ignores the side margins. In a panel 200 wide, a child 60 wide with
                // anchor x 0 gets 100 - 30 = 70 and covers 70 to 130.
                x = size.width / 2 - s.width * (0.5f - a.x);
                break;
            default:
                break;
        }
        // y grows upwards, so the cursor moves down from the panel's height. From top 200, a child
        // 40 high with anchor y 0.5 and margins of 10 above and 5 below has its top at 190 and its
        // position at 170; the next child starts from 145.
        const float childTop = top - lp.margin.top;
        w->setPosition({x, childTop - (1 - a.y) * s.height});
        top = childTop - s.height - lp.margin.bottom;
    }
}

void Panel::layoutHorizontal() {
    const Size size = contentSize();
    float left = 0;
    for (Node* child : userChildren()) {
        auto* w = dynamic_cast<Widget*>(child);
        if (!w) continue;
        const LayoutParameter& lp = w->layoutParameter();
        const Size s = scaledSize(w);
        const Vec2 a = placementAnchor(w);
        float y = size.height - lp.margin.top - (1 - a.y) * s.height;
        switch (lp.gravity) {
            case LinearGravity::Bottom:
                y = lp.margin.bottom + a.y * s.height;
                break;
            case LinearGravity::CenterVertical:
                y = size.height / 2 - s.height * (0.5f - a.y);
                break;
            default:
                break;
        }
        // From left 0, a child 60 wide with anchor x 0.5 and margins of 10 and 5 is positioned at
        // 40, and the next one starts from 75.
        const float childLeft = left + lp.margin.left;
        w->setPosition({childLeft + a.x * s.width, y});
        left = childLeft + s.width + lp.margin.right;
    }
}

void Panel::drawBackground(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (colorType_ == BackgroundColorType::None) return;
    const bool gradient = colorType_ == BackgroundColorType::Gradient;
    DrawCommand c = makeCommand(gradient ? "gradient" : "color", world);
    const Color3B shown = gradient ? gradientStart_ : color_;
    const Color3B tint = displayedColor();
    // Each channel is multiplied by the inherited tint out of 255, rounded down: 200 under a tint
    // of 128 gives 100, and a tint of 255 changes nothing.
    c.color =
        Color4B(static_cast<uint8_t>(shown.r * tint.r / 255), static_cast<uint8_t>(shown.g * tint.g / 255),
                static_cast<uint8_t>(shown.b * tint.b / 255),
                static_cast<uint8_t>(colorOpacity_ * displayedOpacity() / 255));
    if (gradient) {
        char end[32];
        // The command's colour already holds the start, so the end travels as text: 255, 128, 0
        // becomes "end #ff8000".
        std::snprintf(end, sizeof end, "end #%02x%02x%02x", gradientEnd_.r, gradientEnd_.g, gradientEnd_.b);
        c.text = end;
    }
    c.quadCount = 1;
    recorder.add(std::move(c));
}

namespace {

// Below every child.
constexpr int kImageZ = std::numeric_limits<int>::min() + 1;

}  // namespace

bool Panel::setBackgroundImage(const std::string& file, TextureResType type) {
    if (file.empty()) {
        removeBackgroundImage();
        return true;
    }
    if (!imageSprite_) {
        imageSprite_ = Sprite::create();
        imageNine_ = NineSlice::create();
        if (!imageSprite_ || !imageNine_) return false;
        imageSprite_->setName("backgroundImage");
        imageNine_->setName("backgroundImage");
        addProtectedChild(imageSprite_, kImageZ);
        addProtectedChild(imageNine_, kImageZ);
    }
    // The sprite is loaded first as the test. On failure an earlier picture stays recorded with
    // its file and type; if there was none, the renderers just made are removed again.
    if (!loadPicture(imageSprite_, file, type)) {
        if (imageFile_.empty()) removeBackgroundImage();
        return false;
    }
    loadPicture(imageNine_, file, type);
    imageFile_ = file;
    imageType_ = type;
    // The size is the loaded picture's own, which placeImage() needs as the divisor for
    // stretching, so it is read before that call.
    imageTextureSize_ = imageSprite_->contentSize();
    imageNine_->setCapInsets(capInsets_);
    placeImage();
    return true;
}

void Panel::removeBackgroundImage() {
    if (imageSprite_) removeProtectedChild(imageSprite_);
    if (imageNine_) removeProtectedChild(imageNine_);
    imageSprite_ = nullptr;
    imageNine_ = nullptr;
    imageFile_.clear();
    imageTextureSize_ = {};
}

Node* Panel::backgroundImage() const {
    if (imageFile_.empty()) return nullptr;
    return imageScale9_ ? static_cast<Node*>(imageNine_) : static_cast<Node*>(imageSprite_);
}

void Panel::setBackgroundImageScale9Enabled(bool on) {
    imageScale9_ = on;
    placeImage();
}

void Panel::setBackgroundImageCapInsets(Rect insets) {
    capInsets_ = insets;
    if (imageNine_) imageNine_->setCapInsets(insets);
}

void Panel::setBackgroundImageColor(Color3B color) {
    // The colour is kept in the renderers alone, so it has to be set after the image.
    if (imageSprite_) imageSprite_->setColor(color);
    if (imageNine_) imageNine_->setColor(color);
}

void Panel::setBackgroundImageOpacity(uint8_t opacity) {
    if (imageSprite_) imageSprite_->setOpacity(opacity);
    if (imageNine_) imageNine_->setOpacity(opacity);
}

void Panel::adaptRenderers() {
    placeImage();
}

void Panel::placeImage() {
    if (!imageSprite_) return;
    const Size size = contentSize();
    const bool shown = !imageFile_.empty();
    imageSprite_->setVisible(shown && !imageScale9_);
    imageNine_->setVisible(shown && imageScale9_);
    for (Node* n : {static_cast<Node*>(imageSprite_), static_cast<Node*>(imageNine_)}) {
        n->setAnchor({0.5f, 0.5f});
        n->setPosition({size.width / 2, size.height / 2});
    }
    if (imageScale9_) {
        imageNine_->setPreferredSize(size);
        // Undoes the stretch that plain mode may have left on the sprite.
        imageSprite_->setScale(1);
    } else if (imageTextureSize_.width > 0 && imageTextureSize_.height > 0) {
        // Each axis is stretched on its own, without keeping the proportions: a 50 x 100 picture
        // on a 200 x 100 panel is scaled by 4 and 1. The size test before it prevents a division
        // by zero.
        imageSprite_->setScale(size.width / imageTextureSize_.width, size.height / imageTextureSize_.height);
    }
}

Widget* Panel::createCloneInstance() {
    return Panel::create();
}

void Panel::copySpecialProperties(Widget* model) {
    auto* p = dynamic_cast<Panel*>(model);
    if (!p) return;
    layoutType_ = p->layoutType_;
    colorType_ = p->colorType_;
    color_ = p->color_;
    gradientStart_ = p->gradientStart_;
    gradientEnd_ = p->gradientEnd_;
    colorOpacity_ = p->colorOpacity_;
    gradientVector_ = p->gradientVector_;
    clipping_ = p->clipping_;
    clippingType_ = p->clippingType_;
    imageScale9_ = p->imageScale9_;
    capInsets_ = p->capInsets_;
    // Comes last because loading uses the nine-slice mode and insets copied above. The clone
    // builds its own renderers instead of taking over the model's pointers.
    if (!p->imageFile_.empty()) setBackgroundImage(p->imageFile_, p->imageType_);
}

}  // namespace engine::ui
