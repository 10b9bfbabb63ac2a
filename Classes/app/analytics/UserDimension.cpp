/*
 * Keeps eleven float counters in _udd and turns them, with live values from UserManager, into
 * analytics properties. load() fills the counters from one settings string and hooks item changes
 * and new days; from then on the add() overloads change a counter, save the whole set, upload a
 * property, or do a mix of these. uploadValue() works out each text at the moment of upload, so
 * averages and item counts are not stored. Call load() before the first add(), or a save would
 * overwrite the stored counters with ones that start at zero.
 */
#include "app/analytics/UserDimension.h"

#include <cmath>
#include <cstdlib>
#include <locale>
#include <sstream>

#include "app/SdkCalls.h"
#include "player/SettingsKeys.h"
#include "player/Tools.h"
#include "player/UserManager.h"

namespace {

// Indexed by UserDimensionUpload, so names and enum must keep the same order.
constexpr const char* kUploadNames[UserDimension::UploadCount] = {
    "unlock_levels",
    "pass_levels_oneday",
    "all_payment",
    "inter_times_oneday",
    "video_times_oneday",
    "avg_order_price",
    "all_pay_num",
    "coins",
    "use_coins_oneday",
    "pre_prop1",
    "pre_prop2",
    "levelin_prop1",
    "levelin_prop2",
    "levelin_prop3",
    "use_pre_prop1_oneday",
    "use_pre_prop2_oneday",
    "use_levelin_prop1_oneday",
    "use_levelin_prop2_oneday",
    "use_levelin_prop3_oneday",
};

// A float as a text stream writes it by default (six significant digits), or with more digits.
std::string floatText(float value, int precision = 6) {
    // The classic locale gives a dot as decimal mark and no digit grouping, whatever the global
    // locale. At the default precision 1234567 becomes "1.23457e+06".
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out.precision(precision);
    out << value;
    return out.str();
}

float counter(int index) {
    return UserDimension::_udd[static_cast<size_t>(index)];
}

// Per-day averages divide by the days played, which loading keeps at 1 or more.
float perDay(float value) {
    // 30 over 4 days gives 7.5; a day count of zero divides by 1 instead.
    const float days = counter(UserDimension::DaysPlayed);
    return value / (days > 0 ? days : 1.0f);
}

int itemCount(ItemType item) {
    return UserManager::getInstance()->getItemCount(item);
}

}  // namespace

std::array<float, UserDimension::kCounterCount> UserDimension::_udd{};

void UserDimension::load() {
    // From now on the counters follow the player's items and days.
    UserManager::_onItemChanged = [](ItemType item, int count) {
        // A negative count is a spend. For -3 bombs the current bomb count is uploaded first, then
        // 3 is added to LevelInProp1Used.
        add(item);
        if (count < 0) add(item, -static_cast<float>(count));
    };
    UserManager::_onNewDay = [] { add(DaysPlayed, 1.0f); };
    // Clearing first means counters missing from a shorter stored text stay at 0.
    _udd.fill(0.0f);
    const std::vector<std::string> pieces =
        Tools::split(readSetting(SettingsKeys::UserDimension_AllData), "_");
    // Pieces past the eleventh are ignored, which also covers an empty one after the closing
    // separator. Text that isn't a number reads as 0, and so do infinities and NaN, which would
    // otherwise spread through every later sum.
    for (size_t i = 0; i < pieces.size() && i < _udd.size(); ++i) {
        const float value = std::strtof(pieces[i].c_str(), nullptr);
        _udd[i] = std::isfinite(value) ? value : 0.0f;
    }
    if (!(_udd[DaysPlayed] >= 1.0f)) _udd[DaysPlayed] = 1.0f;
}

void UserDimension::add(UserDimensionDataIdx index, float amount) {
    switch (index) {
        case DaysPlayed:
            _udd[DaysPlayed] += amount;
            // A new day changes the divisor of all the per-day averages, so the whole set is
            // uploaded, after the new count is saved.
            saveData();
            uploadAll();
            break;
        case PaymentTotal:
            _udd[PaymentTotal] += amount;
            // Only the total goes out here; the average order price is not uploaded on this path,
            // though it depends on the same counter.
            uploadData(AllPayment);
            saveData();
            break;
        case PaymentCount:
            _udd[PaymentCount] += amount;
            uploadData(AllPayNum);
            saveData();
            break;
        case InterstitialsShown:
        case VideosStarted:
        case CoinsSpent:
        case PreProp1Used:
        case PreProp2Used:
        case LevelInProp1Used:
        case LevelInProp2Used:
        case LevelInProp3Used:
            // These are saved but not uploaded; their per-day averages go out with uploadAll()
            // when a day is added.
            _udd[static_cast<size_t>(index)] += amount;
            saveData();
            break;
        // From here on the indexes lie past the end of _udd. They name reports rather than
        // counters, so the amount is ignored and nothing is saved.
        case Nothing:
            break;
        case ReportTopLevel:
            uploadData(UnlockLevels);
            break;
        case ReportCoins:
            uploadData(Coins);
            break;
        case ReportPreProp1:
            uploadData(PreProp1);
            break;
        case ReportPreProp2:
            uploadData(PreProp2);
            break;
        case ReportLevelInProp1:
            uploadData(LevelInProp1);
            break;
        case ReportLevelInProp2:
            uploadData(LevelInProp2);
            break;
        case ReportLevelInProp3:
            uploadData(LevelInProp3);
            break;
    }
}

// The value sent is whatever UserManager holds at this moment, so the item count has to be updated
// before this is called. Items without a property are ignored.
void UserDimension::add(ItemType item) {
    switch (item) {
        case ItemCoin:
            add(ReportCoins);
            break;
        case ItemBomb:
            add(ReportLevelInProp1);
            break;
        case ItemFireBall:
            add(ReportLevelInProp3);
            break;
        case ItemThreeBall:
            add(ReportLevelInProp2);
            break;
        case ItemLightning:
            add(ReportPreProp2);
            break;
        case ItemFiveMoves:
            add(ReportPreProp1);
            break;
        default:
            break;
    }
}

// The numbering crosses over: fire ball is prop 3 and three-ball is prop 2. The same pairing
// appears in add(ItemType) and uploadValue(), and all three must change together.
void UserDimension::add(ItemType item, float amount) {
    switch (item) {
        case ItemCoin:
            add(CoinsSpent, amount);
            break;
        case ItemBomb:
            add(LevelInProp1Used, amount);
            break;
        case ItemFireBall:
            add(LevelInProp3Used, amount);
            break;
        case ItemThreeBall:
            add(LevelInProp2Used, amount);
            break;
        case ItemLightning:
            add(PreProp2Used, amount);
            break;
        case ItemFiveMoves:
            add(PreProp1Used, amount);
            break;
        default:
            break;
    }
}

const char* UserDimension::uploadName(UserDimensionUpload upload) {
    return upload >= 0 && upload < UploadCount ? kUploadNames[upload] : "";
}

std::string UserDimension::uploadValue(UserDimensionUpload upload) {
    const int topLevel = UserManager::getInstance()->userRef->topLevelId;
    switch (upload) {
        case UnlockLevels:
            return std::to_string(topLevel);
        case PassLevelsOneDay:
            return floatText(perDay(static_cast<float>(topLevel)));
        case AllPayment:
            return floatText(counter(PaymentTotal));
        case InterTimesOneDay:
            return floatText(perDay(counter(InterstitialsShown)));
        case VideoTimesOneDay:
            return floatText(perDay(counter(VideosStarted)));
        case AvgOrderPrice: {
            // Three payments totalling 15 give 5; with no payments the divisor is 1 and the result
            // 0.
            const float payments = counter(PaymentCount);
            return floatText(counter(PaymentTotal) / (payments > 1.0f ? payments : 1.0f));
        }
        case AllPayNum:
            return floatText(counter(PaymentCount));
        case Coins:
            return std::to_string(itemCount(ItemCoin));
        case UseCoinsOneDay:
            return floatText(perDay(counter(CoinsSpent)));
        case PreProp1:
            return std::to_string(itemCount(ItemFiveMoves));
        case PreProp2:
            return std::to_string(itemCount(ItemLightning));
        case LevelInProp1:
            return std::to_string(itemCount(ItemBomb));
        case LevelInProp2:
            return std::to_string(itemCount(ItemThreeBall));
        case LevelInProp3:
            return std::to_string(itemCount(ItemFireBall));
        case UsePreProp1OneDay:
            return floatText(perDay(counter(PreProp1Used)));
        case UsePreProp2OneDay:
            return floatText(perDay(counter(PreProp2Used)));
        case UseLevelInProp1OneDay:
            return floatText(perDay(counter(LevelInProp1Used)));
        case UseLevelInProp2OneDay:
            return floatText(perDay(counter(LevelInProp2Used)));
        case UseLevelInProp3OneDay:
            return floatText(perDay(counter(LevelInProp3Used)));
        case UploadCount:
            break;
    }
    return {};
}

void UserDimension::uploadData(UserDimensionUpload upload) {
    if (upload < 0 || upload >= UploadCount) return;
    // The value's text is a temporary that dies when this statement ends, so a replacement for
    // Calls must copy it if it wants to keep it.
    sdk::calls().setUserProperty(uploadName(upload), uploadValue(upload).c_str());
}

void UserDimension::uploadAll() {
    for (int i = 0; i < UploadCount; ++i)
        uploadData(static_cast<UserDimensionUpload>(i));
}

std::string UserDimension::counterText() {
    // Nine significant digits, so every stored float reads back exactly.
    std::string text;
    // Each value is followed by a separator, the last one too: a fresh player on day one gives
    // "1_0_0_0_0_0_0_0_0_0_0_". Position is the only key, so reordering the counters would make
    // load() misread saved data.
    for (float value : _udd)
        text += floatText(value, 9) + "_";
    return text;
}

void UserDimension::saveData() {
    writeSetting(SettingsKeys::UserDimension_AllData, counterText());
}
