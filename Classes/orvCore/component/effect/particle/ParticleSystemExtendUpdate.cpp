// The per-frame update of the extended particle system: emission control, events, retiring dead
// particles (death groups, sub-system children following their particles), finishing, motion.
#include <algorithm>
#include <cmath>

#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace velmrt {
namespace {

using TL = cc::ExtendParticleData;

constexpr float kRadToDeg = 57.29578f;
constexpr float kDegToRad = 0.017453292f;

// The whole part of v within [0, limit]; 0 for a value that is not a number.
int wholeWithin(double v, int limit) {
    if (!(v > 0)) return 0;
    // The limit is tested before the cast because converting a double too large for int is
    // undefined. With a limit of 10, 3.9 gives 3 and 1e12 gives 10.
    if (v >= limit) return limit;
    return static_cast<int>(v);
}

void setCameraMaskDeep(engine::Node* node, uint16_t mask) {
    node->setCameraMask(mask);
    for (engine::Node* child : node->children())
        setCameraMaskDeep(child, mask);
}

}  // namespace

// The timeline is read at the particle's age within its own life: a life of 4 with 1 left is read
// at 3 of 4. Slot i must hold a living particle.
float ParticleSystemExtend::sampleOverLife(int type, int i) {
    const float total = data_.totalTimeToLive[i];
    return checkers_[static_cast<size_t>(type)].getTimeLineValue(total - data_.timeToLive[i], total);
}

// The order of the steps matters. Particles are born before ageing, so a new one loses dt of life
// in its first frame. The dead leave before the motion, so just the living are moved. Quads are
// built from the new positions and only then uploaded.
void ParticleSystemExtend::update(float dt) {
    if (allPause_ && pauseStepTime_ < 1) return;
    if (!record_) return;
    // Callbacks and handlers below may drop the last outside reference to this system.
    engine::Ptr<ParticleSystemExtend> keep(this);
    // Scaling dt once here makes emission, ageing and motion run at the same speed.
    dt *= globleTimeScale_;
    if (isActive()) emissionControl(dt);
    ageParticles(dt);
    retireDeadParticles();
    // Finishing may have detached the system, so nothing more is done in that frame.
    if (finishIfDone()) return;
    moveParticles(dt);
    if (cc::ExtendParticleDataManager::getInstance()->isEditorDisplay() || zoneFill_)
        createAndUpdateCreateZoneShow();
    updateParticleQuads();
    if (isVisible()) postStep();
}

void ParticleSystemExtend::emissionControl(float dt) {
    const double limitValue = static_cast<double>(sample(TL::TL_COUNT_LIMIT)) * __totalParticleCountFactor;
    const int limit = std::min(capacity_, wholeWithin(limitValue, capacity_));
    // The room is taken before any birth, so it bounds what either emission mode may ask for.
    const int room = capacity_ - count_;
    if (emitByRate_) {
        // Particles without life have no rate: only the first frame's particle is born.
        const double rate = lifeBase_ > 0 ? static_cast<double>(limit) / lifeBase_ : 0.0;
        emissionRate_ = static_cast<float>(rate);
        if (rate != 0) {
            // Time is collected only while there is room. A full system therefore does not save up
            // births and release them all at once when slots become free.
            if (count_ < capacity_) emitCounter_ = std::max(0.0f, emitCounter_ + dt);
            // A limit of 50 and a life of 2 give a rate of 25 per second. A counter at 0.016 makes
            // 0.4 particles, so none is born yet; at 0.05 it makes 1.25, so one is.
            const int n = wholeWithin(
                std::min(static_cast<double>(emitCounter_) * rate, static_cast<double>(room)), room);
            if (count_ < capacity_ && n < 1) {
                // The first frame always emits.
                if (elapsed_ <= 0) addParticles(1);
            } else if (n > 0) {
                addParticles(n);
            }
            // Only the time of the whole particles is taken off, and the rest carries over: 0.05
            // less one birth at 25 per second leaves 0.01.
            emitCounter_ -= static_cast<float>(n / rate);
        }
    } else {
        const int n = std::min(room, limit);
        if (!checkers_[TL::TL_BURST_INTERVAL].has()) {
            if (n > 0) addParticles(n);
            // The timer keeps running while there is no room, so a burst that is overdue comes out
            // as soon as a slot is free. Without an interval timeline a burst is tried in every
            // update.
            burstTimer_ += dt;
        } else if (n >= 1 && burstTimer_ >= sample(TL::TL_BURST_INTERVAL)) {
            addParticles(n);
            burstTimer_ = 0;
        } else {
            burstTimer_ += dt;
        }
    }

    elapsed_ = std::max(0.0f, elapsed_ + dt);
    // Events fire before the wrap below sets elapsed_ back; otherwise those near the end of the
    // cycle would be missed.
    fireSystemEvents();
    if (elapsed_ > duration_) {
        if (loopForever_) {
            elapsed_ = 0;
            emitCounter_ = 0;
            burstTimer_ = 0;
        } else if (!areEmissionsPaused()) {
            elapsed_ = 0;
            burstTimer_ = 0;
            // Emission stops after the last cycle, while the particles already born live on until
            // they are retired.
            if (++cyclesDone_ >= loopCount_) pauseEmissions();
        }
    }
    // Stored after a possible wrap, so the next event window starts at 0 in a new cycle.
    prevElapsed_ = elapsed_;
}

void ParticleSystemExtend::fireSystemEvents() {
    const auto& events = record_->systemEvents;
    // A duration of 0 has no percentages, and this test keeps it out of the divisions below.
    if (events.empty() || areEmissionsPaused() || !(duration_ > 0)) return;
    const float p0 = prevElapsed_ * 100 / duration_;
    const float p1 = elapsed_ * 100 / duration_;
    // The binary search needs the events sorted by percent. With a duration of 4, a step from 1 to
    // 1.1 covers 25 to 27.5 percent.
    auto it = std::lower_bound(events.begin(), events.end(), p0,
                               [](const cc::EventData& e, float p) { return e.percent < p; });
    for (; it != events.end() && it->percent <= p1; ++it)
        fireEvent(*it, {0, 0});
}

void ParticleSystemExtend::fireEvent(const cc::EventData& event, engine::Vec2 at) {
    cc::ExtendParticleDataManager* library = cc::ExtendParticleDataManager::getInstance();
    cc::ParticleGroup* owner = getOwnerGroup();
    engine::Vec2 where;
    // The position is converted to the space of the owner's parent. Sounds, and systems without an
    // owner or without a parent for it, pass the default position.
    if (owner && !event.isSound() && owner->parent()) {
        where = owner->parent()->toLocal(toWorld(at));
    }
    library->fireEvent(event, this, owner, where);
}

// Must run before retireDeadParticles, so that events near 100 percent still find the particle in
// its slot. A life of 2 going from 1.5 to 1.4 left covers 25 to 30 percent.
void ParticleSystemExtend::ageParticles(float dt) {
    const auto& events = record_->particleEvents;
    for (int i = 0; i < count_; ++i) {
        data_.timeToLive[i] -= dt;
        const float total = data_.totalTimeToLive[i];
        if (!events.empty()) {
            // A particle born without life is at the end of it: its 100 % events fire as it dies.
            const float q0 = total > 0 ? (total - data_.prevTimeToLive[i]) * 100 / total : 100.0f;
            const float q1 = total > 0 ? (total - data_.timeToLive[i]) * 100 / total : 100.0f;
            auto it = std::lower_bound(events.begin(), events.end(), q0,
                                       [](const cc::EventData& e, float q) { return e.percent < q; });
            for (; it != events.end() && it->percent <= q1; ++it)
                fireEvent(*it, {data_.posx[i], data_.posy[i]});
        }
        data_.prevTimeToLive[i] = data_.timeToLive[i];
    }
}

void ParticleSystemExtend::spawnDeathGroup(int i) {
    if (record_->deathGroupName.empty()) return;
    cc::ParticleGroup* group =
        cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(record_->deathGroupName);
    if (!group) return;
    group->setTag(cc::ExtendParticleDataManager::kSpawnedGroupTag);
    // Particle positions are relative to this system, so the group becomes its child and takes
    // them unchanged. The call must come before slot i is overwritten.
    add(group);
    setCameraMaskDeep(group, cameraMask());
    group->setPosition(data_.posx[i], data_.posy[i]);
}

// Dead slots are filled from the end, which keeps the living packed without shifting the rest,
// though their order changes. Lives of 2, 0, 3, 0 end as 2, 3: slot 3 is dropped, then slot 2
// moves into slot 1.
void ParticleSystemExtend::retireDeadParticles() {
    for (int i = 0; i < count_; ++i) {
        if (data_.timeToLive[i] > 0) continue;
        spawnDeathGroup(i);
        pauseChildrenInSlot(i);
        // Dead particles at the end of the list leave first, so a living one fills slot i.
        while (count_ - 1 > i && data_.timeToLive[count_ - 1] <= 0) {
            pauseChildrenInSlot(count_ - 1);
            spawnDeathGroup(count_ - 1);
            --count_;
        }
        const int last = count_ - 1;
        if (last > i) {
            data_.copyParticle(i, last);
            // The children are swapped rather than copied. The living particle keeps its child,
            // and the paused one waits in the vacated slot for a later birth.
            for (auto& [name, list] : subSystems_) {
                if (last < static_cast<int>(list.size()))
                    std::swap(list[static_cast<size_t>(i)], list[static_cast<size_t>(last)]);
            }
        }
        --count_;
    }
}

bool ParticleSystemExtend::finishIfDone() {
    // The system is done only when it has a finite loop count, all cycles have run, the time is
    // past the duration and no particle is left.
    if (loopForever_ || !(elapsed_ > duration_) || count_ != 0 || cyclesDone_ < loopCount_) return false;
    finished_ = true;
    stopUpdates();
    // The callback is copied first because it may replace or clear the member while it runs.
    const std::function<void()> onFinish = finishCallback;
    if (onFinish) onFinish();
    if (isAutoRemoveOnFinish()) {
        const std::function<void()> onRemove = removeCallback;
        if (onRemove) onRemove();
        detach(true);
    }
    return true;
}

void ParticleSystemExtend::moveParticles(float dt) {
    const bool radiusMode = emitterMode_ == MODE_RADIUS;
    // The scale timelines are percentages, so 100 leaves an acceleration as it was drawn.
    const float radialScale = sample(TL::TL_RADIAL_ACCEL_SCALE) / 100;
    const float tangentScale = sample(TL::TL_TANGENT_ACCEL_SCALE) / 100;
    const engine::Vec2 gravity{sample(TL::TL_GRAVITY_X), sample(TL::TL_GRAVITY_Y)};
    const bool turns = checkers_[TL::TL_TURN].has();
    const bool alphaOverLife = checkers_[TL::TL_ALPHA_OVER_LIFE].has();
    const bool rotationFollows = rotationIsDir_[0];
    ParticleDataExtend& d = data_;

    for (int i = 0; i < count_; ++i) {
        const float speedScale = sampleOverLife(TL::TL_SPEED_SCALE, i) / 100;
        if (!radiusMode) {
            float rx = 0, ry = 0;
            const float x = d.posx[i], y = d.posy[i];
            if (x != 0 || y != 0) {
                const float length = std::sqrt(x * x + y * y);
                // A particle at the centre, or too close to it to divide by the distance, has no
                // outward direction. Its radial and tangential pull are then zero.
                if (length >= 2e-37f) rx = x / length, ry = y / length;
            }
            const float ra = d.radialAccel[i] * radialScale;
            const float ta = d.tangentialAccel[i] * tangentScale;
            // The tangent is the outward direction turned a quarter counterclockwise. At 3, 4 the
            // outward direction is 0.6, 0.8 and the tangent is -0.8, 0.6.
            d.dirX[i] += dt * (gravity.x + rx * ra + -ry * ta);
            d.dirY[i] += dt * (gravity.y + ry * ra + rx * ta);
            if (rotationFollows) d.rotation[i] = -std::atan2(d.dirY[i], d.dirX[i]) * kRadToDeg;
            if (turns) {
                const float v = sampleOverLife(TL::TL_TURN, i);
                if (v != 0 && std::isfinite(v)) {
                    const float s = std::sqrt(d.dirX[i] * d.dirX[i] + d.dirY[i] * d.dirY[i]);
                    // The arguments are x before y, so the angle counts clockwise from straight
                    // up. Subtracting 90 measures it from the right instead, and the minus in dirY
                    // keeps it clockwise. A turn of 90 sends a particle flying right downwards, at
                    // unchanged speed.
                    float a = std::atan2(d.dirX[i], d.dirY[i]) * 180 / 3.14f;
                    if (a < 0) a += 360;
                    const float theta = (v + a - 90) * kDegToRad;
                    d.dirX[i] = s * std::cos(theta);
                    d.dirY[i] = -s * std::sin(theta);
                }
            }
            d.prevPosx[i] = d.posx[i];
            d.prevPosy[i] = d.posy[i];
            d.posx[i] += speedScale * dt * d.dirX[i];
            // yDirection_ flips the step alone; dirY keeps its sign, so the accelerations and
            // angles above are unaffected.
            d.posy[i] += speedScale * dt * d.dirY[i] * yDirection_;
        } else {
            d.angle[i] += dt * d.degreesPerSecond[i];
            d.radius[i] += speedScale * dt * d.deltaRadius[i];
            d.prevPosx[i] = d.posx[i];
            d.prevPosy[i] = d.posy[i];
            // The position follows from angle and radius each time instead of being accumulated.
            // Angle 0 and radius 10 put the particle at x = -10.
            d.posx[i] = -std::cos(d.angle[i]) * d.radius[i];
            d.posy[i] = -std::sin(d.angle[i]) * d.radius[i] * yDirection_;
        }
        for (auto& [name, list] : subSystems_) {
            if (i < static_cast<int>(list.size()))
                list[static_cast<size_t>(i)]->setPosition(d.posx[i], d.posy[i]);
        }

        // Colours are not clamped while they drift; updateParticleQuads limits them when it writes
        // bytes.
        d.colorR[i] += dt * d.deltaColorR[i];
        d.colorG[i] += dt * d.deltaColorG[i];
        d.colorB[i] += dt * d.deltaColorB[i];
        d.colorA[i] += dt * d.deltaColorA[i];
        if (alphaOverLife) {
            const float alpha = sampleOverLife(TL::TL_ALPHA_OVER_LIFE, i);
            // A timeline alpha of 0 or more replaces the faded value, on a 255 scale: 127.5 gives
            // 0.5. A negative one leaves the fade in effect.
            if (alpha >= 0) d.colorA[i] = alpha / 255;
        }
        if (separateSizeXY_) {
            // A size that reaches 0 stops there, so a quad is not turned inside out by a negative
            // extent.
            d.width[i] = std::max(0.0f, d.width[i] + dt * d.deltaWidth[i]);
            d.height[i] = std::max(0.0f, d.height[i] + dt * d.deltaHeight[i]);
        } else {
            d.size[i] = std::max(0.0f, d.size[i] + dt * d.deltaSize[i]);
        }
        d.rotation[i] += dt * d.deltaRotation[i];
    }
}

}  // namespace velmrt
