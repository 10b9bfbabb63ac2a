// cc::UIManager: the form manager. One process-wide instance; every screen of the game is built here
// by name from the editor layout data (the layout store it derives from):
//
//   auto* ui = cc::UIManager::getInstance();
//   ui->initUISystem(scene);                       // each scene's set-up: the four layer nodes
//   ui->runWithFormByName("cover", 0);             // the scene's main form
//   cc::UIBase* shop = ui->popUpFormByName("shop", false);
//   ui->registerUIRefreshFunctionWithName("RefreshGolds", form, [form] { ... });
//   ui->callUIRefreshFunctionsWithName("RefreshGolds", true);   // merged, on the next queue turn
//
// Layers of a scene (z-orders): the root at 100 holds the main forms at 100, the middle layer at 101,
// the pop-ups at 102 and the top layer at 103; the pop-up backdrop stands at -1 in the pop-up layer.
//
// The manager owns no form: the layer nodes do, and the manager's tables (main forms, the pop-up
// stack, refresh owners) forget a form once it is destroyed. Removals of pop-ups and the backdrop's
// show and hide are posted to the main-thread queue, in that order, after the caller's code.
// Main thread only.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/ui/CustomControlCreateFuncParameters.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace engine {
class GridNode;
class Node;
class RenderTarget;
}  // namespace engine

namespace cc {

class UIManager : public UILayoutData, public SingletonT<UIManager> {
    friend class SingletonT<UIManager>;

public:
    // The layer of a main form (its z-order in the main-forms node); -1: every layer, where accepted.
    using MainFormLayerIndex = int;
    using UIControlCreateFunc = std::function<UIBase*(
        const std::string& formName, const std::string& elementName, const UISourceControlData& record)>;
    using UICustomControlCreateFunc = std::function<UIBase*(CustomControlCreateFuncParameters&&)>;
    using UIRefreshFunc = std::function<void()>;

    static constexpr int kRootZOrder = 100;
    static constexpr int kMainFormsZOrder = 100;
    static constexpr int kMiddleZOrder = 101;
    static constexpr int kPopUpZOrder = 102;
    static constexpr int kTopZOrder = 103;
    static constexpr int kBackdropZOrder = -1;
    static constexpr int kVisibleLimitActionTag = 102;
    static constexpr const char* kTouchGuardTimerKey = "singleTouchEventCheckerUpdate";
    static constexpr const char* kPauseScrollEvent = "_UIListViewPauseScrollEvent_";
    static constexpr const char* kResumeScrollEvent = "_UIListViewResumeScrollEvent_";

    // The instance when one exists, without making one (destructors use it).
    static UIManager* existing();

    // ---- Scene set-up ----
    // Forgets the previous scene's forms, pop-ups, backdrop and per-scene refresh callbacks, builds the
    // layer nodes under a root added to the scene, and schedules the touch guard's count-down.
    void initUISystem(engine::Node* scene);
    // The base scene's reset: created and running main forms, the pop-up stack, the unnamed and
    // per-element refresh callbacks. The named broadcasts stay.
    void resetSceneForms();
    engine::Node* getUIRootNode() const { return root_.get(); }
    engine::GridNode* getMainFormLayer() const { return mainForms_.get(); }
    engine::Node* getPopUpLayer() const { return popUps_.get(); }
    engine::Node* getMiddleLayer() const { return middle_.get(); }
    engine::Node* getTopLayer() const { return top_.get(); }

    // ---- Registration ----
    // A later registration for the same id (or names) replaces the earlier one.
    void registerUIControlCreateFunc(int sourceType, UIControlCreateFunc creator);
    void registUICustomControlCreateFunc(const std::string& formName, const std::string& elementName,
                                         UICustomControlCreateFunc creator);
    bool hasUIControlCreateFunc(int sourceType) const;
    bool hasUICustomControlCreateFunc(const std::string& formName, const std::string& elementName) const;

    // ---- Building ----
    // The form of that name (its registered class, else a plain form), ready and without a parent;
    // null when the layout or the control data lacks the name or the form's creator answers null.
    UIBase* createFormByName(const std::string& name, bool runEnterAction);
    // Builds the children of a tree node below the parent, in ascending name order, depth first; each
    // control is aligned (onChildCreateComplete) once its own subtree is built.
    bool createElementByBlockTreeData(const BlockTreeData* tree, UIBase* parent,
                                      const UISourceControlDataMap& records);
    // The registered creator's control, or a plain named cc::UIBase when the type has no creator.
    UIBase* createUIControlBySourceControlType(int sourceType, const std::string& formName,
                                               const std::string& elementName,
                                               const UISourceControlData& record);
    // One element of any form as a free-standing control of class T, with its subtree when asked; null
    // when the element has no tree node or no control record, or its control is not a T.
    template <class T = UIBase>
    T* createUIControlByName(const std::string& formName, const std::string& elementName, bool withChildren);

    // ---- Main forms ----
    void runWithFormByName(const std::string& name, MainFormLayerIndex layer);
    UIBase* getRunningForm(MainFormLayerIndex layer) const;
    template <class T = UIBase>
    T* getFormByName(const std::string& name, MainFormLayerIndex layer) const {
        return dynamic_cast<T*>(findCreatedForm(name, layer));
    }
    // Forgets the created form (layer -1: on every layer); the form itself is not touched.
    void removeExistFormFromMapByName(const std::string& name, MainFormLayerIndex layer);

    // ---- Pop-ups ----
    // Creates the form (enter action included) on the pop-up layer and pushes it; null before any
    // scene set-up or for a name that builds no form. With blur, the first pop-up shows the backdrop.
    UIBase* popUpFormByName(const std::string& name, bool blur);
    // The newest form leaves the stack.
    void removePopUpForm();
    // That form leaves the stack, wherever it stands (forms closing themselves use this).
    void removePopUpForm(UIBase* form);
    // The newest form of that name leaves the stack.
    void removePopUpFormByName(const std::string& name);
    void removeAllPopUpForm();
    bool isPopUpFormExit() const;
    bool isPopUpFormExit(const std::string& name) const;
    UIBase* getTopPopUpForm() const;
    // The newest pop-up of that form name, or null.
    UIBase* getTopPopUpFormByName(const std::string& name) const;
    bool isPopUpForm(const UIBase* form) const;
    // The pop-up that is the node or holds it, or null.
    UIBase* getPopUpFormOf(const engine::Node* node) const;
    // The live pop-ups, oldest first.
    std::vector<UIBase*> getPopUpForms() const;
    // The pop-up that touches reach while pop-ups are open: the newest shown one that is not on its
    // way out (its out action started); null when there is none. Touches its controls leave are
    // swallowed below them, so nothing under it (older pop-ups, the main forms) is touched.
    UIBase* getTouchOwnerPopUp() const;
    // Whether a control at the node may take a touch now: inside the pop-up layer only the touch
    // owner's controls may (a pop-up below it or on its way out takes none, nor does its touch
    // block); whatever lies outside may (the owner keeps touches from what lies below it).
    bool admitsTouchAt(const engine::Node* node) const;

    // ---- Pop-up backdrop and visible limit ----
    // Shows (fading in over 0.3 s) or hides (fading out over 0.2 s) the backdrop behind the pop-ups.
    void showBlurEffect(bool show);
    engine::Node* getBlurBackdrop() const { return backdrop_.get(); }
    // The screenshot behind the backdrop (taken with the pop-up layer hidden) and its blurred copy,
    // kept for the scene.
    engine::RenderTarget* getBlurScreenshot() const { return screenshot_.get(); }
    engine::RenderTarget* getBlurredScreenshot() const { return blurred_.get(); }
    // n > 0: only the n newest pop-ups stay visible; -1 (the default): no limit.
    void setPopUpFormVisibleLimit(int limit) { popUpVisibleLimit_ = limit; }
    int getPopUpFormVisibleLimit() const { return popUpVisibleLimit_; }

    // ---- Skip lists ----
    void registerSkipEnterActionElement(const std::string& formName, const std::string& elementName);
    void unRegisterSkipEnterActionElement(const std::string& formName, const std::string& elementName);
    void registerSkipOutActionElement(const std::string& formName, const std::string& elementName);
    void unRegisterSkipOutActionElement(const std::string& formName, const std::string& elementName);
    bool isElementSkipEnterAction(const std::string& formName, const std::string& elementName) const;
    bool isElementSkipOutAction(const std::string& formName, const std::string& elementName) const;

    // ---- Named refresh broadcasts ----
    // The owner's first callback under a name stays; the registration ends when the owner leaves the
    // stage or is destroyed.
    void registerUIRefreshFunctionWithName(const std::string& name, UIBase* owner, UIRefreshFunc callback);
    // Deferred: requests for a name merge until the posted call runs. Either way the callbacks run from
    // a snapshot, skipping owners removed meanwhile.
    void callUIRefreshFunctionsWithName(const std::string& name, bool deferred);
    void removeUIRefreshByNameFunction(UIBase* owner);
    void removeUIRefreshByNameFunction(const std::string& name);
    size_t getUIRefreshFunctionCount(const std::string& name) const;
    // Unnamed callbacks, one per owner (a new one replaces the old).
    void registerUIRefreshFunction(UIBase* owner, UIRefreshFunc callback);
    void callUIRefreshFunctions(bool deferred);
    void removeUIRefreshFunction(UIBase* owner);
    // Per-element callbacks: form name -> element name -> callback.
    void registerSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName,
                                          UIRefreshFunc callback);
    // Calls the form's element callbacks in element-name order.
    void callSpecialUIRefreshFunctions(const std::string& formName);
    void removeSpecialUIRefreshFunction(const std::string& formName, const std::string& elementName);
    void removeAllSpecialUIRefreshFunction();

    // ---- Other state ----
    // Also broadcasts, deferred, "_UIListViewPauseScrollEvent_" (true) or "_UIListViewResumeScrollEvent_".
    void setIgnoreScrollCheck(bool ignore);
    bool isIgnoreScrollCheck() const { return ignoreScrollCheck_; }
    UIBase* getPreCreateUI(const std::string& formName, const std::string& elementName) const;
    void preCreateUI(const std::string& formName, const std::string& elementName, UIBase* control);
    bool isPreCreateUIExist(const std::string& formName, const std::string& elementName) const;
    void clearAllPreCreateUI();
    // Touch guard of the buttons: while the counter is above 0 they refuse touches and clicks; the
    // per-frame count-down lowers it by one.
    int getSingleTouchCounter() const { return touchGuardCounter_; }
    void setSingleTouchCounter(int counter) { touchGuardCounter_ = counter; }
    int getSingleTouchReloadValue() const { return touchGuardReload_; }
    // A control takes touches only while its mask has no bit outside this one.
    int getCurrentTouchLayerMask() const { return currentTouchLayerMask_; }
    // Nothing in the game changes the mask; hosts and tests may.
    void setCurrentTouchLayerMask(int mask) { currentTouchLayerMask_ = mask; }
    float getLayoutScaleX() const { return layoutScaleX_; }
    float getLayoutScaleY() const { return layoutScaleY_; }

    std::weak_ptr<void> aliveToken() const { return alive_.weak(); }

private:
    UIManager();
    ~UIManager() override;

    struct RefreshEntry {
        std::weak_ptr<void> alive;
        UIRefreshFunc callback;
    };
    using OwnerCallbacks = std::map<UIBase*, RefreshEntry>;

    UIBase* findCreatedForm(const std::string& name, MainFormLayerIndex layer) const;
    const UICustomControlCreateFunc* findCustomCreator(const std::string& formName,
                                                       const std::string& elementName) const;
    UIBase* buildControlFromRecord(const BlockTreeData* tree, UIBase* parent,
                                   const UISourceControlDataMap& records);
    void prunePopUps() const;
    // Takes the stack entry out and posts the backdrop hide (stack now empty) and the form's removal.
    void takeOffStack(size_t index);
    void postRemoval(UIBase* form);
    // A listener below every control of the pop-up that takes and swallows each touch while the
    // pop-up owns the touches.
    void addTouchFloor(UIBase* form);
    void applyVisibleLimit();
    // Screenshot of the running scene without the pop-ups, blurred into the second texture.
    void captureBlurredScreen();
    void deliverNamed(const std::string& name);

    int mainFormsZ_ = kMainFormsZOrder;
    int popUpZ_ = kPopUpZOrder;
    int topZ_ = kTopZOrder;
    int middleZ_ = kMiddleZOrder;

    std::map<int, std::map<std::string, WeakNodeRef<UIBase>>> createdForms_;
    std::map<int, WeakNodeRef<UIBase>> runningForms_;
    WeakNodeRef<engine::Node> root_;
    WeakNodeRef<engine::GridNode> mainForms_;
    WeakNodeRef<engine::Node> popUps_;
    WeakNodeRef<engine::Node> middle_;
    WeakNodeRef<engine::Node> top_;

    std::map<int, UIControlCreateFunc> controlCreators_;
    std::map<std::string, std::map<std::string, UICustomControlCreateFunc>> customCreators_;

    mutable std::vector<WeakNodeRef<UIBase>> popUpStack_;
    WeakNodeRef<engine::Node> backdrop_;
    engine::Ptr<engine::RenderTarget> screenshot_;
    engine::Ptr<engine::RenderTarget> blurred_;

    std::map<std::string, std::set<std::string>> skipEnter_;
    std::map<std::string, std::set<std::string>> skipOut_;
    std::map<std::string, std::map<std::string, WeakNodeRef<UIBase>>> preCreated_;

    std::map<std::string, OwnerCallbacks> namedRefresh_;
    std::set<std::string> pendingNamed_;
    OwnerCallbacks unnamedRefresh_;
    bool unnamedPending_ = false;
    std::map<std::string, std::map<std::string, UIRefreshFunc>> specialRefresh_;

    int popUpVisibleLimit_ = -1;
    bool ignoreScrollCheck_ = false;
    int touchGuardReload_ = 10;
    int touchGuardCounter_ = 0;
    int currentTouchLayerMask_ = 1;
    float layoutScaleX_ = 1.0f;
    float layoutScaleY_ = 1.0f;

    engine::AliveToken alive_;
};

template <class T>
T* UIManager::createUIControlByName(const std::string& formName, const std::string& elementName,
                                    bool withChildren) {
    const BlockTreeData* tree = getBlockTreeDataByName(formName, elementName);
    const UISourceControlDataMap* records = getFormSourceControlData(formName);
    if (!tree || !records) return nullptr;
    auto record = records->find(elementName);
    if (record == records->end()) return nullptr;
    UIBase* control =
        createUIControlBySourceControlType(record->second.sourceType, formName, elementName, record->second);
    T* typed = dynamic_cast<T*>(control);
    if (!typed) return nullptr;
    if (withChildren) createElementByBlockTreeData(tree, control, *records);
    return typed;
}

}  // namespace cc
