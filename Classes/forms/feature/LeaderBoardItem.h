// LeaderBoardItem: one pooled row of the leaderboard lists, a plain node holding a copy of
// "top_player"/"or5". The player's own row uses the labels "tb8" (nick), "tb7" (place), "tb10"
// (level) over the highlight "or10"; other rows "tb2", "tb6", "tb4" over "or9"; "tb3" shows the
// stars. The first three places show their medals ("or12", "or14", "or13") instead of the number,
// and "or15" the country's flag (the sprite frame "flag/<code>@2x.png"; a code that is not two ASCII
// letters shows "WW", and a code without a frame shows no flag). The own row's nick follows
// "RefershNickName".
#pragma once

#include <string>

#include "engine/core/node.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {
class UIBase;
}
struct LeaderBoardUserInfo;

class LeaderBoardItem : public engine::Node {
public:
    static constexpr const char* kFormName = "top_player";
    static constexpr int kFlagTag = 10001;
    static constexpr const char* kUnknownCountry = "WW";

    // Null when init fails (it does not).
    static LeaderBoardItem* create();
    bool init() override;

    void initWith(const LeaderBoardUserInfo& entry);
    // Shows the flag of the country in the named node of the row (nothing without the node).
    void changeCountry(const std::string& nodeName, const std::string& countryCode);
    // The sprite frame of a country code's flag.
    static std::string flagFrameName(const std::string& countryCode);

    cc::UIBase* getRow() const { return row_.get(); }
    bool isOwnRow() const { return own_; }

private:
    cc::WeakNodeRef<cc::UIBase> row_;
    bool own_ = false;
};
