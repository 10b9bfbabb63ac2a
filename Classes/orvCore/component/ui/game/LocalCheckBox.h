// orv::LocalCheckBox: the game's check box, which replaces control type 5. The pause, options,
// challenge and leaderboard forms switch it with setChecked(bool) and learn of taps through the
// touch callbacks (a tap runs the touch-end callback first, then applies the box's own change):
//
//   auto* sound = dynamic_cast<orv::LocalCheckBox*>(form->findChildByName("pause", "or4"));
//   if (sound) sound->setChecked(cc::SoundManager::getInstance()->isSoundCanPlay());
//
// Faces, states and the tap rule are cc::UICheckBoxBase's; its touch listener always swallows.
#pragma once

#include <string>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICheckBoxBase.h"

namespace orv {

class LocalCheckBox : public cc::CreateSimpleT<LocalCheckBox, cc::UICheckBoxBase> {
public:
    LocalCheckBox() = default;
    LocalCheckBox(const std::string& formName, const std::string& elementName,
                  const cc::UISourceControlData& record);

    bool initWith(const std::string& formName, const std::string& elementName,
                  const cc::UISourceControlData& record);
};

}  // namespace orv
