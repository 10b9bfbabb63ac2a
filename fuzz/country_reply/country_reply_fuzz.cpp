// Any reply body leaves the country code as it was or sets it to a text taken from the body; nothing
// is read past the body, however deep it nests, and the body alone decides, whatever the reply says.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/services/log.h"
#include "orvCore/component/service/ServerFunction.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::log::setMinimumLevel(engine::log::Level::Error);
        return true;
    }();
    (void)quiet;
    const std::string body(reinterpret_cast<const char*>(data), size);
    std::string code = "WW";
    cc::ServerFunction::applyCountryBody(body, code);
    if (code != "WW" && code.size() > body.size()) __builtin_trap();

    engine::net::Reply reply;
    reply.succeeded = size % 2 == 0;
    reply.body = body;
    std::string viaReply = "WW";
    cc::ServerFunction::applyCountryReply(reply, viaReply);
    if (reply.succeeded && viaReply != code) __builtin_trap();
    return 0;
}
