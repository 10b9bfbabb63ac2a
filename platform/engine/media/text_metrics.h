// Text metrics without fonts: every code point advances a fixed fraction of the font size, so text
// sizes and line breaks are reproducible everywhere.
//
//   advance(cp, size) = advanceEm * size            (0.5 by default)
//   lineHeight(size)  = lineHeightEm * size         (1.25 by default)
//
// A measurer can replace both (tests of layouts that need other widths). Each context has its own
// settings (installed while it lives); without one a process-wide instance serves. The sizes of
// bitmap font files are kept here too, so each file is read once per context.
//
// layoutText() breaks text into lines: "\n" always breaks; with wrapping on and a width, lines break
// greedily at spaces (the spaces at a break are dropped), words longer than a line break between
// characters, and CJK characters break anywhere. Each code point advances its width plus the kerning.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class TextMeasurer {
public:
    virtual ~TextMeasurer() = default;
    virtual float advance(char32_t codePoint, float fontSize) const = 0;
    virtual float lineHeight(float fontSize) const = 0;
};

class TextMetrics {
public:
    static constexpr float kDefaultAdvanceEm = 0.5f;
    static constexpr float kDefaultLineHeightEm = 1.25f;

    static TextMetrics& current();
    static TextMetrics* setCurrent(TextMetrics* metrics);

    float advanceEm() const { return advanceEm_; }
    void setAdvanceEm(float em) { advanceEm_ = em > 0 ? em : kDefaultAdvanceEm; }
    float lineHeightEm() const { return lineHeightEm_; }
    void setLineHeightEm(float em) { lineHeightEm_ = em > 0 ? em : kDefaultLineHeightEm; }
    // Null puts back the fixed advance.
    void setMeasurer(std::shared_ptr<TextMeasurer> measurer) { measurer_ = std::move(measurer); }
    const TextMeasurer* measurer() const { return measurer_.get(); }
    void reset();

    float advance(char32_t codePoint, float fontSize) const;
    float lineHeight(float fontSize) const;

    // The "size" of a bitmap font file's info line (bitmapFontInfoSize), read through Files on the
    // first call for its resolved path and kept; 0 when the file has none or cannot be read.
    float bitmapFontSize(const std::string& fontFile);

private:
    float advanceEm_ = kDefaultAdvanceEm;
    float lineHeightEm_ = kDefaultLineHeightEm;
    std::shared_ptr<TextMeasurer> measurer_;
    std::unordered_map<std::string, float> bitmapFontSizes_;  // by resolved path
};

// Whether a code point is CJK (lines may break before and after it).
bool isCjk(char32_t codePoint);

struct TextLine {
    std::u32string text;
    // Index of each code point of `text` in the laid-out source.
    std::vector<size_t> sourceIndex;
    float width = 0;
};

struct TextLayoutInput {
    std::u32string text;
    float fontSize = 12;
    float kerning = 0;
    // Lines wrap at this width when wrapping is on and it is above 0.
    float maxWidth = 0;
    bool wrap = true;
    // Break between any two characters, not only at spaces.
    bool breakAnywhere = false;
};

std::vector<TextLine> layoutText(const TextLayoutInput& input,
                                 const TextMetrics& metrics = TextMetrics::current());
// The width of a run of code points (no wrapping).
float textWidth(std::u32string_view text, float fontSize, float kerning,
                const TextMetrics& metrics = TextMetrics::current());

}  // namespace engine
