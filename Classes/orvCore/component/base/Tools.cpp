#include "orvCore/component/base/Tools.h"

#include <locale>
#include <sstream>

#include "orvCore/component/base/GlobleConfig.h"

namespace cc {

namespace {

template <class T>
T extract(const std::string& text) {
    std::istringstream in(text);
    in.imbue(std::locale::classic());
    T value{};
    in >> value;  // on failure the stream stores 0 (or the limit it overflowed)
    return value;
}

template <class T>
std::string insert(T value) {
    std::ostringstream out;
    out.imbue(std::locale::classic());
    out << value;
    return out.str();
}

}  // namespace

int32_t Tools::toInt(const std::string& text) {
    return extract<int32_t>(text);
}
uint32_t Tools::toUInt(const std::string& text) {
    return extract<uint32_t>(text);
}
float Tools::toFloat(const std::string& text) {
    return extract<float>(text);
}
uint64_t Tools::toUInt64(const std::string& text) {
    return extract<uint64_t>(text);
}

std::string Tools::toString(int32_t value) {
    return insert(value);
}
std::string Tools::toString(uint32_t value) {
    return insert(value);
}
std::string Tools::toString(float value) {
    return insert(value);
}
std::string Tools::toString(uint64_t value) {
    return insert(value);
}
std::string Tools::toString(uint16_t value) {
    return insert(value);
}

void Tools::split(const std::string& text, const std::string& separators, std::vector<std::string>& out) {
    size_t position = 0;
    for (;;) {
        const size_t found = text.find_first_of(separators, position);
        if (found == std::string::npos) {
            out.push_back(text.substr(position));
            return;
        }
        out.push_back(text.substr(position, found - position));
        position = found + 1;
    }
}

void Tools::split(std::string& text, const std::string& separators, std::vector<std::string>& out) {
    split(static_cast<const std::string&>(text), separators, out);
}

std::vector<std::string> Tools::split(const std::string& text, const std::string& separators) {
    std::vector<std::string> out;
    split(text, separators, out);
    return out;
}

engine::Vec2 Tools::ConvertPointFromGL(const engine::Vec2& point) {
    return {point.x, GlobleConfig::getInstance()->designSize.height - point.y};
}

}  // namespace cc
