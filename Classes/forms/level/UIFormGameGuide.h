// orv::UIFormGameGuide: the form "guide", a paged guide built from the rows of the guide table: each
// page shows an icon animation, a title ("tb3") and a text ("tb4"); "bt2" and "bt3" page backwards and
// forwards, wrapping around. On a page change the new icon slides in from one side while the old one
// slides out and fades (0.2 s), then, after 0.3 s, the two icon boxes swap roles; a page change that
// comes before that first ends the running slide. No code of the game opens it; an editor action
// can, by name.
#pragma once

#include "engine/core/math.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/ui/UICustomBase.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {
class UIAniBox;
}

namespace orv {

struct GuideData;

class UIFormGameGuide : public cc::CreateSimpleT<UIFormGameGuide, cc::UICustomBase> {
public:
    static constexpr const char* kFormName = "guide";
    static constexpr double kSlideSeconds = 0.2;
    static constexpr double kSettleSeconds = 0.3;
    static constexpr int kPageTurnTag = 0x6775;

    explicit UIFormGameGuide(cc::CustomControlCreateFuncParameters&& params);
    ~UIFormGameGuide() override;

    // Shows a row (nothing for null): the first call sets the icons up, later ones slide the new
    // page in, from the right for "next" (backwards false) and from the left for "previous".
    void initWithData(const GuideData* row, bool backwards, bool first);

    int getPageIndex() const { return pageIndex_; }
    cc::UIAniBox* getCurrentIcon() const { return currentIcon_.get(); }
    cc::UIAniBox* getIncomingIcon() const { return incomingIcon_.get(); }
    engine::Vec2 getHomePosition() const { return home_; }
    engine::Vec2 getSlideStep() const { return step_; }

private:
    // The row of the page index (reduced modulo the row count), or null without rows.
    const GuideData* pageRow();
    void turnPage(int delta);
    // A page change that comes while the icons still slide first ends that slide.
    void finishPageTurn();

    int pageIndex_ = 0;
    cc::WeakNodeRef<cc::UIAniBox> currentIcon_;
    cc::WeakNodeRef<cc::UIAniBox> incomingIcon_;
    engine::Vec2 home_;
    engine::Vec2 step_;
    engine::Vec2 slideBack_;
};

}  // namespace orv
