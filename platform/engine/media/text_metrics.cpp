/*
 * Breaks text into lines and measures it without drawing anything. layoutText cuts the input at
 * line feeds and hands each paragraph to LineBuilder, which fills lines greedily with words and
 * holds back the spaces between them until it knows whether the next word fits. Widths come from
 * TextMetrics, which asks an installed measurer or else scales fixed em factors by the font size.
 */
#include "engine/media/text_metrics.h"

#include "engine/media/bitmap_font.h"
#include "engine/services/files.h"

namespace engine {
namespace {

TextMetrics* gCurrent = nullptr;

// U+3000, the ideographic space, also falls inside isCjk's ranges, so paragraph() has to test for
// spaces first. A no-break space is not listed and therefore stays inside its word.
bool isSpace(char32_t c) {
    return c == ' ' || c == '\t' || c == 0x3000;
}

// Greedy line filling for one paragraph (no "\n" inside).
class LineBuilder {
public:
    LineBuilder(const TextLayoutInput& in, const TextMetrics& m, std::vector<TextLine>& out)
        : in_(in), m_(m), out_(out), wrapping_(in.wrap && in.maxWidth > 0) {}

    void paragraph(size_t begin, size_t end) {
        startLine();
        atParagraphStart_ = true;
        size_t i = begin;
        while (i < end) {
            const char32_t c = in_.text[i];
            if (isSpace(c)) {
                size_t j = i;
                while (j < end && isSpace(in_.text[j]))
                    ++j;
                spaces(i, j);
                i = j;
                continue;
            }
            size_t j = i + 1;
            // A CJK character is a word by itself and other characters run on to the next space or
            // CJK character, so "ab漢cd" gives "ab", "漢", "cd". With breakAnywhere each character
            // that is not a space is its own word.
            if (!in_.breakAnywhere && !isCjk(c)) {
                while (j < end && !isSpace(in_.text[j]) && !isCjk(in_.text[j]))
                    ++j;
            }
            word(i, j);
            i = j;
        }
        // Spaces at the end of a paragraph stay on its line.
        commitPending();
        out_.push_back(std::move(line_));
    }

private:
    // Kerning is added after every character, the last one included; textWidth does the same, so
    // the two agree.
    float width(size_t i) const { return m_.advance(in_.text[i], in_.fontSize) + in_.kerning; }
    float width(size_t b, size_t e) const {
        float w = 0;
        for (size_t i = b; i < e; ++i)
            w += width(i);
        return w;
    }

    void startLine() {
        line_ = TextLine{};
        pendingBegin_ = pendingEnd_ = 0;
        pendingWidth_ = 0;
    }

    // Keeps text and sourceIndex the same length: entry k is the position in the whole input, not
    // in the paragraph, of the line's character k.
    void append(size_t b, size_t e) {
        for (size_t i = b; i < e; ++i) {
            line_.text.push_back(in_.text[i]);
            line_.sourceIndex.push_back(i);
            line_.width += width(i);
        }
    }

    void commitPending() {
        append(pendingBegin_, pendingEnd_);
        pendingBegin_ = pendingEnd_ = 0;
        pendingWidth_ = 0;
    }

    void breakLine() {
        out_.push_back(std::move(line_));
        startLine();  // the pending spaces at the break are dropped
    }

    // The run is only remembered here. The next word() either commits it to the line or drops it
    // with a break, and paragraph() commits what is left at the end.
    void spaces(size_t b, size_t e) {
        if (atParagraphStart_ || !wrapping_) {
            append(b, e);  // leading spaces of a paragraph, or nothing wraps: keep them
            return;
        }
        if (line_.text.empty()) return;  // spaces right after a break
        pendingBegin_ = b;
        pendingEnd_ = e;
        pendingWidth_ = width(b, e);
    }

    void word(size_t b, size_t e) {
        atParagraphStart_ = false;
        const float w = width(b, e);
        if (!wrapping_) {
            append(b, e);
            return;
        }
        if (!line_.text.empty()) {
            // The held-back spaces count towards the fit: with maxWidth 100, a line of 60 and a
            // space of 10, a word of 30 still fits and one of 31 goes to the next line.
            if (line_.width + pendingWidth_ + w <= in_.maxWidth) {
                commitPending();
                append(b, e);
                return;
            }
            breakLine();
        } else {
            pendingBegin_ = pendingEnd_ = 0;
            pendingWidth_ = 0;
        }
        // On an empty line: the whole word when it fits, else as many characters per line as fit
        // (at least one).
        if (w <= in_.maxWidth) {
            append(b, e);
            return;
        }
        for (size_t i = b; i < e; ++i) {
            const float cw = width(i);
            // The test for an empty line guarantees progress when one character is wider than
            // maxWidth. With maxWidth 50, five characters of 20 give lines of 40, 40 and 20, and
            // the following word may join the last.
            if (!line_.text.empty() && line_.width + cw > in_.maxWidth) breakLine();
            append(i, i + 1);
        }
    }

    const TextLayoutInput& in_;
    const TextMetrics& m_;
    std::vector<TextLine>& out_;
    const bool wrapping_;
    TextLine line_;
    size_t pendingBegin_ = 0, pendingEnd_ = 0;
    float pendingWidth_ = 0;
    bool atParagraphStart_ = true;
};

}  // namespace

TextMetrics& TextMetrics::current() {
    static TextMetrics* fallback = new TextMetrics();
    return gCurrent ? *gCurrent : *fallback;
}

TextMetrics* TextMetrics::setCurrent(TextMetrics* metrics) {
    TextMetrics* previous = gCurrent;
    gCurrent = metrics;
    return previous;
}

// The sizes remembered by bitmapFontSize are kept, since they depend on the font files and not on
// these settings.
void TextMetrics::reset() {
    advanceEm_ = kDefaultAdvanceEm;
    lineHeightEm_ = kDefaultLineHeightEm;
    measurer_.reset();
}

// Gives 0 when the name does not resolve. Results are kept by full path, so different spellings of
// one file share an entry, and a file changed on disk later keeps its first size.
float TextMetrics::bitmapFontSize(const std::string& fontFile) {
    Files& files = Files::instance();
    std::string path = files.fullPath(fontFile);
    if (path.empty()) return 0;
    if (auto kept = bitmapFontSizes_.find(path); kept != bitmapFontSizes_.end()) return kept->second;
    const std::vector<uint8_t> bytes = files.readBytes(fontFile);
    const float size = bitmapFontInfoSize(bytes);
    if (!bytes.empty()) bitmapFontSizes_.emplace(std::move(path), size);  // an unreadable file is tried again
    return size;
}

float TextMetrics::advance(char32_t codePoint, float fontSize) const {
    if (measurer_) return measurer_->advance(codePoint, fontSize);
    return advanceEm_ * fontSize;
}

float TextMetrics::lineHeight(float fontSize) const {
    if (measurer_) return measurer_->lineHeight(fontSize);
    return lineHeightEm_ * fontSize;
}

// Decides where a line may break without a space. The ranges take in Hangul and the full-width and
// half-width forms as well as ideographs and kana.
bool isCjk(char32_t c) {
    return (c >= 0x1100 && c <= 0x11FF) || (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xA960 && c <= 0xA97F) ||
           (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) || (c >= 0xFE30 && c <= 0xFE4F) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

std::vector<TextLine> layoutText(const TextLayoutInput& input, const TextMetrics& metrics) {
    std::vector<TextLine> lines;
    LineBuilder builder(input, metrics, lines);
    size_t begin = 0;
    const size_t n = input.text.size();
    // Runs one step past the end to close the last paragraph. Empty text therefore gives one empty
    // line, and "a\n" gives two lines, the second empty.
    for (size_t i = 0; i <= n; ++i) {
        if (i == n || input.text[i] == '\n') {
            builder.paragraph(begin, i);
            begin = i + 1;
        }
    }
    return lines;
}

// Measures the text as a single run: a line feed is given an advance like any other character.
// Three characters of 10 with kerning 2 give 36.
float textWidth(std::u32string_view text, float fontSize, float kerning, const TextMetrics& metrics) {
    float w = 0;
    for (char32_t c : text)
        w += metrics.advance(c, fontSize) + kerning;
    return w;
}

}  // namespace engine
