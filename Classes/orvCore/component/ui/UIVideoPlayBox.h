// cc::UIVideoPlayBox: control type 19, a video played inside a form's rectangle, from a file or an
// address, looping or not, with an editor action run on the box when the video first completes.
// cc::UIVideoPlayBoxCache keeps every live box, so that all of them can be paused and resumed
// together and forgotten when the form system starts.
//
// Values (type 19 records): 0 source type (0 file, 1 address; other values set no source), 1 source,
// 2 loop (1), 3 enter action, 4 out action, 5 finish action (-1 none).
#pragma once

#include <functional>
#include <string>
#include <unordered_map>

#include "engine/widgets/video_view.h"
#include "orvCore/component/base/CreateT.h"
#include "orvCore/component/base/SingletonT.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UILayoutData.h"
#include "orvCore/component/ui/WeakNodeRef.h"

namespace cc {

class UIVideoPlayBox : public CreateT<UIVideoPlayBox, UIBase> {
public:
    enum SourceType : int { ST_FILE = 0, ST_URL = 1 };

    UIVideoPlayBox() = default;
    ~UIVideoPlayBox() override;
    bool init(const std::string& formName, const std::string& elementName, const UISourceControlData& record);

    // Plays another source (it becomes the box's), with a callback right after the finish action.
    void playVideo(int sourceType, const std::string& source, std::function<void()> completed);

    engine::ui::VideoView* getPlayer() const { return player_.get(); }
    int getSourceType() const { return sourceType_; }
    const std::string& getSource() const { return source_; }
    bool isLoop() const { return loop_; }
    int getFinishActionId() const { return finishActionId_; }
    bool isFinishActionDone() const { return finishActionDone_; }

private:
    void load();
    void listen(std::function<void()> completed);
    void onCompleted(const std::function<void()>& completed);

    int sourceType_ = ST_FILE;
    std::string source_;
    bool loop_ = false;
    int finishActionId_ = -1;
    bool finishActionDone_ = false;
    WeakNodeRef<engine::ui::VideoView> player_;
    int listenerId_ = -1;
};

class UIVideoPlayBoxCache : public SingletonT<UIVideoPlayBoxCache> {
    friend class SingletonT<UIVideoPlayBoxCache>;

public:
    enum Status : int { AS_LEFT = 0, PAUSED_BY_CACHE = 1 };

    // Enters the box with status 0.
    void add(UIVideoPlayBox* box);
    void remove(UIVideoPlayBox* box);
    // Pauses every box with a player and marks it as paused by the cache.
    void pauseAllVideoBoxPlayingStatus();
    // Resumes only the boxes the cache paused.
    void resumeAllVideoBoxStatus();
    void clear();
    bool contains(const UIVideoPlayBox* box) const;
    // -1 for a box the cache does not hold.
    int statusOf(const UIVideoPlayBox* box) const;
    size_t size() const { return boxes_.size(); }

private:
    UIVideoPlayBoxCache() = default;
    std::unordered_map<UIVideoPlayBox*, int> boxes_;
};

}  // namespace cc
