/*
 * Turns markup into a rich text widget, bare or inside a scrolling list, and keeps it laid out
 * against the control's rectangle. Both init variants set the layout flags, call buildWidget() and
 * then setString(), which translates the text, hands it to parse() and ends in setAnchorType() for
 * the placement. While parse() runs, a weak reference shared by the tag handlers names the
 * control, so a picture download can be tied to it. A download that finishes later swaps its
 * picture in and may send the raw text through setString() again. The widgets are held weakly, so
 * they are tested for null before use.
 */
#include "orvCore/component/ui/richtext/UIRichTextSimple.h"

#include <cstdio>
#include <utility>

#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/base/Tools.h"
#include "orvCore/component/service/ServerFunction.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UILabelTTF.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

using ValueMap = RichText::ValueMap;
using TagResult = std::pair<ValueMap, RichElement*>;

// The control whose markup is being parsed: the "netImage" tags belong to it.
WeakNodeRef<UIRichTextSimple>& parsingControl() {
    // Set by parse() around appendXML() and put back afterwards. The tag handlers receive nothing
    // but the attributes, so this is how netImageTag() learns which control to lay out again.
    static WeakNodeRef<UIRichTextSimple> control;
    return control;
}

std::string attribute(const ValueMap& map, const char* key) {
    auto it = map.find(key);
    return it == map.end() ? std::string() : it->second.asString();
}

bool hasAttribute(const ValueMap& map, const char* key) {
    return map.find(key) != map.end();
}

// The fallback covers a missing attribute only; one that is present but empty still goes through
// Tools::toFloat.
float numberAttribute(const ValueMap& map, const char* key, float fallback) {
    return hasAttribute(map, key) ? Tools::toFloat(attribute(map, key)) : fallback;
}

// The handlers return this for a tag they cannot show, so the parser gets a real element instead
// of a null pointer.
RichElement* newLine() {
    return RichElementNewLine::create(0, {255, 255, 255}, 255);
}

// A plain node of the size that holds `content` at its centre.
engine::Node* wrap(engine::Node* content, engine::Size size) {
    engine::Node* box = engine::Node::create();
    box->setContentSize(size);
    box->setCascadeOpacityEnabled(true);
    content->setPosition(size.width / 2, size.height / 2);
    box->add(content);
    return box;
}

TagResult aniPlayerTag(const ValueMap& tag) {
    const std::string name = attribute(tag, "name");
    // A missing action becomes -1, which the check below turns into a line break together with
    // negative values from the markup.
    const int action = hasAttribute(tag, "action") ? Tools::toInt(attribute(tag, "action")) : -1;
    // An actor named outside the app's files counts as missing.
    if (!Tools::isRelativeName(name) || action < 0) return {ValueMap{}, newLine()};
    AniPlayer* player = AniPlayer::create(name, action, 0, true, APS_LOOP, APT_FORWARD);
    if (!player) return {ValueMap{}, newLine()};
    player->setColor(hasAttribute(tag, "color") ? RichText::color3BWithString(attribute(tag, "color"))
                                                : engine::Color3B{255, 255, 255});
    const engine::Size box = player->getCollisionBox().size;
    const float sx = numberAttribute(tag, "scaleX", 1);
    const float sy = numberAttribute(tag, "scaleY", 1);
    // The holder takes the scaled size, because that is the room the row must leave. A 50 x 80
    // collision box with scaleX 2 and no scaleY gives a 100 x 80 holder with the player at (50,
    // 40).
    const engine::Size size{sx * box.width, sy * box.height};
    player->setContentSize(size);
    player->setScale(sx, sy);
    engine::Node* holder = engine::Node::create();
    holder->setContentSize(size);
    holder->setCascadeOpacityEnabled(true);
    player->setPosition(size.width / 2, size.height / 2);
    holder->add(player);
    return {ValueMap{}, RichElementCustomNode::create(0, {255, 255, 255}, 255, holder)};
}

// Shows the picture at the size (its own where a side is not given).
void showPicture(engine::Sprite* sprite, engine::Texture* texture, float width, float height) {
    sprite->setTexture(texture);
    // Read after the texture is set, since the scale below is measured against the new picture and
    // not the one shown before.
    const engine::Size natural = sprite->contentSize();
    if (width < 0 && height < 0) return;
    // The two sides are independent and the proportions are not kept: a 40 x 50 picture with only
    // width 80 given is shown at 80 x 50, a scale of (2, 1). A negative side means not given.
    const engine::Size size{width >= 0 ? width : natural.width, height >= 0 ? height : natural.height};
    sprite->setScale(natural.width > 0 ? size.width / natural.width : 1,
                     natural.height > 0 ? size.height / natural.height : 1);
}

TagResult netImageTag(const ValueMap& tag) {
    const std::string url = attribute(tag, "url");
    if (url.empty()) return {ValueMap{}, newLine()};
    const std::string fallback = attribute(tag, "default");
    // -1 marks a side as not given, so 0 remains a real size.
    const float width = numberAttribute(tag, "width", -1);
    const float height = numberAttribute(tag, "height", -1);
    engine::Sprite* sprite = engine::Sprite::create();
    // A picture already in the store is shown at once, which is also the path taken when the
    // arrival callback below sets the text again and the store holds the picture by then.
    if (engine::Texture* cached = engine::TextureStore::current().get(url)) {
        showPicture(sprite, cached, width, height);
    } else {
        if (Tools::isRelativeName(fallback)) sprite->setTexture(fallback);
        // Copied into a local, because parsingControl() will name another control or none by the
        // time the callback runs. Both references are weak, so a slow download keeps neither the
        // control nor the sprite alive.
        WeakNodeRef<UIRichTextSimple> owner = parsingControl();
        WeakNodeRef<engine::Sprite> shown(sprite);
        ServerFunction::getInstance()->cacheImage(url,
                                                  [owner, shown, width, height](engine::Texture* texture) {
                                                      UIRichTextSimple* control = owner.get();
                                                      engine::Sprite* picture = shown.get();
                                                      // Dropped when the control is gone or its text no
                                                      // longer holds the picture.
                                                      if (!texture || !control || !picture) return;
                                                      showPicture(picture, texture, width, height);
                                                      // With both sides given the box already has its
                                                      // final size and swapping the picture is enough.
                                                      // Otherwise the row was measured with the default
                                                      // picture, so the whole text has to be parsed and
                                                      // laid out again.
                                                      if (width < 0 || height < 0)
                                                          control->setString(control->getString());
                                                  });
    }
    const engine::Size natural = sprite->contentSize();
    const engine::Size shownSize{sprite->scaleX() * natural.width, sprite->scaleY() * natural.height};
    // A given side wins over what the sprite shows now, so the row reserves the final room even
    // while the default picture is still there.
    const engine::Size size =
        width >= 0 || height >= 0
            ? engine::Size{width >= 0 ? width : shownSize.width, height >= 0 ? height : shownSize.height}
            : shownSize;
    return {ValueMap{}, RichElementCustomNode::create(0, {255, 255, 255}, 255, wrap(sprite, size))};
}

}  // namespace

// Runs on every buildWidget(), before the first setString(), because a tag has to be registered
// before markup that uses it is parsed. Repeating it names the same two handlers.
void UIRichTextSimple::addAniPlayerTagDescription() {
    RichText::setTagDescription("aniplayer", false, aniPlayerTag);
    RichText::setTagDescription("netImage", false, netImageTag);
}

bool UIRichTextSimple::init(const std::string& formName, const std::string& elementName,
                            const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    placeFromEditorRect(formName, elementName);
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    // The flags and the row space must be set before buildWidget(), which picks the list and its
    // direction from them, and before setString(), whose layout uses all three.
    singleLine_ = values.getInt(4) == 1;
    scroll_ = values.getInt(9) == 1;
    verticalSpace_ = values.getInt(8);
    buildWidget(getEditorRect());
    if (RichText* rich = richText_.get()) {
        if (!UILabelTTF::globalUseSystemFont) rich->setFontFace(values.getString(5));
        rich->setFontSize(static_cast<float>(values.getInt(7)));
        const uint32_t colour = values.getUInt(6);
        char text[16];
        // Turns 0xRRGGBB into the text form the widget takes: 0xFF8000 becomes "#ff8000". That is
        // seven characters and the terminator, so the buffer of 16 has room to spare.
        std::snprintf(text, sizeof text, "#%02x%02x%02x", (colour >> 16) & 0xFF, (colour >> 8) & 0xFF,
                      colour & 0xFF);
        rich->setFontColor(text);
        rich->setVerticalSpace(static_cast<float>(verticalSpace_));
    }
    setString(translate(values.getString(3)));
    setAnchorType(values.getInt(0));
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

bool UIRichTextSimple::init(const std::string& text, const engine::Rect& rect, bool singleLine,
                            float verticalSpace) {
    if (!UIBase::init()) return false;
    setUIZOrder(0);
    setEditorRect(rect);
    setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // The rectangle counts y downwards from the top while node positions count upwards, so the
    // middle is mirrored. With a design height of 640, a rectangle at y 400 and 100 high has its
    // middle at 450 and lands at 190.
    setPosition({rect.midX(), designHeight - rect.midY()});
    setHomePosition(position());
    singleLine_ = singleLine;
    verticalSpace_ = static_cast<int>(verticalSpace);
    buildWidget(rect);
    if (RichText* rich = richText_.get()) rich->setVerticalSpace(verticalSpace);
    setString(text);
    setAnchorType(UIAT_CENTER);
    return true;
}

// Without scroll_ the rich text is a direct child; with it the chain is control, list, panel, rich
// text. If the list or the panel cannot be created, the text is added directly and list_ and
// layout_ stay null, which makes setAnchorType() take its unscrolled branch.
void UIRichTextSimple::buildWidget(const engine::Rect& rect) {
    width_ = static_cast<int>(rect.size.width);
    height_ = static_cast<int>(rect.size.height);
    RichText* rich = RichText::create();
    if (!rich) return;
    rich->setContentSize(rect.size);
    rich->setCascadeColorEnabled(true);
    rich->setCascadeOpacityEnabled(true);
    richText_ = rich;
    addAniPlayerTagDescription();
    if (!scroll_) {
        add(rich);
        return;
    }
    engine::ui::ItemList* list = engine::ui::ItemList::create();
    engine::ui::Panel* layout = engine::ui::Panel::create();
    if (!list || !layout) {
        add(rich);
        return;
    }
    list->setMagneticAllowedOutOfBoundary(false);
    list->setClippingEnabled(true);
    list->setClippingType(engine::ui::ClippingType::Scissor);
    list->setDirection(singleLine_ ? engine::ui::ScrollDirection::Horizontal
                                   : engine::ui::ScrollDirection::Vertical);
    list->setBounceEnabled(true);
    list->setScrollBarEnabled(true);
    list->setTouchEnabled(true);
    list->setContentSize(rect.size);
    // Moves the list back by half its size, so a 400 x 100 rectangle puts it at (-200, -50) from
    // the control's origin.
    list->setPosition(-rect.size.width / 2, -rect.size.height / 2);
    layout->setTouchEnabled(true);
    layout->add(rich);
    list->pushBackItem(layout);
    add(list);
    list_ = list;
    layout_ = layout;
}

// Replaces the widget's elements with those of the given markup and lays them out. It neither
// stores the text nor moves anything; setString() does both around it.
void UIRichTextSimple::parse(const std::string& translated) {
    RichText* rich = richText_.get();
    if (!rich) return;
    // Holds a reference to the control until the parse is over, whatever the tag handlers do
    // meanwhile.
    engine::Ptr<UIRichTextSimple> hold(this);
    rich->removeAllElements();
    // Saved and restored rather than cleared, so that a parse started inside another one gives the
    // outer control back to the tags that follow.
    WeakNodeRef<UIRichTextSimple> previous = parsingControl();
    parsingControl() = this;
    rich->appendXML(translated);
    parsingControl() = previous;
    rich->ignoreContentAdaptWithSize(singleLine_);
    rich->formatText();
    // The new rows take this control's colour and opacity.
    const auto* parentNode = parent();
    // The elements are new, so the parent's colour and opacity have to be pushed down again. With
    // no parent, or one that does not cascade, white and 255 leave the control's own values
    // unchanged.
    updateDisplayedColor(parentNode && parentNode->isCascadeColorEnabled() ? parentNode->displayedColor()
                                                                           : engine::Color3B{255, 255, 255});
    updateDisplayedOpacity(
        parentNode && parentNode->isCascadeOpacityEnabled() ? parentNode->displayedOpacity() : 255);
}

void UIRichTextSimple::setString(const std::string& text) {
    // The text is kept as given, not translated, so setString(getString()) starts from the same
    // source each time.
    rawText_ = text;
    parse(translate(text));
    // The number of rows may have changed, and the vertical placement depends on it.
    setAnchorType(getAnchorType());
}

void UIRichTextSimple::setString(int number) {
    setString(Tools::toString(number));
}

void UIRichTextSimple::setString(const std::string& text, bool translateOnly) {
    if (!translateOnly) {
        setString(text);
        return;
    }
    // rawText_ is left alone, so getString() still returns the earlier text.
    parse(translate(text));
}

std::string UIRichTextSimple::getString() {
    return rawText_;
}

void UIRichTextSimple::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    setContentSize(getEditorRect().size);
    RichText* rich = richText_.get();
    if (rich) {
        rich->formatText();
        const engine::Size real = rich->getRealSize();
        // The row space is counted once per row, including the last: 3 rows with space 4 add 12.
        const float spacing = static_cast<float>(verticalSpace_) * static_cast<float>(rich->getRowCount());
        engine::ui::ItemList* list = list_.get();
        engine::ui::Panel* layout = layout_.get();
        if (scroll_ && list && layout) {
            layout->setContentSize({real.width, real.height + spacing});
            const float x = singleLine_ ? rich->contentSize().width / 2 : static_cast<float>(width_) / 2;
            // With a real height of 300, a visible height of 100 and 20 of row space this gives
            // 270, inside a panel and a scroll area that are both 320 high.
            rich->setPosition(x, real.height - static_cast<float>(height_) / 2 + spacing);
            list->refresh();
            list->setInnerContainerSize({static_cast<float>(width_), spacing + real.height});
            // A scrolled text ignores the given type here and is placed as centred.
            setPosition(anchorPositionInParent(this, UIAT_CENTER));
        } else {
            switch (type) {
                case UIAT_CENTER:
                    rich->setHorizontalAlignment(RichText::ALIGN_CENTER);
                    // Half the difference between text and rectangle: 60 high text in a rectangle
                    // of 100 gives -20. The top types use 0 instead.
                    rich->setY((real.height - static_cast<float>(height_)) / 2);
                    break;
                case UIAT_TOP_LEFT:
                    rich->setHorizontalAlignment(RichText::ALIGN_LEFT);
                    rich->setY(0);
                    break;
                case UIAT_TOP_RIGHT:
                    rich->setHorizontalAlignment(RichText::ALIGN_RIGHT);
                    rich->setY(0);
                    break;
                case UIAT_TOP_CENTER:
                    rich->setHorizontalAlignment(RichText::ALIGN_CENTER);
                    rich->setY(0);
                    break;
                default:
                    break;
            }
            // The first formatText() measured the rows; this one applies the alignment chosen
            // since.
            rich->formatText();
        }
    }
    setHomePosition(position());
}

engine::Size UIRichTextSimple::getRealSize() {
    RichText* rich = richText_.get();
    // Once the widget is gone, the size measured last is returned, or the initial one if nothing
    // was measured.
    if (!rich) return realSize_;
    rich->formatText();
    const engine::Size real = rich->getRealSize();
    realSize_ = {real.width,
                 static_cast<float>(verticalSpace_) * static_cast<float>(rich->getRowCount()) + real.height};
    return realSize_;
}

int UIRichTextSimple::getRenderElementsRowCount() const {
    const RichText* rich = richText_.get();
    return rich ? rich->getRowCount() : 0;
}

}  // namespace cc
