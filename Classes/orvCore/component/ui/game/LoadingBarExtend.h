// orv::LoadingBarExtend: the game's copy of the four-direction loading bar, with the framework
// bar's behaviour (cc::LoadingBarExtend); the game's progress bars are made of it.
#pragma once

#include <string>

#include "orvCore/component/ui/LoadingBarExtend.h"

namespace orv {

class LoadingBarExtend : public cc::LoadingBarExtend {
public:
    using Direction = cc::LoadingBarExtend::Direction;

    static LoadingBarExtend* create();
    static LoadingBarExtend* create(const std::string& file, float percent = 0);
    static LoadingBarExtend* create(const std::string& file, engine::ui::TextureResType type,
                                    float percent = 0);

protected:
    engine::ui::Widget* createCloneInstance() override;
};

}  // namespace orv
