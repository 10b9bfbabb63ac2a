/*
 * Makes the four kinds of element through factories, since their constructors are private. Each
 * factory allocates without throwing, fills the fields and marks the element for autorelease, so a
 * caller that wants to keep it must take a reference, as the widget's list does by its Ptr.
 */
#include "orvCore/component/ui/richtext/RichElement.h"

#include <new>

namespace cc {

RichElementText* RichElementText::create(int tag, engine::Color3B color, uint8_t opacity,
                                         const std::string& text, const std::string& fontName, float fontSize,
                                         uint32_t flags, const std::string& url, const Effects& effects) {
    // nothrow turns a failed allocation into a null result, which pushBackElement and
    // insertElement ignore.
    auto* element = new (std::nothrow) RichElementText(tag, color, opacity);
    if (!element) return nullptr;
    element->text_ = text;
    element->fontName_ = fontName;
    element->fontSize_ = fontSize;
    element->flags_ = flags;
    element->url_ = url;
    element->effects_ = effects;
    element->autorelease();
    return element;
}

RichElementImage* RichElementImage::create(int tag, engine::Color3B color, uint8_t opacity,
                                           const std::string& filePath, const std::string& url) {
    auto* element = new (std::nothrow) RichElementImage(tag, color, opacity);
    if (!element) return nullptr;
    element->filePath_ = filePath;
    element->url_ = url;
    element->autorelease();
    return element;
}

RichElementCustomNode* RichElementCustomNode::create(int tag, engine::Color3B color, uint8_t opacity,
                                                     engine::Node* node) {
    // Checked before anything is allocated, so a custom element always starts out with a node.
    if (!node) return nullptr;
    auto* element = new (std::nothrow) RichElementCustomNode(tag, color, opacity);
    if (!element) return nullptr;
    // The Ptr takes its own reference to the node.
    element->node_ = node;
    element->autorelease();
    return element;
}

RichElementNewLine* RichElementNewLine::create(int tag, engine::Color3B color, uint8_t opacity) {
    auto* element = new (std::nothrow) RichElementNewLine(tag, color, opacity);
    if (!element) return nullptr;
    element->autorelease();
    return element;
}

}  // namespace cc
