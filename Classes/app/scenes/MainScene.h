// orv::MainScene (game state 3): the paged main menu, showing the form "top_ui". The back key closes
// the top pop-up unless it is protected or named in _tempForm, and opens the quit dialog "exitgame"
// when no pop-up is open.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class MainScene : public cc::CreateT<MainScene, cc::BaseScene> {
public:
    static constexpr const char* kMainForm = "top_ui";
    static constexpr const char* kQuitForm = "exitgame";
    static const std::vector<std::string> kBackKeyProtectedForms;

    // Form names the back key leaves open over this menu; lives for the whole process, in
    // forms/menu (mainSceneTempForms), where the menu forms add themselves.
    static std::vector<std::string>& _tempForm;
    static void pushFormToTempVec(const std::string& name);
    static void removeFormToTempVec(const std::string& name);
    static bool nameInTempVec(const std::string& name);

    bool init() override;
    // The menus' back key over a list of protected names and a name list.
    static void onMenuBackKey(const std::vector<std::string>& protectedNames,
                              const std::vector<std::string>& tempForms);
};

}  // namespace orv
