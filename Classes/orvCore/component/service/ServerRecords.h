// The records the framework's game server answers with, and the one reader of its replies.
//
// Every reply body is a JSON object
//   {"status": 0, "msg": "ok", "data": ...}
// "status" is an integer, 0 when the server did what was asked; any other value is a refusal, whose
// reason is "msg" (a string) or, without one, "status <n>". "data" holds the request's record or
// list, described with each record below. Members are type-checked: a member of the wrong type
// counts as absent and reads as the default shown. A list element that is not an object, or lacks a
// member marked "required", is skipped; a single record that is not an object or lacks a required
// member fails the reply ("no data"). Reward lists keep only grantable pairs (GrantRule.h).
//
// What a caller receives is a cc::server::Result: ok with the record, or a failure and its reason:
//   the client's error text      the request failed (no connection, time-out, "HTTP 500", a hang-up)
//   "not JSON", "not an object"  the body is not a JSON text, or its root is no object
//   "no status"                  "status" is absent or no integer
//   "msg", or "status <n>"       the server refused (Result::status holds its status)
//   "no data"                    a single record is missing or incomplete
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine::net {
struct Reply;
}

namespace cc {

// The periods of a leaderboard, sent as "type"; each period has its own board, named by "period".
enum class LeaderBoradType : int {
    Total = 0,  // period "all"
    Day = 1,    // period "yyyymmdd", local date
    Week = 2,   // period "yyyyWww", the week of cc::Time::toWeek
    Month = 3,  // period "yyyymm"
};

namespace server {

// A reply whose data is not read: the server's "done".
struct Done {
    bool operator==(const Done&) const = default;
};

// One reward pair: {"id": int, "count": int}, kept only when grantable.
struct Reward {
    int id = 0;
    int count = 0;
    bool operator==(const Reward&) const = default;
};

// Times are Unix seconds ("time", "start", "end": 64-bit integers, 0 when absent).

// A feedback message and the answer to it: {"id" required, "content", "answer", "time"}.
struct Feedback {
    int id = 0;
    std::string content;
    std::string answer;  // "" until the team has answered
    int64_t time = 0;
    bool operator==(const Feedback&) const = default;
};

// A notice: {"id" required, "title", "content", "start", "end"}.
struct Notice {
    int id = 0;
    std::string title;
    std::string content;
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const Notice&) const = default;
};

// A running-lamp message: {"id" required, "content" required, "interval", "start", "end"}.
struct LampMessage {
    int id = 0;
    std::string content;
    int interval = 0;  // seconds between two runs
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const LampMessage&) const = default;
};

// A mail: {"id" required, "title", "content", "time", "rewards": [reward...]}.
struct Mail {
    int id = 0;
    std::string title;
    std::string content;
    int64_t time = 0;
    std::vector<Reward> rewards;
    bool operator==(const Mail&) const = default;
};

// An activity: {"id" required, "title", "content", "start", "end", "rewards"}.
struct Activity {
    int id = 0;
    std::string title;
    std::string content;
    int64_t start = 0;
    int64_t end = 0;
    std::vector<Reward> rewards;
    bool operator==(const Activity&) const = default;
};

// A target of an activity and the player's progress towards it:
// {"id" required, "aid", "target", "progress", "rewards"}.
struct ActivityTarget {
    int id = 0;
    int activityId = 0;  // "aid"
    int target = 0;
    int progress = 0;
    std::vector<Reward> rewards;
    bool operator==(const ActivityTarget&) const = default;
};

// A leaderboard entry: {"uid" required string, "rank", "nick", "country", "score"}.
struct RankEntry {
    int rank = 0;  // 1 is the first place; 0 when not given
    std::string uid;
    std::string nick;
    std::string country = "WW";
    int64_t score = 0;
    bool operator==(const RankEntry&) const = default;
};

// A part of a leaderboard: {"list": [entry...], "self": entry}. "list" in the server's order (not
// an array: empty); "self", the asking player's own entry, when the server gives a usable one.
struct RankList {
    std::vector<RankEntry> entries;
    std::optional<RankEntry> self;
    bool operator==(const RankList&) const = default;
};

// The number of entries on a board: {"count" required}.
struct RecordCount {
    int64_t count = 0;
    bool operator==(const RecordCount&) const = default;
};

// A rank reward waiting for the player: {"key" required string, "rank", "rewards"}. The key names it
// when it is taken.
struct RankAward {
    std::string key;
    int rank = 0;
    std::vector<Reward> rewards;
    bool operator==(const RankAward&) const = default;
};

// One band of ranks and its reward: {"from" required, "to" required, "rewards"}.
struct RankSection {
    int from = 0;
    int to = 0;
    std::vector<Reward> rewards;
    bool operator==(const RankSection&) const = default;
};

// The player's saved data: {"data" required string, "time"}.
struct CloudSave {
    std::string data;
    int64_t time = 0;  // when it was saved
    bool operator==(const CloudSave&) const = default;
};

// What a redeem code gives: {"rewards"}.
struct RedeemResult {
    std::vector<Reward> rewards;
    bool operator==(const RedeemResult&) const = default;
};

// The server's clock: {"time" required}.
struct ServerTime {
    int64_t time = 0;
    bool operator==(const ServerTime&) const = default;
};

// A span of time set on the server: {"start" required, "end" required}.
struct TimeRange {
    int64_t start = 0;
    int64_t end = 0;
    bool operator==(const TimeRange&) const = default;
};

template <class T>
struct Result {
    bool ok = false;
    std::string reason;  // why it failed; "" when ok
    int status = 0;      // the server's status when it refused, else 0
    T value{};           // the record when ok, else the default
};

// How a reply is read. T is one of the records above or a std::vector of a list record; every such
// T is built into the framework. Lists: "data" not an array reads as an empty list.
template <class T>
Result<T> parseBody(const std::string& body);
// A failed request fails with the client's error text ("request failed" when it has none); a
// successful one is read by parseBody.
template <class T>
Result<T> parseReply(const engine::net::Reply& reply);

}  // namespace server
}  // namespace cc
