/*
 * Turns a touch's place along a track into a whole number from 0 to maxPercent_ and shows that
 * number by moving a ball and trimming a progress picture. Loading a bar or progress picture,
 * adapting to a size and switching scale-9 all go through layoutRenderers, which ends in
 * updateProgress; a change of value alone needs only updateProgress. The ball's look is chosen
 * separately, by showBallState, from the enabled and highlighted state. Listeners are called from
 * the touch handlers only, so a value set by code moves the ball without an event.
 */
#include "engine/widgets/slider.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/widgets/pictures.h"

namespace engine::ui {

namespace {

// Scale of the normal ball picture while it stands in for a pressed picture that was not loaded.
constexpr float kPressedZoom = 1.1f;

}  // namespace

Slider* Slider::create() {
    return engine::create<Slider>();
}

Slider* Slider::create(const std::string& barFile, const std::string& ballFile, TextureResType type) {
    Slider* s = create();
    if (!s) return nullptr;
    s->loadBarTexture(barFile, type);
    s->loadSlidBallTextureNormal(ballFile, type);
    return s;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    // A null ball_ is how initRenderer reports that it could not create its nodes.
    if (!ball_) return false;
    ignoreContentAdaptWithSize(true);
    setTouchEnabled(true);
    return true;
}

void Slider::initRenderer() {
    bar_ = Sprite::create();
    barNine_ = NineSlice::create();
    progress_ = Sprite::create();
    progressNine_ = NineSlice::create();
    ball_ = Node::create();
    ballNormal_ = Sprite::create();
    ballPressed_ = Sprite::create();
    ballDisabled_ = Sprite::create();
    if (!bar_ || !barNine_ || !progress_ || !progressNine_ || !ball_ || !ballNormal_ || !ballPressed_ ||
        !ballDisabled_) {
        // Also makes layoutRenderers, updateProgress and showBallState return early, so none of
        // them touches a node that was not created.
        ball_ = nullptr;
        return;
    }
    bar_->setName("bar");
    barNine_->setName("bar");
    progress_->setName("progress");
    progressNine_->setName("progress");
    ball_->setName("ball");
    // Anchored at the left middle, so the left edge stays at x = 0 while the shown width follows
    // the value.
    progress_->setAnchor({0, 0.5f});
    progressNine_->setAnchor({0, 0.5f});
    addProtectedChild(bar_, -3);
    addProtectedChild(barNine_, -3);
    addProtectedChild(progress_, -2);
    addProtectedChild(progressNine_, -2);
    addProtectedChild(ball_, -1);
    ball_->add(ballNormal_);
    ball_->add(ballPressed_);
    ball_->add(ballDisabled_);
    layoutRenderers();
}

Node* Slider::barRenderer() const {
    return scale9_ ? static_cast<Node*>(barNine_) : static_cast<Node*>(bar_);
}

Node* Slider::progressBarRenderer() const {
    return scale9_ ? static_cast<Node*>(progressNine_) : static_cast<Node*>(progress_);
}

// The plain sprite's load decides the result: if it fails, the stored file, size and layout stay
// as they were. The nine-slice gets the same picture so that scale-9 can be switched later without
// loading again.
bool Slider::loadBarTexture(const std::string& file, TextureResType type) {
    if (!loadPicture(bar_, file, type)) return false;
    loadPicture(barNine_, file, type);
    barFile_ = file;
    barType_ = type;
    hasBar_ = !file.empty();
    barTextureSize_ = hasBar_ ? bar_->contentSize() : Size{};
    barNine_->setCapInsets(barInsets_);
    // Must come before the layout, which reads the content size.
    updateContentSizeFromRenderer();
    layoutRenderers();
    return true;
}

bool Slider::loadProgressBarTexture(const std::string& file, TextureResType type) {
    if (!loadPicture(progress_, file, type)) return false;
    loadPicture(progressNine_, file, type);
    progressFile_ = file;
    progressType_ = type;
    hasProgress_ = !file.empty();
    // The full rect is kept because updateProgress narrows the sprite's own one; each trim starts
    // from this copy, so trims don't add up.
    progressTextureRect_ = hasProgress_ ? progress_->textureRect() : Rect{};
    progressTextureSize_ = hasProgress_ ? progress_->contentSize() : Size{};
    progressNine_->setCapInsets(progressInsets_);
    layoutRenderers();
    return true;
}

bool Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType type) {
    // Separate variables make all three loads run; chaining the calls with && would skip the rest
    // after a failure.
    const bool a = loadSlidBallTextureNormal(normal, type);
    const bool b = loadSlidBallTexturePressed(pressed, type);
    const bool c = loadSlidBallTextureDisabled(disabled, type);
    return a && b && c;
}

bool Slider::loadSlidBallTextureNormal(const std::string& file, TextureResType type) {
    if (!loadPicture(ballNormal_, file, type)) return false;
    ballNormalFile_ = file;
    ballType_ = type;
    showBallState();
    return true;
}

bool Slider::loadSlidBallTexturePressed(const std::string& file, TextureResType type) {
    if (!loadPicture(ballPressed_, file, type)) return false;
    ballPressedFile_ = file;
    hasPressed_ = !file.empty();
    showBallState();
    return true;
}

bool Slider::loadSlidBallTextureDisabled(const std::string& file, TextureResType type) {
    if (!loadPicture(ballDisabled_, file, type)) return false;
    ballDisabledFile_ = file;
    hasDisabled_ = !file.empty();
    showBallState();
    return true;
}

void Slider::setScale9Enabled(bool on) {
    if (on == scale9_) return;
    scale9_ = on;
    layoutRenderers();
}

void Slider::setCapInsetsBarRenderer(Rect insets) {
    barInsets_ = insets;
    barNine_->setCapInsets(insets);
}

void Slider::setCapInsetProgressBarRenderer(Rect insets) {
    progressInsets_ = insets;
    progressNine_->setCapInsets(insets);
}

// Clamps first, so with a maximum of 100 a call with 130 gives 100, and does nothing more if 100
// is already set.
void Slider::setPercent(int percent) {
    percent = std::clamp(percent, 0, maxPercent_);
    if (percent == percent_) return;
    percent_ = percent;
    updateProgress();
}

void Slider::setMaxPercent(int maxPercent) {
    // A maximum of at least 1 keeps the clamp range valid and the ratio's divisor above zero.
    maxPercent_ = std::max(1, maxPercent);
    percent_ = std::clamp(percent_, 0, maxPercent_);
    // Needed even if the value stays the same: 50 is halfway of 100 but a quarter of 200.
    updateProgress();
}

void Slider::adaptRenderers() {
    layoutRenderers();
}

void Slider::layoutRenderers() {
    if (!ball_) return;
    const Size size = contentSize();
    bar_->setVisible(!scale9_ && hasBar_);
    barNine_->setVisible(scale9_ && hasBar_);
    bar_->setPosition({size.width / 2, size.height / 2});
    barNine_->setPosition({size.width / 2, size.height / 2});
    if (scale9_) {
        barNine_->setPreferredSize(size);
        bar_->setScale(1);
    } else if (!isIgnoreContentAdaptWithSize() && barTextureSize_.width > 0 && barTextureSize_.height > 0) {
        // Stretches the picture to the widget: a 200 x 20 picture in a 300 x 10 widget is scaled
        // by 1.5 and 0.5.
        bar_->setScale(size.width / barTextureSize_.width, size.height / barTextureSize_.height);
    } else {
        bar_->setScale(1);
    }
    progress_->setPosition({0, size.height / 2});
    progressNine_->setPosition({0, size.height / 2});
    updateProgress();
}

void Slider::updateProgress() {
    if (!ball_) return;
    const Size size = contentSize();
    const float ratio = static_cast<float>(percent_) / static_cast<float>(maxPercent_);
    ball_->setPosition({size.width * ratio, size.height / 2});
    progress_->setVisible(!scale9_ && hasProgress_);
    progressNine_->setVisible(scale9_ && hasProgress_);
    if (!hasProgress_) return;
    if (scale9_) {
        progressNine_->setPreferredSize({size.width * ratio, size.height});
    } else {
        // Crops the picture instead of squeezing it. With a 180-wide picture, a 200-wide track and
        // half the maximum, 90 is kept and scaled by 200 / 180 to 100, which is also the ball's x.
        progress_->setTextureRect(
            Rect(progressTextureRect_.origin,
                 Size(progressTextureRect_.size.width * ratio, progressTextureRect_.size.height)));
        // The progress picture spans the track's width when full.
        const float sx = progressTextureSize_.width > 0 ? size.width / progressTextureSize_.width : 1;
        const float sy = progressTextureSize_.height > 0 ? size.height / progressTextureSize_.height : 1;
        if (isIgnoreContentAdaptWithSize())
            progress_->setScale(1);
        else
            progress_->setScale(sx, sy);
    }
}

// Shows exactly one ball picture. Disabled wins over pressed, and the normal one fills in for
// either when its picture is not loaded.
void Slider::showBallState() {
    if (!ball_) return;
    const bool disabled = !isEnabled() && hasDisabled_;
    const bool pressed = isEnabled() && isHighlighted() && hasPressed_;
    ballDisabled_->setVisible(disabled);
    ballPressed_->setVisible(!disabled && pressed);
    ballNormal_->setVisible(!disabled && !pressed);
    // Any other state puts the scale back to 1, so the zoom ends with the highlight.
    ballNormal_->setScale(!disabled && !pressed && isHighlighted() && isEnabled() ? kPressedZoom : 1);
}

void Slider::onHighlightChanged() {
    showBallState();
}

void Slider::onEnabledChanged() {
    showBallState();
}

bool Slider::hitTest(Vec2 world) const {
    if (Widget::hitTest(world)) return true;
    // The thumb may stand out of the track.
    const Node* shown = ballNormal_;
    if (ballPressed_->isVisible()) shown = ballPressed_;
    if (ballDisabled_->isVisible()) shown = ballDisabled_;
    const Vec2 p = shown->toLocal(world);
    const Size s = shown->contentSize();
    return Rect(0, 0, s.width, s.height).contains(p);
}

// Positions past either end give 0 or the maximum, so a drag may leave the track. With width 200
// and maximum 10, x = 51 gives 2.55, rounded to 3.
int Slider::percentAt(Vec2 world) const {
    const float width = contentSize().width;
    if (width <= 0) return 0;
    const float x = toLocal(world).x;
    const float ratio = std::clamp(x / width, 0.f, 1.f);
    return static_cast<int>(std::lround(ratio * static_cast<float>(maxPercent_)));
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    if (!Widget::onTouchBegan(touch, event)) return false;
    if (isTouchCancelled()) return true;
    const int before = percent_;
    // Set before the down event, so its listeners already read the new value.
    setPercent(percentAt(touch->location()));
    dispatch(SliderEvent::SlideBallDown);
    if (percent_ != before) dispatch(SliderEvent::PercentChanged);
    return true;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    Widget::onTouchMoved(touch, event);
    if (isTouchCancelled()) return;
    const int before = percent_;
    setPercent(percentAt(touch->location()));
    if (percent_ != before) dispatch(SliderEvent::PercentChanged);
}

void Slider::onTouchEnded(Touch* touch, Event* event) {
    // Read before the base handler runs, so nothing it does to the flag can alter the decision
    // below. A touch that was already cancelled sends no up event.
    const bool cancelled = isTouchCancelled();
    Widget::onTouchEnded(touch, event);
    if (!cancelled) dispatch(SliderEvent::SlideBallUp);
}

void Slider::onTouchCancelled(Touch* touch, Event* event) {
    const bool cancelled = isTouchCancelled();
    Widget::onTouchCancelled(touch, event);
    if (!cancelled) dispatch(SliderEvent::SlideBallCancel);
}

int Slider::addEventListener(EventCallback callback) {
    if (!callback) return 0;
    const int id = nextListener_++;
    // The shared pointer lets a dispatch snapshot keep a callback alive while that callback
    // removes itself.
    listeners_.emplace_back(id, std::make_shared<EventCallback>(std::move(callback)));
    return id;
}

void Slider::removeEventListener(int id) {
    listeners_.erase(std::remove_if(listeners_.begin(), listeners_.end(),
                                    [id](const auto& entry) { return entry.first == id; }),
                     listeners_.end());
}

// Walks a copy, so listeners may add or remove entries while it runs: one added during the event
// waits for the next, and one removed before its turn is skipped by the lookup. The hold keeps the
// slider alive until the loop ends.
void Slider::dispatch(SliderEvent event) {
    Ptr<Slider> hold(this);
    const auto snapshot = listeners_;
    for (const auto& [id, callback] : snapshot) {
        const bool still = std::any_of(listeners_.begin(), listeners_.end(),
                                       [id = id](const auto& entry) { return entry.first == id; });
        if (still) (*callback)(this, event);
    }
}

Widget* Slider::createCloneInstance() {
    return Slider::create();
}

void Slider::copySpecialProperties(Widget* model) {
    auto* s = dynamic_cast<Slider*>(model);
    if (!s) return;
    // Set directly, without a layout, because the loads below lay out again.
    scale9_ = s->scale9_;
    setCapInsetsBarRenderer(s->barInsets_);
    setCapInsetProgressBarRenderer(s->progressInsets_);
    loadBarTexture(s->barFile_, s->barType_);
    loadProgressBarTexture(s->progressFile_, s->progressType_);
    loadSlidBallTextures(s->ballNormalFile_, s->ballPressedFile_, s->ballDisabledFile_, s->ballType_);
    // The maximum goes first: a value of 150 out of 200 would be cut to 100 if the clone's maximum
    // were still 100.
    setMaxPercent(s->maxPercent_);
    setPercent(s->percent_);
    listeners_ = s->listeners_;
}

}  // namespace engine::ui
