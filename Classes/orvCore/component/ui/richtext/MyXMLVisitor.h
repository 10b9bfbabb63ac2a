// cc::MyXMLVisitor: turns rich-text markup into the elements of a cc::RichText, as the parser walks
// the markup (start element, text, end element).
//
// Style tags ("font", "b", "i", "del", "u", "small", "big", "a", "outline", "shadow", "glow") push a
// style frame that their end tag pops; element tags ("img", "br", and those others add) add one
// element where they stand. A text run takes from the innermost frame that sets it the colour
// (white), the size (12), the face ("fonts/Marker Felt.ttf") and the link; bold, italics, underline
// and strike-through when any open frame sets them; each effect when any open frame sets it, with
// the innermost such frame's parameters. A link frame takes its look from the widget's link
// defaults. Every visitor registers the built-in tags again into the process-wide table.
#pragma once

#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/media/xml_events.h"
#include "orvCore/component/ui/richtext/RichText.h"

namespace cc {

class MyXMLVisitor : public engine::XmlDelegate {
public:
    explicit MyXMLVisitor(RichText* richText);

    void startElement(const std::string& name, const engine::XmlAttributes& attributes) override;
    void endElement(const std::string& name) override;
    void text(const std::string& text) override;

    // The style in force now.
    engine::Color3B getColor() const;
    float getFontSize() const;
    std::string getFace() const;
    std::string getURL() const;
    bool getBold() const;
    bool getItalics() const;
    bool getUnderline() const;
    bool getStrikethrough() const;
    // The flags and effect parameters a text run would take now.
    uint32_t getFlags() const;
    RichElementText::Effects getEffects() const;

    // Registers the thirteen built-in tags (the constructor does it).
    static void registerBuiltInTags();

private:
    enum class Line { NONE, DEL, UNDER };
    enum class Effect { NONE, OUTLINE, SHADOW, GLOW };

    struct Attributes {
        std::string face;
        std::string url;
        float fontSize = -1;
        engine::Color3B color;
        bool hasColor = false;
        bool bold = false;
        bool italics = false;
        Line line = Line::NONE;
        Effect effect = Effect::NONE;
        engine::Color3B outlineColor{255, 255, 255};
        int outlineSize = -1;
        engine::Color3B shadowColor{0, 0, 0};
        engine::Size shadowOffset{2, -2};
        int shadowBlurRadius = 0;
        engine::Color3B glowColor{255, 255, 255};

        void setColor(engine::Color3B c) {
            color = c;
            hasColor = true;
        }
    };

    void pushStyle(const RichText::ValueMap& style);
    void pushElement(RichElement* element);
    // Whether any open frame has the effect; its innermost frame.
    const Attributes* innermostWith(Effect effect) const;

    RichText* richText_;
    std::vector<Attributes> fontElements_;
};

}  // namespace cc
