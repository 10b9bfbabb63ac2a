// cc::RichText: the framework's rich-text widget. It lays a list of elements (text runs, images,
// custom nodes, line breaks) out in rows of engine labels, sprites and nodes, and builds that list
// from a small XML markup:
//
//   cc::RichText* rich = cc::RichText::createWithXML("a <b>bold</b> <font color=\"#ff0000\">word</font>");
//   rich->setContentSize({300, 100});
//   rich->formatText();                                   // lays out now (else before the next visit)
//   engine::Size used = rich->getRealSize();              // widest row, sum of row heights
//
// The markup needs no root: it is wrapped in a "font" tag with the defaults' face, size and colour.
// Tags come from one process-wide table (tag -> style flag and handler); unknown tags are ignored and
// their text shows. Markup the parser rejects adds no element and answers false.
//
// Fixed width (the default): rows wrap at the widget's width, per word or per character, and the
// widget keeps its size; every row takes at least one word (or character), and a widget of width 0
// places each text whole. Pictures named absolute or with ".." count as missing. Size-adaptive
// (ignoreContentAdaptWithSize(true)): everything goes on one row (line breaks still break) and the widget
// takes the size of its content.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/value.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/widget.h"
#include "orvCore/component/ui/richtext/RichElement.h"

namespace cc {

class RichText : public engine::ui::Widget {
public:
    using ValueMap = engine::Value::Map;
    using OpenUrlHandler = std::function<void(const std::string& url)>;
    // Turns a tag's attributes into a style map (style tags) and/or an element (element tags).
    using TagHandler = std::function<std::pair<ValueMap, RichElement*>(const ValueMap& attributes)>;

    enum WrapMode : int { WRAP_PER_WORD = 0, WRAP_PER_CHAR = 1 };
    enum HorizontalAlignment : int { ALIGN_LEFT = 0, ALIGN_CENTER = 1, ALIGN_RIGHT = 2 };

    // Keys of the defaults map.
    static constexpr const char* KEY_VERTICAL_SPACE = "KEY_VERTICAL_SPACE";
    static constexpr const char* KEY_WRAP_MODE = "KEY_WRAP_MODE";
    static constexpr const char* KEY_HORIZONTAL_ALIGNMENT = "KEY_HORIZONTAL_ALIGNMENT";
    static constexpr const char* KEY_FONT_COLOR_STRING = "KEY_FONT_COLOR_STRING";
    static constexpr const char* KEY_FONT_SIZE = "KEY_FONT_SIZE";
    static constexpr const char* KEY_FONT_FACE = "KEY_FONT_FACE";
    static constexpr const char* KEY_ANCHOR_FONT_COLOR_STRING = "KEY_ANCHOR_FONT_COLOR_STRING";
    static constexpr const char* KEY_ANCHOR_TEXT_BOLD = "KEY_ANCHOR_TEXT_BOLD";
    static constexpr const char* KEY_ANCHOR_TEXT_ITALIC = "KEY_ANCHOR_TEXT_ITALIC";
    static constexpr const char* KEY_ANCHOR_TEXT_LINE = "KEY_ANCHOR_TEXT_LINE";
    static constexpr const char* KEY_ANCHOR_TEXT_STYLE = "KEY_ANCHOR_TEXT_STYLE";
    static constexpr const char* KEY_ANCHOR_TEXT_OUTLINE_COLOR = "KEY_ANCHOR_TEXT_OUTLINE_COLOR";
    static constexpr const char* KEY_ANCHOR_TEXT_OUTLINE_SIZE = "KEY_ANCHOR_TEXT_OUTLINE_SIZE";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_COLOR = "KEY_ANCHOR_TEXT_SHADOW_COLOR";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH = "KEY_ANCHOR_TEXT_SHADOW_OFFSET_WIDTH";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT =
        "KEY_ANCHOR_TEXT_SHADOW_OFFSET_HEIGHT";
    static constexpr const char* KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS = "KEY_ANCHOR_TEXT_SHADOW_BLUR_RADIUS";
    static constexpr const char* KEY_ANCHOR_TEXT_GLOW_COLOR = "KEY_ANCHOR_TEXT_GLOW_COLOR";

    // Keys of one tag's style map (the tag handlers speak in these).
    static constexpr const char* KEY_FONT_SMALL = "KEY_FONT_SMALL";
    static constexpr const char* KEY_FONT_BIG = "KEY_FONT_BIG";
    static constexpr const char* KEY_TEXT_BOLD = "KEY_TEXT_BOLD";
    static constexpr const char* KEY_TEXT_ITALIC = "KEY_TEXT_ITALIC";
    static constexpr const char* KEY_TEXT_LINE = "KEY_TEXT_LINE";
    static constexpr const char* KEY_TEXT_STYLE = "KEY_TEXT_STYLE";
    static constexpr const char* KEY_TEXT_OUTLINE_COLOR = "KEY_TEXT_OUTLINE_COLOR";
    static constexpr const char* KEY_TEXT_OUTLINE_SIZE = "KEY_TEXT_OUTLINE_SIZE";
    static constexpr const char* KEY_TEXT_SHADOW_COLOR = "KEY_TEXT_SHADOW_COLOR";
    static constexpr const char* KEY_TEXT_SHADOW_OFFSET_WIDTH = "KEY_TEXT_SHADOW_OFFSET_WIDTH";
    static constexpr const char* KEY_TEXT_SHADOW_OFFSET_HEIGHT = "KEY_TEXT_SHADOW_OFFSET_HEIGHT";
    static constexpr const char* KEY_TEXT_SHADOW_BLUR_RADIUS = "KEY_TEXT_SHADOW_BLUR_RADIUS";
    static constexpr const char* KEY_TEXT_GLOW_COLOR = "KEY_TEXT_GLOW_COLOR";
    static constexpr const char* KEY_URL = "KEY_URL";

    // Values of the line and effect keys.
    static constexpr const char* VALUE_TEXT_LINE_NONE = "VALUE_TEXT_LINE_NONE";
    static constexpr const char* VALUE_TEXT_LINE_DEL = "VALUE_TEXT_LINE_DEL";
    static constexpr const char* VALUE_TEXT_LINE_UNDER = "VALUE_TEXT_LINE_UNDER";
    static constexpr const char* VALUE_TEXT_STYLE_NONE = "VALUE_TEXT_STYLE_NONE";
    static constexpr const char* VALUE_TEXT_STYLE_OUTLINE = "VALUE_TEXT_STYLE_OUTLINE";
    static constexpr const char* VALUE_TEXT_STYLE_SHADOW = "VALUE_TEXT_STYLE_SHADOW";
    static constexpr const char* VALUE_TEXT_STYLE_GLOW = "VALUE_TEXT_STYLE_GLOW";

    // The face of a run that no frame names.
    static constexpr const char* kFallbackFace = "fonts/Marker Felt.ttf";
    static constexpr float kFallbackFontSize = 12;

    static RichText* create();
    // A widget with the defaults merged in and the markup parsed; null when the widget cannot be
    // made (a markup error only leaves the widget without elements).
    static RichText* createWithXML(const std::string& xml, const ValueMap& defaults = {},
                                   const OpenUrlHandler& handleOpenUrl = nullptr);
    bool init() override;
    // Initialises, merges the known defaults (converted to their types), stores the handler and
    // parses the markup; answers the parser's result.
    bool initWithXML(const std::string& xml, const ValueMap& defaults = {},
                     const OpenUrlHandler& handleOpenUrl = nullptr);
    ~RichText() override;

    // Parses markup into this widget's list (after the elements it holds), wrapped in the defaults'
    // font tag; false (logged, nothing added) for markup the parser rejects.
    bool appendXML(const std::string& xml);
    // Text from outside the app (a nick name, a rival's name, a server's text) made safe to put into
    // markup (as text or in a double-quoted attribute): & < > " become entities, so it shows as
    // written.
    static std::string escapeText(const std::string& text);

    // ---- Elements ----
    void pushBackElement(RichElement* element);
    // An index past the end appends.
    void insertElement(RichElement* element, int index);
    void removeElement(int index);
    void removeElement(RichElement* element);
    void removeAllElements();
    const std::vector<engine::Ptr<RichElement>>& getElements() const { return elements_; }

    // ---- The defaults ----
    void setWrapMode(WrapMode mode);
    WrapMode getWrapMode() const;
    void setHorizontalAlignment(HorizontalAlignment alignment);
    HorizontalAlignment getHorizontalAlignment() const;
    void setFontColor(const std::string& color);
    std::string getFontColor() const;
    engine::Color3B getFontColor3B() const;
    void setFontSize(float size);
    float getFontSize() const;
    void setFontFace(const std::string& face);
    std::string getFontFace() const;
    void setAnchorFontColor(const std::string& color);
    std::string getAnchorFontColor() const;
    engine::Color3B getAnchorFontColor3B() const;
    void setAnchorTextBold(bool enable);
    bool isAnchorTextBoldEnabled() const;
    void setAnchorTextItalic(bool enable);
    bool isAnchorTextItalicEnabled() const;
    void setAnchorTextDel(bool enable);
    bool isAnchorTextDelEnabled() const;
    void setAnchorTextUnderline(bool enable);
    bool isAnchorTextUnderlineEnabled() const;
    void setAnchorTextOutline(bool enable, engine::Color3B color = {255, 255, 255}, int size = -1);
    bool isAnchorTextOutlineEnabled() const;
    engine::Color3B getAnchorTextOutlineColor3B() const;
    int getAnchorTextOutlineSize() const;
    void setAnchorTextShadow(bool enable, engine::Color3B color = {0, 0, 0}, engine::Size offset = {2, -2},
                             int blurRadius = 0);
    bool isAnchorTextShadowEnabled() const;
    engine::Color3B getAnchorTextShadowColor3B() const;
    engine::Size getAnchorTextShadowOffset() const;
    int getAnchorTextShadowBlurRadius() const;
    void setAnchorTextGlow(bool enable, engine::Color3B color = {255, 255, 255});
    bool isAnchorTextGlowEnabled() const;
    engine::Color3B getAnchorTextGlowColor3B() const;
    void setVerticalSpace(float space);
    float getVerticalSpace() const;
    // Merges the known keys (converted to their types); unknown keys are dropped.
    void setDefaults(const ValueMap& defaults);
    ValueMap getDefaults() const { return defaults_; }

    // ---- Links ----
    void setOpenUrlHandler(const OpenUrlHandler& handler) { openUrlHandler_ = handler; }
    // The handler, or the platform when none is set.
    void openUrl(const std::string& url);

    // ---- Layout ----
    void ignoreContentAdaptWithSize(bool ignore) override;
    // Lays the elements out when anything changed since the last layout.
    void formatText();
    bool isDirty() const { return dirty_; }
    // The letter sprites of every text label of the last layout (made when first asked for).
    const std::vector<engine::Ptr<engine::Sprite>>& getAllLetters();
    // Width of the widest row, sum of the row heights (of the last layout).
    engine::Size getRealSize() const { return realSize_; }
    int getRowCount() const { return rowCount_; }
    // The nodes of the last layout (labels, image boxes, custom nodes), in element order.
    const std::vector<engine::Ptr<engine::Node>>& getRenderers() const { return renderers_; }

    // ---- The process-wide tag table ----
    static void setTagDescription(const std::string& tag, bool isFontElement, TagHandler handler);
    static void removeTagDescription(const std::string& tag);
    // Null when the tag is not in the table.
    struct TagBehavior {
        bool isFontElement = false;
        TagHandler handle;
    };
    static const TagBehavior* findTagDescription(const std::string& tag);

    // ---- Colour texts ----
    // "#rgb" (each digit doubled), "#rrggbb" or "#rrggbbaa" (alpha ignored); white otherwise.
    static engine::Color3B color3BWithString(const std::string& color);
    static std::string stringWithColor3B(engine::Color3B color);
    static std::string stringWithColor4B(engine::Color4B color);

protected:
    void initRenderer() override {}
    void adaptRenderers() override { formatText(); }
    void onSizeChanged() override;
    engine::Size virtualRendererSize() const override { return adaptiveSize_; }

private:
    using Row = std::vector<engine::Ptr<engine::Node>>;

    void markDirty() { dirty_ = true; }
    std::string defaultString(const char* key, const char* fallback) const;
    void setDefault(const char* key, engine::Value value);

    engine::Label* makeLabel(const RichElementText& element, const std::string& text);
    void styleLabel(engine::Label* label, const RichElementText& element);
    void handleTextRenderer(const RichElementText& element);
    void handleImageRenderer(const RichElementImage& element, bool measured);
    void handleCustomRenderer(engine::Node* node);
    void pushToRow(engine::Node* node);
    void addNewLine();
    size_t splitPosition(engine::Label* scratch, const std::u32string& text, float available,
                         bool startsRow) const;
    void arrangeRows();
    void alignRow(Row& row, float rowWidth, float width);

    std::vector<engine::Ptr<RichElement>> elements_;
    bool dirty_ = true;
    bool formatting_ = false;
    std::vector<Row> rows_;
    float leftSpaceWidth_ = 0;
    ValueMap defaults_;
    OpenUrlHandler openUrlHandler_;
    engine::Size realSize_;
    engine::Size adaptiveSize_;
    int rowCount_ = 0;
    std::vector<engine::Ptr<engine::Sprite>> letters_;
    bool lettersStale_ = true;
    std::vector<engine::Ptr<engine::Node>> renderers_;
};

}  // namespace cc
