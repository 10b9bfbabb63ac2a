/*
 * Builds rich-text elements while the XML parser reports start tags, texts and end tags. A start
 * tag looks up its handler in the tag table shared by the process; the handler returns a style map
 * and perhaps an element. pushStyle turns the map into a frame on the stack fontElements_, and
 * pushElement hands the element to the widget. A text asks the getters, which search the open
 * frames, for its style and becomes one text element. Calls must come in document order, because
 * an end tag pops whichever frame is on top.
 */
#include "orvCore/component/ui/richtext/MyXMLVisitor.h"

#include <utility>

#include "orvCore/component/base/Tools.h"

namespace cc {
namespace {

using ValueMap = RichText::ValueMap;
using TagResult = std::pair<ValueMap, RichElement*>;

bool has(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

// A missing key gives the null value; the map is const, so a lookup cannot insert the key.
const engine::Value& at(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? engine::Value::null() : it->second;
}

// Attribute texts as numbers: the number the text starts with, 0 when none.
float number(const engine::Value& value) {
    return Tools::toFloat(value.asString());
}
int integer(const engine::Value& value) {
    return Tools::toInt(value.asString());
}

// A style handler that sets fixed keys.
RichText::TagHandler setting(std::vector<std::pair<const char*, engine::Value>> keys) {
    // The list moves into the closure because the handler stays in the tag table long after this
    // call returns. Only the key pointers are kept, so the keys must be lasting constants.
    return [keys = std::move(keys)](const ValueMap&) {
        ValueMap style;
        for (const auto& [key, value] : keys)
            style[key] = value;
        return TagResult{std::move(style), nullptr};
    };
}

}  // namespace

// Each entry replaces what the table holds under that name, so a handler set elsewhere for one of
// these names lasts until the next visitor is constructed. Handlers under other names are
// untouched.
void MyXMLVisitor::registerBuiltInTags() {
    RichText::setTagDescription("font", true, [](const ValueMap& tag) {
        // Only attributes that are present get a key. A missing one leaves its field unset in the
        // frame, and the getters then go on to the enclosing frame.
        ValueMap style;
        if (has(tag, "size")) style[RichText::KEY_FONT_SIZE] = number(at(tag, "size"));
        if (has(tag, "color")) style[RichText::KEY_FONT_COLOR_STRING] = at(tag, "color").asString();
        if (has(tag, "face")) style[RichText::KEY_FONT_FACE] = at(tag, "face").asString();
        return TagResult{std::move(style), nullptr};
    });
    RichText::setTagDescription("b", true, setting({{RichText::KEY_TEXT_BOLD, true}}));
    RichText::setTagDescription("i", true, setting({{RichText::KEY_TEXT_ITALIC, true}}));
    RichText::setTagDescription("del", true,
                                setting({{RichText::KEY_TEXT_LINE, RichText::VALUE_TEXT_LINE_DEL}}));
    RichText::setTagDescription("u", true,
                                setting({{RichText::KEY_TEXT_LINE, RichText::VALUE_TEXT_LINE_UNDER}}));
    RichText::setTagDescription("small", true, setting({{RichText::KEY_FONT_SMALL, true}}));
    RichText::setTagDescription("big", true, setting({{RichText::KEY_FONT_BIG, true}}));
    // With false the tag opens no frame, so its end tag pops nothing. Without a src the element
    // stays null and the tag adds nothing.
    RichText::setTagDescription("img", false, [](const ValueMap& tag) {
        RichElementImage* image = nullptr;
        if (has(tag, "src")) {
            // White and 255 only fill the arguments here: pushElement sets the colour in force and
            // the link afterwards.
            image = RichElementImage::create(0, {255, 255, 255}, 255, at(tag, "src").asString());
            if (image && has(tag, "width")) image->setWidth(integer(at(tag, "width")));
            if (image && has(tag, "height")) image->setHeight(integer(at(tag, "height")));
        }
        return TagResult{ValueMap{}, image};
    });
    // The handler passes on the address alone; the look of the link is added in pushStyle, which
    // can reach the widget.
    RichText::setTagDescription("a", true, [](const ValueMap& tag) {
        ValueMap style;
        if (has(tag, "href")) style[RichText::KEY_URL] = at(tag, "href").asString();
        return TagResult{std::move(style), nullptr};
    });
    RichText::setTagDescription("br", false, [](const ValueMap&) {
        return TagResult{ValueMap{}, RichElementNewLine::create(0, {255, 255, 255}, 255)};
    });
    RichText::setTagDescription("outline", true, [](const ValueMap& tag) {
        ValueMap style;
        // This key chooses the effect, and the attributes only tune it. Without them the frame
        // keeps white and size -1.
        style[RichText::KEY_TEXT_STYLE] = RichText::VALUE_TEXT_STYLE_OUTLINE;
        if (has(tag, "color")) style[RichText::KEY_TEXT_OUTLINE_COLOR] = at(tag, "color").asString();
        if (has(tag, "size")) style[RichText::KEY_TEXT_OUTLINE_SIZE] = integer(at(tag, "size"));
        return TagResult{std::move(style), nullptr};
    });
    RichText::setTagDescription("shadow", true, [](const ValueMap& tag) {
        ValueMap style;
        // Attributes left out keep the frame's defaults: black, offset (2, -2) and blur 0.
        style[RichText::KEY_TEXT_STYLE] = RichText::VALUE_TEXT_STYLE_SHADOW;
        if (has(tag, "color")) style[RichText::KEY_TEXT_SHADOW_COLOR] = at(tag, "color").asString();
        if (has(tag, "offsetWidth"))
            style[RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH] = number(at(tag, "offsetWidth"));
        if (has(tag, "offsetHeight"))
            style[RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT] = number(at(tag, "offsetHeight"));
        if (has(tag, "blurRadius"))
            style[RichText::KEY_TEXT_SHADOW_BLUR_RADIUS] = integer(at(tag, "blurRadius"));
        return TagResult{std::move(style), nullptr};
    });
    RichText::setTagDescription("glow", true, [](const ValueMap& tag) {
        ValueMap style;
        style[RichText::KEY_TEXT_STYLE] = RichText::VALUE_TEXT_STYLE_GLOW;
        if (has(tag, "color")) style[RichText::KEY_TEXT_GLOW_COLOR] = at(tag, "color").asString();
        return TagResult{std::move(style), nullptr};
    });
}

// The widget may be null: frames are still pushed and popped, but no element is added and links
// keep the plain style.
MyXMLVisitor::MyXMLVisitor(RichText* richText) : richText_(richText) {
    registerBuiltInTags();
}

void MyXMLVisitor::startElement(const std::string& name, const engine::XmlAttributes& attributes) {
    const RichText::TagBehavior* tag = RichText::findTagDescription(name);
    if (!tag || !tag->handle) return;  // unknown tags are ignored; their text still shows
    ValueMap attributeMap;
    // When an attribute name comes twice the first value wins, since try_emplace leaves a present
    // key alone.
    for (const auto& [key, value] : attributes)
        attributeMap.try_emplace(key, value);
    // A copy: a handler may change the table while it runs.
    const RichText::TagHandler handler = tag->handle;
    const bool isFontElement = tag->isFontElement;
    auto [style, element] = handler(attributeMap);
    // Keeps the element alive to the end of this method, even when there is no widget to take it.
    engine::Ptr<RichElement> hold(element);
    // The style goes first, so an element made by a tag that also opens a frame already gets that
    // tag's own colour and link.
    if (isFontElement) pushStyle(style);
    if (element) pushElement(element);
}

void MyXMLVisitor::endElement(const std::string& name) {
    const RichText::TagBehavior* tag = RichText::findTagDescription(name);
    // The name only tells whether a frame is popped, not which one. The empty check makes a
    // surplus end tag harmless to the vector, as pop_back on an empty one is undefined.
    if (tag && tag->isFontElement && !fontElements_.empty()) fontElements_.pop_back();
}

void MyXMLVisitor::text(const std::string& text) {
    if (!richText_) return;
    // A failed create gives null, which pushBackElement ignores. Style is resolved now and copied
    // into the element, so later frames cannot change it.
    richText_->pushBackElement(RichElementText::create(0, getColor(), 255, text, getFace(), getFontSize(),
                                                       getFlags(), getURL(), getEffects()));
}

void MyXMLVisitor::pushElement(RichElement* element) {
    if (!richText_) return;
    // Images and line breaks take the colour in force; images also the link.
    if (element->getType() == RichElement::Type::IMAGE || element->getType() == RichElement::Type::NEWLINE)
        element->setColor(getColor());
    if (element->getType() == RichElement::Type::IMAGE)
        static_cast<RichElementImage*>(element)->setUrl(getURL());
    richText_->pushBackElement(element);
}

// A new frame starts with all fields unset rather than as a copy of its parent; inheritance comes
// from the getters' search through the stack.
void MyXMLVisitor::pushStyle(const ValueMap& style) {
    Attributes frame;
    // small and big scale the enclosing size.
    if (has(style, RichText::KEY_FONT_SIZE)) frame.fontSize = at(style, RichText::KEY_FONT_SIZE).asFloat();
    // getFontSize still sees only the enclosing frames, because this one is pushed at the end. At
    // size 12, small gives 9.6, and a big inside it gives 9.6 * 1.25 = 12 again. Either key
    // overrides a size in the same style.
    if (has(style, RichText::KEY_FONT_SMALL)) frame.fontSize = getFontSize() * 0.8f;
    if (has(style, RichText::KEY_FONT_BIG)) frame.fontSize = getFontSize() * 1.25f;
    if (has(style, RichText::KEY_FONT_COLOR_STRING))
        frame.setColor(RichText::color3BWithString(at(style, RichText::KEY_FONT_COLOR_STRING).asString()));
    if (has(style, RichText::KEY_FONT_FACE)) frame.face = at(style, RichText::KEY_FONT_FACE).asString();
    // Only the presence of the key counts here and for italics, small and big; its value is not
    // read.
    if (has(style, RichText::KEY_TEXT_BOLD)) frame.bold = true;
    if (has(style, RichText::KEY_TEXT_ITALIC)) frame.italics = true;
    // A frame holds one line kind. Underline together with strike-through comes from two nested
    // frames.
    if (has(style, RichText::KEY_TEXT_LINE)) {
        const std::string line = at(style, RichText::KEY_TEXT_LINE).asString();
        frame.line = line == RichText::VALUE_TEXT_LINE_DEL     ? Line::DEL
                     : line == RichText::VALUE_TEXT_LINE_UNDER ? Line::UNDER
                                                               : Line::NONE;
    }
    auto effectFrom = [](const std::string& text) {
        return text == RichText::VALUE_TEXT_STYLE_OUTLINE  ? Effect::OUTLINE
               : text == RichText::VALUE_TEXT_STYLE_SHADOW ? Effect::SHADOW
               : text == RichText::VALUE_TEXT_STYLE_GLOW   ? Effect::GLOW
                                                           : Effect::NONE;
    };
    if (has(style, RichText::KEY_TEXT_STYLE))
        frame.effect = effectFrom(at(style, RichText::KEY_TEXT_STYLE).asString());
    if (has(style, RichText::KEY_TEXT_OUTLINE_COLOR))
        frame.outlineColor =
            RichText::color3BWithString(at(style, RichText::KEY_TEXT_OUTLINE_COLOR).asString());
    if (has(style, RichText::KEY_TEXT_OUTLINE_SIZE))
        frame.outlineSize = at(style, RichText::KEY_TEXT_OUTLINE_SIZE).asInt();
    if (has(style, RichText::KEY_TEXT_SHADOW_COLOR))
        frame.shadowColor =
            RichText::color3BWithString(at(style, RichText::KEY_TEXT_SHADOW_COLOR).asString());
    if (has(style, RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH))
        frame.shadowOffset.width = at(style, RichText::KEY_TEXT_SHADOW_OFFSET_WIDTH).asFloat();
    if (has(style, RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT))
        frame.shadowOffset.height = at(style, RichText::KEY_TEXT_SHADOW_OFFSET_HEIGHT).asFloat();
    if (has(style, RichText::KEY_TEXT_SHADOW_BLUR_RADIUS))
        frame.shadowBlurRadius = at(style, RichText::KEY_TEXT_SHADOW_BLUR_RADIUS).asInt();
    if (has(style, RichText::KEY_TEXT_GLOW_COLOR))
        frame.glowColor = RichText::color3BWithString(at(style, RichText::KEY_TEXT_GLOW_COLOR).asString());

    // Runs after the other keys, so the widget's link defaults override a colour, line or effect
    // the same style has set.
    if (has(style, RichText::KEY_URL)) {
        frame.url = at(style, RichText::KEY_URL).asString();
        // A link looks as the widget's link defaults say.
        if (richText_) {
            frame.setColor(richText_->getAnchorFontColor3B());
            // False here does not switch off bold from an enclosing frame, since getBold accepts
            // any open frame. The same goes for italics and the line.
            frame.bold = richText_->isAnchorTextBoldEnabled();
            frame.italics = richText_->isAnchorTextItalicEnabled();
            frame.line = richText_->isAnchorTextUnderlineEnabled() ? Line::UNDER
                         : richText_->isAnchorTextDelEnabled()     ? Line::DEL
                                                                   : Line::NONE;
            // The link defaults hold one effect style at a time, so at most one of these branches
            // applies.
            if (richText_->isAnchorTextOutlineEnabled()) {
                frame.effect = Effect::OUTLINE;
                frame.outlineColor = richText_->getAnchorTextOutlineColor3B();
                frame.outlineSize = richText_->getAnchorTextOutlineSize();
            } else if (richText_->isAnchorTextShadowEnabled()) {
                frame.effect = Effect::SHADOW;
                frame.shadowColor = richText_->getAnchorTextShadowColor3B();
                frame.shadowOffset = richText_->getAnchorTextShadowOffset();
                frame.shadowBlurRadius = richText_->getAnchorTextShadowBlurRadius();
            } else if (richText_->isAnchorTextGlowEnabled()) {
                frame.effect = Effect::GLOW;
                frame.glowColor = richText_->getAnchorTextGlowColor3B();
            } else {
                frame.effect = Effect::NONE;
            }
        }
    }
    fontElements_.push_back(std::move(frame));
}

// hasColor marks a set colour because every colour value, white included, is a legal choice and
// none could stand for "unset".
engine::Color3B MyXMLVisitor::getColor() const {
    for (auto it = fontElements_.rbegin(); it != fontElements_.rend(); ++it) {
        if (it->hasColor) return it->color;
    }
    return {255, 255, 255};
}

float MyXMLVisitor::getFontSize() const {
    for (auto it = fontElements_.rbegin(); it != fontElements_.rend(); ++it) {
        // -1 means the frame sets no size, so a b tag inside a size 20 font still gives 20.
        if (it->fontSize != -1) return it->fontSize;
    }
    return RichText::kFallbackFontSize;
}

std::string MyXMLVisitor::getFace() const {
    for (auto it = fontElements_.rbegin(); it != fontElements_.rend(); ++it) {
        if (!it->face.empty()) return it->face;
    }
    return RichText::kFallbackFace;
}

// An empty address counts as unset, so a link with an empty href inside another link takes the
// outer address.
std::string MyXMLVisitor::getURL() const {
    for (auto it = fontElements_.rbegin(); it != fontElements_.rend(); ++it) {
        if (!it->url.empty()) return it->url;
    }
    return "";
}

// The order of the search does not matter here: one frame that sets bold is enough, and no inner
// frame can cancel it.
bool MyXMLVisitor::getBold() const {
    for (const Attributes& frame : fontElements_) {
        if (frame.bold) return true;
    }
    return false;
}

bool MyXMLVisitor::getItalics() const {
    for (const Attributes& frame : fontElements_) {
        if (frame.italics) return true;
    }
    return false;
}

bool MyXMLVisitor::getUnderline() const {
    for (const Attributes& frame : fontElements_) {
        if (frame.line == Line::UNDER) return true;
    }
    return false;
}

bool MyXMLVisitor::getStrikethrough() const {
    for (const Attributes& frame : fontElements_) {
        if (frame.line == Line::DEL) return true;
    }
    return false;
}

// The pointer goes into fontElements_ and holds only until the next push or pop, so callers use it
// at once.
const MyXMLVisitor::Attributes* MyXMLVisitor::innermostWith(Effect effect) const {
    for (auto it = fontElements_.rbegin(); it != fontElements_.rend(); ++it) {
        if (it->effect == effect) return &*it;
    }
    return nullptr;
}

// Flags from different frames add up: text in a del inside a u gets UNDERLINE_FLAG |
// STRIKETHROUGH_FLAG, which is 4 | 8 = 12.
uint32_t MyXMLVisitor::getFlags() const {
    uint32_t flags = 0;
    if (getItalics()) flags |= RichElementText::ITALICS_FLAG;
    if (getBold()) flags |= RichElementText::BOLD_FLAG;
    if (getUnderline()) flags |= RichElementText::UNDERLINE_FLAG;
    if (getStrikethrough()) flags |= RichElementText::STRIKETHROUGH_FLAG;
    if (!getURL().empty()) flags |= RichElementText::URL_FLAG;
    if (innermostWith(Effect::OUTLINE)) flags |= RichElementText::OUTLINE_FLAG;
    if (innermostWith(Effect::SHADOW)) flags |= RichElementText::SHADOW_FLAG;
    if (innermostWith(Effect::GLOW)) flags |= RichElementText::GLOW_FLAG;
    return flags;
}

// All parameters of an effect come from one frame and are not merged. An outline of size 1 without
// a colour, inside a red outline of size 3, is drawn white at size 1.
RichElementText::Effects MyXMLVisitor::getEffects() const {
    RichElementText::Effects effects;
    if (const Attributes* frame = innermostWith(Effect::OUTLINE)) {
        effects.outlineColor = frame->outlineColor;
        effects.outlineSize = frame->outlineSize;
    }
    if (const Attributes* frame = innermostWith(Effect::SHADOW)) {
        effects.shadowColor = frame->shadowColor;
        effects.shadowOffset = frame->shadowOffset;
        effects.shadowBlurRadius = frame->shadowBlurRadius;
    }
    if (const Attributes* frame = innermostWith(Effect::GLOW)) effects.glowColor = frame->glowColor;
    return effects;
}

}  // namespace cc
