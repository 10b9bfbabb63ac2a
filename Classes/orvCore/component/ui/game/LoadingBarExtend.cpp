/*
 * Creation for the game's loading bar: the overload without a texture type takes the image as a
 * local file, and both image overloads build through createLoaded with this type.
 */
#include "orvCore/component/ui/game/LoadingBarExtend.h"

namespace orv {

LoadingBarExtend* LoadingBarExtend::create() {
    return engine::create<LoadingBarExtend>();
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& file, float percent) {
    return create(file, engine::ui::TextureResType::Local, percent);
}

LoadingBarExtend* LoadingBarExtend::create(const std::string& file, engine::ui::TextureResType type,
                                           float percent) {
    return createLoaded<LoadingBarExtend>(file, type, percent);
}

// Makes the clone this type, not the base bar.
engine::ui::Widget* LoadingBarExtend::createCloneInstance() {
    return LoadingBarExtend::create();
}

}  // namespace orv
