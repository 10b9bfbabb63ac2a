#include "orvCore/component/base/Tools.h"

#include <cstdio>
#include <locale>
#include <sstream>

#include "engine/nodes/render_target.h"
#include "engine/view/context.h"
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

bool Tools::isRelativeName(const std::string& name) {
    if (name.empty() || name.front() == '/' || name.find('\0') != std::string::npos) return false;
    size_t start = 0;
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string::npos) end = name.size();
        if (name.compare(start, end - start, "..") == 0) return false;
        start = end + 1;
    }
    return true;
}

engine::Vec2 Tools::ConvertPointFromGL(const engine::Vec2& point) {
    return {point.x, GlobleConfig::getInstance()->designSize.height - point.y};
}

}  // namespace cc

// ---- Screenshots ----

namespace cc {
namespace {

engine::Size windowSize() {
    engine::Context* context = engine::Context::current();
    if (context && context->view()) return context->view()->designSize();
    return GlobleConfig::getInstance()->designSize;
}

// Draws the node into the target and, with save, writes it under the next serial number.
engine::RenderTarget* shoot(engine::RenderTarget* target, bool save,
                            const Tools::ScreenShotCallback& callback, engine::Node* node, int& serial) {
    if (!target) return nullptr;
    if (!node) {
        engine::Context* context = engine::Context::current();
        node = context ? context->scenes().running() : nullptr;
    }
    target->begin(engine::Color4F{0, 0, 0, 0});
    if (node) target->capture(node);
    target->end();
    if (!save) {
        if (callback) callback(target, "");
        return target;
    }
    char name[32];
    std::snprintf(name, sizeof name, "ScreenShot_%04d.png", ++serial);
    target->save(name, engine::RenderTarget::FileFormat::Png, true,
                 [callback](engine::RenderTarget* saved, const std::string& path) {
                     if (callback) callback(saved, path);
                 });
    return target;
}

}  // namespace

engine::RenderTarget* Tools::screenShot(bool save, const ScreenShotCallback& callback, engine::Node* node,
                                        engine::PixelFormat format) {
    static int s_iSerialNumber = 0;
    const engine::Size size = windowSize();
    engine::RenderTarget* target =
        engine::RenderTarget::create(static_cast<int>(size.width), static_cast<int>(size.height), format);
    return shoot(target, save, callback, node, s_iSerialNumber);
}

engine::RenderTarget* Tools::screenShot(engine::RenderTarget* target, bool save,
                                        const ScreenShotCallback& callback, engine::Node* node) {
    static int s_iSerialNumber = 0;
    return shoot(target, save, callback, node, s_iSerialNumber);
}

}  // namespace cc
