// Loads arbitrary bytes as "UI/uiform.bin", then walks every form tree and asks the lookups.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/log.h"
#include "orvCore/component/base/InputStream.h"
#include "orvCore/component/ui/UILayoutData.h"

namespace {

// Visits the tree from the root without recursion and answers the names seen (a bounded number).
std::vector<std::string> walk(const cc::BlockTreeData* root) {
    // The root must not be null, because the first pass reads its children; the caller skips forms
    // without a tree. Nodes wait on an explicit stack, so a deeply nested tree can't exhaust the
    // call stack. The limit is tested between nodes, not between children: a root with 5000
    // children still gives 5000 names, and then the loop ends.
    std::vector<std::string> names;
    std::vector<const cc::BlockTreeData*> pending{root};
    while (!pending.empty() && names.size() < 4096) {
        const cc::BlockTreeData* node = pending.back();
        pending.pop_back();
        for (const auto& [name, child] : node->children) {
            names.push_back(name);
            pending.push_back(child);
        }
    }
    return names;
}

}  // namespace

// Keeps the answers alive.
volatile long g_sink = 0;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::log::setSink([](const engine::log::Record&) {}), true);
    (void)quiet;
    cc::UILayoutData layout;
    cc::InputStream stream(data, size);
    layout.loadUIData(stream, "fuzz");

    long sum = layout.getAniFileNameByUIAniID(0).size() + layout.getAniFileNameByUIAniID(-1).size();
    // Elements run to 63 whatever the form holds, and fields from -1 through FDT_COUNT, so most
    // lookups may miss. Forms include -1 and the count itself, with 64 as the cap on the work.
    for (int form = -1; form <= layout.getFormCount() && form < 64; ++form) {
        for (int element = -1; element < 64; ++element) {
            for (int field = -1; field <= cc::UILayoutData::FDT_COUNT; ++field) {
                sum += layout.getBlockDataByType(form, element, field);
            }
        }
    }
    // This pass keeps to existing forms, since it needs a form's name to reach its tree.
    for (int form = 0; form < layout.getFormCount() && form < 64; ++form) {
        const std::string& formName = layout.getFormName(form);
        const cc::BlockTreeData* root = layout.getFormBlockTreeData(formName);
        if (!root) continue;
        const std::vector<std::string> names = walk(root);
        // Only the first 64 names are looked up, though walk may return thousands; each lookup
        // goes by name from the form again, not through the node already visited.
        for (size_t i = 0; i < names.size() && i < 64; ++i) {
            const cc::BlockTreeData* node = layout.getBlockTreeDataByName(formName, names[i]);
            sum += node ? static_cast<long>(node->children.size()) : 0;
            sum += layout.getUIDataIndexByName(formName, names[i]).elementIndex;
            sum += static_cast<long>(layout.getBlockRect(formName, names[i]).size.width);
            sum += static_cast<long>(layout.getBlockFatherName(formName, names[i]).size());
        }
    }
    g_sink = sum;
    return 0;
}
