// ResourceManager: the lists of resources the title screen loads, by kind, as "resourceConfig.json"
// gives them. The file is a JSON object whose members are kind names, each with an array of paths:
//
//   {"png": ["img/a.png", "img/b.png"], "music": ["music/title.mp3"]}
//
// A loader gets the lists kind by kind, 0 to 11, each in file order: here the music (kind 4) comes
// before the two pictures (kind 7).
#pragma once

#include <string>
#include <vector>

#include "app/resources/FrameLoader.h"
#include "orvCore/component/base/SingletonT.h"

class ResourceManager : public cc::SingletonT<ResourceManager> {
    friend class cc::SingletonT<ResourceManager>;

public:
    static constexpr const char* kConfigFile = "resourceConfig.json";

    // Appends the file's paths to the lists (what they hold already stays). Members whose value is
    // not a non-empty array are skipped, and so are elements that are not strings; a member whose
    // name is not a kind name counts as kind 0. A missing file, text that is not JSON or a root that
    // is not an object adds nothing. Each of these is logged.
    void loadResourceConfig(const std::string& fileName);
    // The same from the file's text (`fileName` names it in the log); false when it is not a JSON object.
    bool readResourceConfig(const std::string& text, const std::string& fileName);
    // Queues every listed path into the loader, kind by kind from 0 to 11.
    void initFrameLoader(FrameLoader* loader) const;

    // The paths of a kind (empty for a number outside 0 to 11).
    const std::vector<std::string>& getList(int kind) const;
    size_t totalCount() const;

private:
    ResourceManager() { lists_.resize(kFrameLoaderTypeCount); }

    std::vector<std::vector<std::string>> lists_;
};
