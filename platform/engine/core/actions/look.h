// Opacity, colour and visibility over time. Bytes are clamped to [0, 255], then truncated.
#pragma once

#include <cstdint>

#include "engine/core/actions/timed.h"
#include "engine/core/actions/values.h"
#include "engine/core/math.h"

namespace engine::act {

class FadeTo : public Timed {
public:
    FadeTo(double duration, uint8_t to) : Timed(duration), to_(to) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    uint8_t to_;
    uint8_t from_ = 255;
};

class TintTo : public Timed {
public:
    TintTo(double duration, Color3B to) : Timed(duration), to_(to) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    Color3B to_;
    Color3B from_;
};

// Signed 16-bit deltas per channel, added to the colour at the first step.
class TintBy : public Timed {
public:
    TintBy(double duration, int16_t dr, int16_t dg, int16_t db) : Timed(duration), delta_{dr, dg, db} {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;

private:
    int16_t delta_[3];
    Color3B from_;
};

// Toggles visibility `times` times over the duration; when it ends or is stopped the node gets back
// the visibility it had at the first step.
class Blink : public Timed {
public:
    Blink(double duration, int times) : Timed(duration), times_(times) {}
    Action* clone() const override;
    void start(Node* target) override;
    void progress(double t) override;
    void stop() override;

private:
    int times_;
    bool wasVisible_ = true;
    bool restore_ = false;
};

FadeTo* fadeIn(double duration);
FadeTo* fadeOut(double duration);
FadeTo* fadeTo(double duration, uint8_t opacity);
TintTo* tintTo(double duration, uint8_t r, uint8_t g, uint8_t b);
TintTo* tintTo(double duration, Color3B color);
TintBy* tintBy(double duration, int16_t dr, int16_t dg, int16_t db);
Blink* blink(double duration, int times);

}  // namespace engine::act
