// cc::RichElement and its kinds: the pieces a rich-text widget lays out in rows. The markup visitor
// makes them from the tags and texts of the markup; code may push them directly:
//
//   rich->pushBackElement(cc::RichElementText::create(0, {255, 0, 0}, 255, "red", "fonts/a.ttf", 20));
//   rich->pushBackElement(cc::RichElementNewLine::create(0, {255, 255, 255}, 255));
//
// Elements are reference-counted; the widget holds the ones in its list.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/core/node.h"

namespace cc {

// Base of all pieces: it carries the kind, a tag number, the colour and the opacity. Only the
// colour can change after construction.
class RichElement : public engine::Counted {
public:
    // Each derived constructor passes its own value. The visitor and formatText choose a
    // static_cast by it, so a value that does not match the class would lead to a wrong cast.
    enum class Type : int { TEXT = 0, IMAGE = 1, CUSTOM = 2, NEWLINE = 3 };

    Type getType() const { return type_; }
    int getTag() const { return tag_; }
    engine::Color3B getColor() const { return color_; }
    // Lets the visitor colour an image or line break after its tag handler has made it. It does
    // not mark a widget dirty, so a colour set after layout shows only when the widget is laid out
    // again.
    void setColor(engine::Color3B color) { color_ = color; }
    uint8_t getOpacity() const { return opacity_; }

protected:
    RichElement(Type type, int tag, engine::Color3B color, uint8_t opacity)
        : type_(type), tag_(tag), color_(color), opacity_(opacity) {}

private:
    Type type_;
    int tag_;
    engine::Color3B color_;
    uint8_t opacity_;
};

// The parameters of a text run's outline, shadow and glow.
struct RichTextEffects {
    // makeLabel reads these values only when the run has the matching effect flag.
    engine::Color3B outlineColor{255, 255, 255};
    int outlineSize = -1;
    engine::Color3B shadowColor{0, 0, 0};
    engine::Size shadowOffset{2, -2};
    int shadowBlurRadius = 0;
    engine::Color3B glowColor{255, 255, 255};
};

class RichElementText : public RichElement {
public:
    // Style flags of a text run.
    enum : uint32_t {
        // Each flag is one bit, so styles combine with |: bold and underline together are 2 | 4 =
        // 6.
        ITALICS_FLAG = 1 << 0,
        BOLD_FLAG = 1 << 1,
        UNDERLINE_FLAG = 1 << 2,
        STRIKETHROUGH_FLAG = 1 << 3,
        URL_FLAG = 1 << 4,
        OUTLINE_FLAG = 1 << 5,
        SHADOW_FLAG = 1 << 6,
        GLOW_FLAG = 1 << 7,
    };

    using Effects = RichTextEffects;

    // An address alone does not make the text react to taps: styleLabel tests URL_FLAG, so direct
    // callers must pass that flag with the url.
    static RichElementText* create(int tag, engine::Color3B color, uint8_t opacity, const std::string& text,
                                   const std::string& fontName, float fontSize, uint32_t flags = 0,
                                   const std::string& url = "", const RichTextEffects& effects = {});

    const std::string& getText() const { return text_; }
    const std::string& getFontName() const { return fontName_; }
    float getFontSize() const { return fontSize_; }
    uint32_t getFlags() const { return flags_; }
    // With a mask of several bits, one match is enough: flags 6 and mask 3 give true, as 6 & 3 is
    // 2.
    bool hasFlag(uint32_t flag) const { return (flags_ & flag) != 0; }
    const std::string& getUrl() const { return url_; }
    const Effects& getEffects() const { return effects_; }

private:
    RichElementText(int tag, engine::Color3B color, uint8_t opacity)
        : RichElement(Type::TEXT, tag, color, opacity) {}

    std::string text_;
    std::string fontName_;
    float fontSize_ = 12;
    uint32_t flags_ = 0;
    std::string url_;
    Effects effects_;
};

class RichElementImage : public RichElement {
public:
    // Width and height -1: the picture's own.
    static RichElementImage* create(int tag, engine::Color3B color, uint8_t opacity,
                                    const std::string& filePath, const std::string& url = "");

    const std::string& getFilePath() const { return filePath_; }
    int getWidth() const { return width_; }
    int getHeight() const { return height_; }
    // Each side can be set alone; the layout then scales only that axis, and the other keeps the
    // picture's own measure.
    void setWidth(int width) { width_ = width; }
    void setHeight(int height) { height_ = height; }
    const std::string& getUrl() const { return url_; }
    void setUrl(const std::string& url) { url_ = url; }

private:
    RichElementImage(int tag, engine::Color3B color, uint8_t opacity)
        : RichElement(Type::IMAGE, tag, color, opacity) {}

    std::string filePath_;
    int width_ = -1;
    int height_ = -1;
    std::string url_;
};

class RichElementCustomNode : public RichElement {
public:
    // Null when node is null.
    static RichElementCustomNode* create(int tag, engine::Color3B color, uint8_t opacity, engine::Node* node);

    engine::Node* getCustomNode() const { return node_.get(); }

private:
    RichElementCustomNode(int tag, engine::Color3B color, uint8_t opacity)
        : RichElement(Type::CUSTOM, tag, color, opacity) {}

    // Keeps the node alive between layouts, when the widget drops its own references to the nodes
    // it placed.
    engine::Ptr<engine::Node> node_;
};

// Has no data of its own: the layout answers it by opening a new row, and no node is made for it.
class RichElementNewLine : public RichElement {
public:
    static RichElementNewLine* create(int tag, engine::Color3B color, uint8_t opacity);

private:
    RichElementNewLine(int tag, engine::Color3B color, uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

}  // namespace cc
