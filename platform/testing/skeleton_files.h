// Skeletal animation fixtures written below a test's resource root: skeleton JSON (built with
// skeleton_writer::SkeletonJson), atlases with solid page images, ".sp" companions and atlas maps.
//
//   skeleton_writer::SkeletonJson json;
//   json.bone("root").slot("body", "root", "body").region("body", "body");
//   engine::test::writeSkeleton(roots(), "EFFECT/hero.json", json);
//   engine::test::writeAtlas(roots(), "EFFECT/hero.atlas", {engine::test::atlasPage("hero.png", {"body"})});
//
// The pages' images are written beside the atlas, each a solid colour.
#pragma once

#include <string>
#include <vector>

#include "skeleton_writer/SkeletonWriter.h"
#include "testing/temp_roots.h"

namespace engine::test {

// A page with one region per name, each `side` pixels square, in a row.
skeleton_writer::AtlasPage atlasPage(const std::string& file, const std::vector<std::string>& regions,
                                     int side = 16);

// Each writer answers the full path written ("" on failure).
std::string writeSkeleton(const TempRoots& roots, const std::string& name,
                          const skeleton_writer::SkeletonJson& json);
std::string writeAtlas(const TempRoots& roots, const std::string& name,
                       const std::vector<skeleton_writer::AtlasPage>& pages, bool writeImages = true);
std::string writeCompanion(const TempRoots& roots, const std::string& name,
                           const std::vector<skeleton_writer::Action>& actions);

}  // namespace engine::test
