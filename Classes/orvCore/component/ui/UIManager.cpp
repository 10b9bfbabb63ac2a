// The form manager: scene set-up, registration, building forms and controls, main forms.
#include "orvCore/component/ui/UIManager.h"

#include <utility>

#include "engine/nodes/render_target.h"
#include "engine/services/log.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/UIVideoPlayBox.h"

namespace cc {
namespace {

// Follows the constructor and destructor, so existing() answers null before the manager is made
// and after it is destroyed.
UIManager* gExisting = nullptr;

}  // namespace

UIManager::UIManager() {
    gExisting = this;
}

UIManager::~UIManager() {
    // The check leaves the pointer alone when it already names another instance.
    if (gExisting == this) gExisting = nullptr;
}

UIManager* UIManager::existing() {
    return gExisting;
}

// ---- Scene set-up ----

void UIManager::resetSceneForms() {
    createdForms_.clear();
    runningForms_.clear();
    popUpStack_.clear();
    unnamedRefresh_.clear();
    unnamedPending_ = false;
    specialRefresh_.clear();
}

void UIManager::initUISystem(engine::Node* scene) {
    resetSceneForms();
    // The layer references are dropped before the null check, so initUISystem(nullptr) leaves the
    // manager with no layers until the next set-up.
    root_.reset();
    mainForms_.reset();
    popUps_.reset();
    middle_.reset();
    top_.reset();
    // The old scene destroys its backdrop; the screenshot textures kept for it go too.
    backdrop_.reset();
    screenshot_.reset();
    blurred_.reset();
    UIVideoPlayBoxCache::getInstance()->clear();
    if (!scene) return;

    engine::Node* root = engine::Node::create();
    engine::GridNode* mainForms = engine::GridNode::create();
    engine::Node* popUps = engine::Node::create();
    engine::Node* top = engine::Node::create();
    engine::Node* middle = engine::Node::create();
    // Nothing is attached until all five nodes exist; a failed create leaves the scene untouched
    // and the layer getters null.
    if (!root || !mainForms || !popUps || !top || !middle) return;
    scene->add(root, kRootZOrder);
    root->add(mainForms, mainFormsZ_);
    root->add(popUps, popUpZ_);
    root->add(top, topZ_);
    // Z-order, not the order of adding, decides the stacking: middle comes last but at 101 stays
    // below the pop-ups at 102.
    root->add(middle, middleZ_);
    root_ = root;
    mainForms_ = mainForms;
    popUps_ = popUps;
    middle_ = middle;
    top_ = top;

    // The timer belongs to a scene node that may outlive the manager, so the callback holds a weak
    // token and tests it before reading any member through this.
    std::weak_ptr<void> alive = alive_.weak();
    mainForms->schedule(
        kTouchGuardTimerKey,
        [this, alive](float) {
            // Stops at 0: a counter set to 3 reads 2, 1, 0 over three ticks and then stays there.
            if (!alive.expired() && touchGuardCounter_ > 0) --touchGuardCounter_;
        },
        engine::TimerPlan{});
}

// ---- Registration ----

void UIManager::registerUIControlCreateFunc(int sourceType, UIControlCreateFunc creator) {
    controlCreators_[sourceType] = std::move(creator);
}

void UIManager::registUICustomControlCreateFunc(const std::string& formName, const std::string& elementName,
                                                UICustomControlCreateFunc creator) {
    customCreators_[formName][elementName] = std::move(creator);
}

bool UIManager::hasUIControlCreateFunc(int sourceType) const {
    // An empty function counts as registered too; createUIControlBySourceControlType then falls
    // back to a plain control.
    return controlCreators_.count(sourceType) != 0;
}

bool UIManager::hasUICustomControlCreateFunc(const std::string& formName,
                                             const std::string& elementName) const {
    return findCustomCreator(formName, elementName) != nullptr;
}

// The pointer leads into the table, and an entry holding an empty function is still found. Callers
// test the function itself: createFormByName gives up on an empty one, while
// buildControlFromRecord goes on to the type's creator.
const UIManager::UICustomControlCreateFunc* UIManager::findCustomCreator(
    const std::string& formName, const std::string& elementName) const {
    auto form = customCreators_.find(formName);
    if (form == customCreators_.end()) return nullptr;
    auto element = form->second.find(elementName);
    return element == form->second.end() ? nullptr : &element->second;
}

// ---- Building ----

UIBase* UIManager::createFormByName(const std::string& name, bool runEnterAction) {
    const BlockTreeData* tree = getFormBlockTreeData(name);
    const UISourceControlDataMap* records = getFormSourceControlData(name);
    if (!tree || !records) return nullptr;

    // A form is looked up with its own name as both form and element name. A pre-created one skips
    // the building but still goes through the ready steps below.
    UIBase* form = getPreCreateUI(name, name);
    if (!form) {
        // The tree keeps its own copy of the name, which outlives the caller's text.
        const std::string& formName = tree->name;
        if (const UICustomControlCreateFunc* creator = findCustomCreator(formName, formName)) {
            if (!*creator) {
                engine::log::debug("UIManager: empty creator registered for form %s", formName.c_str());
                return nullptr;
            }
            // A form is not built from a control record of its own, so -1 takes the place of the
            // source type.
            form = (*creator)(CustomControlCreateFuncParameters{-1, formName, formName, *records, tree});
        } else {
            form = UIBase::create();
            if (form) {
                // The names must be set before the children are built, because
                // buildControlFromRecord reads the form name from the parent.
                form->setUIElementName(formName, formName);
                createElementByBlockTreeData(tree, form, *records);
            }
        }
    }
    if (!form) return nullptr;
    form->onFormReady();
    // Runs even when runEnterAction is false, so the form is prepared if the caller starts the
    // action later.
    form->beforeRunEnterAction();
    if (runEnterAction) form->runEnterAction();
    return form;
}

// The result tells createElementByBlockTreeData whether to descend: a control means its tree
// children come next, null means the walk builds nothing below this element, even if a control was
// added here.
UIBase* UIManager::buildControlFromRecord(const BlockTreeData* tree, UIBase* parent,
                                          const UISourceControlDataMap& records) {
    auto record = records.find(tree->name);
    if (record == records.end()) return nullptr;
    const std::string& formName = parent->getFormName();
    if (UIBase* preCreated = getPreCreateUI(formName, tree->name)) {
        parent->addElement(preCreated);
        return nullptr;
    }
    const UICustomControlCreateFunc* creator = findCustomCreator(formName, tree->name);
    if (creator && *creator) {
        // A named creator builds what lies below its element itself.
        UIBase* control = (*creator)(CustomControlCreateFuncParameters{record->second.sourceType, formName,
                                                                       tree->name, records, tree});
        if (control) {
            parent->addElement(control);
            // The walk pushes no frame for this control, so its completion call has to be made
            // here.
            control->onChildCreateComplete();
        }
        return nullptr;
    }
    // Inside a tree an unregistered type drops the element and its subtree; the plain fallback
    // control serves direct calls such as createUIControlByName.
    if (!hasUIControlCreateFunc(record->second.sourceType)) return nullptr;
    UIBase* control =
        createUIControlBySourceControlType(record->second.sourceType, formName, tree->name, record->second);
    if (control) parent->addElement(control);
    return control;
}

bool UIManager::createElementByBlockTreeData(const BlockTreeData* tree, UIBase* parent,
                                             const UISourceControlDataMap& records) {
    if (!tree || !parent) return false;
    // Depth first without recursion (malformed data can chain elements very deep). Each frame walks
    // one tree node's children; a control is aligned once everything below it is built.
    struct Frame {
        const BlockTreeData* tree;
        UIBase* control;
        // Points into the tree's own map, so the tree must not change during the build.
        std::map<std::string, BlockTreeData*>::const_iterator next;
    };
    std::vector<Frame> stack{{tree, parent, tree->children.begin()}};
    while (!stack.empty()) {
        Frame& frame = stack.back();
        if (frame.next == frame.tree->children.end()) {
            // Copied out first, since pop_back destroys the frame that the reference names.
            UIBase* done = frame.control;
            stack.pop_back();
            // The bottom frame is the caller's parent and gets no call. For parent P with child A
            // and grandchild B, B completes first, then A, and P is left to the caller.
            if (!stack.empty()) done->onChildCreateComplete();
            continue;
        }
        // The iterator moves on before the push below, which may reallocate the stack and leave
        // the frame reference dangling.
        const BlockTreeData* child = (frame.next++)->second;
        if (!child) continue;
        if (UIBase* control = buildControlFromRecord(child, frame.control, records))
            stack.push_back({child, control, child->children.begin()});
    }
    return true;
}

UIBase* UIManager::createUIControlBySourceControlType(int sourceType, const std::string& formName,
                                                      const std::string& elementName,
                                                      const UISourceControlData& record) {
    auto creator = controlCreators_.find(sourceType);
    if (creator != controlCreators_.end() && creator->second)
        return creator->second(formName, elementName, record);
    // The fallback takes only the names; the record's values are not applied to it.
    UIBase* control = UIBase::create();
    if (control) control->setUIElementName(formName, elementName);
    return control;
}

// ---- Main forms ----

UIBase* UIManager::findCreatedForm(const std::string& name, MainFormLayerIndex layer) const {
    // Layers are searched in ascending order, and entries whose form was destroyed are passed
    // over, so the next layer can still answer.
    for (const auto& [index, forms] : createdForms_) {
        if (layer != -1 && index != layer) continue;
        auto form = forms.find(name);
        if (form != forms.end()) {
            if (UIBase* live = form->second.get()) return live;
        }
    }
    return nullptr;
}

void UIManager::runWithFormByName(const std::string& name, MainFormLayerIndex layer) {
    UIBase* running = getRunningForm(layer);
    UIBase* form = findCreatedForm(name, layer);
    if (!form) {
        // The enter action starts before the form has a parent and before the running form's out
        // action. If the build fails, the running form and the tables stay as they were.
        form = createFormByName(name, true);
        if (!form) return;
        createdForms_[layer][name] = form;
        if (running && running != form) running->runOutAction();
        runningForms_[layer] = form;
        if (engine::GridNode* node = mainForms_.get()) node->add(form, layer);
        return;
    }
    // Asking for the form that already runs replays its enter action without an out action.
    if (running && running != form) running->runOutAction();
    runningForms_[layer] = form;
    form->runEnterAction();
}

UIBase* UIManager::getRunningForm(MainFormLayerIndex layer) const {
    auto running = runningForms_.find(layer);
    return running == runningForms_.end() ? nullptr : running->second.get();
}

void UIManager::removeExistFormFromMapByName(const std::string& name, MainFormLayerIndex layer) {
    for (auto& [index, forms] : createdForms_) {
        // The running table keeps its entry; a later runWithFormByName for this name builds a new
        // form.
        if (layer == -1 || index == layer) forms.erase(name);
    }
}

// ---- Other state ----

void UIManager::setIgnoreScrollCheck(bool ignore) {
    // The flag changes at once, before the deferred broadcast reaches its callbacks.
    ignoreScrollCheck_ = ignore;
    callUIRefreshFunctionsWithName(ignore ? kPauseScrollEvent : kResumeScrollEvent, true);
}

UIBase* UIManager::getPreCreateUI(const std::string& formName, const std::string& elementName) const {
    auto form = preCreated_.find(formName);
    if (form == preCreated_.end()) return nullptr;
    auto element = form->second.find(elementName);
    // The table holds weak references, so a control destroyed meanwhile reads as null, as if never
    // registered.
    return element == form->second.end() ? nullptr : element->second.get();
}

void UIManager::preCreateUI(const std::string& formName, const std::string& elementName, UIBase* control) {
    // A null control is ignored and does not clear an earlier entry.
    if (control) preCreated_[formName][elementName] = control;
}

bool UIManager::isPreCreateUIExist(const std::string& formName, const std::string& elementName) const {
    return getPreCreateUI(formName, elementName) != nullptr;
}

void UIManager::clearAllPreCreateUI() {
    preCreated_.clear();
}

}  // namespace cc
