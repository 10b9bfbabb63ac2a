/*
 * Drives a slider with scripted touches and compares the events it reports and the places where
 * its renderers end up. The fixture puts one slider on the stage, and its listener turns an event
 * into a word plus the percent at that moment, so one vector comparison checks both order and
 * value. The pictures have to be written before the slider is created, because their sizes give
 * the geometry behind the expected numbers.
 */
#include "engine/widgets/slider.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "media_writer.h"
#include "testing/harness.h"

namespace engine::test {
namespace {

using ui::Slider;
using ui::SliderEvent;

const char* eventName(SliderEvent e) {
    switch (e) {
        case SliderEvent::PercentChanged:
            return "changed";
        case SliderEvent::SlideBallDown:
            return "down";
        case SliderEvent::SlideBallUp:
            return "up";
        case SliderEvent::SlideBallCancel:
            return "cancel";
    }
    return "?";
}

// A 200 x 20 track at (100, 100) (bottom-left corner), a 30 x 30 thumb and a 200 x 20 progress bar.
class Sliders : public EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        roots().writeResource("ui/track.png", media_writer::solidPng(200, 20, 0x808080ff));
        roots().writeResource("ui/thumb.png", media_writer::solidPng(30, 30, 0xffffffff));
        roots().writeResource("ui/fill.png", media_writer::solidPng(200, 20, 0x00ff00ff));
        slider = Slider::create("ui/track.png", "ui/thumb.png");
        slider->loadProgressBarTexture("ui/fill.png");
        slider->setAnchor({0, 0});
        slider->setPosition({100, 100});
        // The percent is read inside the callback, so an entry shows the value already in force
        // when the event arrives.
        slider->addEventListener([this](Slider* s, SliderEvent e) {
            trace.push_back(std::string(eventName(e)) + " " + std::to_string(s->percent()));
        });
        stage()->add(slider);
    }
    Slider* slider = nullptr;
    std::vector<std::string> trace;
};

TEST_F(Sliders, PercentPlacesTheThumbAndCropsTheProgress) {
    EXPECT_EQ(slider->contentSize(), Size(200, 20));
    slider->setPercent(25);
    // 25 of 100 along a 200 wide track is x 50; y 10 is the middle of its 20 height.
    EXPECT_EQ(slider->slidBallRenderer()->position(), Vec2(50, 10));
    auto* progress = dynamic_cast<Sprite*>(slider->progressBarRenderer());
    EXPECT_FLOAT_EQ(progress->textureRect().size.width, 50);
    // The percent stays 25 while the maximum halves, so the thumb moves to 25/50 of 200, which is
    // 100.
    slider->setMaxPercent(50);
    EXPECT_EQ(slider->slidBallRenderer()->position(), Vec2(100, 10));
    // 80 lies above the new maximum and is clamped to 50.
    slider->setPercent(80);
    EXPECT_EQ(slider->percent(), 50);
    EXPECT_TRUE(trace.empty());  // code changes fire nothing
}

TEST_F(Sliders, DragScriptGivesEventsAndPercents) {
    input().press({150, 110});  // a quarter along
    input().move({200, 110});
    input().move({400, 110});  // past the end
    input().release({400, 110});
    // The track starts at x 100, so x 150 gives 50/200 = 25 percent, x 200 gives 50, and x 400 is
    // clamped to 100. The press sets the value before "down" is reported, hence "down 25" ahead of
    // "changed 25".
    EXPECT_EQ(trace,
              (std::vector<std::string>{"down 25", "changed 25", "changed 50", "changed 100", "up 100"}));
    trace.clear();
    input().tap({50, 50});  // outside
    EXPECT_TRUE(trace.empty());
    // The thumb stands out of the track and still takes touches.
    input().tap({300, 122});
    // At 100 percent the 30 high thumb is centred on y 110 and reaches y 125, above the track's
    // top at 120. The value is already 100, so no "changed" comes between.
    EXPECT_EQ(trace, (std::vector<std::string>{"down 100", "up 100"}));
}

TEST_F(Sliders, EmptyPressedAndDisabledPicturesShowTheNormalOne) {
    EXPECT_TRUE(slider->loadSlidBallTextures("ui/thumb.png", "", ""));
    input().press({150, 110});
    EXPECT_TRUE(slider->slidBallNormalRenderer()->isVisible());
    // With no pressed picture, the normal one is enlarged for the time of the press.
    EXPECT_FLOAT_EQ(slider->slidBallNormalRenderer()->scale(), 1.1f);
    input().release({150, 110});
    EXPECT_FLOAT_EQ(slider->slidBallNormalRenderer()->scale(), 1);
    slider->setEnabled(false);
    EXPECT_TRUE(slider->slidBallNormalRenderer()->isVisible());
    EXPECT_FALSE(slider->slidBallDisabledRenderer()->isVisible());
    trace.clear();
    input().tap({150, 110});
    EXPECT_TRUE(trace.empty());
}

TEST_F(Sliders, TrackRendererCanBeTintedOrHidden) {
    slider->setPercent(50);  // an empty progress bar draws nothing
    slider->barRenderer()->setColor({255, 0, 0});
    slider->barRenderer()->setOpacity(128);
    frames().step();
    const auto sprites = draws().commandsOf("sprite");
    ASSERT_EQ(sprites.size(), 3u);  // track, progress, thumb
    // Commands come in draw order, so index 0 is the track, lying behind the progress bar and
    // thumb.
    EXPECT_EQ(sprites[0]->name, "bar");
    EXPECT_EQ(sprites[0]->color.a, 128);
    slider->barRenderer()->setVisible(false);
    frames().step();
    EXPECT_EQ(draws().commandsOf("sprite").size(), 2u);
}

}  // namespace
}  // namespace engine::test
