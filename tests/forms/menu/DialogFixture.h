// A fixture for the menu dialogs: the feature forms' fixture (game classes, fresh systems, a
// recording SDK, the reward pop-up and item table) with the control types up to the edit box, an
// application that records the pages it is asked to open, and an action runner that plays every
// editor action as a short delay (ids in `closing` end by closing their pop-up).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "../feature/FeatureFixture.h"
#include "engine/view/application.h"

namespace menutest {

// Control types 6 to 13 after the feature fixture's 0 to 5, so that type 13 builds edit boxes.
inline const char* kMoreControlTypes =
    "type UICheckBoxGroup            I I I S\n"
    "type UIMultiLayerCheckBoxGroup  I I I S S I I\n"
    "type UIListView                 I I I I I I F I I I I I I\n"
    "type UISkillButton              I I I I I I I I I S I U I\n"
    "type UIJoyStick                 I I I I\n"
    "type UISlider                   I I I S U S S I I\n"
    "type UIRichTextSimple           I I I S I S U I I I\n"
    "type UIEditBox                  I I I S S S U U I I I I I I\n";

// An edit box record with its initial text.
inline std::string editBoxValues(const std::string& text = "") {
    return "values 0 -1 -1 \"\" \"" + text + "\" \"\" 0xFFFFFFFF 0xFF888888 24 24 0 0 0 0";
}

class DialogFixture : public featuretest::FeatureFixture {
protected:
    void SetUp() override {
        FeatureFixture::SetUp();
        installActionRunner(kActionSeconds);
    }

    // The control types 0 to 13, then the forms.
    void loadDialogs(const std::string& forms) { loadForms(std::string(kMoreControlTypes) + forms); }

    // The form of that name opened as a pop-up, as its class.
    template <class Form>
    Form* open(const char* name) {
        return dynamic_cast<Form*>(ui()->popUpFormByName(name, false));
    }
    bool isOpen(const std::string& name) const { return popUpCount(name) > 0; }

    static constexpr double kActionSeconds = 0.2;

    engine::Application app;  // records the URLs it opens
};

}  // namespace menutest
