/*
 * Lays out text in a TTF, system or bitmap font and records it as one draw command. The
 * initialisers and the setters that affect layout store their values and then call relayout(),
 * which breaks the text into lines, applies the overflow mode, sets the content size and moves the
 * letter sprites. draw() and letterCell() read the stored lines_, renderedSize_ and textHeight_,
 * so a new setter that affects layout must end in relayout() too. Colours and effects skip it,
 * since no measurement uses them.
 */
#include "engine/nodes/label.h"

#include <algorithm>
#include <cmath>

#include "engine/media/text_metrics.h"
#include "engine/media/utf8.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {

template <class F>
Label* make(F&& initialise) {
    // The label joins the autorelease pool only after its initialiser succeeds; a failed one is
    // released at once and the caller gets null.
    auto* label = new (std::nothrow) Label();
    if (!label) return nullptr;
    if (!initialise(*label)) {
        label->release();
        return nullptr;
    }
    label->autorelease();
    return label;
}

bool fontFileExists(const std::string& file, const char* kind) {
    if (!file.empty() && Files::instance().exists(file)) return true;
    log::tagged("engine", log::Level::Warn, "label: %s font \"%s\" not found", kind, file.c_str());
    return false;
}

bool isBlank(char32_t c) {
    // U+3000 is the full-width ideographic space. Blank characters get no letter sprite and count
    // no quad.
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == 0x3000;
}

float sane(float v) {
    // NaN and infinity become 0, which for widths and heights means no limit, so they never reach
    // the layout arithmetic.
    return std::isfinite(v) ? v : 0;
}

}  // namespace

Label* Label::create() {
    return make([](Label& l) { return l.initSystem("", 12, ""); });
}

Label* Label::ttf(const TtfConfig& config, const std::string& text, TextHAlign align, float maxLineWidth) {
    return make([&](Label& l) { return l.initTtf(config, text, align, maxLineWidth); });
}

Label* Label::ttf(const std::string& text, const std::string& fontFile, float fontSize, Size dimensions,
                  TextHAlign hAlign, TextVAlign vAlign) {
    TtfConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    Label* label = ttf(config, text, hAlign);
    // A missing font file gives null here. The box is applied after creation, and each setter lays
    // the text out again.
    if (label) {
        label->setDimensions(dimensions.width, dimensions.height);
        label->setVerticalAlignment(vAlign);
    }
    return label;
}

Label* Label::system(const std::string& font, float size, const std::string& text, Size dimensions,
                     TextHAlign hAlign, TextVAlign vAlign) {
    Label* label = make([&](Label& l) { return l.initSystem(font, size, text); });
    if (label) {
        label->setDimensions(dimensions.width, dimensions.height);
        label->setAlignment(hAlign, vAlign);
    }
    return label;
}

Label* Label::bitmap(const std::string& fontFile, const std::string& text, TextHAlign align,
                     float maxLineWidth) {
    return make([&](Label& l) { return l.initBitmap(fontFile, text, align, maxLineWidth); });
}

// The common last step of the initialisers. It lays out at once, so font, text and alignment must
// be stored before it is called.
bool Label::init() {
    setAnchor({0.5f, 0.5f});
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    relayout();
    return true;
}

bool Label::initTtf(const TtfConfig& config, const std::string& text, TextHAlign align, float maxLineWidth) {
    // The file is checked before any field changes.
    if (!fontFileExists(config.fontFilePath, "TTF")) return false;
    kind_ = Kind::Ttf;
    ttf_ = config;
    applyTtfStyles();
    hAlign_ = align;
    maxLineWidth_ = std::max(0.f, sane(maxLineWidth));
    text_ = text;
    // text_ and codePoints_ must change together: layout and letter indices count code points, not
    // bytes.
    codePoints_ = utf8::decode(text);
    return init();
}

bool Label::initSystem(const std::string& font, float size, const std::string& text) {
    kind_ = Kind::System;
    systemFont_ = font;
    // Zero, negative and NaN sizes all fail the comparison and fall back to 12.
    systemSize_ = size > 0 ? size : 12;
    text_ = text;
    codePoints_ = utf8::decode(text);
    return init();
}

bool Label::initBitmap(const std::string& fontFile, const std::string& text, TextHAlign align,
                       float maxLineWidth) {
    if (!fontFileExists(fontFile, "bitmap")) return false;
    useBitmapFont(fontFile);
    hAlign_ = align;
    maxLineWidth_ = std::max(0.f, sane(maxLineWidth));
    text_ = text;
    codePoints_ = utf8::decode(text);
    return init();
}

void Label::useBitmapFont(const std::string& fontFile) {
    kind_ = Kind::Bitmap;
    bitmapFont_ = fontFile;
    // The size comes from the font's metrics, with the default for a font that reports none.
    // Layout is left to the caller.
    const float size = TextMetrics::current().bitmapFontSize(fontFile);
    bitmapSize_ = size > 0 ? size : kDefaultBitmapFontSize;
}

// Config styles are only added, never taken away: a label already bold stays bold under a config
// whose bold flag is false. disableEffect() is the way to turn one off.
void Label::applyTtfStyles() {
    if (ttf_.outlineSize > 0) {
        outline_ = true;
        outlineSize_ = ttf_.outlineSize;
    }
    bold_ = bold_ || ttf_.bold;
    italics_ = italics_ || ttf_.italics;
    underline_ = underline_ || ttf_.underline;
    strikethrough_ = strikethrough_ || ttf_.strikethrough;
}

// --- Text and fonts ---

void Label::setText(const std::string& text) {
    // Equal text skips the layout, which makes repeated calls with the same string cheap.
    if (text == text_) return;
    text_ = text;
    codePoints_ = utf8::decode(text);
    relayout();
}

bool Label::setTtfConfig(const TtfConfig& config) {
    // On failure the label keeps its current font and layout.
    if (!fontFileExists(config.fontFilePath, "TTF")) return false;
    kind_ = Kind::Ttf;
    ttf_ = config;
    applyTtfStyles();
    relayout();
    return true;
}

void Label::setSystemFontName(const std::string& font) {
    systemFont_ = font;
    if (kind_ != Kind::System) {
        kind_ = Kind::System;
        systemSize_ = fontSize();
    }
    relayout();
}

void Label::setSystemFontSize(float size) {
    // An unusable size keeps the old one. The value is stored for other font kinds too, but only a
    // system font is laid out again.
    systemSize_ = size > 0 ? size : systemSize_;
    if (kind_ == Kind::System) relayout();
}

bool Label::setBitmapFontPath(const std::string& fontFile) {
    // Naming the current font again keeps a size set through setBitmapFontSize(), while a change
    // of font replaces it with the new font's own.
    if (kind_ == Kind::Bitmap && fontFile == bitmapFont_) return true;
    if (!fontFileExists(fontFile, "bitmap")) return false;
    useBitmapFont(fontFile);
    relayout();
    return true;
}

void Label::setBitmapFontSize(float size) {
    // Written as a negation so that NaN is refused as well.
    if (!(size > 0)) return;
    bitmapSize_ = size;
    if (kind_ == Kind::Bitmap) relayout();
}

// The requested size, before any shrinking; the size in use is renderedSize_.
float Label::fontSize() const {
    switch (kind_) {
        case Kind::Ttf:
            return ttf_.fontSize > 0 ? ttf_.fontSize : 12;
        case Kind::Bitmap:
            return bitmapSize_;
        case Kind::System:
            break;
    }
    return systemSize_;
}

// --- Colours and effects ---

void Label::setTextColor(Color4B color) {
    textColor_ = color;
}

void Label::enableOutline(Color4B color, int size) {
    outline_ = true;
    outlineColor_ = color;
    // A size of zero or less keeps the previous outline width.
    if (size > 0) outlineSize_ = size;
    if (kind_ == Kind::Ttf) ttf_.outlineSize = outlineSize_;
}

void Label::enableGlow(Color4B color) {
    glow_ = true;
    glowColor_ = color;
}

void Label::enableShadow(Color4B color, Size offset, int blurRadius) {
    shadow_ = true;
    shadowColor_ = color;
    shadowOffset_ = offset;
    shadowBlur_ = std::max(0, blurRadius);
}

void Label::enableBold() {
    bold_ = true;
}

void Label::enableItalics() {
    italics_ = true;
}

void Label::enableUnderline() {
    underline_ = true;
}

void Label::enableStrikethrough() {
    strikethrough_ = true;
}

void Label::disableEffect(Effect effect) {
    const bool all = effect == Effect::All;
    if (all || effect == Effect::Outline) {
        outline_ = false;
        if (kind_ == Kind::Ttf) ttf_.outlineSize = 0;
    }
    if (all || effect == Effect::Shadow) shadow_ = false;
    if (all || effect == Effect::Glow) glow_ = false;
    // The config's flag is cleared along with the label's, so the two do not disagree.
    if (all || effect == Effect::Bold) bold_ = ttf_.bold = false;
    if (all || effect == Effect::Italics) italics_ = ttf_.italics = false;
    if (all || effect == Effect::Underline) underline_ = ttf_.underline = false;
    if (all || effect == Effect::Strikethrough) strikethrough_ = ttf_.strikethrough = false;
}

// --- Layout ---

void Label::setHorizontalAlignment(TextHAlign align) {
    hAlign_ = align;
    relayout();
}

void Label::setVerticalAlignment(TextVAlign align) {
    vAlign_ = align;
    relayout();
}

void Label::setAlignment(TextHAlign h, TextVAlign v) {
    hAlign_ = h;
    vAlign_ = v;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // 0 on an axis leaves it unbounded, and the content size then follows the text.
    dimensions_ = {std::max(0.f, sane(width)), std::max(0.f, sane(height))};
    relayout();
}

void Label::enableWrap(bool on) {
    wrap_ = on;
    relayout();
}

void Label::setLineBreakWithoutSpace(bool on) {
    breakAnywhere_ = on;
    relayout();
}

void Label::setOverflow(Overflow overflow) {
    overflow_ = overflow;
    // Height can follow the text only if lines wrap. Leaving this mode later does not switch
    // wrapping off again.
    if (overflow == Overflow::ResizeHeight) wrap_ = true;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    maxLineWidth_ = std::max(0.f, sane(width));
    relayout();
}

void Label::setAdditionalKerning(float kerning) {
    kerning_ = sane(kerning);
    relayout();
}

void Label::setLineSpacing(float spacing) {
    lineSpacing_ = sane(spacing);
    relayout();
}

void Label::setLineHeight(float height) {
    lineHeight_ = std::max(0.f, sane(height));
    relayout();
}

float Label::lineHeightAt(float size) const {
    // An explicit height wins and ignores both font size and spacing. Otherwise a metric of 24
    // with spacing -4 gives 20, and the sum never goes below 0.
    if (lineHeight_ > 0) return lineHeight_;
    return std::max(0.f, TextMetrics::current().lineHeight(size) + lineSpacing_);
}

float Label::lineHeight() const {
    return lineHeightAt(renderedSize_);
}

float Label::wrapWidth() const {
    // 0 tells the layout that there is no width limit. A box width takes precedence over the
    // maximum line width.
    if (!wrap_) return 0;
    return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_;
}

// Stores nothing in the label, so relayout() can try several sizes before keeping one.
std::vector<TextLine> Label::layoutAt(float size) const {
    if (codePoints_.empty()) return {};
    TextLayoutInput in;
    in.text = codePoints_;
    in.fontSize = size;
    in.kerning = kerning_;
    in.maxWidth = wrapWidth();
    in.wrap = wrap_;
    in.breakAnywhere = breakAnywhere_;
    return layoutText(in);
}

bool Label::fits(const std::vector<TextLine>& lines, float size) const {
    // The small tolerance absorbs float rounding, so three lines of 20 still fit a box of 60. A
    // dimension of 0 is not tested.
    if (dimensions_.height > 0 && lines.size() * lineHeightAt(size) > dimensions_.height + 1e-4f)
        return false;
    if (dimensions_.width > 0) {
        for (const TextLine& l : lines) {
            if (l.width > dimensions_.width + 1e-4f) return false;
        }
    }
    return true;
}

void Label::relayout() {
    float size = fontSize();
    std::vector<TextLine> lines = layoutAt(size);
    if (overflow_ == Overflow::Shrink) {
        // Each step lays the text out again one unit smaller, with a floor of 1: 2.5 goes to 1.5,
        // then 1, and stops there even if the text still does not fit. The search starts from
        // fontSize() every time, so a larger box lets the text grow back.
        while (size > 1 && !fits(lines, size)) {
            size = std::max(1.f, size - 1);
            lines = layoutAt(size);
        }
    }
    renderedSize_ = size;
    const float lh = lineHeightAt(size);
    if (overflow_ == Overflow::Clamp && dimensions_.height > 0 && lh > 0) {
        // Only whole lines are kept: a box of 50 with lines of 20 holds 2. A box lower than one
        // line keeps none, and nothing is drawn.
        const size_t fit = static_cast<size_t>(std::floor(dimensions_.height / lh + 1e-4f));
        if (lines.size() > fit) lines.resize(fit);
    }
    lines_ = std::move(lines);
    // Measured after clamping, so vertical alignment works with the lines that remain.
    textHeight_ = lines_.size() * lh;

    float widest = 0;
    for (const TextLine& l : lines_)
        widest = std::max(widest, l.width);
    Size content{dimensions_.width > 0 ? dimensions_.width : widest,
                 dimensions_.height > 0 ? dimensions_.height : textHeight_};
    if (overflow_ == Overflow::ResizeHeight) content.height = textHeight_;
    setContentSize(content);
    // This comes last because letterCell() reads the new lines, text height and content size.
    placeLetters();
}

// Gives the lines as shown, after wrapping, shrinking and clamping.
std::vector<std::string> Label::lines() const {
    std::vector<std::string> out;
    out.reserve(lines_.size());
    for (const TextLine& l : lines_)
        out.push_back(utf8::encode(l.text));
    return out;
}

bool Label::letterCell(size_t index, Vec2* centre, Size* size) const {
    const Size content = contentSize();
    const float lh = lineHeightAt(renderedSize_);
    float top = content.height;
    // y points up, so the text's top edge is measured from the bottom. With a content height of
    // 100 and a text height of 40 it lies at 100 for top, 70 for centre and 40 for bottom
    // alignment.
    if (vAlign_ == TextVAlign::Center) top = content.height - (content.height - textHeight_) / 2;
    if (vAlign_ == TextVAlign::Bottom) top = textHeight_;
    for (size_t k = 0; k < lines_.size(); ++k) {
        const TextLine& line = lines_[k];
        // sourceIndex maps each laid-out character back to its place in codePoints_. A character
        // in no line, such as one cut by clamping, makes the function return false with both
        // outputs untouched.
        auto it = std::find(line.sourceIndex.begin(), line.sourceIndex.end(), index);
        if (it == line.sourceIndex.end()) continue;
        float x = 0;
        if (hAlign_ == TextHAlign::Center) x = (content.width - line.width) / 2;
        if (hAlign_ == TextHAlign::Right) x = content.width - line.width;
        const size_t at = static_cast<size_t>(it - line.sourceIndex.begin());
        // Adds up the characters before this one. On a left-aligned line with advances of 10 and
        // kerning 2, the third starts at 24 and its centre is at 29.
        for (size_t i = 0; i < at; ++i)
            x += TextMetrics::current().advance(line.text[i], renderedSize_) + kerning_;
        const float w = TextMetrics::current().advance(line.text[at], renderedSize_);
        *centre = {x + w / 2, top - k * lh - lh / 2};
        *size = {w, lh};
        return true;
    }
    return false;
}

Sprite* Label::letter(size_t index) {
    // The index counts every code point, spaces and line breaks included, though those yield null.
    if (index >= codePoints_.size() || isBlank(codePoints_[index])) return nullptr;
    Vec2 centre;
    Size size;
    if (!letterCell(index, &centre, &size)) return nullptr;
    if (letters_.size() <= index) letters_.resize(index + 1);
    // Sprites are made on first request and reused after that; slots of letters nobody asked for
    // stay null.
    if (!letters_[index]) {
        Sprite* sprite = Sprite::create();
        if (!sprite) return nullptr;
        letters_[index] = sprite;
        add(sprite);
    }
    Sprite* sprite = letters_[index].get();
    sprite->setContentSize(size);
    sprite->setPosition(centre);
    sprite->setVisible(true);
    return sprite;
}

void Label::placeLetters() {
    for (size_t i = 0; i < letters_.size(); ++i) {
        Sprite* sprite = letters_[i].get();
        if (!sprite) continue;
        Vec2 centre;
        Size size;
        if (i < codePoints_.size() && !isBlank(codePoints_[i]) && letterCell(i, &centre, &size)) {
            sprite->setContentSize(size);
            sprite->setPosition(centre);
            sprite->setVisible(true);
        } else {
            // Letters that are no longer shown are hidden, not removed. Their sprites stay in
            // letters_, so they come back when the text grows again.
            sprite->setVisible(false);
        }
    }
}

void Label::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (lines_.empty() || !recorder.isRecording()) return;
    DrawCommand c = makeCommand("label", world);
    const Color4B shown = c.color;
    // Scales the text colour by the command's colour, channel by channel: 200 with 128 gives 200 *
    // 128 / 255 = 100.
    c.color = Color4B(static_cast<uint8_t>(textColor_.r * shown.r / 255),
                      static_cast<uint8_t>(textColor_.g * shown.g / 255),
                      static_cast<uint8_t>(textColor_.b * shown.b / 255),
                      static_cast<uint8_t>(textColor_.a * shown.a / 255));
    c.blend = blend_;
    std::string text;
    for (size_t k = 0; k < lines_.size(); ++k) {
        if (k) text += '\n';
        text += utf8::encode(lines_[k].text);
    }
    c.text = std::move(text);
    c.quadCount = 0;
    for (const TextLine& l : lines_) {
        // Counts one quad per visible character, so "a b" gives 2.
        for (char32_t ch : l.text)
            c.quadCount += isBlank(ch) ? 0 : 1;
    }
    recorder.add(std::move(c));
}

}  // namespace engine
