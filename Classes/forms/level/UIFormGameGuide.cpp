/*
 * Shows one row of the guide table at a time and animates the change between rows. An arrow tap
 * goes through turnPage, which moves the page index, lets pageRow wrap it into the table and hands
 * the row to initWithData. The constructor's call there prepares two icon boxes, and later calls
 * slide the hidden one in while the shown one leaves. The boxes then swap roles, so no box is
 * created per page. finishPageTurn must run before a new slide uses the boxes, because it may swap
 * them.
 */
#include "forms/level/UIFormGameGuide.h"

#include <utility>

#include "engine/core/actions/act.h"
#include "engine/services/log.h"
#include "forms/level/LevelFormSteps.h"
#include "orvCore/component/ui/UIAniBox.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/rundata/RunDataReaders.h"

namespace orv {

namespace {

int rowCount() {
    const RDGameGuideData* table = RunDataManager::find<RDGameGuideData>();
    return table ? static_cast<int>(table->guides.size()) : 0;
}

}  // namespace

UIFormGameGuide::UIFormGameGuide(cc::CustomControlCreateFuncParameters&& params) {
    initWith(std::move(params));
    if (rowCount() <= 0) {
        // Without guide rows there is no page: nothing shows and the arrows are off.
        for (const char* name : {"tb1", "tb3", "tb4", "bt2", "bt3"}) {
            if (cc::UIBase* element = levelsteps::child(this, name)) {
                element->setVisible(false);
                element->setTouchEnable(false);
            }
        }
        return;
    }
    // The direction flag has no effect here, since a first call returns before the direction is
    // read.
    initWithData(pageRow(), true, true);
    if (cc::UIBase* previous = levelsteps::child(this, "bt2"))
        previous->setTouchEndCallback([this](cc::UIBase*) { turnPage(-1); });
    if (cc::UIBase* next = levelsteps::child(this, "bt3"))
        next->setTouchEndCallback([this](cc::UIBase*) { turnPage(1); });
}

UIFormGameGuide::~UIFormGameGuide() = default;

const GuideData* UIFormGameGuide::pageRow() {
    const int n = rowCount();
    if (n <= 0) return nullptr;
    // The second modulo handles negative indexes: with 5 rows, -1 % 5 is -1, adding 5 gives 4, so
    // paging back from row 0 shows row 4.
    pageIndex_ = (pageIndex_ % n + n) % n;
    return &RunDataManager::find<RDGameGuideData>()->guides[static_cast<size_t>(pageIndex_)];
}

void UIFormGameGuide::turnPage(int delta) {
    if (rowCount() <= 0) return;
    pageIndex_ += delta;
    initWithData(pageRow(), delta < 0, false);
}

void UIFormGameGuide::initWithData(const GuideData* row, bool backwards, bool first) {
    if (!row) return;
    levelsteps::setText(levelsteps::child(this, "tb3"), row->title);
    levelsteps::setText(levelsteps::child(this, "tb4"), row->body);
    if (first) {
        auto* current = dynamic_cast<cc::UIAniBox*>(levelsteps::child(this, "tb1"));
        cc::UIBase* area = levelsteps::child(this, "or3");
        if (!current) return;
        currentIcon_ = current;
        current->setAnimationID(row->icon);
        home_ = current->position();
        if (!area) return;
        // A quarter of the free width: an area 600 wide with an icon of 200 gives a step of 100.
        step_ = engine::Vec2{(area->contentSize().width - current->contentSize().width) / 4, 0};
        auto* incoming =
            cc::UIManager::getInstance()->createUIControlByName<cc::UIAniBox>(kFormName, "tb1", true);
        if (!incoming) {
            engine::log::warn("guide: the icon \"tb1\" cannot be copied");
            return;
        }
        area->addChild(incoming);
        incoming->setOpacity(0);
        incoming->setVisible(true);
        incomingIcon_ = incoming;
        return;
    }

    cc::UIAniBox* current = currentIcon_.get();
    cc::UIAniBox* incoming = incomingIcon_.get();
    // Without both boxes there is no slide; the shown icon, if there is one, just changes its
    // animation.
    if (!current || !incoming) {
        if (current) current->setAnimationID(row->icon);
        return;
    }
    finishPageTurn();
    // Read again, because the call above swaps the two boxes when it ends a running slide.
    current = currentIcon_.get();
    incoming = incomingIcon_.get();
    // "next" slides towards negative x: the step points right for it and left for "previous".
    if ((step_.x > 0) == backwards) step_ = engine::Vec2{-step_.x, -step_.y};
    incoming->setAnimationID(row->icon);
    // One step off home, so that moving by the opposite step ends exactly at home.
    incoming->setPosition(home_ + step_);
    const engine::Vec2 back{-step_.x, -step_.y};
    namespace act = engine::act;
    cc::WeakNodeRef<UIFormGameGuide> self(this);
    engine::Action* turn =
        act::sequence({act::spawn({act::targeted(current, act::spawn({act::fadeOut(kSlideSeconds),
                                                                      act::moveBy(kSlideSeconds, back)})),
                                   act::targeted(incoming, act::spawn({act::fadeIn(kSlideSeconds),
                                                                       act::moveBy(kSlideSeconds, back)}))}),
                       act::delay(kSettleSeconds), act::call([self] {
                           UIFormGameGuide* form = self.get();
                           if (!form) return;
                           std::swap(form->currentIcon_, form->incomingIcon_);
                       })});
    turn->setTag(kPageTurnTag);
    run(turn);
    // Kept for finishPageTurn, which needs the old icon's end position.
    slideBack_ = back;
}

void UIFormGameGuide::finishPageTurn() {
    if (!hasActionTagged(kPageTurnTag)) return;
    // Stopping leaves the icons wherever the slide had brought them and drops the pending swap, so
    // the rest of this method supplies both.
    stopActionTagged(kPageTurnTag);
    cc::UIAniBox* current = currentIcon_.get();
    cc::UIAniBox* incoming = incomingIcon_.get();
    // The slide's end: the old icon gone to the far side, the new one at home.
    if (current) {
        current->stopActions();
        current->setOpacity(0);
        current->setPosition(home_ + slideBack_);
    }
    if (incoming) {
        incoming->stopActions();
        incoming->setOpacity(255);
        incoming->setPosition(home_);
    }
    std::swap(currentIcon_, incomingIcon_);
}

}  // namespace orv
