/*
 * Fills one leaderboard row and can be filled again for another player. init builds the editor row
 * and registers a nickname refresh; initWith then decides whether the entry is the player's own
 * and writes the matching set of labels, medals and flag. The own_ flag set there also tells the
 * refresh whether it may touch the nick.
 */
#include "forms/feature/LeaderBoardItem.h"

#include <cstdio>

#include "engine/nodes/sprite.h"
#include "forms/feature/FeatureLookups.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/LeaderboardSystem.h"
#include "player/UserManager.h"

namespace {

// A missing label is skipped, so the row still fills when the editor form lacks an element.
void setLabel(cc::UIBase* row, const char* element, const std::string& text) {
    if (auto* label = orv::feature::find<cc::UILabelBase>(row, LeaderBoardItem::kFormName, element))
        label->setString(text);
}

void setLabel(cc::UIBase* row, const char* element, int number, bool visible) {
    if (auto* label = orv::feature::find<cc::UILabelBase>(row, LeaderBoardItem::kFormName, element)) {
        label->setString(number);
        label->setVisible(visible);
    }
}

void showIn(cc::UIBase* row, const char* element, bool visible) {
    orv::feature::show(orv::feature::find(row, LeaderBoardItem::kFormName, element), visible);
}

}  // namespace

LeaderBoardItem* LeaderBoardItem::create() {
    return engine::create<LeaderBoardItem>();
}

bool LeaderBoardItem::init() {
    cc::UIManager* ui = cc::UIManager::getInstance();
    cc::UIBase* row = ui->createUIControlByName(kFormName, "or5", true);
    // Without the editor row init still succeeds: the item stays empty and initWith returns early.
    if (row) {
        const engine::Size size = row->contentSize();
        setContentSize(size);
        row->setPosition(size.width / 2, size.height / 2);
        add(row);
        row_ = row;
        // Held weakly because the refresh may come after the item is gone.
        cc::WeakNodeRef<LeaderBoardItem> self(this);
        ui->registerUIRefreshFunctionWithName("RefershNickName", row, [self] {
            LeaderBoardItem* item = self.get();
            if (item && item->own_)
                setLabel(item->row_.get(), "tb8", UserManager::getInstance()->userRef->nickName);
        });
    }
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    return true;
}

void LeaderBoardItem::initWith(const LeaderBoardUserInfo& entry) {
    cc::UIBase* row = row_.get();
    if (!row) return;
    // Set on every fill, since a reused item can change from another player's row to the player's
    // own.
    own_ = LeaderboardSystem::getInstance()->isSelf(entry.uid);
    const char* nick = own_ ? "tb8" : "tb2";
    const char* rank = own_ ? "tb7" : "tb6";
    const char* level = own_ ? "tb10" : "tb4";
    showIn(row, "or9", !own_);
    showIn(row, "or10", own_);
    // The own nick comes from the local user data, not from the entry, so it agrees with what the
    // refresh writes.
    setLabel(row, nick, own_ ? UserManager::getInstance()->userRef->nickName : entry.nick);
    // The number is hidden for places 1 to 3, where a medal stands instead; place 4 is the first
    // to show it.
    setLabel(row, rank, entry.rank, entry.rank > 3);
    setLabel(row, level, entry.level, true);
    setLabel(row, "tb3", entry.stars, true);
    showIn(row, "or12", entry.rank == 1);
    showIn(row, "or14", entry.rank == 2);
    showIn(row, "or13", entry.rank == 3);
    changeCountry("or15", entry.countryCode);
}

std::string LeaderBoardItem::flagFrameName(const std::string& countryCode) {
    // The code comes from the server: only two ASCII letters name a flag, anything else the world.
    auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    const bool valid = countryCode.size() == 2 && letter(countryCode[0]) && letter(countryCode[1]);
    return "flag/" + (valid ? countryCode : std::string(kUnknownCountry)) + "@2x.png";
}

void LeaderBoardItem::changeCountry(const std::string& nodeName, const std::string& countryCode) {
    cc::UIBase* holder = orv::feature::find(row_.get(), kFormName, nodeName);
    if (!holder) return;
    const std::string frame = flagFrameName(countryCode);
    // The tag finds the sprite added by an earlier fill, so a holder never collects a second flag.
    if (auto* flag = holder->childByTag<engine::Sprite>(kFlagTag)) {
        // A reused row must not keep the last country's flag when this one has no picture.
        flag->setVisible(flag->initWithFrameName(frame));
        return;
    }
    if (engine::Sprite* flag = engine::Sprite::withFrameName(frame)) holder->addChild(flag, 0, kFlagTag);
}
