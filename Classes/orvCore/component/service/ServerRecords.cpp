#include "orvCore/component/service/ServerRecords.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/services/http.h"
#include "orvCore/component/base/GrantRule.h"
#include "orvCore/component/base/RapidJson.h"
#include "orvCore/component/service/JsonUtils.h"

namespace cc::server {

namespace {

using rapidjson::Value;

const Value* member(const Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Reads a member when it is there with the wanted type; `out` is left as it was otherwise.
template <class T>
bool field(const Value& object, const char* name, T& out) {
    const Value* value = member(object, name);
    return value && rapidjson::Utils::read(*value, out);
}

// The records of an array that stand for one; anything but an array reads as an empty list.
template <class T>
std::vector<T> list(const Value* array);

// A list member: its records, none when it is absent or no array.
template <class T>
bool field(const Value& object, const char* name, std::vector<T>& out) {
    out = list<T>(member(object, name));
    return true;
}

// Members of a record: an optional one is read when it fits, a required one (field) must fit. All
// arguments are evaluated, so every member is read; the record stands when every required one fits.
template <class T>
bool opt(const Value& object, const char* name, T& out) {
    field(object, name, out);
    return true;
}
template <class... Fits>
bool all(Fits... fits) {
    return (fits && ...);
}

// One reader per record; false when the object cannot stand for the record.
bool read(const Value& o, Reward& r) {
    return field(o, "id", r.id) && field(o, "count", r.count) && isGrantable(r.id, r.count);
}

bool read(const Value& o, Feedback& r) {
    return all(field(o, "id", r.id), opt(o, "content", r.content), opt(o, "answer", r.answer),
               opt(o, "time", r.time));
}

bool read(const Value& o, Notice& r) {
    return all(field(o, "id", r.id), opt(o, "title", r.title), opt(o, "content", r.content),
               opt(o, "start", r.start), opt(o, "end", r.end));
}

bool read(const Value& o, LampMessage& r) {
    return all(field(o, "id", r.id), field(o, "content", r.content), opt(o, "interval", r.interval),
               opt(o, "start", r.start), opt(o, "end", r.end));
}

bool read(const Value& o, Mail& r) {
    return all(field(o, "id", r.id), opt(o, "title", r.title), opt(o, "content", r.content),
               opt(o, "time", r.time), opt(o, "rewards", r.rewards));
}

bool read(const Value& o, Activity& r) {
    return all(field(o, "id", r.id), opt(o, "title", r.title), opt(o, "content", r.content),
               opt(o, "start", r.start), opt(o, "end", r.end), opt(o, "rewards", r.rewards));
}

bool read(const Value& o, ActivityTarget& r) {
    return all(field(o, "id", r.id), opt(o, "aid", r.activityId), opt(o, "target", r.target),
               opt(o, "progress", r.progress), opt(o, "rewards", r.rewards));
}

bool read(const Value& o, RankEntry& r) {
    return all(field(o, "uid", r.uid), opt(o, "rank", r.rank), opt(o, "nick", r.nick),
               opt(o, "country", r.country), opt(o, "score", r.score));
}

bool read(const Value& o, RankList& r) {
    field(o, "list", r.entries);
    const Value* self = member(o, "self");
    RankEntry entry;
    if (self && self->IsObject() && read(*self, entry)) r.self = std::move(entry);
    return true;
}

bool read(const Value& o, RecordCount& r) {
    return field(o, "count", r.count);
}

bool read(const Value& o, RankAward& r) {
    return all(field(o, "key", r.key), opt(o, "rank", r.rank), opt(o, "rewards", r.rewards));
}

bool read(const Value& o, RankSection& r) {
    return all(field(o, "from", r.from), field(o, "to", r.to), opt(o, "rewards", r.rewards));
}

bool read(const Value& o, CloudSave& r) {
    return all(field(o, "data", r.data), opt(o, "time", r.time));
}

bool read(const Value& o, RedeemResult& r) {
    return field(o, "rewards", r.rewards);
}

bool read(const Value& o, ServerTime& r) {
    return field(o, "time", r.time);
}

bool read(const Value& o, TimeRange& r) {
    return all(field(o, "start", r.start), field(o, "end", r.end));
}

template <class T>
std::vector<T> list(const Value* array) {
    std::vector<T> out;
    if (!array || !array->IsArray()) return out;
    for (const Value& element : array->GetArray()) {
        T record;
        if (element.IsObject() && read(element, record)) out.push_back(std::move(record));
    }
    return out;
}

// "data" into the result's value: a list, a record, or nothing at all.
template <class T>
struct Data {
    static bool read(const Value* data, T& out) {
        return data && data->IsObject() && server::read(*data, out);
    }
};
template <class T>
struct Data<std::vector<T>> {
    static bool read(const Value* data, std::vector<T>& out) {
        out = list<T>(data);
        return true;
    }
};
template <>
struct Data<Done> {
    static bool read(const Value*, Done&) { return true; }
};

template <class T>
Result<T> failure(std::string reason, int status = 0) {
    return Result<T>{false, std::move(reason), status, T{}};
}

}  // namespace

template <class T>
Result<T> parseBody(const std::string& body) {
    rapidjson::Document document;
    // Iterative: a reply nested thousands deep must not exhaust the stack.
    document.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    if (document.HasParseError()) return failure<T>("not JSON");
    if (!document.IsObject()) return failure<T>("not an object");
    int status = 0;
    if (!field(document, "status", status)) return failure<T>("no status");
    if (status != 0) {
        std::string message;
        if (!field(document, "msg", message) || message.empty()) message = "status " + std::to_string(status);
        return failure<T>(std::move(message), status);
    }
    Result<T> result;
    if (!Data<T>::read(member(document, "data"), result.value)) return failure<T>("no data");
    result.ok = true;
    return result;
}

template <class T>
Result<T> parseReply(const engine::net::Reply& reply) {
    if (!reply.succeeded) return failure<T>(reply.errorText.empty() ? "request failed" : reply.errorText);
    return parseBody<T>(reply.body);
}

// Every record the client asks for.
#define ORV_SERVER_RECORD(T)                             \
    template Result<T> parseBody<T>(const std::string&); \
    template Result<T> parseReply<T>(const engine::net::Reply&);
ORV_SERVER_RECORD(Done)
ORV_SERVER_RECORD(std::vector<Feedback>)
ORV_SERVER_RECORD(std::vector<Notice>)
ORV_SERVER_RECORD(std::vector<LampMessage>)
ORV_SERVER_RECORD(std::vector<Mail>)
ORV_SERVER_RECORD(std::vector<Activity>)
ORV_SERVER_RECORD(std::vector<ActivityTarget>)
ORV_SERVER_RECORD(RankList)
ORV_SERVER_RECORD(RecordCount)
ORV_SERVER_RECORD(std::vector<RankAward>)
ORV_SERVER_RECORD(std::vector<RankSection>)
ORV_SERVER_RECORD(CloudSave)
ORV_SERVER_RECORD(RedeemResult)
ORV_SERVER_RECORD(ServerTime)
ORV_SERVER_RECORD(TimeRange)
#undef ORV_SERVER_RECORD

}  // namespace cc::server
