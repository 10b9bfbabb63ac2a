/*
 * Puts a picture into a sprite or a nine-slice, taking the name as a sheet frame or as a file
 * according to the resource type, and logs a warning when loading fails.
 */
#include "engine/widgets/pictures.h"

#include "engine/media/sheet_frame.h"
#include "engine/services/log.h"

namespace engine::ui {

bool loadPicture(Sprite* sprite, const std::string& name, TextureResType type) {
    if (!sprite) return false;
    if (name.empty()) {
        // The cast selects the texture overload, since setTexture() also accepts a name.
        sprite->setTexture(static_cast<Texture*>(nullptr));
        sprite->setTextureRect({});
        return true;
    }
    const bool ok = type == TextureResType::Plist ? sprite->setFrame(name) : sprite->setTexture(name);
    if (!ok) log::tagged("engine", log::Level::Warn, "widget: no picture %s", name.c_str());
    return ok;
}

bool loadPicture(NineSlice* nineSlice, const std::string& name, TextureResType type) {
    if (!nineSlice) return false;
    if (name.empty()) return true;  // a nine-slice cannot drop its picture: the widget hides it
    const bool ok = type == TextureResType::Plist ? nineSlice->setFrame(name) : nineSlice->setFile(name);
    if (!ok) log::tagged("engine", log::Level::Warn, "widget: no picture %s", name.c_str());
    return ok;
}

}  // namespace engine::ui
