// Any reply body, read as every record the framework server client asks for: a record or a failure
// with a reason, never a crash; a refusal always carries the server's non-zero status, and no reward
// that is not grantable gets through.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/services/http.h"
#include "orvCore/component/base/GrantRule.h"
#include "orvCore/component/service/ServerRecords.h"

namespace {

using namespace cc::server;

void checkRewards(const std::vector<Reward>& rewards) {
    for (const Reward& reward : rewards) {
        if (!cc::isGrantable(reward.id, reward.count)) __builtin_trap();
    }
}

template <class T>
void checkRewardsOf(const T& value) {
    if constexpr (requires { value.rewards; }) {
        checkRewards(value.rewards);
    } else if constexpr (requires { value.begin(); }) {
        for (const auto& element : value)
            checkRewardsOf(element);
    }
}

template <class T>
void read(const std::string& body) {
    const Result<T> result = parseBody<T>(body);
    if (result.ok != result.reason.empty()) __builtin_trap();
    if (result.ok && result.status != 0) __builtin_trap();
    if (!result.ok && !(result.value == T{})) __builtin_trap();
    checkRewardsOf(result.value);

    engine::net::Reply reply;
    reply.succeeded = true;
    reply.body = body;
    const Result<T> viaReply = parseReply<T>(reply);
    if (viaReply.ok != result.ok || viaReply.reason != result.reason || !(viaReply.value == result.value))
        __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string body(reinterpret_cast<const char*>(data), size);
    read<Done>(body);
    read<std::vector<Feedback>>(body);
    read<std::vector<Notice>>(body);
    read<std::vector<LampMessage>>(body);
    read<std::vector<Mail>>(body);
    read<std::vector<Activity>>(body);
    read<std::vector<ActivityTarget>>(body);
    read<RankList>(body);
    read<RecordCount>(body);
    read<std::vector<RankAward>>(body);
    read<std::vector<RankSection>>(body);
    read<CloudSave>(body);
    read<RedeemResult>(body);
    read<ServerTime>(body);
    read<TimeRange>(body);
    return 0;
}
