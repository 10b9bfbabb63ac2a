/*
 * Builds forms and single controls from one small layout and checks the trees that the UI manager
 * returns for them. SetUp loads the layout text and registers one creator per control type; a test
 * may then add a creator for a form or element name, which is the more specific way to build it.
 * Tests that only create a form or control work in a release pool without a scene, while those
 * that show one call setUpScene first. The last test follows main forms as they replace each other
 * on a layer, using event names collected by delegates.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../../../support/UIFixture.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/UIManager.h"

namespace {

// The type lines are numbered from 0, so UIAniBox is control type 0 and UIButton is type 1. The
// children of shop stand out of name order here, which lets a test tell sorted children from file
// order. The element bare has a dash in place of a type and so gets no control record.
const char* kForms = R"(
type UIAniBox I I I
type UIButton I I I
form shop
  zeta UIAniBox rect 0 0 10 10
  alpha UIButton rect 0 0 10 10
    cell UIAniBox rect 0 0 5 5
  mid UIAniBox rect 0 0 10 10
form comesoon
  bt1 UIButton rect 0 0 10 10
form cells
  row UIAniBox rect 0 0 100 20
    icon UIButton rect 0 0 10 10
  bare - rect 0 0 1 1
)";

// A form class that records the pack it was built from.
class ShopForm : public cc::CreateSimpleT<ShopForm, cc::UICustomBase> {
public:
    // Both fields are copied in the initializer list, before the body moves the pack into
    // initWith. Reading params after that move would give no reliable values.
    explicit ShopForm(cc::CustomControlCreateFuncParameters&& params)
        : sourceType(params.sourceType), element(params.elementName) {
        initWith(std::move(params));
    }
    // With failInit set this returns false even when the base init succeeds, and the manager is
    // then expected to hand out null instead of a half-built form.
    bool init() override { return cc::UICustomBase::init() && !failInit; }
    int sourceType;
    std::string element;
    // Static because a test has no form object yet when it decides that the next creation must
    // fail. It outlives a single test, so SetUp puts it back to false.
    static inline bool failInit = false;
};

// Type 1 controls get their own class, so lookups can tell them apart.
class ButtonLike : public cc::CreateT<ButtonLike, cc::UIBase> {};

// Loads kForms and registers a creator for types 0 and 1 before each test. Type 0 gives plain
// controls and type 1 gives ButtonLike, so a dynamic_cast shows which creator was used.
class UIManagerFormsTest : public orvtest::UIFixture {
protected:
    void SetUp() override {
        UIFixture::SetUp();
        loadLayout(kForms);
        ui()->registerUIControlCreateFunc(0, cc::createPlainControl);
        ui()->registerUIControlCreateFunc(1,
                                          [](const std::string& form, const std::string& element,
                                             const cc::UISourceControlData&) -> cc::UIBase* {
                                              ButtonLike* button = ButtonLike::create();
                                              // The creator names the control itself, with the
                                              // same form and element pair that the tests later
                                              // pass to findChildByName.
                                              button->setUIElementName(form, element);
                                              return button;
                                          });
        ShopForm::failInit = false;
    }

    // Lists the direct children only, in the order the control keeps them; deeper elements such as
    // cell do not appear.
    static std::vector<std::string> elementNames(cc::UIBase* control) {
        std::vector<std::string> names;
        for (cc::UIBase* child : control->getChildElements())
            names.push_back(child->getElementName());
        return names;
    }
};

TEST_F(UIManagerFormsTest, UnknownNamesGiveNoForm) {
    engine::ReleasePool::Scope pool;
    EXPECT_EQ(ui()->createFormByName("nowhere", false), nullptr);
    setUpScene();
    EXPECT_EQ(ui()->popUpFormByName("nowhere", false), nullptr);
    // This call returns nothing, so its failure is read from the running form of layer 0, which
    // must stay empty.
    ui()->runWithFormByName("nowhere", 0);
    EXPECT_EQ(ui()->getRunningForm(0), nullptr);
    EXPECT_FALSE(ui()->isPopUpFormExit());
}

TEST_F(UIManagerFormsTest, AFormInTheTreeButNotInTheControlDataGivesNoForm) {
    editorwriter::LayoutDoc doc;
    std::string error;
    ASSERT_TRUE(editorwriter::parseLayout(kForms, doc, error)) << error;
    // The form tree is written while shop is still in the document and the control data after it
    // was erased, so the two byte arrays disagree about shop alone. Swapping these steps would
    // remove it from both.
    const std::vector<uint8_t> uiform = editorwriter::writeUIForm(doc);
    doc.forms.erase(doc.forms.begin());  // "shop" leaves the control data only
    const std::vector<uint8_t> uicontrol = editorwriter::writeUIControl(doc);
    // Drops the manager that SetUp filled. Otherwise the complete control data loaded there could
    // still answer for shop.
    cc::UIManager::destroyInstance();
    cc::InputStream forms(uiform.data(), uiform.size());
    cc::InputStream controls(uicontrol.data(), uicontrol.size());
    ui()->loadUIData(forms, "uiform");
    ui()->loadUIControlData(controls, "uicontrol");
    engine::ReleasePool::Scope pool;
    EXPECT_EQ(ui()->createFormByName("shop", false), nullptr);
    // The form cells is in both arrays; that it builds shows the loading worked and that shop
    // failed for its lacking record.
    EXPECT_NE(ui()->createFormByName("cells", false), nullptr);
}

TEST_F(UIManagerFormsTest, AnUnregisteredNameBuildsAPlainForm) {
    engine::ReleasePool::Scope pool;
    cc::UIBase* form = ui()->createFormByName("comesoon", false);
    ASSERT_NE(form, nullptr);
    // No creator is registered for the name comesoon, so the form must not be of the custom class,
    // though its children are still built through their type creators.
    EXPECT_EQ(dynamic_cast<cc::UICustomBase*>(form), nullptr);
    EXPECT_EQ(form->getFormName(), "comesoon");
    EXPECT_EQ(form->getElementName(), "comesoon");
    EXPECT_EQ(form->parent(), nullptr);
    EXPECT_NE(dynamic_cast<ButtonLike*>(form->findChildByName("comesoon", "bt1")), nullptr);
}

TEST_F(UIManagerFormsTest, ARegisteredClassBuildsTheFormFromThePack) {
    ui()->registUICustomControlCreateFunc("shop", "shop",
                                          [](cc::CustomControlCreateFuncParameters&& p) -> cc::UIBase* {
                                              return ShopForm::create(std::move(p));
                                          });
    engine::ReleasePool::Scope pool;
    auto* shop = dynamic_cast<ShopForm*>(ui()->createFormByName("shop", false));
    ASSERT_NE(shop, nullptr);
    // A form has no control type of its own, so its pack carries -1. An element's pack carries the
    // type of its record, such as 1 for alpha in the next test.
    EXPECT_EQ(shop->sourceType, -1);
    EXPECT_EQ(shop->element, "shop");
    // Elements in ascending name order, depth first.
    EXPECT_EQ(elementNames(shop), (std::vector<std::string>{"alpha", "mid", "zeta"}));
    EXPECT_NE(shop->findChildByName("shop", "cell"), nullptr);

    ShopForm::failInit = true;
    EXPECT_EQ(ui()->createFormByName("shop", false), nullptr);
    setUpScene();
    EXPECT_EQ(ui()->popUpFormByName("shop", false), nullptr);
    EXPECT_FALSE(ui()->isPopUpFormExit());
}

TEST_F(UIManagerFormsTest, ANamedCreatorBuildsItsElementAndWhatLiesBelow) {
    // Starts at -2, which is neither the -1 of a form nor the expected 1, so the check below also
    // proves that the creator ran.
    int sourceType = -2;
    ui()->registUICustomControlCreateFunc("shop", "alpha",
                                          [&](cc::CustomControlCreateFuncParameters&& p) -> cc::UIBase* {
                                              sourceType = p.sourceType;
                                              cc::UICustomBase* custom = cc::UICustomBase::create();
                                              custom->initWith(std::move(p));
                                              return custom;
                                          });
    engine::ReleasePool::Scope pool;
    cc::UIBase* shop = ui()->createFormByName("shop", false);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(sourceType, 1);
    cc::UIBase* alpha = shop->findChildByName("shop", "alpha");
    ASSERT_NE(alpha, nullptr);
    EXPECT_NE(dynamic_cast<ButtonLike*>(alpha), nullptr);  // the control of its record, inside the custom one
    EXPECT_NE(dynamic_cast<cc::UICustomBase*>(alpha->parent()), nullptr);
    // The custom control wraps alpha from outside: custom, then alpha, then cell. The children
    // stay under the record's own control and do not move up to the wrapper.
    EXPECT_EQ(alpha->findChildByName("shop", "cell")->parent(), alpha);
}

TEST_F(UIManagerFormsTest, CopiesOneElementOfAFormAsAFreeControl) {
    engine::ReleasePool::Scope pool;
    // The last argument decides whether the elements below are copied too: true brings icon along,
    // false gives row alone.
    cc::UIBase* row = ui()->createUIControlByName<cc::UIBase>("cells", "row", true);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->parent(), nullptr);
    EXPECT_NE(row->findChildByName("cells", "icon"), nullptr);
    cc::UIBase* bare = ui()->createUIControlByName<cc::UIBase>("cells", "row", false);
    ASSERT_NE(bare, nullptr);
    EXPECT_TRUE(bare->getChildElements().empty());
    EXPECT_NE(ui()->createUIControlByName<ButtonLike>("cells", "icon", false), nullptr);
    // The wrong class, an element without record, an unknown element.
    EXPECT_EQ(ui()->createUIControlByName<ButtonLike>("cells", "row", true), nullptr);
    EXPECT_EQ(ui()->createUIControlByName<cc::UIBase>("cells", "bare", false), nullptr);
    EXPECT_EQ(ui()->createUIControlByName<cc::UIBase>("cells", "nowhere", false), nullptr);
}

TEST_F(UIManagerFormsTest, AControlTypeWithoutCreatorGivesAPlainControlOutsideForms) {
    engine::ReleasePool::Scope pool;
    // Only types 0 and 1 have creators, so 9 takes the fallback, and the control still gets its
    // element name.
    cc::UIBase* plain = ui()->createUIControlBySourceControlType(9, "cells", "row", {});
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getElementName(), "row");
}

TEST_F(UIManagerFormsTest, MainFormsReplaceEachOtherOnALayer) {
    // No frame is stepped in this test, so the 0.5 s never pass and the events below are seen when
    // an action starts, not when it ends.
    installActionRunner(0.5);
    setUpScene();
    ui()->runWithFormByName("shop", 0);
    cc::UIBase* shop = ui()->getRunningForm(0);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->parent(), ui()->getMainFormLayer());
    EXPECT_EQ(ui()->getFormByName("shop", 0), shop);
    // Layer -1 finds a form that is kept under layer 0, whereas asking for layer 1 does not.
    EXPECT_EQ(ui()->getFormByName("shop", -1), shop);
    EXPECT_EQ(ui()->getFormByName("shop", 1), nullptr);

    std::vector<std::string> events;
    shop->setOutActionId(3);
    shop->setEnterActionId(4);
    shop->onOutActionDelegate += [&](cc::UIBase*) { events.push_back("shop out"); };
    shop->onEnterActionDelegate += [&](cc::UIBase*) { events.push_back("shop in"); };

    ui()->runWithFormByName("shop", 0);  // the running form again: enter action only
    EXPECT_EQ(events, (std::vector<std::string>{"shop in"}));

    ui()->runWithFormByName("cells", 0);
    // Only shop has delegates, so the list now reads "shop in", "shop out"; the enter action of
    // cells leaves no entry.
    EXPECT_EQ(events.back(), "shop out");
    cc::UIBase* cells = ui()->getRunningForm(0);
    ASSERT_NE(cells, nullptr);
    EXPECT_EQ(cells->getFormName(), "cells");
    EXPECT_EQ(shop->parent(), ui()->getMainFormLayer());  // the old form stays where it was

    events.clear();
    ui()->runWithFormByName("shop", 0);  // created before: shown again with its enter action
    EXPECT_EQ(ui()->getRunningForm(0), shop);
    EXPECT_EQ(events, (std::vector<std::string>{"shop in"}));

    // Takes the form out of the lookup by name only. It stays a child of the main form layer,
    // which is why the pointer can still be used below.
    ui()->removeExistFormFromMapByName("shop", -1);
    EXPECT_EQ(ui()->getFormByName("shop", 0), nullptr);
    EXPECT_EQ(shop->parent(), ui()->getMainFormLayer());
}

}  // namespace
