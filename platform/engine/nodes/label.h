// Label: a text node in a TrueType font, a system font or a bitmap font, with every attribute the UI
// framework's labels set (colours, outline, glow, shadow, styles, alignment, dimensions, wrapping,
// overflow, kerning, line spacing).
//
// No font is read: text is measured with TextMetrics (a fixed advance per code point), so sizes and
// line breaks are reproducible. A TTF or bitmap label whose font file is missing is null; of a bitmap
// font only the "size" of its info line is read (12 when it has none).
//
// Layout is immediate on every change:
//   - lines come from layoutText() (wrapping at the dimensions' width, else at the maximum line
//     width, when wrapping is on);
//   - each line is lineHeight(size) + lineSpacing high (or the line height set explicitly);
//   - the content size is the dimensions, or the widest line by lines x line height; a zero width or
//     height of the dimensions takes the natural one;
//   - overflow Clamp keeps only the lines that fit the height; Shrink lowers the rendered size in
//     steps of 1 until the text fits the dimensions (not below 1); ResizeHeight keeps the width and
//     grows the height to the lines.
// letter(i) is a sprite child at the i-th code point's cell, made on demand (null for line breaks,
// blanks and clamped letters). Drawing records one "label" command carrying the shown lines.
#pragma once

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/media/text_metrics.h"
#include "engine/nodes/sprite.h"

namespace engine {

enum class TextHAlign { Left, Center, Right };
enum class TextVAlign { Top, Center, Bottom };

struct TtfConfig {
    enum class Glyphs { Dynamic, NeHe, Ascii, Custom };

    std::string fontFilePath;
    float fontSize = 12;
    Glyphs glyphs = Glyphs::Dynamic;
    std::string customGlyphs;
    bool distanceFieldEnabled = false;
    int outlineSize = 0;
    bool italics = false;
    bool bold = false;
    bool underline = false;
    bool strikethrough = false;
    bool operator==(const TtfConfig&) const = default;
};

class Label : public Node {
public:
    enum class Kind { Ttf, System, Bitmap };
    enum class Overflow { None, Clamp, Shrink, ResizeHeight };
    enum class Effect { Normal, Outline, Shadow, Glow, Italics, Bold, Underline, Strikethrough, All };

    static constexpr float kDefaultBitmapFontSize = 12;

    // An empty system-font label of size 12.
    static Label* create();
    // Null (logged) when the config's font file does not exist.
    static Label* ttf(const TtfConfig& config, const std::string& text, TextHAlign align = TextHAlign::Left,
                      float maxLineWidth = 0);
    static Label* ttf(const std::string& text, const std::string& fontFile, float fontSize,
                      Size dimensions = {}, TextHAlign hAlign = TextHAlign::Left,
                      TextVAlign vAlign = TextVAlign::Top);
    // System fonts always exist.
    static Label* system(const std::string& font, float size, const std::string& text, Size dimensions = {},
                         TextHAlign hAlign = TextHAlign::Left, TextVAlign vAlign = TextVAlign::Top);
    // Null (logged) when the font file does not exist.
    static Label* bitmap(const std::string& fontFile, const std::string& text,
                         TextHAlign align = TextHAlign::Left, float maxLineWidth = 0);

    bool init() override;  // lays out what is set
    bool initTtf(const TtfConfig& config, const std::string& text, TextHAlign align, float maxLineWidth);
    bool initSystem(const std::string& font, float size, const std::string& text);
    bool initBitmap(const std::string& fontFile, const std::string& text, TextHAlign align,
                    float maxLineWidth);

    Kind kind() const { return kind_; }

    // --- Text ---
    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    // Code points in the text.
    size_t stringLength() const { return codePoints_.size(); }

    // --- Fonts ---
    const TtfConfig& ttfConfig() const { return ttf_; }
    // False (nothing changes) when the font file does not exist; the label becomes a TTF label.
    bool setTtfConfig(const TtfConfig& config);
    const std::string& systemFontName() const { return systemFont_; }
    void setSystemFontName(const std::string& font);
    float systemFontSize() const { return systemSize_; }
    void setSystemFontSize(float size);
    const std::string& bitmapFontPath() const { return bitmapFont_; }
    // False (nothing changes) when the file does not exist; the label becomes a bitmap label.
    bool setBitmapFontPath(const std::string& fontFile);
    float bitmapFontSize() const { return bitmapSize_; }
    void setBitmapFontSize(float size);
    // The size of the current font kind, before shrinking.
    float fontSize() const;
    // The size the text is laid out in (lower than fontSize() after shrinking).
    float renderedFontSize() const { return renderedSize_; }

    // --- Colours and effects ---
    Color4B textColor() const { return textColor_; }
    void setTextColor(Color4B color);
    bool isOutlineEnabled() const { return outline_; }
    Color4B outlineColor() const { return outlineColor_; }
    // The outline width (0 without an outline).
    int outlineSize() const { return outline_ ? outlineSize_ : 0; }
    // A size of 0 or less keeps the current width.
    void enableOutline(Color4B color, int size = -1);
    bool isGlowEnabled() const { return glow_; }
    Color4B glowColor() const { return glowColor_; }
    void enableGlow(Color4B color);
    bool isShadowEnabled() const { return shadow_; }
    Color4B shadowColor() const { return shadowColor_; }
    Size shadowOffset() const { return shadowOffset_; }
    int shadowBlurRadius() const { return shadowBlur_; }
    void enableShadow(Color4B color = Color4B(0, 0, 0, 255), Size offset = Size(2, -2), int blurRadius = 0);
    bool isBold() const { return bold_; }
    bool isItalics() const { return italics_; }
    bool isUnderline() const { return underline_; }
    bool isStrikethrough() const { return strikethrough_; }
    void enableBold();
    void enableItalics();
    void enableUnderline();
    void enableStrikethrough();
    void disableEffect(Effect effect = Effect::All);
    Blend blend() const { return blend_; }
    void setBlend(Blend blend) { blend_ = blend; }

    // --- Layout ---
    TextHAlign horizontalAlignment() const { return hAlign_; }
    TextVAlign verticalAlignment() const { return vAlign_; }
    void setHorizontalAlignment(TextHAlign align);
    void setVerticalAlignment(TextVAlign align);
    void setAlignment(TextHAlign h, TextVAlign v = TextVAlign::Top);
    Size dimensions() const { return dimensions_; }
    void setDimensions(float width, float height);
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    bool isWrapEnabled() const { return wrap_; }
    void enableWrap(bool on);
    // Break between any characters, not only at spaces.
    bool lineBreakWithoutSpace() const { return breakAnywhere_; }
    void setLineBreakWithoutSpace(bool on);
    Overflow overflow() const { return overflow_; }
    void setOverflow(Overflow overflow);
    float maxLineWidth() const { return maxLineWidth_; }
    void setMaxLineWidth(float width);
    float additionalKerning() const { return kerning_; }
    void setAdditionalKerning(float kerning);
    float lineSpacing() const { return lineSpacing_; }
    void setLineSpacing(float spacing);
    // The height of one line (lineHeight(rendered size) + spacing unless set; 0 puts back the metric).
    float lineHeight() const;
    void setLineHeight(float height);

    // Lays the text out again (layout is immediate anyway; for callers that ask for it).
    void layoutNow() { relayout(); }
    // Lines shown (clamped lines are left out).
    size_t lineCount() const { return lines_.size(); }
    std::vector<std::string> lines() const;
    float lineWidth(size_t line) const { return line < lines_.size() ? lines_[line].width : 0; }

    // A sprite child at a letter's place, made on first use and kept; null for a line break, a blank,
    // a letter clamped away or an index out of range.
    Sprite* letter(size_t index);

    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

private:
    // Switches to the bitmap font file, at the size its info line gives (the default without one).
    void useBitmapFont(const std::string& fontFile);
    void applyTtfStyles();
    void relayout();
    std::vector<TextLine> layoutAt(float size) const;
    bool fits(const std::vector<TextLine>& lines, float size) const;
    float lineHeightAt(float size) const;
    float wrapWidth() const;
    void placeLetters();
    bool letterCell(size_t index, Vec2* centre, Size* size) const;

    Kind kind_ = Kind::System;
    std::string text_;
    std::u32string codePoints_;
    TtfConfig ttf_;
    std::string systemFont_;
    float systemSize_ = 12;
    std::string bitmapFont_;
    float bitmapSize_ = kDefaultBitmapFontSize;
    float renderedSize_ = 12;

    Color4B textColor_{255, 255, 255, 255};
    bool outline_ = false;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineSize_ = 0;
    bool glow_ = false;
    Color4B glowColor_{0, 0, 0, 255};
    bool shadow_ = false;
    Color4B shadowColor_{0, 0, 0, 255};
    Size shadowOffset_{2, -2};
    int shadowBlur_ = 0;
    bool bold_ = false;
    bool italics_ = false;
    bool underline_ = false;
    bool strikethrough_ = false;
    Blend blend_ = Blend::premultiplied();

    TextHAlign hAlign_ = TextHAlign::Left;
    TextVAlign vAlign_ = TextVAlign::Top;
    Size dimensions_;
    bool wrap_ = true;
    bool breakAnywhere_ = false;
    Overflow overflow_ = Overflow::None;
    float maxLineWidth_ = 0;
    float kerning_ = 0;
    float lineSpacing_ = 0;
    float lineHeight_ = 0;

    std::vector<TextLine> lines_;
    float textHeight_ = 0;
    std::vector<Ptr<Sprite>> letters_;
};

}  // namespace engine
