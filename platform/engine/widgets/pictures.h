// Loading widget pictures into sprites and nine-slices, from a file or a sheet frame.
#pragma once

#include <string>

#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/widget.h"

namespace engine::ui {

// An empty name clears a sprite's picture (a nine-slice keeps its own: widgets hide it) and answers
// true; a missing file or frame keeps the picture, logged (false).
bool loadPicture(Sprite* sprite, const std::string& name, TextureResType type);
bool loadPicture(NineSlice* nineSlice, const std::string& name, TextureResType type);

}  // namespace engine::ui
