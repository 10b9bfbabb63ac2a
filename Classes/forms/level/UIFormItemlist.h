// orv::UIFormItemlist: one item cell of the layout "itemlist" (icon "tb1", count "tb2", marker
// "or2"). The HUD makes one per item collected during a level and the result forms lay them out in
// their item rows:
//
//   auto* cell = dynamic_cast<orv::UIFormItemlist*>(ui->createFormByName("itemlist", false));
//   if (cell) cell->initWithItem(engine::Sprite::withFrameName("bubbles/red.png"), 12, true);
#pragma once

#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/editorData/AnimationID.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace engine {
class Sprite;
}

namespace orv {

class UIFormItemlist : public cc::CreateSimpleT<UIFormItemlist, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "itemlist";

    explicit UIFormItemlist(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }
    ~UIFormItemlist() override = default;

    // The sprite (taken from its parent) in "tb1", the count in "tb2", the marker "or2" shown unless
    // hideMarker is set. A null sprite leaves "tb1" empty.
    void initWithItem(engine::Sprite* sprite, int count, bool hideMarker);
    // The same with an icon shown by "tb1".
    void initWithItem(const cc::AnimationID& icon, int count, bool hideMarker);

private:
    void showCount(int count, bool hideMarker);
};

}  // namespace orv
