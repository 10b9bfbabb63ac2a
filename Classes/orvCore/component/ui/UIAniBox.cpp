/*
 * Builds an animation rectangle from its editor record and layout fields, then lets code switch,
 * replay or reset the animation. Both initWith overloads run readBlockFields, which creates the
 * player for the first animation and stores references for the others. The overload with a record
 * can then apply play mode, backdrop and touch mode before setAnchorType places the box and its
 * content. Later switches go through setAnimationID, which reuses the player when there is one.
 * Player and backdrop may be absent, so code tests them before use.
 */
#include "orvCore/component/ui/UIAniBox.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "engine/core/events.h"
#include "engine/core/queue.h"
#include "engine/media/texture_store.h"
#include "engine/nodes/sprite.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/editorData/SceneCommonDataManager.h"
#include "orvCore/component/service/MultiLanguageManager.h"
#include "orvCore/component/ui/TapOrModalTouch.h"
#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorPlacement.h"
#include "orvCore/component/ui/UIManager.h"

namespace cc {
namespace {

int classIdOf(const std::string& fileName) {
    return SceneCommonDataManager::getInstance()->getClassIDByAniFileName(fileName);
}

const std::string& fileOf(int fileId) {
    return UIManager::getInstance()->getAniFileNameByUIAniID(fileId);
}

// Creates the texture on first use and finds it by key afterwards, so backdrops share one. Its
// opaque white pixels leave the look to the sprite's colour and opacity.
engine::Texture* whiteTexture() {
    engine::TextureStore& store = engine::TextureStore::current();
    if (engine::Texture* cached = store.get(UIAniBox::kWhiteTextureKey)) return cached;
    std::vector<uint8_t> pixels(4 * 4 * 4, 0xFF);
    return store.addRaw(UIAniBox::kWhiteTextureKey, std::move(pixels), 4, 4, true);
}

}  // namespace

UIAniBox::UIAniBox(const std::string& formName, const std::string& elementName,
                   const UISourceControlData& record) {
    initWith(formName, elementName, record, true);
}

// The function captures nothing and asks the manager at each call, so it does not depend on the
// box's lifetime.
void UIAniBox::installLanguageLookup(AniPlayer* player) {
    if (!player) return;
    player->setCheckI18nFunc(
        [](const std::string& path) {
            return MultiLanguageManager::getInstance()->getCurrentLanguageFontPath(path);
        },
        "");
}

// Meant for a box without a player: an earlier one would stay a child, since only player_ is
// replaced here.
void UIAniBox::adoptPlayer(AniPlayer* player) {
    player->setCascadeColorEnabled(true);
    player->setCascadeOpacityEnabled(true);
    add(player);
    player_ = player;
}

void UIAniBox::readBlockFields(int formIndex, int elementIndex) {
    const UIManager* ui = UIManager::getInstance();
    auto field = [&](int f) { return ui->getBlockDataByType(formIndex, elementIndex, f); };
    firstAnimation_ = {field(UILayoutData::FDT_ANI_FILE), field(UILayoutData::FDT_ANI_ACTION),
                       field(UILayoutData::FDT_ANI_SEQUENCE)};
    setEditorRect(engine::Rect(field(UILayoutData::FDT_X), field(UILayoutData::FDT_Y),
                               field(UILayoutData::FDT_WIDTH), field(UILayoutData::FDT_HEIGHT)));
    setUIZOrder(field(UILayoutData::FDT_ZORDER));
    secondAnimation_ = {field(UILayoutData::FDT_ANI2_FILE), field(UILayoutData::FDT_ANI2_ACTION),
                        field(UILayoutData::FDT_ANI2_SEQUENCE)};
    const int scaleX = field(UILayoutData::FDT_SCALE_X);
    const int scaleY = field(UILayoutData::FDT_SCALE_Y);
    const int thirdFile = field(UILayoutData::FDT_ANI3_FILE);
    const int thirdAction = field(UILayoutData::FDT_ANI3_ACTION);

    if (firstAnimation_.fileId >= 0) {
        const std::string& file = fileOf(firstAnimation_.fileId);
        // A given sequence is held; -1 loops from the start.
        const bool held = firstAnimation_.sequenceId != -1;
        AniPlayer* player =
            AniPlayer::create(file, firstAnimation_.actionId, held ? firstAnimation_.sequenceId : 0, true,
                              held ? APS_HOLD : APS_LOOP, APT_FORWARD);
        if (player) {
            if (BaseAniPlayer* inner = player->getAniPlayer()) inner->pauseWhenParentHidden = true;
            if (translate_) installLanguageLookup(player);
            adoptPlayer(player);
        }
        // Stored even when no player could be created, so a later reset can still try this
        // animation by its ids.
        editorAnimations_[EAI_FIRST] = AnimationID(classIdOf(file), firstAnimation_.actionId);
    }
    if (secondAnimation_.fileId >= 0)
        editorAnimations_[EAI_SECOND] =
            AnimationID(classIdOf(fileOf(secondAnimation_.fileId)), secondAnimation_.actionId);
    if (thirdFile >= 0) editorAnimations_[EAI_THIRD] = AnimationID(classIdOf(fileOf(thirdFile)), thirdAction);

    AniPlayer* player = player_.get();
    // The fields are percentages, so 150 becomes 1.5 and 100 keeps the default of 1. The members
    // are set even without a player, because setAnchorType applies them to one created later.
    if (scaleX != 100) {
        scaleX_ = scaleX / 100.0f;
        if (player) player->setScaleX(scaleX_);
    }
    if (scaleY != 100) {
        scaleY_ = scaleY / 100.0f;
        if (player) player->setScaleY(scaleY_);
    }
}

bool UIAniBox::initWith(const std::string& formName, const std::string& elementName,
                        const UISourceControlData& record, bool withValues) {
    UIBase::init();
    setUIElementName(formName, elementName);
    const UIControlValues values(record);
    // Must precede readBlockFields, which installs the language lookup on the player it creates
    // only if translate_ is already set.
    if (withValues && values.size() > 8) translate_ = values.getInt(8) == 1;
    readBlockFields(getFormIndex(), getElementIndex());

    if (withValues) {
        playMode_ = values.getInt(6);
        setAniplayerPlayerState();
        const uint32_t colour = values.getUInt(3);
        if (colour != 0)
            buildBackdrop(colour, values.size() < 8 || values.getInt(7) == 1, getEditorRect().size);
        installTouchMode(values.getInt(4), values.getInt(5, -1));
    }

    const engine::Rect& rect = getEditorRect();
    setContentSize(rect.size);
    const float designHeight = GlobleConfig::getInstance()->designSize.height;
    // Editor y runs down from the top while node y runs up: a rectangle at y 100, 40 high, in a
    // design 640 high has its centre at 640 - 120 = 520. setAnchorType then sets the position anew
    // for the record's anchor type.
    setPosition({rect.midX(), designHeight - rect.midY()});
    // Values 0 to 2 are read even when withValues is false, so the records of subclasses need the
    // same meaning there.
    setAnchorType(values.getInt(0));
    setEnterActionId(values.getInt(1, -1));
    setOutActionId(values.getInt(2, -1));
    if (blockField(formName, elementName, UILayoutData::FDT_HIDDEN) == 1) setVisible(false);
    return true;
}

// Sets no element name or indices and reads no values, so play mode, backdrop and touch mode stay
// at their defaults and no touch listener is installed.
bool UIAniBox::initWith(int formIndex, int elementIndex) {
    UIBase::init();
    readBlockFields(formIndex, elementIndex);
    const engine::Rect& rect = getEditorRect();
    setContentSize(rect.size);
    setAnchorType(UIAT_CENTER);
    if (UIManager::getInstance()->getBlockDataByType(formIndex, elementIndex, UILayoutData::FDT_HIDDEN) == 1)
        setVisible(false);
    return true;
}

void UIAniBox::buildBackdrop(uint32_t argb, bool fill, engine::Size size) {
    engine::Texture* texture = whiteTexture();
    engine::Sprite* sprite = texture ? engine::Sprite::withTexture(texture) : nullptr;
    if (!sprite) return;
    sprite->setColor(argbColor(argb));
    sprite->setOpacity(argbAlpha(argb));
    backdropFills_ = fill;
    if (fill) {
        sprite->setScale(kFillScale, kFillScale);
    } else {
        const engine::Size design = GlobleConfig::getInstance()->designSize;
        // The texture is 4 units wide, so a width of 300 needs a scale of 75. A side that reaches
        // the design size gets kFillScale instead and extends far beyond it.
        sprite->setScaleX(size.width >= design.width ? kFillScale : size.width / 4);
        sprite->setScaleY(size.height >= design.height ? kFillScale : size.height / 4);
        // The corner anchor matches placeContent, which puts a backdrop that does not fill at the
        // touch rectangle's origin and a filling one at its centre.
        sprite->setAnchor({0, 0});
    }
    add(sprite, -1);
    backdrop_ = sprite;
}

// ---- Touch modes ----

void UIAniBox::installTouchMode(int mode, int outsideActionId) {
    touchMode_ = mode;
    outsideActionId_ = outsideActionId;
    if (mode != TM_TAP && mode != TM_MODAL) return;
    engine::TouchListener* listener = createTapOrModalListener(this, mode == TM_MODAL, outsideActionId);
    if (engine::Events* events = engine::Events::current()) events->add(listener, this);
    setTouchListener(listener);
}

// ---- Animations ----

void UIAniBox::setAnimationID(const AnimationID& id) {
    if (!id.hasIds()) return;
    shownId_ = id;
    if (AniPlayer* player = player_.get()) {
        player->resetAnimation(id);
        return;
    }
    AniPlayer* player = AniPlayer::create(id);
    if (!player) return;
    installLanguageLookup(player);
    adoptPlayer(player);
    // Gives the new player the stored scale and centres it. It also returns the box itself to its
    // anchor point and resets its home position.
    setAnchorType(getAnchorType());
}

void UIAniBox::setAnimationID(const std::string& fileName, int actionId, int sequenceId, bool selfUpdate,
                              AniPlayState state) {
    setAnimationID(AnimationID(classIdOf(fileName), actionId, sequenceId, selfUpdate, state, APT_FORWARD));
}

void UIAniBox::setAniplayerPlayerState() {
    AniPlayer* player = player_.get();
    BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
    // A held sequence stays held whatever the mode.
    if (!inner || inner->getPlayState() == APS_HOLD) return;
    switch (playMode_) {
        case PM_LOOP:
            inner->setPlayState(APS_LOOP, false);
            break;
        case PM_ONCE:
            inner->setPlayState(APS_ONCE, false);
            break;
        case PM_ONCE_THEN_LOOP_SECOND:
        case PM_ONCE_THEN_SECOND_ONCE: {
            inner->setPlayState(APS_ONCE, false);
            const AniPlayState next = playMode_ == PM_ONCE_THEN_LOOP_SECOND ? APS_LOOP : APS_ONCE;
            // The player may call back when the box is already gone; the weak token lets the queue
            // drop the task then.
            std::weak_ptr<void> alive = aliveToken();
            player->setPlayOverFunction([this, alive, next](void*) {
                // Switching on a later turn keeps the work out of the player's own callback, where
                // clearing the play-over function would destroy the lambda that is still running.
                engine::MainQueue::shared().postFor(alive, [this, next] {
                    // Cleared before the switch, or the end of a second animation played once
                    // would start it again.
                    if (AniPlayer* own = player_.get()) own->setPlayOverFunction(nullptr);
                    // The editor's -1 ("from the start") is sequence 0.
                    setAnimationID(fileOf(secondAnimation_.fileId), secondAnimation_.actionId,
                                   std::max(secondAnimation_.sequenceId, 0), true, next);
                });
            });
            break;
        }
        default:
            break;
    }
}

// Passing true to a box that is already visible also restarts the animation, because the earlier
// state is not compared.
void UIAniBox::setVisible(bool visible) {
    UIBase::setVisible(visible);
    AniPlayer* player = player_.get();
    if (!player) return;
    player->setVisible(visible);
    if (!visible || !restartOnShow_) return;
    // Back to the first frame of the action; a held sequence has nothing to restart.
    BaseAniPlayer* inner = player->getAniPlayer();
    if (inner && inner->getPlayState() != APS_HOLD) inner->reset();
}

const AnimationID& UIAniBox::getAnimationIdByEditorAniId(int editorAniId) const {
    static const AnimationID empty;
    if (editorAniId < EAI_FIRST || editorAniId > EAI_THIRD) return empty;
    return editorAnimations_[editorAniId];
}

void UIAniBox::setAnimationIDByEditorAniID(int editorAniId, AniPlayState state,
                                           BaseAniPlayer::PlayOverFunction playOver) {
    if (editorAniId < EAI_FIRST || editorAniId > EAI_THIRD) return;
    AnimationID& id = editorAnimations_[editorAniId];
    if (!id.hasIds()) return;
    // Changes the stored reference itself, so getAnimationIdByEditorAniId reports this state from
    // now on.
    id.playState = state;
    setAnimationID(id);
    if (state != APS_ONCE) return;
    // Waiting a turn lets this be called from within a play-over function without replacing the
    // one that is running. For states other than once, playOver is dropped unused.
    engine::MainQueue::shared().postFor(this, [this, playOver = std::move(playOver)] {
        if (AniPlayer* player = player_.get()) player->setPlayOverFunction(playOver);
    });
}

// Works on a copy, so the stored first reference keeps its own sequence and state. The play mode
// comes last because it overrides the loop state set here and, for the two-step modes, installs
// the play-over function cleared at the start.
void UIAniBox::reset() {
    if (AniPlayer* player = player_.get()) player->setPlayOverFunction(nullptr);
    AnimationID first = editorAnimations_[EAI_FIRST];
    first.sequenceID = 0;
    first.playState = APS_LOOP;
    setAnimationID(first);
    setAniplayerPlayerState();
}

engine::ShaderState* UIAniBox::getBaseGLProgramState() {
    AniPlayer* player = player_.get();
    BaseAniPlayer* inner = player ? player->getAniPlayer() : nullptr;
    return inner ? inner->getBaseGLProgramState() : nullptr;
}

// ---- Placement ----

engine::Vec2 UIAniBox::contentCentre() const {
    // The touch rectangle already reflects the anchor type: at top left with a size of 100 by 40
    // it starts at (0, -40), which puts the centre at (50, -20).
    const engine::Rect& touch = getTouchRect();
    return {touch.midX(), touch.midY()};
}

void UIAniBox::placeContent() {
    if (AniPlayer* player = player_.get()) player->setPosition(contentCentre());
    if (engine::Sprite* backdrop = backdrop_.get())
        backdrop->setPosition(backdropFills_ ? contentCentre() : getTouchRect().origin);
}

// placeContent must follow the anchor type and content size, since both feed the touch rectangle
// it reads. The home position is set along with the position, because the enter action starts from
// it.
void UIAniBox::setAnchorType(int type) {
    UIBase::setAnchorType(type);
    setContentSize(getEditorRect().size);
    if (AniPlayer* player = player_.get()) player->setScale(scaleX_, scaleY_);
    const engine::Vec2 position = anchorPositionInParent(this, type);
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

void UIAniBox::onFormReadyLogic() {
    const int mode = applyLayoutScaledRect(this);
    if (mode == 0) return;
    AniPlayer* player = player_.get();
    if (mode >= 2 && player) {
        const UIManager* ui = UIManager::getInstance();
        auto field = [&](int f) { return ui->getBlockDataByType(getFormIndex(), getElementIndex(), f); };
        // The layout scale multiplies a percentage: a field of 80 at a layout scale of 1.5 gives
        // 120, so the player is scaled by 1.2.
        const float sx = field(UILayoutData::FDT_SCALE_X) * ui->getLayoutScaleX();
        const float sy = field(UILayoutData::FDT_SCALE_Y) * ui->getLayoutScaleY();
        if (sx != 100) player->setScaleX(sx / 100.0f);
        if (sy != 100) player->setScaleY(sy / 100.0f);
    }
    const engine::Vec2 position = anchorPositionInParent(this, getAnchorType());
    setPosition(position);
    setHomePosition(position);
    placeContent();
}

}  // namespace cc
