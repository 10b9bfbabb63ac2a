// Readable descriptions of skeletal animations, compiled into the game's files: a skeleton (its
// "EFFECT/<name>.json" and "ANIMATION/<name>.sp"), an atlas ("EFFECT/<atlas>.atlas" with its page
// image "EFFECT/<atlas>.png") and the atlas map ("EFFECT/atlas.map").
//
// Lines; blank lines and '#' comments are skipped; words are separated by blanks.
//
// Skeleton:
//   bone <name> [parent <bone>] [x <v>] [y <v>] [rotation <deg>] [scale <sx> <sy>] [length <v>]
//   slot <name> <bone> [attachment <name>] [color <RRGGBBAA>] [blend additive|multiply|screen]
//   picture <slot> <name> <width> <height> [path <region>] [x <v>] [y <v>] [rotation <deg>]
//           [color <RRGGBBAA>] [skin <skin>]          a region attachment (skin "default" unless given)
//   clip <slot> <name> [end <slot>] points <x> <y> ...  a clipping attachment
//   box <slot> <name> points <x> <y> ...               a bounding box
//   event <name> [audio <path>] [volume <v>] [int <n>] [float <v>] [string <text>]
//   animation <name>                                    the lines below belong to it:
//     rotate <bone> <t> <deg> [<t> <deg>]...
//     translate | scale | shear <bone> <t> <x> <y> [<t> <x> <y>]...
//     show <slot> <t> <attachment | -> [...]            attachment keys ("-" hides)
//     color <slot> <t> <RRGGBBAA> [...]
//     key <t> <event> [volume <v>]
//     order <t> <slot> <offset> [<slot> <offset>]...
//   action <name> attack <x1> <y1> <x2> <y2> collision <x1> <y1> <x2> <y2>   a ".sp" record, in order
//
// Atlas:
//   page <width> <height>                              the page image, transparent to start
//   region <name> <x> <y> <width> <height> <0xRRGGBBAA> [rotate]   packed and filled with the colour
//
// Atlas map:
//   <atlas> <skeleton> [<skeleton>]...                 skeletons that share the atlas
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace skeleton_writer {

struct SkeletonFiles {
    std::string json;
    std::vector<uint8_t> companion;  // the ".sp" file
};

struct AtlasFiles {
    std::string text;          // the ".atlas" file
    std::vector<uint8_t> png;  // its page image, named "<atlas>.png"
};

bool compileSkeleton(const std::vector<std::string>& lines, SkeletonFiles* out, std::string* error);
bool compileAtlas(const std::string& atlasName, const std::vector<std::string>& lines, AtlasFiles* out,
                  std::string* error);
bool compileAtlasMap(const std::vector<std::string>& lines, std::string* out, std::string* error);

// The lines of a text, for the compilers.
std::vector<std::string> splitLines(const std::string& text);

}  // namespace skeleton_writer
