/*
 * Plays a form's video and decides what follows when it completes. init() builds the player, loads
 * the source and registers a listener. Completion events go through listen() to onCompleted(),
 * which runs the finish action, then the caller's callback, then stops or replays. The cache holds
 * plain pointers to the boxes with a status for each, so it owns none of them.
 */
#include "orvCore/component/ui/UIVideoPlayBox.h"

#include <utility>

#include "orvCore/component/ui/UIControlData.h"
#include "orvCore/component/ui/UIEditorActions.h"
#include "orvCore/component/ui/UIEditorPlacement.h"

namespace cc {

UIVideoPlayBox::~UIVideoPlayBox() {
    // The cache must drop its pointer before the box goes, or a later pause or resume would call
    // into a destroyed box. Erasing a box that was never added does nothing.
    UIVideoPlayBoxCache::getInstance()->remove(this);
}

bool UIVideoPlayBox::init(const std::string& formName, const std::string& elementName,
                          const UISourceControlData& record) {
    if (!UIBase::init()) return false;
    const UIControlValues values(record);
    placeAtEditorRect(this, formName, elementName);
    setAnchorType(UIAT_CENTER);
    setEnterActionId(values.getInt(3, -1));
    setOutActionId(values.getInt(4, -1));
    setUIElementName(formName, elementName);
    sourceType_ = values.getInt(0);
    source_ = values.getString(1);
    loop_ = values.getInt(2) == 1;
    finishActionId_ = values.getInt(5, -1);

    engine::ui::VideoView* player = engine::ui::VideoView::create();
    // Without a player the box still gets its place, name and cache entry; the methods that use
    // the player check for null.
    if (player) {
        player->setAnchor({0.5f, 0.5f});
        player->setPosition(0, 0);
        player->setContentSize(contentSize());
        add(player);
        player_ = player;
        load();
        player->play();
        listen(nullptr);
    }
    applyEditorHidden(this, formName, elementName);
    UIVideoPlayBoxCache::getInstance()->add(this);
    return true;
}

void UIVideoPlayBox::load() {
    engine::ui::VideoView* player = player_.get();
    if (!player) return;
    // A source type that is neither file nor address leaves the player's source as it was.
    if (sourceType_ == ST_FILE) player->setFileName(source_);
    if (sourceType_ == ST_URL) player->setURL(source_);
}

void UIVideoPlayBox::listen(std::function<void()> completed) {
    engine::ui::VideoView* player = player_.get();
    if (!player) return;
    // One listener at a time: the old one goes first, so a completion is not handled twice and a
    // replaced callback is not called again.
    if (listenerId_ >= 0) player->removeEventListener(listenerId_);
    std::weak_ptr<void> alive = aliveToken();
    listenerId_ = player->addEventListener([this, alive, completed = std::move(completed)](
                                               engine::ui::VideoView*, engine::ui::VideoEvent event) {
        // The token is tested before any member is touched, since the event may arrive after the
        // box is destroyed.
        if (alive.expired() || event != engine::ui::VideoEvent::Completed) return;
        onCompleted(completed);
    });
}

void UIVideoPlayBox::onCompleted(const std::function<void()>& completed) {
    // Holds the box through the action and the callback, either of which may remove it from its
    // form. The player is fetched only after both, as it may be gone by then.
    engine::Ptr<UIBase> keep(this);
    if (!finishActionDone_ && finishActionId_ >= 0) {
        // Set before the action runs, so it runs once per box, not once per loop or per source.
        finishActionDone_ = true;
        UIEditorActions::runBy(this, finishActionId_, nullptr, -1);
    }
    if (completed) completed();
    engine::ui::VideoView* player = player_.get();
    if (!player) return;
    if (!loop_) {
        player->stop();
        return;
    }
    load();
    player->seekTo(0);
    player->play();
}

void UIVideoPlayBox::playVideo(int sourceType, const std::string& source, std::function<void()> completed) {
    sourceType_ = sourceType;
    source_ = source;
    load();
    if (engine::ui::VideoView* player = player_.get()) player->play();
    listen(std::move(completed));
}

// ---- The cache ----

void UIVideoPlayBoxCache::add(UIVideoPlayBox* box) {
    if (box) boxes_[box] = AS_LEFT;
}

void UIVideoPlayBoxCache::remove(UIVideoPlayBox* box) {
    boxes_.erase(box);
}

void UIVideoPlayBoxCache::pauseAllVideoBoxPlayingStatus() {
    for (auto& [box, status] : boxes_) {
        engine::ui::VideoView* player = box->getPlayer();
        if (!player) continue;
        player->pause();
        status = PAUSED_BY_CACHE;
    }
}

void UIVideoPlayBoxCache::resumeAllVideoBoxStatus() {
    for (auto& [box, status] : boxes_) {
        engine::ui::VideoView* player = box->getPlayer();
        // A box added after the pause still has status 0 and is passed over here.
        if (status != PAUSED_BY_CACHE || !player) continue;
        player->resume();
        status = AS_LEFT;
    }
}

void UIVideoPlayBoxCache::clear() {
    if (!boxes_.empty()) boxes_.clear();
}

bool UIVideoPlayBoxCache::contains(const UIVideoPlayBox* box) const {
    return boxes_.count(const_cast<UIVideoPlayBox*>(box)) != 0;
}

int UIVideoPlayBoxCache::statusOf(const UIVideoPlayBox* box) const {
    auto it = boxes_.find(const_cast<UIVideoPlayBox*>(box));
    return it == boxes_.end() ? -1 : it->second;
}

}  // namespace cc
