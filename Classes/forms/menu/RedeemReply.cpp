/*
 * Turns a reply body into a verdict and a list of goods. parseReply checks the envelope first,
 * then reads the elements of "data" through goodsField, which leaves the number rules to
 * orv::parseGrantCount. A bad envelope refuses the reply, while a bad element is merely dropped.
 */
#include "forms/menu/RedeemReply.h"

#include <optional>

#include "engine/services/log.h"
#include "orvCore/component/base/RapidJson.h"

namespace redeem {

namespace {

// Iterative parsing keeps deeply nested input from using up the call stack.
constexpr unsigned kParseFlags = rapidjson::kParseDefaultFlags | rapidjson::kParseIterativeFlag;

const rapidjson::Value* member(const rapidjson::Value& object, const char* name) {
    const auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// A member that is a string holding a whole decimal number in the grant range.
std::optional<int> goodsField(const rapidjson::Value& object, const char* name) {
    const rapidjson::Value* value = member(object, name);
    if (!value || !value->IsString()) return std::nullopt;
    // The explicit length keeps characters behind an embedded zero in the checked text.
    return orv::parseGrantCount(std::string_view(value->GetString(), value->GetStringLength()));
}

}  // namespace

bool parseReply(std::string_view body, std::vector<orv::Goods>* goods) {
    rapidjson::Document document;
    document.Parse<kParseFlags>(body.data(), body.size());
    if (document.HasParseError() || !document.IsObject()) {
        engine::log::debug("redeem reply: not a JSON object");
        return false;
    }
    const rapidjson::Value& root = document;
    const rapidjson::Value* status = member(root, "status");
    // IsInt must come before GetInt, which may only be called on an integer value.
    if (status && (!status->IsInt() || status->GetInt() != kAcceptedStatus)) return false;
    const rapidjson::Value* data = member(root, "data");
    if (!data || !data->IsArray()) return false;

    std::vector<orv::Goods> accepted;
    for (const rapidjson::Value& element : data->GetArray()) {
        if (!element.IsObject()) continue;
        const std::optional<int> id = goodsField(element, "goods_id");
        const std::optional<int> count = goodsField(element, "goods_num");
        if (!id || !count || !orv::isGrantable(*id, *count)) continue;
        accepted.push_back({*id, *count});
    }
    // The caller may pass null to learn only the verdict.
    if (goods) goods->insert(goods->end(), accepted.begin(), accepted.end());
    return true;
}

}  // namespace redeem
