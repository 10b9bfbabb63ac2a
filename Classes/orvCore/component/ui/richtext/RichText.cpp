/*
 * Lays out rich text: an ordered list of elements becomes child nodes set in rows. Markup enters
 * through appendXML, which wraps it in a font tag made from the defaults and lets a MyXMLVisitor
 * push the elements. Changes to elements or defaults mark the widget dirty, and formatText does
 * the work later: it drops the old nodes, fills rows while leftSpaceWidth_ counts the room left,
 * and has arrangeRows place them. The defaults share one map per widget, while tag handlers share
 * one table per process.
 */
#include "orvCore/component/ui/richtext/RichText.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <new>
#include <unordered_map>

#include "engine/media/utf8.h"
#include "engine/media/xml_escape.h"
#include "engine/media/xml_events.h"
#include "engine/services/files.h"
#include "engine/services/log.h"
#include "engine/view/application.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/ui/richtext/ListenerComponent.h"
#include "orvCore/component/ui/richtext/MyXMLVisitor.h"

namespace cc {
namespace {

// A static inside the function is built on first use, so tags can be registered during static
// initialisation whatever the order of the source files.
std::unordered_map<std::string, RichText::TagBehavior>& tagTable() {
    static std::unordered_map<std::string, RichText::TagBehavior> table;
    return table;
}

// -1 marks a character that is no hex digit; color3BWithString relies on the negative value to
// reject the text.
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Decides which code point is dropped at a wrap. Only these six ASCII blanks count; an ideographic
// space, for one, stays and opens the next row.
bool isWhiteSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// Word breaks lie at every code point that is not an ASCII letter or digit.
bool isWordSeparator(char32_t c) {
    // The range test must come before the cast, which would fold larger code points onto ASCII:
    // U+0141 would become 0x41, the letter A.
    return !(c < 128 && std::isalnum(static_cast<unsigned char>(c)));
}

// The known defaults and the kind each is kept in.
enum class DefaultKind { Float, Int, Bool, String };
// setDefaults skips keys that are not listed here, so a new default needs an entry to be settable
// through a map.
const std::unordered_map<std::string, DefaultKind>& knownDefaults() {
    static const std::unordered_map<std::string, DefaultKind> known = {
        {RichText::KEY_VERTICAL_SPACE, DefaultKind::Float},
        {RichText::KEY_WRAP_MODE, DefaultKind::Int},
        {RichText::KEY_HORIZONTAL_ALIGNMENT, DefaultKind::Int},
        {RichText::KEY_FONT_COLOR_STRING, DefaultKind::String},
        {RichText::KEY_FONT_SIZE, DefaultKind::Float},
        {RichText::KEY_FONT_FACE, DefaultKind::String},
        {RichText::KEY_ANCHOR_FONT_COLOR_STRING, DefaultKind::String},
        {RichText::KEY_ANCHOR_TEXT_BOLD, DefaultKind::Bool},
        {RichText::KEY_ANCHOR_TEXT_ITALIC, DefaultKind::Bool},
        {RichText::KEY_ANCHOR_TEXT_LINE, DefaultKind::String},
        {RichText::KEY_ANCHOR_TEXT_STYLE, DefaultKind::String},
        {RichText::KEY_ANCHOR_TEXT_OUTLINE_COLOR, DefaultKind::String},
        {RichText::KEY_ANCHOR_TEXT_OUTLINE_SIZE, DefaultKind::Int},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_COLOR, DefaultKind::String},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH, DefaultKind::Float},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT, DefaultKind::Float},
        {RichText::KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS, DefaultKind::Int},
        {RichText::KEY_ANCHOR_TEXT_GLOW_COLOR, DefaultKind::String},
    };
    return known;
}

engine::Color4B opaque(engine::Color3B color) {
    return engine::Color4B(color, 255);
}

}  // namespace

// ---- Tag table ----

void RichText::setTagDescription(const std::string& tag, bool isFontElement, TagHandler handler) {
    // A second registration under the same name replaces the first.
    tagTable()[tag] = TagBehavior{isFontElement, std::move(handler)};
}

void RichText::removeTagDescription(const std::string& tag) {
    tagTable().erase(tag);
}

// Null for an unknown tag. The pointer leads into the table: adding other tags leaves it valid,
// but removing this tag ends it and registering it again changes what it points to.
const RichText::TagBehavior* RichText::findTagDescription(const std::string& tag) {
    auto it = tagTable().find(tag);
    return it == tagTable().end() ? nullptr : &it->second;
}

// For plain text that is to be put into markup, because appendXML inserts its argument unescaped.
std::string RichText::escapeText(const std::string& text) {
    return engine::xmlEscape(text);
}

// ---- Colour texts ----

engine::Color3B RichText::color3BWithString(const std::string& color) {
    const engine::Color3B white{255, 255, 255};
    // Whatever is not # followed by 3, 6 or 8 hex digits gives white, a colour name such as "red"
    // included.
    if (color.empty() || color[0] != '#') return white;
    const std::string hex = color.substr(1);
    int digits[8] = {};
    if (hex.size() != 3 && hex.size() != 6 && hex.size() != 8) return white;
    for (size_t i = 0; i < hex.size(); ++i) {
        digits[i] = hexDigit(hex[i]);
        if (digits[i] < 0) return white;
    }
    // The short form doubles each digit, which is the same as multiplying by 17: f gives 15 * 17 =
    // 255 and 8 gives 136, or 0x88.
    if (hex.size() == 3) {
        return {static_cast<uint8_t>(digits[0] * 17), static_cast<uint8_t>(digits[1] * 17),
                static_cast<uint8_t>(digits[2] * 17)};
    }
    // With eight digits the last two, the alpha, must be valid but are dropped: "#ff800040" gives
    // (255, 128, 0).
    return {static_cast<uint8_t>(digits[0] * 16 + digits[1]),
            static_cast<uint8_t>(digits[2] * 16 + digits[3]),
            static_cast<uint8_t>(digits[4] * 16 + digits[5])};
}

// Gives lower-case text that color3BWithString reads back to the same colour: (255, 128, 0)
// becomes "#ff8000". The link setters store their colours this way.
std::string RichText::stringWithColor3B(engine::Color3B color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x", color.r, color.g, color.b);
    return text;
}

std::string RichText::stringWithColor4B(engine::Color4B color) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", color.r, color.g, color.b, color.a);
    return text;
}

// ---- Making ----

RichText* RichText::create() {
    auto* rich = new (std::nothrow) RichText();
    if (!rich) return nullptr;
    // On failure the reference that came with new is released here; on success autorelease passes
    // it on, and the caller must retain the widget or add it to a parent to keep it.
    if (!rich->init()) {
        rich->release();
        return nullptr;
    }
    rich->autorelease();
    return rich;
}

RichText* RichText::createWithXML(const std::string& xml, const ValueMap& defaults,
                                  const OpenUrlHandler& handleOpenUrl) {
    auto* rich = new (std::nothrow) RichText();
    if (!rich) return nullptr;
    if (!rich->init()) {
        rich->release();
        return nullptr;
    }
    // The defaults must be in place before appendXML, which builds its enclosing font tag from
    // them.
    rich->setDefaults(defaults);
    rich->setOpenUrlHandler(handleOpenUrl);
    // The result is not passed on: markup that is not well formed still yields a widget.
    rich->appendXML(xml);
    rich->autorelease();
    return rich;
}

// Seeds the values the getters would otherwise fall back on. Colours and sizes of the link effects
// are left out, so their getters supply them: white and -1 for outline, black, (2, -2) and 0 for
// shadow, white for glow.
bool RichText::init() {
    if (!Widget::init()) return false;
    defaults_[KEY_VERTICAL_SPACE] = 0.0;
    defaults_[KEY_WRAP_MODE] = static_cast<int>(WRAP_PER_WORD);
    defaults_[KEY_HORIZONTAL_ALIGNMENT] = static_cast<int>(ALIGN_LEFT);
    defaults_[KEY_FONT_COLOR_STRING] = "#ffffff";
    defaults_[KEY_FONT_SIZE] = 12.0;
    defaults_[KEY_FONT_FACE] = "Verdana";
    defaults_[KEY_ANCHOR_FONT_COLOR_STRING] = "#0000FF";
    defaults_[KEY_ANCHOR_TEXT_BOLD] = false;
    defaults_[KEY_ANCHOR_TEXT_ITALIC] = false;
    defaults_[KEY_ANCHOR_TEXT_LINE] = VALUE_TEXT_LINE_NONE;
    defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_NONE;
    return true;
}

// False means either that init failed or that the markup was not well formed; in the second case
// the widget itself has been set up.
bool RichText::initWithXML(const std::string& xml, const ValueMap& defaults,
                           const OpenUrlHandler& handleOpenUrl) {
    if (!init()) return false;
    setDefaults(defaults);
    openUrlHandler_ = handleOpenUrl;
    return appendXML(xml);
}

RichText::~RichText() = default;

// The font defaults take effect here, at parsing: changing size, face or colour later affects only
// markup appended afterwards. Wrap mode, alignment and vertical space are read at each layout
// instead.
bool RichText::appendXML(const std::string& xml) {
    char size[32];
    std::snprintf(size, sizeof size, "%f", getFontSize());
    // The font tag also gives the fragment the single root that XML demands, so plain text with a
    // few tags parses. Face and colour are escaped because they stand in quoted attributes; xml
    // goes in raw because it is markup.
    const std::string wrapped = "<font face=\"" + engine::xmlEscape(getFontFace()) + "\" size=\"" + size +
                                "\" color=\"" + engine::xmlEscape(getFontColor()) + "\">" + xml + "</font>";
    // A fresh visitor has no open frames, so no style carries over from an earlier call. Its
    // elements go to the end of the list.
    MyXMLVisitor visitor(this);
    if (engine::XmlEvents::parse(wrapped, visitor)) return true;
    engine::log::debug("RichText: the markup is not well formed: %s", xml.c_str());
    return false;
}

// ---- Elements ----

void RichText::pushBackElement(RichElement* element) {
    // Null is let through without effect, so callers can pass the result of a create unchecked.
    if (!element) return;
    elements_.emplace_back(element);
    markDirty();
}

void RichText::insertElement(RichElement* element, int index) {
    if (!element) return;
    // An index outside the list is clamped: -1 inserts at the front, and 9 in a list of three
    // appends.
    const size_t at = index < 0 ? 0 : std::min(static_cast<size_t>(index), elements_.size());
    elements_.insert(elements_.begin() + static_cast<std::ptrdiff_t>(at), engine::Ptr<RichElement>(element));
    markDirty();
}

void RichText::removeElement(int index) {
    // Unlike insertElement, an index outside the list does nothing here.
    if (index < 0 || static_cast<size_t>(index) >= elements_.size()) return;
    elements_.erase(elements_.begin() + index);
    markDirty();
}

void RichText::removeElement(RichElement* element) {
    // Only the first match goes; an element pushed twice stays in the list once.
    auto it = std::find_if(elements_.begin(), elements_.end(),
                           [element](const engine::Ptr<RichElement>& held) { return held.get() == element; });
    if (it == elements_.end()) return;
    elements_.erase(it);
    markDirty();
}

void RichText::removeAllElements() {
    elements_.clear();
    markDirty();
}

// ---- Defaults ----

std::string RichText::defaultString(const char* key, const char* fallback) const {
    auto it = defaults_.find(key);
    return it == defaults_.end() ? std::string(fallback) : it->second.asString();
}

// Stores the value in the kind the setter passes, without consulting knownDefaults, so each setter
// must hand over the kind listed there.
void RichText::setDefault(const char* key, engine::Value value) {
    defaults_[key] = std::move(value);
    markDirty();
}

// Merges into the present defaults: keys not given keep their values and unknown keys are skipped.
// Each value is converted to its listed kind, so the getters find the kind they expect.
void RichText::setDefaults(const ValueMap& defaults) {
    for (const auto& [key, value] : defaults) {
        auto known = knownDefaults().find(key);
        if (known == knownDefaults().end()) continue;
        switch (known->second) {
            case DefaultKind::Float:
                defaults_[key] = value.asDouble();
                break;
            case DefaultKind::Int:
                defaults_[key] = value.asInt();
                break;
            case DefaultKind::Bool:
                defaults_[key] = value.asBool();
                break;
            case DefaultKind::String:
                defaults_[key] = value.asString();
                break;
        }
    }
    markDirty();
}

void RichText::setWrapMode(WrapMode mode) {
    setDefault(KEY_WRAP_MODE, static_cast<int>(mode));
}

RichText::WrapMode RichText::getWrapMode() const {
    auto it = defaults_.find(KEY_WRAP_MODE);
    // setDefaults can store any integer, so all values but WRAP_PER_CHAR read as wrapping per
    // word.
    return it != defaults_.end() && it->second.asInt() == WRAP_PER_CHAR ? WRAP_PER_CHAR : WRAP_PER_WORD;
}

void RichText::setHorizontalAlignment(HorizontalAlignment alignment) {
    setDefault(KEY_HORIZONTAL_ALIGNMENT, static_cast<int>(alignment));
}

RichText::HorizontalAlignment RichText::getHorizontalAlignment() const {
    auto it = defaults_.find(KEY_HORIZONTAL_ALIGNMENT);
    const int value = it == defaults_.end() ? 0 : it->second.asInt();
    // An integer that is none of the three alignments reads as left.
    return value == ALIGN_CENTER ? ALIGN_CENTER : value == ALIGN_RIGHT ? ALIGN_RIGHT : ALIGN_LEFT;
}

void RichText::setFontColor(const std::string& color) {
    setDefault(KEY_FONT_COLOR_STRING, color);
}

std::string RichText::getFontColor() const {
    return defaultString(KEY_FONT_COLOR_STRING, "#ffffff");
}

engine::Color3B RichText::getFontColor3B() const {
    return color3BWithString(getFontColor());
}

void RichText::setFontSize(float size) {
    setDefault(KEY_FONT_SIZE, size);
}

float RichText::getFontSize() const {
    auto it = defaults_.find(KEY_FONT_SIZE);
    return it == defaults_.end() ? kFallbackFontSize : it->second.asFloat(kFallbackFontSize);
}

void RichText::setFontFace(const std::string& face) {
    setDefault(KEY_FONT_FACE, face);
}

std::string RichText::getFontFace() const {
    return defaultString(KEY_FONT_FACE, "Verdana");
}

void RichText::setAnchorFontColor(const std::string& color) {
    setDefault(KEY_ANCHOR_FONT_COLOR_STRING, color);
}

std::string RichText::getAnchorFontColor() const {
    return defaultString(KEY_ANCHOR_FONT_COLOR_STRING, "#0000FF");
}

engine::Color3B RichText::getAnchorFontColor3B() const {
    return color3BWithString(getAnchorFontColor());
}

void RichText::setAnchorTextBold(bool enable) {
    setDefault(KEY_ANCHOR_TEXT_BOLD, enable);
}

bool RichText::isAnchorTextBoldEnabled() const {
    auto it = defaults_.find(KEY_ANCHOR_TEXT_BOLD);
    return it != defaults_.end() && it->second.asBool();
}

void RichText::setAnchorTextItalic(bool enable) {
    setDefault(KEY_ANCHOR_TEXT_ITALIC, enable);
}

bool RichText::isAnchorTextItalicEnabled() const {
    auto it = defaults_.find(KEY_ANCHOR_TEXT_ITALIC);
    return it != defaults_.end() && it->second.asBool();
}

// Strike-through and underline of links share one key, so switching one on replaces the other.
// Switching off clears the key only if this kind is in force: with underline on,
// setAnchorTextDel(false) changes nothing.
void RichText::setAnchorTextDel(bool enable) {
    if (enable)
        setDefault(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_DEL);
    else if (isAnchorTextDelEnabled())
        setDefault(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_NONE);
}

bool RichText::isAnchorTextDelEnabled() const {
    return defaultString(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_NONE) == VALUE_TEXT_LINE_DEL;
}

// The counterpart of setAnchorTextDel on the same key, with the same rule for switching off.
void RichText::setAnchorTextUnderline(bool enable) {
    if (enable)
        setDefault(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_UNDER);
    else if (isAnchorTextUnderlineEnabled())
        setDefault(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_NONE);
}

bool RichText::isAnchorTextUnderlineEnabled() const {
    return defaultString(KEY_ANCHOR_TEXT_LINE, VALUE_TEXT_LINE_NONE) == VALUE_TEXT_LINE_UNDER;
}

// Outline, shadow and glow share the style key, so enabling one ends the others. Disabling resets
// the key only when outline is in force, and leaves the stored colour and size in the map.
void RichText::setAnchorTextOutline(bool enable, engine::Color3B color, int size) {
    if (enable) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_OUTLINE;
        defaults_[KEY_ANCHOR_TEXT_OUTLINE_COLOR] = stringWithColor3B(color);
        defaults_[KEY_ANCHOR_TEXT_OUTLINE_SIZE] = size;
    } else if (isAnchorTextOutlineEnabled()) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_NONE;
    }
    markDirty();
}

bool RichText::isAnchorTextOutlineEnabled() const {
    return defaultString(KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_NONE) == VALUE_TEXT_STYLE_OUTLINE;
}

engine::Color3B RichText::getAnchorTextOutlineColor3B() const {
    return color3BWithString(defaultString(KEY_ANCHOR_TEXT_OUTLINE_COLOR, "#ffffff"));
}

int RichText::getAnchorTextOutlineSize() const {
    auto it = defaults_.find(KEY_ANCHOR_TEXT_OUTLINE_SIZE);
    return it == defaults_.end() ? -1 : it->second.asInt(-1);
}

void RichText::setAnchorTextShadow(bool enable, engine::Color3B color, engine::Size offset, int blurRadius) {
    // Writes the map directly and marks the widget dirty once at the end instead of once for each
    // key.
    if (enable) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_SHADOW;
        defaults_[KEY_ANCHOR_TEXT_SHADOW_COLOR] = stringWithColor3B(color);
        defaults_[KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH] = offset.width;
        defaults_[KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT] = offset.height;
        defaults_[KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS] = blurRadius;
    } else if (isAnchorTextShadowEnabled()) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_NONE;
    }
    markDirty();
}

bool RichText::isAnchorTextShadowEnabled() const {
    return defaultString(KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_NONE) == VALUE_TEXT_STYLE_SHADOW;
}

engine::Color3B RichText::getAnchorTextShadowColor3B() const {
    return color3BWithString(defaultString(KEY_ANCHOR_TEXT_SHADOW_COLOR, "#000000"));
}

engine::Size RichText::getAnchorTextShadowOffset() const {
    auto w = defaults_.find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH);
    auto h = defaults_.find(KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT);
    // Each side falls back on its own: with only a width of 5 stored, the offset is (5, -2).
    return {w == defaults_.end() ? 2.0f : w->second.asFloat(2),
            h == defaults_.end() ? -2.0f : h->second.asFloat(-2)};
}

int RichText::getAnchorTextShadowBlurRadius() const {
    auto it = defaults_.find(KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS);
    return it == defaults_.end() ? 0 : it->second.asInt();
}

void RichText::setAnchorTextGlow(bool enable, engine::Color3B color) {
    if (enable) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_GLOW;
        defaults_[KEY_ANCHOR_TEXT_GLOW_COLOR] = stringWithColor3B(color);
    } else if (isAnchorTextGlowEnabled()) {
        defaults_[KEY_ANCHOR_TEXT_STYLE] = VALUE_TEXT_STYLE_NONE;
    }
    markDirty();
}

bool RichText::isAnchorTextGlowEnabled() const {
    return defaultString(KEY_ANCHOR_TEXT_STYLE, VALUE_TEXT_STYLE_NONE) == VALUE_TEXT_STYLE_GLOW;
}

engine::Color3B RichText::getAnchorTextGlowColor3B() const {
    return color3BWithString(defaultString(KEY_ANCHOR_TEXT_GLOW_COLOR, "#ffffff"));
}

void RichText::setVerticalSpace(float space) {
    setDefault(KEY_VERTICAL_SPACE, space);
}

float RichText::getVerticalSpace() const {
    auto it = defaults_.find(KEY_VERTICAL_SPACE);
    return it == defaults_.end() ? 0.0f : it->second.asFloat();
}

// ---- Links ----

void RichText::openUrl(const std::string& url) {
    if (openUrlHandler_) {
        // A copy, because the handler may set another handler or release the widget while it runs,
        // which would destroy the function being called. No member is touched after the call.
        const OpenUrlHandler handler = openUrlHandler_;
        handler(url);
        return;
    }
    if (engine::Application* app = engine::Application::instance()) {
        app->openUrl(url);
        return;
    }
    engine::log::debug("RichText: no application to open %s", url.c_str());
}

// ---- Layout ----

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    // Setting the mode already in force returns early and so costs no new layout.
    if (ignore == isIgnoreContentAdaptWithSize()) return;
    markDirty();
    Widget::ignoreContentAdaptWithSize(ignore);
}

void RichText::onSizeChanged() {
    // The layout may change the size itself in adaptive mode. Without this test that change would
    // mark the widget dirty again after every layout.
    if (!formatting_) markDirty();
    Widget::onSizeChanged();
}

engine::Label* RichText::makeLabel(const RichElementText& element, const std::string& text) {
    const std::string& face = element.getFontName();
    engine::Label* label = nullptr;
    // A face that names an existing file is loaded as a TrueType font. Other names, and a file
    // that yields no label, go to the system fonts.
    if (!face.empty() && engine::Files::instance().exists(face)) {
        engine::TtfConfig config;
        config.fontFilePath = face;
        config.fontSize = element.getFontSize();
        label = engine::Label::ttf(config, text);
    }
    if (!label) label = engine::Label::system(face, element.getFontSize(), text);
    if (!label) return nullptr;
    if (element.hasFlag(RichElementText::ITALICS_FLAG)) label->enableItalics();
    if (element.hasFlag(RichElementText::BOLD_FLAG)) label->enableBold();
    if (element.hasFlag(RichElementText::UNDERLINE_FLAG)) label->enableUnderline();
    if (element.hasFlag(RichElementText::STRIKETHROUGH_FLAG)) label->enableStrikethrough();
    const RichElementText::Effects& effects = element.getEffects();
    // Effects are applied only with their flag; the parameters in an element without it have no
    // effect.
    if (element.hasFlag(RichElementText::OUTLINE_FLAG))
        label->enableOutline(opaque(effects.outlineColor), effects.outlineSize);
    if (element.hasFlag(RichElementText::SHADOW_FLAG))
        label->enableShadow(opaque(effects.shadowColor), effects.shadowOffset, effects.shadowBlurRadius);
    if (element.hasFlag(RichElementText::GLOW_FLAG)) label->enableGlow(opaque(effects.glowColor));
    return label;
}

void RichText::styleLabel(engine::Label* label, const RichElementText& element) {
    label->setColor(element.getColor());
    label->setOpacity(element.getOpacity());
    if (element.hasFlag(RichElementText::URL_FLAG)) {
        // The label may outlive the widget if something else holds it, so the callback checks this
        // token before it uses the raw this. The token is weak and keeps nothing alive.
        std::weak_ptr<void> alive = aliveToken();
        ListenerComponent::create(label, element.getUrl(), [this, alive](const std::string& url) {
            if (!alive.expired()) openUrl(url);
        });
    }
}

// Every placed node is held twice: rows_ serves the layout in progress and is cleared at its end,
// while renderers_ stays until the next layout, for removing the nodes and collecting letters.
void RichText::pushToRow(engine::Node* node) {
    if (rows_.empty()) rows_.emplace_back();
    rows_.back().emplace_back(node);
    renderers_.emplace_back(node);
}

// Opens a row with the full width free, whatever was left, or overdrawn, on the one before.
void RichText::addNewLine() {
    leftSpaceWidth_ = customSize().width;
    rows_.emplace_back();
}

size_t RichText::splitPosition(engine::Label* scratch, const std::u32string& text, float available,
                               bool startsRow) const {
    const size_t n = text.size();
    // Widths of prefixes grow with their length, so the walks of both modes (back from the end for
    // the first prefix that fits) come down to the longest fitting prefix, found by halving.
    auto fits = [&](size_t length) {
        // Measures on a label with the element's own font and style, so the result matches what
        // will be shown. This overwrites the label's text, and the caller must not place that
        // label afterwards.
        scratch->setText(engine::utf8::encode(std::u32string_view(text).substr(0, length)));
        return scratch->contentSize().width <= available;
    };
    if (getWrapMode() == WRAP_PER_CHAR) {
        size_t low = 0, high = n;  // the answer lies in [low, high]; fits(0) always holds
        while (low < high) {
            // Rounded up so that low = mid always advances; rounded down, low 3 and high 4 would
            // repeat for ever. With ten code points of which six fit, mid runs 5, 8, 6, 7 and the
            // search ends at 6.
            const size_t mid = (low + high + 1) / 2;
            if (fits(mid))
                low = mid;
            else
                high = mid - 1;
        }
        // A row with nothing on it takes one code point even if that is too wide; returning 0
        // would let the caller's loop run without end.
        return startsRow && low == 0 && n > 0 ? 1 : low;
    }

    std::vector<size_t> separators;
    // Collects the indexes before which the text may break: "ab cd ef" gives 2 and 5, so the
    // prefixes tried are "ab" and "ab cd".
    for (size_t i = 0; i < n; ++i) {
        if (isWordSeparator(text[i])) separators.push_back(i);
    }
    // A single unbroken word moves to the next row, or stays whole and runs over the end if it
    // already starts one.
    if (separators.empty()) return startsRow ? n : 0;
    // The last separator whose prefix fits.
    size_t low = 0, high = separators.size();  // candidates [0, high); low: count known to fit
    while (low < high) {
        // Here low counts the separators that fit. If "ab cd" fits and "ab cd ef" does not, mid is
        // 1, low becomes 2 and the answer is separators[1] = 5.
        const size_t mid = (low + high) / 2;
        if (fits(separators[mid]))
            low = mid + 1;
        else
            high = mid;
    }
    if (low > 0) {
        const size_t position = separators[low - 1];
        // A row that starts with the break point takes at least the first word.
        if (position > 0 || !startsRow) return position;
    }
    if (!startsRow) return 0;
    // Nothing fits: the first word stays on this row, over its end.
    for (size_t separator : separators) {
        // Index 0 is passed over because it would leave the row empty: " longword x" breaks at 9,
        // after the word.
        if (separator > 0) return separator;
    }
    return n;
}

void RichText::handleTextRenderer(const RichElementText& element) {
    const float width = customSize().width;
    std::string text = element.getText();
    // Each pass either places the whole remaining text and ends, or places a prefix and goes round
    // again with the rest on a new row.
    while (true) {
        engine::Label* label = makeLabel(element, text);
        if (!label) return;
        const float textWidth = label->contentSize().width;
        leftSpaceWidth_ -= textWidth;
        // A widget without width has no rows to wrap into: the text stays whole.
        if (leftSpaceWidth_ >= 0 || !(width > 0)) {
            styleLabel(label, element);
            pushToRow(label);
            return;
        }
        // Undoes the subtraction above: with 30 left and a text 50 wide, leftSpaceWidth_ is -20
        // and available is 30 again.
        const float available = leftSpaceWidth_ + textWidth;
        const bool startsRow = available == width;
        const std::u32string codePoints = engine::utf8::decode(text);
        const size_t split = splitPosition(label, codePoints, available, startsRow);
        // A split of 0 puts nothing on this row; the whole text is tried again on the next one.
        if (split > 0) {
            engine::Label* left =
                makeLabel(element, engine::utf8::encode(std::u32string_view(codePoints).substr(0, split)));
            if (left) {
                styleLabel(left, element);
                pushToRow(left);
            }
        }
        addNewLine();
        size_t rest = split;
        // Drops just one blank at the break, so a second one indents the next row. Other
        // separators, such as a comma, are kept and open the next row.
        if (rest < codePoints.size() && isWhiteSpace(codePoints[rest])) ++rest;
        // Nothing is left, for example when the text ended in that blank. The row opened above
        // stays open for the next element.
        if (rest >= codePoints.size()) return;
        text = engine::utf8::encode(std::u32string_view(codePoints).substr(rest));
    }
}

void RichText::handleImageRenderer(const RichElementImage& element, bool measured) {
    // A missing picture is skipped; so is one named outside the app's files.
    if (!Tools::isRelativeName(element.getFilePath())) return;
    engine::Sprite* sprite = engine::Sprite::create(element.getFilePath());
    if (!sprite) return;
    const engine::Size natural = sprite->contentSize();
    const bool sized = element.getWidth() != -1 || element.getHeight() != -1;
    // Each axis scales on its own: a width of 50 alone shows a picture of 200 x 100 as 50 x 100.
    // The tests for a natural size above 0 avoid a division by zero.
    float sx = 1, sy = 1;
    if (element.getWidth() != -1 && natural.width > 0) sx = element.getWidth() / natural.width;
    if (element.getHeight() != -1 && natural.height > 0) sy = element.getHeight() / natural.height;
    sprite->setScale(sx, sy);
    sprite->setColor(element.getColor());
    sprite->setOpacity(element.getOpacity());
    // The box of the scaled picture is what the rows measure.
    engine::Node* box = engine::Node::create();
    box->setCascadeColorEnabled(true);
    box->setCascadeOpacityEnabled(true);
    box->setContentSize({natural.width * sx, natural.height * sy});
    // Half the scaled size is the middle of the box, whose own origin is its lower left corner.
    sprite->setPosition(natural.width * sx / 2, natural.height * sy / 2);
    box->add(sprite);
    if (measured)
        handleCustomRenderer(box);
    else
        pushToRow(box);
    if ((measured || sized) && !element.getUrl().empty()) {
        std::weak_ptr<void> alive = aliveToken();
        ListenerComponent::create(box, element.getUrl(), [this, alive](const std::string& url) {
            if (!alive.expired()) openUrl(url);
        });
    }
}

// Places a node that cannot be split. With a row width of 100, 30 left and a node of 50, the count
// falls to -20, a new row sets it back to 100, and the second subtraction leaves 50.
void RichText::handleCustomRenderer(engine::Node* node) {
    const float width = node->contentSize().width;
    leftSpaceWidth_ -= width;
    if (leftSpaceWidth_ >= 0) {
        pushToRow(node);
        return;
    }
    addNewLine();
    pushToRow(node);
    leftSpaceWidth_ -= width;
}

void RichText::formatText() {
    // Costs nothing while the layout is current, so methods that need placed nodes can simply call
    // it first.
    if (!dirty_) return;
    formatting_ = true;
    // Keeps the widget alive until the end, whatever removing and detaching nodes sets off.
    engine::Ptr<RichText> hold(this);
    for (const engine::Ptr<engine::Node>& node : renderers_) {
        // A custom node may have been moved to another parent since the last layout; it is then
        // left where it is.
        if (node->parent() == this) removeProtectedChild(node.get(), false);
    }
    renderers_.clear();
    letters_.clear();
    // The letters belong to labels just dropped; they are gathered again only when getAllLetters
    // asks for them.
    lettersStale_ = true;
    rows_.clear();
    // One open row stands ready for the first node; addNewLine adds the others.
    rows_.emplace_back();
    leftSpaceWidth_ = customSize().width;

    const bool adaptive = isIgnoreContentAdaptWithSize();
    // A copy: custom nodes may belong to elements that a callback removes.
    const std::vector<engine::Ptr<RichElement>> elements = elements_;
    for (const engine::Ptr<RichElement>& held : elements) {
        RichElement* element = held.get();
        switch (element->getType()) {
            case RichElement::Type::TEXT: {
                const auto& text = static_cast<const RichElementText&>(*element);
                // In adaptive mode there is no width to wrap to, so each text stays one label.
                if (!adaptive) {
                    handleTextRenderer(text);
                } else if (engine::Label* label = makeLabel(text, text.getText())) {
                    styleLabel(label, text);
                    pushToRow(label);
                }
                break;
            }
            case RichElement::Type::IMAGE:
                handleImageRenderer(static_cast<const RichElementImage&>(*element), !adaptive);
                break;
            case RichElement::Type::CUSTOM: {
                engine::Node* node = static_cast<RichElementCustomNode*>(element)->getCustomNode();
                if (!node) break;
                // A node can have only one parent, so it must leave its present one before
                // arrangeRows adds it here.
                if (node->parent()) node->detach(false);
                if (adaptive)
                    pushToRow(node);
                else
                    handleCustomRenderer(node);
                break;
            }
            case RichElement::Type::NEWLINE:
                addNewLine();
                break;
        }
    }
    arrangeRows();
    rows_.clear();
    dirty_ = false;
    // Comes after arrangeRows, which works out adaptiveSize_, and before formatting_ is cleared,
    // so that onSizeChanged sees the change as the layout's own.
    if (adaptive) updateContentSizeFromRenderer();
    formatting_ = false;
}

// Lays out first if needed, then gathers the letters once and returns the same list until the next
// layout.
const std::vector<engine::Ptr<engine::Sprite>>& RichText::getAllLetters() {
    formatText();
    if (!lettersStale_) return letters_;
    lettersStale_ = false;
    letters_.clear();
    for (const engine::Ptr<engine::Node>& node : renderers_) {
        auto* label = dynamic_cast<engine::Label*>(node.get());
        if (!label) continue;
        for (size_t i = 0; i < label->stringLength(); ++i) {
            // Null letters are left out, so an index in this list need not be an index in the
            // text.
            if (engine::Sprite* letter = label->letter(i)) letters_.emplace_back(letter);
        }
    }
    return letters_;
}

// Shifts a row that arrangeRows has already placed from x = 0, which is why left alignment needs
// no work.
void RichText::alignRow(Row& row, float rowWidth, float width) {
    const HorizontalAlignment alignment = getHorizontalAlignment();
    if (alignment == ALIGN_LEFT || row.empty()) return;
    // The blanks that end the row take no room.
    if (auto* last = dynamic_cast<engine::Label*>(row.back().get())) {
        const std::string& text = last->text();
        const size_t end = text.find_last_not_of(" \t\r\n\f\v");
        // A label of nothing but blanks becomes empty.
        const std::string trimmed = end == std::string::npos ? std::string() : text.substr(0, end + 1);
        if (trimmed.size() != text.size()) {
            const float before = last->contentSize().width;
            last->setText(trimmed);
            // Only the lost width is taken off. A row of 80 that loses 10 in a width of 100 shifts
            // by 15 when centred and by 30 when right-aligned.
            rowWidth -= before - last->contentSize().width;
        }
    }
    const float shift = alignment == ALIGN_CENTER ? (width - rowWidth) / 2 : width - rowWidth;
    for (const engine::Ptr<engine::Node>& node : row)
        node->setX(node->x() + shift);
}

void RichText::arrangeRows() {
    const float verticalSpace = getVerticalSpace();
    const bool adaptive = isIgnoreContentAdaptWithSize();
    std::vector<float> heights;
    std::vector<float> widths;
    float totalHeight = 0;
    float widest = 0;
    float allNodes = 0;
    // First pass: a row is as high as its tallest node. The heights must be known before placing,
    // since the rows are set from the top down.
    for (const Row& row : rows_) {
        float height = 0;
        float width = 0;
        for (const engine::Ptr<engine::Node>& node : row) {
            height = std::max(height, node->contentSize().height);
            width += node->contentSize().width;
        }
        heights.push_back(height);
        widths.push_back(width);
        totalHeight += height;
        widest = std::max(widest, width);
        allNodes += width;
    }

    float y = adaptive ? totalHeight : customSize().height;
    for (size_t r = 0; r < rows_.size(); ++r) {
        // y is the lower edge of the row. With a fixed size the space goes above each row, the
        // first included: height 100, space 5 and rows of 20 and 30 give y = 75 and then 40.
        y -= adaptive ? heights[r] : heights[r] + verticalSpace;
        float x = 0;
        for (const engine::Ptr<engine::Node>& node : rows_[r]) {
            const engine::Size size = node->contentSize();
            node->setAnchor({0, 0});
            // Lower nodes are centred in the row: a node 20 high in a row of 30 sits 5 above its
            // lower edge. The anchor at the corner makes x and y its lower left.
            node->setPosition(x, y + (heights[r] - size.height) / 2);
            addProtectedChild(node.get(), 1);
            x += size.width;
        }
    }
    const float alignWidth = adaptive ? allNodes : customSize().width;
    // Runs after all nodes have their x, because alignRow only adds a shift to it.
    for (size_t r = 0; r < rows_.size(); ++r)
        alignRow(rows_[r], widths[r], alignWidth);

    if (adaptive) {
        adaptiveSize_ = {allNodes, totalHeight};
        realSize_ = adaptiveSize_;
        rowCount_ = 1;
    } else {
        // Taken from the first pass, so blanks that alignRow trims still count in the width, and
        // vertical space is not part of the height.
        realSize_ = {widest, totalHeight};
        rowCount_ = static_cast<int>(rows_.size());
    }
}

}  // namespace cc
