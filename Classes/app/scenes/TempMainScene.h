// orv::TempMainScene (game state 6): the single-map main menu, showing the form "map_a". Its back key
// works as the paged menu's, with its own _tempForm list and "streak" protected too.
#pragma once

#include <string>
#include <vector>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/BaseScene.h"

namespace orv {

class TempMainScene : public cc::CreateT<TempMainScene, cc::BaseScene> {
public:
    static constexpr const char* kMainForm = "map_a";
    static const std::vector<std::string> kBackKeyProtectedForms;

    // Form names the back key leaves open over this menu; lives for the whole process.
    static std::vector<std::string> _tempForm;
    static void pushFormToTempVec(const std::string& name);
    static void removeFormToTempVec(const std::string& name);
    static bool nameInTempVec(const std::string& name);

    bool init() override;
};

}  // namespace orv
