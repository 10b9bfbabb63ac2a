#include "orvCore/component/effect/VelmFormSteps.h"

#include <string>

#include "engine/core/actions/act.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/ActionParams.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

namespace act = engine::act;
using List = VelmActionDataManager::ActionList;

constexpr int kMainLayer = 0;

ActionParams paramsOf(const ActionData& node) {
    return ActionParams(node, *VelmActionDataManager::getInstance());
}

UIManager* ui() {
    return UIManager::getInstance();
}

// The form root a control belongs to: its furthest ancestor (itself included) of the same form.
UIBase* formRootOf(UIBase* control) {
    UIBase* root = control;
    for (engine::Node* n = control->parent(); n; n = n->parent()) {
        auto* up = dynamic_cast<UIBase*>(n);
        if (up && up->getFormName() == control->getFormName()) root = up;
    }
    return root;
}

// The topmost pop-up of the name, else the main form of the name on layer 0.
UIBase* popUpOrMainForm(const std::string& name) {
    if (UIBase* form = ui()->getTopPopUpFormByName(name)) return form;
    return ui()->getFormByName(name, kMainLayer);
}

// The pop-up a control closes as its own: the one that holds it when that is of the control's form
// (two pop-ups of one name each close themselves), else the newest pop-up of its form name.
UIBase* ownPopUp(UIBase* control) {
    UIBase* own = ui()->getPopUpFormOf(control);
    if (own && own->getFormName() == control->getFormName()) return own;
    return ui()->getTopPopUpFormByName(control->getFormName());
}

void runOn(UIBase* element, int actionId) {
    if (element) VelmActionDataManager::getInstance()->runActionByNode(element, actionId, -1);
}

// A step that calls fn with the node it runs on.
template <class Fn>
engine::Action* step(Fn fn) {
    return act::call([fn](engine::Node* node) { fn(node); });
}

}  // namespace

void registerFormSteps(VelmActionDataManager& m) {
    // 45: forget a main form and take it off the screen.
    m.registActionCreaterFunc(45, [](const ActionData& n, const List&) {
        const std::string name = paramsOf(n).s(0);
        return step([name](engine::Node*) {
            UIBase* form = ui()->getFormByName(name, kMainLayer);
            const engine::Ptr<UIBase> keep(form);
            ui()->removeExistFormFromMapByName(name, kMainLayer);
            if (form) form->removeFromParent();
        });
    });
    // 46: show a main form.
    m.registActionCreaterFunc(46, [](const ActionData& n, const List&) {
        const std::string name = paramsOf(n).s(0);
        return step([name](engine::Node*) { ui()->runWithFormByName(name, kMainLayer); });
    });
    // 47: close the node's own pop-up (the top pop-up for a node that is not a control).
    m.registActionCreaterFunc(47, [](const ActionData&, const List&) {
        return step([](engine::Node* node) {
            auto* control = dynamic_cast<UIBase*>(node);
            if (!control) {
                ui()->removePopUpForm();
                return;
            }
            ui()->removePopUpForm(ownPopUp(control));
        });
    });
    // 48: the node's pop-up runs its out action.
    m.registActionCreaterFunc(48, [](const ActionData&, const List&) {
        return step([](engine::Node* node) {
            auto* control = dynamic_cast<UIBase*>(node);
            UIBase* form = control ? ownPopUp(control) : ui()->getTopPopUpForm();
            if (form) form->runOutAction();
        });
    });
    // 49: pop up a form, without the blurred backdrop.
    m.registActionCreaterFunc(49, [](const ActionData& n, const List&) {
        const std::string name = paramsOf(n).s(0);
        return step([name](engine::Node*) { ui()->popUpFormByName(name, false); });
    });
    // 54: close the topmost pop-up of a name.
    m.registActionCreaterFunc(54, [](const ActionData& n, const List&) {
        const std::string name = paramsOf(n).s(0);
        return step([name](engine::Node*) { ui()->removePopUpFormByName(name); });
    });
    // 55: the topmost pop-up of a name runs its out action.
    m.registActionCreaterFunc(55, [](const ActionData& n, const List&) {
        const std::string name = paramsOf(n).s(0);
        return step([name](engine::Node*) {
            if (UIBase* form = ui()->getTopPopUpFormByName(name)) form->runOutAction();
        });
    });
    // 57: the node's user-touch flag.
    m.registActionCreaterFunc(57, [](const ActionData& n, const List&) {
        const int value = paramsOf(n).i(0);
        return step([value](engine::Node* node) {
            auto* control = dynamic_cast<UIBase*>(node);
            if (control && (value == 0 || value == 1)) control->setEnableUserTouch(value == 1);
        });
    });
    // 58: an editor action on an element of a named pop-up (where 1) or main form (where 0).
    m.registActionCreaterFunc(58, [](const ActionData& n, const List&) {
        const ActionParams p = paramsOf(n);
        const int where = p.i(0);
        const std::string form = p.s(1);
        const std::string element = p.s(2);
        const int actionId = p.i(3);
        return step([=](engine::Node*) {
            UIBase* target = where == 1   ? ui()->getTopPopUpFormByName(form)
                             : where == 0 ? ui()->getFormByName(form, kMainLayer)
                                          : nullptr;
            if (target) runOn(target->findChildByName(target->getFormName(), element), actionId);
        });
    });
    // 60: an editor action on an element of the node's own form.
    m.registActionCreaterFunc(60, [](const ActionData& n, const List&) {
        const ActionParams p = paramsOf(n);
        const std::string element = p.s(0);
        const int actionId = p.i(1);
        return step([=](engine::Node* node) {
            auto* control = dynamic_cast<UIBase*>(node);
            if (!control) return;
            runOn(formRootOf(control)->findChildByName(control->getFormName(), element), actionId);
        });
    });
    // 61: touch of the node's form (its topmost pop-up, else its main form on layer 0).
    m.registActionCreaterFunc(61, [](const ActionData& n, const List&) {
        const int value = paramsOf(n).i(0);
        return step([value](engine::Node* node) {
            auto* control = dynamic_cast<UIBase*>(node);
            if (!control || (value != 0 && value != 1)) return;
            if (UIBase* form = popUpOrMainForm(control->getFormName())) form->setTouchEnable(value == 1);
        });
    });
}

}  // namespace cc
