// The form manager: the pop-up stack, its backdrop and visible limit, and the skip lists.
#include "orvCore/component/ui/UIManager.h"

#include <algorithm>
#include <limits>

#include "engine/core/actions/act.h"
#include "engine/core/events.h"
#include "engine/core/queue.h"
#include "engine/nodes/render_target.h"
#include "engine/nodes/sprite.h"
#include "engine/view/context.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/effect/SpriteBlur.h"
#include "orvCore/component/ui/UIControlData.h"

namespace cc {
namespace {

constexpr double kBackdropFadeIn = 0.3;
constexpr double kBackdropFadeOut = 0.2;
constexpr double kVisibleLimitFade = 1.0;
// The backdrop's blur: radius in texels and sample steps per half-width (64 reads per fragment).
constexpr float kBackdropBlurRadius = 16;
constexpr float kBackdropBlurSamples = 4;

// Asks the current context's view for its design size and falls back to the configured one, so a
// caller gets a size even when there is no context or the context has no view.
engine::Size windowSize() {
    engine::Context* context = engine::Context::current();
    if (context && context->view()) return context->view()->designSize();
    return cc::GlobleConfig::getInstance()->designSize;
}

// A render texture's picture as a sprite: flipped upside down (as render textures are) and centred.
engine::Sprite* flippedCopy(engine::RenderTarget* target, engine::Vec2 centre) {
    engine::Sprite* sprite = target ? engine::Sprite::withTexture(target->texture()) : nullptr;
    if (!sprite) return nullptr;
    sprite->setRotationX(180);
    sprite->setPosition(centre);
    return sprite;
}

}  // namespace

// The stack holds weak references, so a form destroyed elsewhere leaves an empty entry behind. The
// methods here prune before they walk the stack, which is what lets them use the result of get()
// without a null check. Keep that order in new code.
void UIManager::prunePopUps() const {
    std::erase_if(popUpStack_, [](const WeakNodeRef<UIBase>& form) { return !form; });
}

// Returns null and leaves the stack as it was when there is no pop-up layer or the form cannot be
// created.
UIBase* UIManager::popUpFormByName(const std::string& name, bool blur) {
    engine::Node* layer = popUps_.get();
    if (!layer) return nullptr;
    UIBase* form = createFormByName(name, true);
    if (!form) return nullptr;
    prunePopUps();
    // Tested before the push, so only a form that opens on an empty stack asks for the backdrop; a
    // second form above it leaves the backdrop alone. The callback uses a raw this, hence the post
    // against the weak reference of alive_.
    if (blur && popUpStack_.empty())
        engine::MainQueue::shared().postFor(alive_.weak(), [this] { showBlurEffect(true); });
    layer->add(form);
    addTouchFloor(form);
    popUpStack_.push_back(form);
    // Must follow the push, because the new form counts towards the limit. With a limit of 2 and a
    // third form just pushed, the form at index 0 is the one that fades out.
    applyVisibleLimit();
    return form;
}

// Gives the form an empty child whose listener swallows touches, so a touch that none of the
// form's controls took stops there instead of reaching what lies behind the form. Without an event
// system no floor is added.
void UIManager::addTouchFloor(UIBase* form) {
    engine::Events* events = engine::Events::current();
    engine::Node* floor = events ? engine::Node::create() : nullptr;
    if (!floor) return;
    // Touches go to the front-most node first: the lowest z of the form's subtree comes after all of
    // the form's controls and before everything below the form.
    form->add(floor, std::numeric_limits<int>::min());
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    // Ownership is asked at the moment of the touch, so it follows the stack without any rewiring
    // when forms open or close. The floor of a form that is not the owner refuses the touch and
    // lets it go on. The captured form is only compared, not dereferenced.
    listener->onBegan = [form](engine::Touch*, engine::Event*) {
        const UIManager* ui = existing();
        return ui && ui->getTouchOwnerPopUp() == form;
    };
    events->add(listener, floor);
}

// Detaching waits for the queue, so a handler running inside the form can close it and still
// return through a form that is in the tree. By then something else may have detached the form,
// hence the parent check.
void UIManager::postRemoval(UIBase* form) {
    engine::MainQueue::shared().postFor(form, [form] {
        if (form->parent()) form->detach(true);
    });
}

// Expects an index below the stack's size. The entry goes at once while the node stays in the tree
// until the posted removal runs, so for that time the form is on screen but no longer counts as a
// pop-up.
void UIManager::takeOffStack(size_t index) {
    // Read before the erase, which destroys the entry.
    UIBase* form = popUpStack_[index].get();
    popUpStack_.erase(popUpStack_.begin() + static_cast<std::ptrdiff_t>(index));
    // The backdrop change first, then the form's removal: both on the next turn, in this order.
    if (popUpStack_.empty())
        engine::MainQueue::shared().postFor(alive_.weak(), [this] { showBlurEffect(false); });
    if (form) postRemoval(form);
}

void UIManager::removePopUpForm() {
    prunePopUps();
    if (popUpStack_.empty()) return;
    takeOffStack(popUpStack_.size() - 1);
    // Brings back a form the limit had hidden. With a limit of 2 and three forms, removing the top
    // one leaves two, so none has to be hidden and index 0 is shown again.
    applyVisibleLimit();
}

void UIManager::removePopUpForm(UIBase* form) {
    prunePopUps();
    // Walks from the top down. The decrement sits in the condition, so the unsigned index goes
    // from size - 1 to 0 and the loop ends without using a wrapped value. A null form skips the
    // loop altogether.
    for (size_t i = popUpStack_.size(); form && i-- > 0;) {
        if (popUpStack_[i].is(form)) {
            takeOffStack(i);
            // The erase has shifted the stack, so the walk must not go on.
            break;
        }
    }
    applyVisibleLimit();
}

// Removes the topmost form of that name and no other. With A, B, A on the stack, the entry at
// index 2 goes and the lower A stays.
void UIManager::removePopUpFormByName(const std::string& name) {
    prunePopUps();
    for (size_t i = popUpStack_.size(); i-- > 0;) {
        if (popUpStack_[i].get()->getFormName() == name) {
            takeOffStack(i);
            break;
        }
    }
    applyVisibleLimit();
}

void UIManager::removeAllPopUpForm() {
    prunePopUps();
    // The detachments are only queued here, so the stack does not change under the loop.
    for (const WeakNodeRef<UIBase>& form : popUpStack_)
        postRemoval(form.get());
    popUpStack_.clear();
}

bool UIManager::isPopUpFormExit() const {
    prunePopUps();
    return !popUpStack_.empty();
}

bool UIManager::isPopUpFormExit(const std::string& name) const {
    return getTopPopUpFormByName(name) != nullptr;
}

UIBase* UIManager::getTopPopUpForm() const {
    prunePopUps();
    return popUpStack_.empty() ? nullptr : popUpStack_.back().get();
}

// Searches from the top, so of several forms with the same name the one opened last is returned.
UIBase* UIManager::getTopPopUpFormByName(const std::string& name) const {
    prunePopUps();
    for (auto it = popUpStack_.rbegin(); it != popUpStack_.rend(); ++it) {
        if (it->get()->getFormName() == name) return it->get();
    }
    return nullptr;
}

bool UIManager::isPopUpForm(const UIBase* form) const {
    if (!form) return false;
    prunePopUps();
    return std::any_of(popUpStack_.begin(), popUpStack_.end(),
                       [form](const WeakNodeRef<UIBase>& entry) { return entry.is(form); });
}

UIBase* UIManager::getPopUpFormOf(const engine::Node* node) const {
    if (!node) return nullptr;
    prunePopUps();
    for (auto it = popUpStack_.rbegin(); it != popUpStack_.rend(); ++it) {
        if (it->get()->isAncestorOf(node)) return it->get();
    }
    return nullptr;
}

// Returns a copy ordered from bottom to top. The pointers are raw and do not keep the forms alive,
// so use them at once rather than storing them.
std::vector<UIBase*> UIManager::getPopUpForms() const {
    prunePopUps();
    std::vector<UIBase*> forms;
    for (const WeakNodeRef<UIBase>& form : popUpStack_)
        forms.push_back(form.get());
    return forms;
}

// Differs from getTopPopUpForm in passing over forms that are leaving or not shown. While the top
// form plays its exit, the next shown form below it already owns the touches. Null means that no
// pop-up claims them.
UIBase* UIManager::getTouchOwnerPopUp() const {
    prunePopUps();
    for (auto it = popUpStack_.rbegin(); it != popUpStack_.rend(); ++it) {
        UIBase* form = it->get();
        if (!form->isLeaving() && isShownInTree(form)) return form;
    }
    return nullptr;
}

// Decides whether a touch on the node may go through. A node inside a pop-up passes only if that
// pop-up owns the touches, so controls of covered forms are refused, as are those of a form
// already off the stack but not yet detached.
bool UIManager::admitsTouchAt(const engine::Node* node) const {
    const engine::Node* layer = popUps_.get();
    if (!layer) return true;
    // Climbs to the direct child of the layer that holds the node. It ends at null when the node
    // lies outside the layer.
    while (node && node->parent() != layer)
        node = node->parent();
    // Outside the pop-up layer, or on a node of the layer that is no form.
    if (!node || !dynamic_cast<const UIBase*>(node)) return true;
    return node == getTouchOwnerPopUp();
}

// ---- Backdrop ----

void UIManager::showBlurEffect(bool show) {
    namespace act = engine::act;
    if (!show) {
        engine::Node* backdrop = backdrop_.get();
        // Nothing to fade if the backdrop was not built yet or is already hidden.
        if (!backdrop || !backdrop->isVisible()) return;
        backdrop->stopActions();
        // The node is hidden rather than removed, so the next showing can reuse it together with
        // its picture.
        backdrop->run(act::sequence({act::fadeOut(kBackdropFadeOut), act::hide()}));
        // The framework's game-object root (which this game never creates) would fade back in here.
        return;
    }
    engine::Node* layer = popUps_.get();
    if (!layer) return;
    // Must come before the backdrop is built, because the picture takes its texture from blurred_.
    // Later calls redraw the same target, so the existing picture shows the new screen without
    // being rebuilt.
    captureBlurredScreen();
    engine::Node* backdrop = backdrop_.get();
    if (!backdrop) {
        backdrop = engine::Node::create();
        if (!backdrop) return;
        // The backdrop node has no picture of its own, so its opacity has to cascade for the fades
        // to reach the sprite added below.
        backdrop->setCascadeOpacityEnabled(true);
        layer->add(backdrop, kBackdropZOrder);
        backdrop_ = backdrop;
        const engine::Size window = windowSize();
        if (engine::Sprite* picture = flippedCopy(blurred_.get(), {window.width / 2, window.height / 2}))
            backdrop->add(picture);
    } else {
        backdrop->setVisible(true);
    }
    // A fade-out still running would hide the backdrop under the new pop-up.
    backdrop->stopActions();
    // Starts from transparent even when a fade-out was cut off halfway.
    backdrop->setOpacity(0);
    backdrop->run(act::fadeIn(kBackdropFadeIn));
    // The framework's game-object root (which this game never creates) would fade out and hide here.
}

// Takes a screenshot and draws it blurred into blurred_. Both targets are kept between calls and
// reused, and the size of blurred_ is fixed by the first screenshot.
void UIManager::captureBlurredScreen() {
    engine::Node* layer = popUps_.get();
    // The pop-ups stay out of the picture behind them.
    const bool shown = layer && layer->isVisible();
    if (layer) layer->setVisible(false);
    screenshot_ = screenshot_ ? Tools::screenShot(screenshot_.get(), false, nullptr)
                              : Tools::screenShot(false, nullptr);
    // Restores the remembered state rather than plain visibility, so a layer that was hidden
    // before the capture stays hidden.
    if (layer) layer->setVisible(shown);
    if (!screenshot_) return;
    if (!blurred_)
        blurred_ = engine::RenderTarget::create(screenshot_->pixelsWide(), screenshot_->pixelsHigh());
    if (!blurred_) return;
    const engine::Vec2 centre{screenshot_->pixelsWide() / 2.0f, screenshot_->pixelsHigh() / 2.0f};
    // The screenshot drawn through the blur program, flipped and centred.
    engine::Sprite* copy = nullptr;
    if (velmrt::SpriteBlur* blur = velmrt::SpriteBlur::createWithTexture(
            screenshot_->texture(), kBackdropBlurRadius, kBackdropBlurSamples)) {
        blur->setRotationX(180);
        blur->setPosition(centre);
        copy = blur;
    }
    // Clears the previous picture first. If the blur sprite could not be made, the target is left
    // transparent instead of showing an old screen.
    blurred_->begin(engine::Color4F{0, 0, 0, 0});
    if (copy) blurred_->capture(copy);
    blurred_->end();
}

// Keeps the topmost forms visible up to the limit and fades out those beneath. A limit of zero or
// less turns this off. It runs after pushes and single removals, and touches only forms whose
// visibility has to change.
void UIManager::applyVisibleLimit() {
    namespace act = engine::act;
    const int limit = popUpVisibleLimit_;
    if (limit <= 0) return;
    prunePopUps();
    const size_t count = popUpStack_.size();
    // Compared before subtracting, because the unsigned difference would wrap. Five forms with a
    // limit of 3 give 2, so indices 0 and 1 are hidden; two forms with a limit of 3 give 0.
    const size_t hidden = count > static_cast<size_t>(limit) ? count - static_cast<size_t>(limit) : 0;
    for (size_t i = 0; i < count; ++i) {
        UIBase* form = popUpStack_[i].get();
        if (i < hidden) {
            if (!form->isVisible()) continue;
            // Stops only the limit's own fades by their tag, so other animations of the form carry
            // on.
            form->stopActionsTagged(kVisibleLimitActionTag);
            engine::Action* fade = act::sequence({act::fadeOut(kVisibleLimitFade), act::hide()});
            fade->setTag(kVisibleLimitActionTag);
            form->run(fade);
        } else {
            if (form->isVisible()) continue;
            form->stopActionsTagged(kVisibleLimitActionTag);
            // The earlier fade ended in a hide, and a fade-in changes opacity alone, so the form
            // must be made visible first.
            form->setVisible(true);
            engine::Action* fade = act::fadeIn(kVisibleLimitFade);
            fade->setTag(kVisibleLimitActionTag);
            form->run(fade);
        }
    }
}

// ---- Skip lists ----

namespace {

// Uses find rather than the index operator, so asking about an unknown form adds no empty entry.
bool listed(const std::map<std::string, std::set<std::string>>& list, const std::string& form,
            const std::string& element) {
    auto entry = list.find(form);
    return entry != list.end() && entry->second.count(element) != 0;
}

// Drops the form's entry along with its last element, so no empty sets pile up. Unknown forms and
// elements are ignored.
void unlist(std::map<std::string, std::set<std::string>>& list, const std::string& form,
            const std::string& element) {
    auto entry = list.find(form);
    if (entry == list.end()) return;
    entry->second.erase(element);
    if (entry->second.empty()) list.erase(entry);
}

}  // namespace

void UIManager::registerSkipEnterActionElement(const std::string& formName, const std::string& elementName) {
    // A set keeps one entry per element, so registering twice is undone by a single unregister.
    skipEnter_[formName].insert(elementName);
}

void UIManager::unRegisterSkipEnterActionElement(const std::string& formName,
                                                 const std::string& elementName) {
    unlist(skipEnter_, formName, elementName);
}

void UIManager::registerSkipOutActionElement(const std::string& formName, const std::string& elementName) {
    // Kept apart from the enter list: an element that skips both actions must be registered in
    // both.
    skipOut_[formName].insert(elementName);
}

void UIManager::unRegisterSkipOutActionElement(const std::string& formName, const std::string& elementName) {
    unlist(skipOut_, formName, elementName);
}

bool UIManager::isElementSkipEnterAction(const std::string& formName, const std::string& elementName) const {
    return listed(skipEnter_, formName, elementName);
}

bool UIManager::isElementSkipOutAction(const std::string& formName, const std::string& elementName) const {
    return listed(skipOut_, formName, elementName);
}

}  // namespace cc
