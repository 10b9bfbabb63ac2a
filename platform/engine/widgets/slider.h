// Slider: a track, a progress bar over it and a thumb ("slid ball") the user drags.
//
// The percent runs from 0 to the maximum percent (100 by default). The progress bar shows
// percent / maximum of its picture from the left (cropped, or stretched in nine-slice mode) and the
// thumb stands at that fraction of the track's length. Pressed and disabled thumb pictures may be
// empty: the normal one is shown instead (a pressed thumb without its own picture is drawn 10 %
// larger).
//
// Touches: a press on the track or the thumb moves the thumb there (SlideBallDown, then
// PercentChanged when the percent changed), moves follow the finger (PercentChanged), the release
// gives SlideBallUp and a cancel SlideBallCancel. setPercent from code fires nothing.
// The slider's size follows its track picture unless ignoreContentAdaptWithSize(false).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/nodes/nine_slice.h"
#include "engine/nodes/sprite.h"
#include "engine/widgets/widget.h"

namespace engine::ui {

enum class SliderEvent { PercentChanged, SlideBallDown, SlideBallUp, SlideBallCancel };

class Slider : public Widget {
public:
    using EventCallback = std::function<void(Slider* sender, SliderEvent event)>;

    static Slider* create();
    static Slider* create(const std::string& barFile, const std::string& ballFile,
                          TextureResType type = TextureResType::Local);
    bool init() override;

    // Each answers false (logged, picture kept) for a missing file or frame; empty names clear.
    bool loadBarTexture(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadProgressBarTexture(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType type = TextureResType::Local);
    bool loadSlidBallTextureNormal(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadSlidBallTexturePressed(const std::string& file, TextureResType type = TextureResType::Local);
    bool loadSlidBallTextureDisabled(const std::string& file, TextureResType type = TextureResType::Local);

    void setScale9Enabled(bool on);
    bool isScale9Enabled() const { return scale9_; }
    void setCapInsetsBarRenderer(Rect insets);
    void setCapInsetProgressBarRenderer(Rect insets);
    void setCapInsets(Rect insets) {
        setCapInsetsBarRenderer(insets);
        setCapInsetProgressBarRenderer(insets);
    }

    // Clamped to 0..maximum.
    void setPercent(int percent);
    int percent() const { return percent_; }
    // At least 1; the percent is clamped again.
    void setMaxPercent(int maxPercent);
    int maxPercent() const { return maxPercent_; }

    int addEventListener(EventCallback callback);
    void removeEventListener(int id);

    // The track's renderer (the sprite, or the nine-slice in nine-slice mode); tint it to colour the
    // track, hide it to show none.
    Node* barRenderer() const;
    Node* progressBarRenderer() const;
    Node* slidBallRenderer() const { return ball_; }
    Sprite* slidBallNormalRenderer() const { return ballNormal_; }
    Sprite* slidBallPressedRenderer() const { return ballPressed_; }
    Sprite* slidBallDisabledRenderer() const { return ballDisabled_; }

    Size virtualRendererSize() const override { return barTextureSize_; }
    bool hitTest(Vec2 world) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

protected:
    void initRenderer() override;
    void adaptRenderers() override;
    void onHighlightChanged() override;
    void onEnabledChanged() override;
    Widget* createCloneInstance() override;
    void copySpecialProperties(Widget* model) override;

private:
    void layoutRenderers();
    void updateProgress();
    void showBallState();
    int percentAt(Vec2 world) const;
    void dispatch(SliderEvent event);

    Sprite* bar_ = nullptr;
    NineSlice* barNine_ = nullptr;
    Sprite* progress_ = nullptr;
    NineSlice* progressNine_ = nullptr;
    Node* ball_ = nullptr;
    Sprite* ballNormal_ = nullptr;
    Sprite* ballPressed_ = nullptr;
    Sprite* ballDisabled_ = nullptr;

    std::string barFile_, progressFile_, ballNormalFile_, ballPressedFile_, ballDisabledFile_;
    TextureResType barType_ = TextureResType::Local, progressType_ = TextureResType::Local;
    TextureResType ballType_ = TextureResType::Local;
    bool hasBar_ = false, hasProgress_ = false, hasPressed_ = false, hasDisabled_ = false;
    Size barTextureSize_;
    Size progressTextureSize_;
    Rect progressTextureRect_;
    bool scale9_ = false;
    Rect barInsets_, progressInsets_;
    int percent_ = 0;
    int maxPercent_ = 100;

    std::vector<std::pair<int, std::shared_ptr<EventCallback>>> listeners_;
    int nextListener_ = 1;
};

}  // namespace engine::ui
