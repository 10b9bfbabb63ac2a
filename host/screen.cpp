/*
 * Answers questions about the running scene, its forms and its controls by asking the engine
 * context and the UI manager afresh on each call. Either may be absent, so the lookups fall back
 * to null, an empty string, "(none)" or false. Nothing is cached, so an answer holds only for the
 * moment it was asked.
 */
#include "screen.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>
#include <vector>

#include "engine/view/context.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace orv::host::screen {

std::string sceneName() {
    engine::Context* context = engine::Context::current();
    const engine::Scene* scene = context ? context->scenes().running() : nullptr;
    if (!scene) return "(none)";
    // typeid on the object, not on the pointer, gives the class of the actual scene rather than
    // engine::Scene.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    // The demangled text is allocated with malloc, so it is copied before being freed. If
    // demangling fails the raw name is used, and freeing null does nothing.
    std::string name = status == 0 && demangled ? demangled : mangled;
    std::free(demangled);
    return name;
}

cc::UIBase* mainForm() {
    cc::UIManager* ui = cc::UIManager::existing();
    return ui ? ui->getRunningForm(0) : nullptr;
}

std::string mainFormName() {
    cc::UIBase* form = mainForm();
    return form ? form->getFormName() : std::string();
}

cc::UIBase* popUp(const std::string& name) {
    cc::UIManager* ui = cc::UIManager::existing();
    return ui ? ui->getTopPopUpFormByName(name) : nullptr;
}

std::string topPopUpName() {
    cc::UIManager* ui = cc::UIManager::existing();
    cc::UIBase* top = ui ? ui->getTopPopUpForm() : nullptr;
    return top ? top->getFormName() : std::string();
}

bool inputOpen() {
    engine::Context* context = engine::Context::current();
    return context && !context->scenes().isTransitioning();
}

cc::UIBase* element(cc::UIBase* form, const std::string& name) {
    return form ? form->findChildByName(form->getFormName(), name) : nullptr;
}

// Climbs from the node to the running scene. Visibility is tested before the scene comparison, so
// a hidden scene hides everything in it, and a detached node runs out of parents and gives false.
bool isShown(const engine::Node* node) {
    engine::Context* context = engine::Context::current();
    const engine::Node* scene = context ? context->scenes().running() : nullptr;
    if (!node || !scene) return false;
    for (const engine::Node* n = node; n; n = n->parent()) {
        if (!n->isVisible()) return false;
        if (n == scene) return true;
    }
    return false;
}

// The control must not be null; isTappable checks that before it calls here.
engine::Vec2 centreOf(cc::UIBase* control) {
    const engine::Rect r = control->getTouchRectInWorldTransform();
    return {r.origin.x + r.size.width * 0.5f, r.origin.y + r.size.height * 0.5f};
}

bool isTappable(cc::UIBase* control) {
    if (!control || !inputOpen() || !isShown(control) || !control->getEnableUserTouch() ||
        !control->isTouchEnable())
        return false;
    engine::Context* context = engine::Context::current();
    const engine::View* view = context ? context->view() : nullptr;
    if (!view) return false;
    const engine::Vec2 c = centreOf(control);
    const engine::Size size = view->visibleSize();
    // Only the centre counts, edges included: a button half off the screen passes as long as its
    // middle is still on it.
    return c.x >= 0 && c.y >= 0 && c.x <= size.width && c.y <= size.height;
}

// The root itself is tested first. The stack holds raw pointers to nodes still to be visited, so
// the test must not remove nodes from the tree.
engine::Node* findNode(engine::Node* root, const std::function<bool(engine::Node*)>& test) {
    if (!root) return nullptr;
    std::vector<engine::Node*> stack = {root};
    while (!stack.empty()) {
        engine::Node* node = stack.back();
        stack.pop_back();
        if (test(node)) return node;
        const std::vector<engine::Node*>& children = node->children();
        // Pushed in reverse because the last one pushed is taken first: children A, B go on as B,
        // A and come off as A, B.
        for (auto it = children.rbegin(); it != children.rend(); ++it)
            stack.push_back(*it);
    }
    return nullptr;
}

engine::Node* findInScene(const std::function<bool(engine::Node*)>& test) {
    engine::Context* context = engine::Context::current();
    return findNode(context ? context->scenes().running() : nullptr, test);
}

}  // namespace orv::host::screen
