// cc::UIRichTextSimple: control type 12, a text control whose text is rich-text markup (fonts,
// colours, styles, links, images, line breaks, animations, images fetched by URL). It lays the text
// out in rows inside its rectangle, optionally in a clipped scrolling list, and reports the size the
// text really takes:
//
//   auto* tip = cc::UIRichTextSimple::create("<b>Tap</b> here", engine::Rect(100, 400, 400, 100),
//   false, 4.0f); engine::Size used = tip->getRealSize();          // (widest row, rows x space + sum of row
//   heights)
//
// Values (type 12 records): 0 anchor type, 1 enter action, 2 out action, 3 text (translated), 4
// single line (1), 5 font file, 6 colour 0xRRGGBB, 7 font size, 8 vertical space between rows,
// 9 scroll (1). Block fields 9-12 the rectangle, 1 the z-order, 7 = 1 hidden.
//
// Besides the built-in tags the control registers "aniplayer" (name, action, color, scaleX, scaleY:
// an animation player) and "netImage" (url, default, width, height: a picture fetched by URL; while
// it comes the default picture shows, and when it arrives without a given size the control sets its
// text again so that the rows follow the picture). Actors and default pictures named absolute or
// with ".." count as missing. Text from outside the app goes through RichText::escapeText first.
#pragma once

#include <string>

#include "engine/core/math.h"
#include "engine/widgets/item_list.h"
#include "engine/widgets/panel.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"
#include "orvCore/component/ui/richtext/RichText.h"

namespace cc {

class UIRichTextSimple : public CreateT<UIRichTextSimple, UILabelBase> {
public:
    UIRichTextSimple() = default;

    // From the editor data.
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);
    // From code: the rectangle in design units (origin top left), z-order 0, anchor type 0.
    bool init(const std::string& text, const engine::Rect& rect, bool singleLine, float verticalSpace);

    // Stores the raw text, translates it, parses it anew, lays it out and re-applies the anchor type.
    void setString(const std::string& text) override;
    void setString(int number) override;
    // translate true: translates, parses and lays out, keeping the raw text and the placement.
    void setString(const std::string& text, bool translate);
    // The raw text last given.
    std::string getString() override;

    void setAnchorType(int type) override;

    // (the widget's real width, vertical space x rows + the widget's real height); kept.
    engine::Size getRealSize();
    int getRenderElementsRowCount() const;
    // Registers "aniplayer" and "netImage" in the process-wide tag table.
    static void addAniPlayerTagDescription();

    RichText* getRichText() const { return richText_.get(); }
    engine::ui::ItemList* getScrollList() const { return list_.get(); }
    engine::ui::Panel* getScrollLayout() const { return layout_.get(); }
    bool isSingleLine() const { return singleLine_; }
    bool isScroll() const { return scroll_; }
    int getVerticalSpace() const { return verticalSpace_; }

private:
    void buildWidget(const engine::Rect& rect);
    void parse(const std::string& translated);

    bool singleLine_ = false;
    bool scroll_ = false;
    std::string rawText_;
    WeakNodeRef<RichText> richText_;
    WeakNodeRef<engine::ui::ItemList> list_;
    WeakNodeRef<engine::ui::Panel> layout_;
    int width_ = 0;
    int height_ = 0;
    int verticalSpace_ = 0;
    engine::Size realSize_;
};

}  // namespace cc
