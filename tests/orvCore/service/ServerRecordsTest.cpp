// The reader of the framework server's replies, on bodies no loopback route needs to carry.
#include "orvCore/component/service/ServerRecords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/services/http.h"

namespace {

using namespace cc::server;

// An absent, string or null "data" gives a list nothing to read, which counts as an empty list,
// while a single record needs an object. The last body does hold an array, but its entry has no id
// and so yields no notice.
TEST(ServerRecords, DataThatIsAbsentOrNoObjectFailsARecordAndEmptiesAList) {
    for (const char* body : {R"({"status":0})", R"({"status":0,"data":"x"})", R"({"status":0,"data":null})",
                             R"({"status":0,"data":[{"time":5}]})"}) {
        SCOPED_TRACE(body);
        const Result<ServerTime> time = parseBody<ServerTime>(body);
        EXPECT_FALSE(time.ok);
        EXPECT_EQ(time.reason, "no data");
        const Result<RankList> ranks = parseBody<RankList>(body);
        EXPECT_FALSE(ranks.ok);
        const Result<std::vector<Notice>> notices = parseBody<std::vector<Notice>>(body);
        EXPECT_TRUE(notices.ok);
        EXPECT_TRUE(notices.value.empty());
        // Done succeeds on status 0 whatever "data" looks like.
        EXPECT_TRUE(parseBody<Done>(body).ok);
    }
}

TEST(ServerRecords, NumbersAndTextsAreTakenOnlyWhenTheyFit) {
    // 2^63 fits no signed 64-bit time; ids beyond 32 bits are no ids; the first of two members counts;
    // texts keep NUL bytes.
    const std::string body = std::string(R"({"status":0,"data":[)") +
                             R"({"id":1,"start":9223372036854775808,"end":-9223372036854775808},)" +
                             R"({"id":4294967296},{"id":2,"id":3,"title":"a\u0000b"}]})";
    // 9223372036854775808 is one more than INT64_MAX, so start stays 0, while the negative value
    // is exactly INT64_MIN and is kept. The entry with id 4294967296, which is 2^32, is dropped
    // whole.
    const Result<std::vector<Notice>> result = parseBody<std::vector<Notice>>(body);
    ASSERT_TRUE(result.ok);
    // The explicit length 3 is needed because a string built from the bare literal would end at
    // the NUL.
    const std::vector<Notice> expected = {{1, "", "", 0, INT64_MIN}, {2, std::string("a\0b", 3), "", 0, 0}};
    EXPECT_EQ(result.value, expected);
}

TEST(ServerRecords, OddBodiesFailQuietly) {
    // The nesting must neither crash the reader nor count as a syntax error: the outermost value
    // is an array, hence "not an object".
    const std::string deep = std::string(100000, '[') + std::string(100000, ']');
    for (const std::string& body :
         {deep, std::string("{\"status\":0} {}"), std::string("\0", 1), std::string()}) {
        const Result<RankList> result = parseBody<RankList>(body);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.reason, body == deep ? "not an object" : "not JSON");
    }
}

TEST(ServerRecords, AFailedRequestWithoutErrorTextStillGivesAReason) {
    // A fresh reply has not succeeded, so its well-formed body is ignored until the flag is set
    // below.
    engine::net::Reply reply;
    reply.body = R"({"status":0,"data":{"time":1}})";
    EXPECT_EQ(parseReply<ServerTime>(reply).reason, "request failed");
    reply.errorText = "Connection refused";
    EXPECT_EQ(parseReply<ServerTime>(reply).reason, "Connection refused");
    reply.succeeded = true;
    EXPECT_EQ(parseReply<ServerTime>(reply).value.time, 1);
}

}  // namespace
