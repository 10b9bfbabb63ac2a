// orv::UIFormStandby: the form "standby", the pre-level form, built from its editor layout by the form
// registry. For now it shows the layout as the editor made it and keeps the level it was opened for;
// its own wiring comes with the level-flow forms.
#pragma once

#include <string>
#include <utility>

#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"

namespace orv {

class UIFormStandby : public cc::CreateSimpleT<UIFormStandby, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "standby";

    explicit UIFormStandby(cc::CustomControlCreateFuncParameters&& params) { initWith(std::move(params)); }

    // The level the form is for; an empty date text is a normal level, another one a daily-challenge
    // level of that date.
    void initWithLevelId(int level, const std::string& date) {
        levelId_ = level;
        dateText_ = date;
    }
    int getLevelId() const { return levelId_; }
    const std::string& getDateText() const { return dateText_; }

private:
    int levelId_ = 0;
    std::string dateText_;
};

}  // namespace orv
