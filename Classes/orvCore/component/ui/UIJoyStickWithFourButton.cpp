#include "orvCore/component/ui/UIJoyStickWithFourButton.h"

#include <cmath>

#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/ui/ControlManager.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {

bool UIJoyStickWithFourButton::init(const std::string& formName, const std::string& elementName,
                                    const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formName, elementName, f); };
    const int file = field(UILayoutData::FDT_ANI_FILE);
    const int base = field(UILayoutData::FDT_ANI_ACTION);
    const int sequence = field(UILayoutData::FDT_ANI_SEQUENCE);
    const UIControlValues values(record);
    for (int k = 0; k < 4; ++k) {
        DirectionButton& button = buttons_[k];
        button.normalActionId = base + 2 * k;
        button.pressedActionId = base + 2 * k + 1;
        button.centre = values.getFloat(4 + 2 * k);
        button.halfWidth = values.getFloat(5 + 2 * k);
        button.minimumStrength = values.getFloat(12 + k);
        if (AniPlayer* player = createStickPlayer(file, button.normalActionId, sequence)) {
            add(player);
            players_[k] = player;
        }
    }
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    const engine::Rect rect = ui->getBlockRect(formName, elementName);
    setEditorRect(rect);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    core_.centrePoint = {rect.origin.x + std::trunc(rect.size.width / 2),
                         designHeight - (rect.origin.y + std::trunc(rect.size.height / 2))};
    core_.radius = rect.size.width / 2;
    core_.thumbPoint = core_.centrePoint;
    for (const auto& player : players_) {
        if (AniPlayer* live = player.get()) live->setPosition(core_.centrePoint);
    }
    Active();
    setContentSize({2 * core_.radius, 2 * core_.radius});
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    core_.gamePadIndex = values.getInt(3, -1);
    setUIElementName(formName, elementName);
    if (core_.gamePadIndex >= 0) mirrorIntoControlStates();
    return true;
}

void UIJoyStickWithFourButton::mirrorIntoControlStates() {
    ControlManager* store = ControlManager::getInstance();
    const int index = core_.gamePadIndex;
    auto write = [store, index](ControlManager::ControlState state, bool on, UIBase* control) {
        auto* pad = static_cast<UIJoyStickWithFourButton*>(control);
        store->setJoyState(index, state, on, on ? static_cast<int>(pad->getDegree()) : 0,
                           on ? pad->getStrength() : 0);
    };
    setTouchEnterCallback([write](UIBase* c) { write(ControlManager::CS_TOUCH_BEGAN, true, c); });
    setTouchingCallback([write](UIBase* c) { write(ControlManager::CS_TOUCHING, true, c); });
    setTouchEndCallback([write](UIBase* c) {
        write(ControlManager::CS_TOUCHING, false, c);
        write(ControlManager::CS_CLICKED, true, c);
    });
    setTouchDoubleCallback([write](UIBase* c) { write(ControlManager::CS_DOUBLE_TAP, true, c); });
}

void UIJoyStickWithFourButton::Active() {
    if (core_.active) return;
    core_.active = true;
    core_.trackedTouchId = JoyStickCore::kNoTouch;
    core_.tickCounter = 0;
    schedule(
        kTickKey, [this](float dt) { update(dt); }, kTickSeconds);
    engine::Events* events = engine::Events::current();
    if (core_.touchMode == 1) {
        engine::MultiTouchListener* listener = engine::MultiTouchListener::create();
        listener->onBegan = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesBegan(t, e);
        };
        listener->onMoved = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesMoved(t, e);
        };
        listener->onEnded = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesEnded(t, e);
        };
        listener->onCancelled = [this](const std::vector<engine::Touch*>& t, engine::Event* e) {
            onTouchesEnded(t, e);
        };
        if (events) events->add(listener, this);
        multiListener_ = listener;
        return;
    }
    engine::TouchListener* listener = engine::TouchListener::create();
    listener->setSwallow(true);
    listener->onBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    if (events) events->add(listener, this);
    setTouchListener(listener);
}

void UIJoyStickWithFourButton::InActive() {
    if (!core_.active) return;
    core_.active = false;
    unschedule(kTickKey);
    engine::Events* events = engine::Events::current();
    if (events && multiListener_) events->remove(multiListener_.get());
    if (events && getTouchListener()) events->remove(getTouchListener());
    multiListener_.reset();
    setTouchListener(nullptr);
}

void UIJoyStickWithFourButton::enter(engine::Vec2 point, int window) {
    core_.touching = true;
    core_.thumbPoint = point;
    engine::Ptr<UIBase> keep(this);
    if (touchEnter_) touchEnter_(this);
    if (touchDouble_ && core_.countTap(window)) touchDouble_(this);
}

bool UIJoyStickWithFourButton::onTouchBegan(engine::Touch* touch, engine::Event*) {
    if (!core_.active) return false;
    const engine::Vec2 point = toLocal(touch->location());
    if (!core_.inCircle(point)) return false;
    enter(point, kSingleTouchDoubleTapTicks);
    return true;
}

void UIJoyStickWithFourButton::onTouchMoved(engine::Touch* touch, engine::Event*) {
    core_.thumbPoint = core_.clamp(toLocal(touch->location()));
}

void UIJoyStickWithFourButton::onTouchEnded(engine::Touch*, engine::Event*) {
    core_.thumbPoint = core_.centrePoint;
    core_.touching = false;
    engine::Ptr<UIBase> keep(this);
    if (touchEnd_) touchEnd_(this);
}

void UIJoyStickWithFourButton::onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event*) {
    if (!core_.active) return;
    for (engine::Touch* touch : touches) {
        const engine::Vec2 point = toLocal(touch->location());
        if (core_.trackedTouchId != JoyStickCore::kNoTouch || !core_.square().contains(point)) continue;
        core_.trackedTouchId = touch->id();
        setVisible(true);
        enter(point, kMultiTouchDoubleTapTicks);
        return;
    }
}

void UIJoyStickWithFourButton::onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touch->id() != core_.trackedTouchId || !core_.touching) continue;
        core_.thumbPoint = core_.clamp(toLocal(touch->location()));
    }
}

void UIJoyStickWithFourButton::onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event*) {
    for (engine::Touch* touch : touches) {
        if (touch->id() != core_.trackedTouchId) continue;
        engine::Ptr<UIBase> keep(this);
        if (touchEnd_) touchEnd_(this);
        core_.trackedTouchId = JoyStickCore::kNoTouch;
        core_.thumbPoint = core_.centrePoint;
        core_.touching = false;
    }
}

bool UIJoyStickWithFourButton::pressed(int index) const {
    if (!core_.touching) return false;
    const DirectionButton& button = buttons_[index];
    const float degree = core_.degree();
    if (static_cast<float>(core_.strength()) < button.minimumStrength) return false;
    const float low = button.centre - button.halfWidth;
    const float high = button.centre + button.halfWidth;
    if (index == 0) {
        // Direction 1 straddles 0 degrees: outside the band between its two edges.
        const float bandStart = button.centre + button.halfWidth;
        const float bandEnd = 360 - button.centre - button.halfWidth;
        return degree < bandStart || degree > bandEnd;
    }
    return low < degree && degree < high;
}

bool UIJoyStickWithFourButton::isDirectionPressed(int direction) const {
    return direction >= 1 && direction <= 4 && shownPressed_[direction - 1];
}

AniPlayer* UIJoyStickWithFourButton::getDirectionPlayer(int direction) const {
    return direction >= 1 && direction <= 4 ? players_[direction - 1].get() : nullptr;
}

void UIJoyStickWithFourButton::update(float dt) {
    ++core_.tickCounter;
    for (int k = 0; k < 4; ++k) {
        shownPressed_[k] = pressed(k);
        AniPlayer* player = players_[k].get();
        BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
        if (inner)
            inner->setActionID(shownPressed_[k] ? buttons_[k].pressedActionId : buttons_[k].normalActionId,
                               false, 0);
    }
    engine::Ptr<UIBase> keep(this);
    if (core_.touching && touching_) touching_(this);
}

void UIJoyStickWithFourButton::onFormReadyLogic() {
    const engine::Vec2 origin = parent() ? parent()->toLocal({0, 0}) : engine::Vec2{};
    setPosition(origin);
    setHomePosition(origin);
}

}  // namespace cc
