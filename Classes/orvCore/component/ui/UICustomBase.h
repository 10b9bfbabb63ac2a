// cc::UICustomBase: the base of every form class and of the game's named custom controls. It builds
// the whole form (or the named control) from the form manager's parameter pack:
//
//   class UIFormShop : public cc::CreateSimpleT<UIFormShop, cc::UICustomBase> {
//   public:
//       explicit UIFormShop(cc::CustomControlCreateFuncParameters&& params) {
//           initWith(std::move(params));
//           if (cc::UIBase* close = findChildByName("shop", "bt1")) ...
//       }
//   };
#pragma once

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/CustomControlCreateFuncParameters.h"
#include "orvCore/component/ui/UIBase.h"

namespace cc {

class UICustomBase : public CreateSimpleT<UICustomBase, UIBase> {
public:
    UICustomBase() = default;

    // Names the control after the pack's form; a form (source type -1) builds the children of the
    // pack's tree node below itself; a named custom control (source type >= 0) creates the control
    // of its element's record, adds it as an element and builds the tree node's children below that.
    // False when the named control's record is missing (the control then fails its initialisation).
    bool initWith(CustomControlCreateFuncParameters&& params);

    // The base initialisation; fails when initWith found no record for a named control.
    bool init() override;

private:
    bool buildFailed_ = false;
};

}  // namespace cc
