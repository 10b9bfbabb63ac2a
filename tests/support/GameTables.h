// Game tables for tests: "gamedata.bin" written from readable table bodies and loaded into the editor
// data, with the runtime data readers rebuilt over it.
//
//   orv_test::loadGameTables({{10, R"(  fields icon:pair f1:int list:int ...
//     row 1,1 0 0 "500 coins" 199 "" link 1 0 500)"}});
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "editorwriter/GameDataWriter.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/editorData/EditorDataManager.h"
#include "player/rundata/RunDataManager.h"

namespace orv_test {

// Tables by number; the numbers between them are empty tables. Each body holds a "fields" line and
// "row" lines, indented.
inline void loadGameTables(const std::map<int, std::string>& bodies) {
    std::string description;
    const int last = bodies.empty() ? 0 : bodies.rbegin()->first;
    for (int t = 0; t <= last; ++t) {
        description += "table T" + std::to_string(t) + " " + std::to_string(t) + "\n";
        const auto it = bodies.find(t);
        description += it != bodies.end() ? it->second + "\n" : "  fields x:int\n";
    }
    std::string error;
    const std::vector<uint8_t> bytes = editorwriter::gameDataFromText(description, &error);
    ASSERT_EQ(error, "") << description;
    cc::EditorDataManager::destroyInstance();
    cc::InputStream stream(bytes.data(), bytes.size());
    ASSERT_TRUE(cc::EditorDataManager::getInstance()->loadGameData(stream, "test tables"));
    orv::RunDataManager::destroyInstance();
    orv::RunDataManager::getInstance()->initDatas();
}

}  // namespace orv_test
