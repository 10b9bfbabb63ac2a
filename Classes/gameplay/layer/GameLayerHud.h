// GameLayerHud: the HUD as the play layer sees it. The HUD form (orv::UIFormGame) implements it and
// hands itself to GameLayer::initWith; the layer tells it about scores, shots, energy bars, offers
// and the level's end through these operations and nothing else of the form.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace cc {
class UIBase;
}

class GameLayerHud {
public:
    // The level played is the player's top level and the player's first-try flag is set.
    virtual bool isFirstTry() const = 0;
    // The score on the score bar (at once unless `animate`).
    virtual void setScoreText(int score, bool animate) = 0;
    // Both shot labels; unless textOnly: which label shows, the free-prop reminders, the offers.
    virtual void setRemainingbubbleText(int remaining, bool textOnly) = 0;
    // The fire-ball energy bar towards value / maximum.
    virtual void setFireEnergyBar(float value, float maximum) = 0;
    // The free bomb takes `full` (or-ed with its state when `keep`).
    virtual void setBombEnergyBar(bool full, bool keep) = 0;
    // Whether the props take taps.
    virtual void setPropTouchEnable(bool on) = 0;
    // A fire-energy picture flies from the world point to the fire-ball prop, then done runs.
    virtual void flyToFireProp(engine::Vec2 start, std::function<void()> done) = 0;
    virtual void showMore5() = 0;
    virtual void showTapToSkip(std::function<void()> skip) = 0;
    virtual void hideTapToSkip() = 0;
    virtual void showWin() = 0;
    // Keeps the prop stock as stored.
    virtual void saveData() = 0;
    // Achievement values for the stage check.
    virtual void checkChievement(const std::vector<int>& ids, const std::vector<int>& values,
                                 bool challenge) = 0;
    // Touch began and ended on the play layer.
    virtual void hideTile() = 0;
    virtual void showTitle() = 0;
    // An element of the HUD's layout (the shooter's place) by form and element name, or null.
    virtual cc::UIBase* findChildByName(const std::string& formName, const std::string& elementName) = 0;

    // Pre-level props the play layer applied at level start (set by the layer, read by the HUD).
    int preLevelPropsUsed = 0;

protected:
    ~GameLayerHud() = default;
};
