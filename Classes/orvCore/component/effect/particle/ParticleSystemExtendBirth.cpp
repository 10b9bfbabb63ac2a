// The birth of particles: every spawn timeline is sampled once per emission call at the system's
// elapsed time; each particle then draws its own variances from a fast generator seeded from rand().
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/services/random.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleSystemExtend.h"
#include "orvCore/component/effect/particle/ParticleSystemQuadExtend.h"

namespace velmrt {
namespace {

using TL = cc::ExtendParticleData;

constexpr float kDegToRad = 0.017453292f;
constexpr float kRadToDeg = 57.29578f;

// Draws in [-1, 1): one multiply-add per draw, the bits of the seed made into a float in [2, 4).
class Draws {
public:
    // The low 15 bits of the seed decide a draw, so there are 32768 possible values, 1/16384
    // apart. The caller's particles share one stream, so adding, removing or reordering a draw
    // changes the values that follow it.
    explicit Draws(uint32_t seed) : seed_(seed) {}
    float next() {
        seed_ = seed_ * 134775813u + 1u;
        // The 15 bits land at the top of the mantissa, and the constant supplies the exponent of
        // the range 2 to 4. From seed 0 the new seed is 1, the float is 2.000061 and the draw is
        // -0.999939.
        const uint32_t bits = ((seed_ & 0x7FFFu) << 8) | 0x40000000u;
        return std::bit_cast<float>(bits) - 3.0f;
    }
    // x plus r times v.
    float around(float x, float v) { return x + next() * v; }

private:
    uint32_t seed_;
};

// The finite test comes first because std::clamp passes a NaN through. An infinite value also
// gives 0, even a positive one.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f;
}

}  // namespace

// One emission call.
class ParticleSystemExtend::Births {
public:
    // The slots to fill run from first up to, but not including, first + n. One rand() call seeds
    // the whole batch.
    Births(ParticleSystemExtend& s, int first, int n)
        : s_(s),
          d_(s.data_),
          r_(s.record_.get()),
          first_(first),
          end_(first + n),
          n_(n),
          rnd_(static_cast<uint32_t>(std::rand())) {}

    // The order inside the loop matters. Life comes first because the per-second changes divide by
    // it. Spin comes before flight, which may replace the rotation. The children are woken last,
    // when the colour, direction and speed they can inherit are known.
    void run() {
        sampleSpawnTimelines();
        for (int i = first_; i < end_; ++i) {
            lifeOf(i);
            frameOf(i);
            positionOf(i);
            colourOf(i);
            sizeOf(i);
            spinOf(i);
            startOf(i);
            if (s_.emitterMode_ == MODE_RADIUS) {
                orbitOf(i);
            } else {
                flightOf(i);
            }
            wakeChildren(i);
        }
    }

private:
    float S(int type) { return s_.sample(type); }
    // Turns a whole-life change into a rate: 0.2 to 1.0 over a life of 4 gives 0.2 per second. A
    // particle without life gets 0 instead of a division by zero. The life of slot i must already
    // be set.
    float perSecond(float change, int i) const {
        const float life = d_.totalTimeToLive[i];
        return life > 0 ? change / life : 0.0f;
    }

    // Fills the shared values that the per-particle methods then vary. All of them belong to one
    // moment, because elapsed_ moves on only after the emission call in emissionControl.
    void sampleSpawnTimelines() {
        Sampled& p = s_.sampled_;
        p.angle = S(TL::TL_ANGLE);
        p.angleVar = S(TL::TL_ANGLE_VAR);
        p.life = S(TL::TL_LIFE);
        p.lifeVar = S(TL::TL_LIFE_VAR);
        // emissionControl divides its particle limit by this value to get the rate of later
        // frames. It is the sampled life before variance.
        s_.lifeBase_ = p.life;
        // Draws run from -1 to 1 around the centre, so half the extent is what they scale: a zone
        // width of 200 gives x from -100 up to 100.
        p.halfWidth = S(TL::TL_ZONE_WIDTH) * 0.5f;
        p.halfHeight = S(TL::TL_ZONE_HEIGHT) * 0.5f;
        p.speed = S(TL::TL_SPEED);
        p.speedVar = S(TL::TL_SPEED_VAR);
        p.radialAccel = S(TL::TL_RADIAL_ACCEL);
        p.radialAccelVar = S(TL::TL_RADIAL_ACCEL_VAR);
        p.tangentialAccel = S(TL::TL_TANGENT_ACCEL);
        p.tangentialAccelVar = S(TL::TL_TANGENT_ACCEL_VAR);
        p.startRadius = S(TL::TL_START_RADIUS);
        p.startRadiusVar = S(TL::TL_START_RADIUS_VAR);
        p.endRadius = S(TL::TL_END_RADIUS);
        p.endRadiusVar = S(TL::TL_END_RADIUS_VAR);
        p.rotatePerSecond = S(TL::TL_ROTATE_PER_SECOND);
        p.rotatePerSecondVar = S(TL::TL_ROTATE_PER_SECOND_VAR);
        p.gravity = {S(TL::TL_GRAVITY_X), S(TL::TL_GRAVITY_Y)};
        p.startSpin = S(TL::TL_START_SPIN);
        p.startSpinVar = S(TL::TL_START_SPIN_VAR);
        p.endSpin = S(TL::TL_END_SPIN);
        p.endSpinVar = S(TL::TL_END_SPIN_VAR);
        // Just one of the two size sets is sampled here, and sizeOf picks its branch by the same
        // flag, so it reads the set that was refreshed.
        if (s_.separateSizeXY_) {
            widthStart_ = S(TL::TL_START_WIDTH);
            widthStartVar_ = S(TL::TL_START_WIDTH_VAR);
            widthEnd_ = S(TL::TL_END_WIDTH);
            widthEndVar_ = S(TL::TL_END_WIDTH_VAR);
            heightStart_ = S(TL::TL_START_HEIGHT);
            heightStartVar_ = S(TL::TL_START_HEIGHT_VAR);
            heightEnd_ = S(TL::TL_END_HEIGHT);
            heightEndVar_ = S(TL::TL_END_HEIGHT_VAR);
        } else {
            p.startSize = S(TL::TL_START_SIZE);
            p.startSizeVar = S(TL::TL_START_SIZE_VAR);
            p.endSize = S(TL::TL_END_SIZE);
            p.endSizeVar = S(TL::TL_END_SIZE_VAR);
        }
        // The red start timeline stands for the whole colour: when it is absent, the other
        // channels are not sampled either.
        if (s_.checkers_[TL::TL_START_RED].has()) {
            // Relies on green, blue and alpha following red directly in the type numbering.
            // Timeline values run on a 255 scale and are stored on a scale of 1.
            auto colour = [this](int first) {
                return engine::Color4F{S(first) / 255, S(first + 1) / 255, S(first + 2) / 255,
                                       S(first + 3) / 255};
            };
            p.startColor = colour(TL::TL_START_RED);
            p.startColorVar = colour(TL::TL_START_RED_VAR);
            p.endColor = colour(TL::TL_END_RED);
            p.endColorVar = colour(TL::TL_END_RED_VAR);
        } else {
            // Without a start colour timeline every particle is plain white.
            p.startColor = p.endColor = {1, 1, 1, 1};
            p.startColorVar = p.endColorVar = {0, 0, 0, 0};
        }
        baseRotation_ = S(TL::TL_BASE_ROTATION);
        baseRotationVar_ = S(TL::TL_BASE_ROTATION_VAR);
        spreadHalfAngle_ = S(TL::TL_SPREAD_HALF_ANGLE);
        spreadJitter_ = S(TL::TL_SPREAD_JITTER);
        // An end value of exactly -1 means "same as the start". It is tested on the sampled value,
        // before variance could move it off -1.
        endSizeKeepsStart_ = p.endSize == -1.0f;
        endRadiusKeepsStart_ = p.endRadius == -1.0f;
        // Drawn once for the call, so the particles of an even spread share one centre angle and
        // their spacing stays regular.
        evenBase_ = rnd_.around(p.angle, p.angleVar);
    }

    void lifeOf(int i) {
        // With a life of 1, a variance of 2 and a draw of -0.75 the sum is -0.5, which becomes 0.
        // Since 0.0f is the first argument of std::max, a NaN also becomes 0. Such a particle is
        // retired in the next pass of retireDeadParticles.
        const float life = std::max(0.0f, rnd_.around(s_.sampled_.life, s_.sampled_.lifeVar));
        d_.timeToLive[i] = d_.prevTimeToLive[i] = d_.totalTimeToLive[i] = life;
    }

    void frameOf(int i) {
        // Slots are reused, so both fields are cleared before the early returns below.
        d_.frameEntry[i] = 0;
        d_.frameHold[i] = 0;
        if (!r_ || r_->dynamicTextureName.empty()) return;
        const cc::ParticleDynamicTextrueData* dynamic =
            cc::ExtendParticleDataManager::getInstance()->getDynamicTextureData(r_->dynamicTextureName);
        if (!dynamic || dynamic->frames.empty()) return;
        const int frames = static_cast<int>(dynamic->frames.size());
        const int entry = dynamic->randomStart ? engine::random().uniformInt(0, frames - 1) : 0;
        d_.frameEntry[i] = entry;
        // A hold equal to the entry's own hold tells updateParticleQuads that the entry has just
        // begun and its texture coordinates must be written. Any other starting value would leave
        // the previous coordinates on the quad.
        d_.frameHold[i] = dynamic->frames[static_cast<size_t>(entry)].hold;
    }

    // A point on the outline of the rectangle or ellipse of half-extents hx, hy.
    engine::Vec2 onEdge(float hx, float hy, bool ellipse) {
        // The chance of taking the top or bottom edge is its share of the outline: half-extents 30
        // and 10 give 0.75. Two zero extents give 1, which avoids 0 / 0 and ends at the origin.
        const float p = hx + hy != 0 ? hx / (hx + hy) : 1.0f;
        if (std::fabs(rnd_.next()) <= p) {
            const float x = rnd_.next() * hx;
            const float side = rnd_.next() < 0 ? -1.0f : 1.0f;
            if (!ellipse) return {x, side * hy};
            // A zero hx would divide by zero in the ellipse equation below. The shape is then a
            // vertical line, and a point along it is drawn directly.
            if (hx == 0) return {x, rnd_.next() * hy};
            // Solves the ellipse equation for y. With half-extents 50 and 20 and x = 30 the root
            // is 0.8, so y is 16 or -16. The max keeps rounding from putting a negative number
            // under the root.
            return {x, side * std::sqrt(std::max(0.0f, 1 - x * x / (hx * hx))) * hy};
        }
        // The left and right edges work the same way with the axes exchanged: y is drawn and x
        // follows from it.
        const float y = rnd_.next() * hy;
        const float side = rnd_.next() < 0 ? -1.0f : 1.0f;
        if (!ellipse) return {side * hx, y};
        if (hy == 0) return {rnd_.next() * hx, y};
        return {side * std::sqrt(std::max(0.0f, 1 - y * y / (hy * hy))) * hx, y};
    }

    // In radius mode this position lasts only until moveParticles, which works the position out
    // again from angle and radius.
    void positionOf(int i) {
        const float hx = s_.sampled_.halfWidth;
        const float hy = s_.sampled_.halfHeight;
        engine::Vec2 at;  // the emitter's own source position is its origin
        // Without a record the zone is the inside of a rectangle. The custom branch below may
        // therefore use r_ without a test: only a record can select it.
        const int zone = r_ ? r_->emitZoneType : ZONE_RECTANGLE;
        const bool edge = r_ && r_->emitOnZoneEdge;
        if (zone == ZONE_RECTANGLE) {
            at = edge ? onEdge(hx, hy, false) : engine::Vec2{rnd_.next() * hx, rnd_.next() * hy};
        } else if (zone == ZONE_ELLIPSE) {
            at = onEdge(hx, hy, true);
            // Scaling an outline point by a draw moves it along the line through the centre, and a
            // negative draw puts it on the opposite side. Points lie closer together towards the
            // centre.
            if (!edge) at = at * rnd_.next();
        } else if (zone == ZONE_CUSTOM) {
            // A zone the library lacks (or an empty one) gives the origin.
            const cc::ParticleCustomCreateZoneData* custom =
                cc::ExtendParticleDataManager::getInstance()->getCustomZoneData(r_->customZoneName);
            if (custom && !custom->points.empty()) {
                const int k = engine::random().uniformInt(0, static_cast<int>(custom->points.size()) - 1);
                const int32_t packed = custom->points[static_cast<size_t>(k)];
                // Points are measured from the anchor, and hx and hy then serve as jitter. A point
                // at 12, 40 with the anchor at 10, 50 gives 2, 10 before jitter.
                const float px = static_cast<float>(cc::ParticleCustomCreateZoneData::pointX(packed));
                const float py = static_cast<float>(cc::ParticleCustomCreateZoneData::pointY(packed));
                // Image rows grow downwards.
                at = {rnd_.around(px - custom->anchorX, hx), -(py - custom->anchorY) + rnd_.next() * hy};
            }
        }
        // Both positions start equal so that no movement is derived from the particle that held
        // the slot before.
        d_.posx[i] = d_.prevPosx[i] = at.x;
        d_.posy[i] = d_.prevPosy[i] = at.y;
    }

    void colourOf(int i) {
        const Sampled& p = s_.sampled_;
        // The override replaces the start colour and its rate together. The record's colour mode
        // and shared burst colour are not consulted, and no draws are used.
        if (s_.colorOverride_) {
            setColour(i, s_.colorOverrideStart_, s_.colorOverrideChange_);
            return;
        }
        // The first particle of the call draws the colour and the later ones copy it from slot
        // first_. This needs the ascending loop in run(). The end colour is still drawn for each
        // particle.
        const bool shared = r_ && r_->oneStartColorPerBurst && i > first_;
        engine::Color4F start;
        if (shared) {
            start = {d_.colorR[first_], d_.colorG[first_], d_.colorB[first_], d_.colorA[first_]};
        } else {
            start = {clamp01(rnd_.around(p.startColor.r, p.startColorVar.r)),
                     clamp01(rnd_.around(p.startColor.g, p.startColorVar.g)),
                     clamp01(rnd_.around(p.startColor.b, p.startColorVar.b)),
                     clamp01(rnd_.around(p.startColor.a, p.startColorVar.a))};
        }
        // A colour mode outside the three tested below keeps this zero change, so the particle
        // holds its start colour for life.
        engine::Color4F change{0, 0, 0, 0};
        const int mode = r_ ? r_->colorMode : COLOR_ALL;
        if (mode == COLOR_ALL || mode == COLOR_ALPHA_ONLY || mode == COLOR_RGB_ONLY) {
            const engine::Color4F end{clamp01(rnd_.around(p.endColor.r, p.endColorVar.r)),
                                      clamp01(rnd_.around(p.endColor.g, p.endColorVar.g)),
                                      clamp01(rnd_.around(p.endColor.b, p.endColorVar.b)),
                                      clamp01(rnd_.around(p.endColor.a, p.endColorVar.a))};
            // Channels that the mode excludes keep a zero rate. With alpha going from 1 to 0 over
            // a life of 2, the alpha rate is -0.5 per second.
            if (mode != COLOR_ALPHA_ONLY) {
                change.r = perSecond(end.r - start.r, i);
                change.g = perSecond(end.g - start.g, i);
                change.b = perSecond(end.b - start.b, i);
            }
            if (mode != COLOR_RGB_ONLY) change.a = perSecond(end.a - start.a, i);
        }
        setColour(i, start, change);
    }

    void setColour(int i, engine::Color4F start, engine::Color4F change) {
        d_.colorR[i] = start.r;
        d_.colorG[i] = start.g;
        d_.colorB[i] = start.b;
        d_.colorA[i] = start.a;
        d_.deltaColorR[i] = change.r;
        d_.deltaColorG[i] = change.g;
        d_.deltaColorB[i] = change.b;
        d_.deltaColorA[i] = change.a;
    }

    void sizeOf(int i) {
        const Sampled& p = s_.sampled_;
        const bool shared = r_ && r_->oneStartSizePerBurst && i > first_;
        const bool keep = r_ && r_->keepStartSize;
        if (s_.separateSizeXY_) {
            // In this branch just keepStartSize stops the change. An end value of -1 has no
            // special meaning here and is clamped to 0 like other negative sizes.
            d_.width[i] =
                shared ? d_.width[first_] : std::max(0.0f, rnd_.around(widthStart_, widthStartVar_));
            d_.height[i] =
                shared ? d_.height[first_] : std::max(0.0f, rnd_.around(heightStart_, heightStartVar_));
            if (keep) {
                d_.deltaWidth[i] = d_.deltaHeight[i] = 0;
            } else {
                d_.deltaWidth[i] =
                    perSecond(std::max(0.0f, rnd_.around(widthEnd_, widthEndVar_)) - d_.width[i], i);
                d_.deltaHeight[i] =
                    perSecond(std::max(0.0f, rnd_.around(heightEnd_, heightEndVar_)) - d_.height[i], i);
            }
            return;
        }
        d_.size[i] = shared ? d_.size[first_] : std::max(0.0f, rnd_.around(p.startSize, p.startSizeVar));
        if (endSizeKeepsStart_ || keep) {
            d_.deltaSize[i] = 0;
        } else {
            // The end size is clamped before the difference is taken, so the rate aims at 0 or
            // more. A start of 40 and an end of 10 over a life of 3 give -10 per second.
            d_.deltaSize[i] = perSecond(std::max(0.0f, rnd_.around(p.endSize, p.endSizeVar)) - d_.size[i], i);
        }
    }

    void spinOf(int i) {
        const Sampled& p = s_.sampled_;
        // One base draw goes into both the start and the end angle, so its variance tilts the
        // particle without changing how far it turns. Base 30, start spin 0, end spin 90 and a
        // life of 3 give rotation 30 and 30 degrees per second.
        const float base = rnd_.around(baseRotation_, baseRotationVar_);
        d_.rotation[i] = base + rnd_.around(p.startSpin, p.startSpinVar);
        d_.deltaRotation[i] = perSecond(base + rnd_.around(p.endSpin, p.endSpinVar) - d_.rotation[i], i);
    }

    void startOf(int i) {
        engine::Vec2 start;
        if (s_.positionType_ == POSITION_FREE) {
            // The particles of one call share the same origin, so the transform is done for the
            // first of them and reused.
            if (!haveWorldOrigin_) {
                worldOrigin_ = s_.toWorld({0, 0});
                haveWorldOrigin_ = true;
            }
            start = worldOrigin_;
        } else if (s_.positionType_ == POSITION_RELATIVE) {
            start = s_.position();
        }
        // For the remaining position type the start stays at zero, and updateParticleQuads does
        // not read it.
        d_.startPosX[i] = start.x;
        d_.startPosY[i] = start.y;
    }

    void flightOf(int i) {
        const Sampled& p = s_.sampled_;
        d_.radialAccel[i] = rnd_.around(p.radialAccel, p.radialAccelVar);
        d_.tangentialAccel[i] = rnd_.around(p.tangentialAccel, p.tangentialAccelVar);
        float angle = 0;  // radians
        float speed = 0;
        // An even spread uses neither the direction override nor the speed override.
        if (r_ && r_->evenAngleSpread) {
            const float half = spreadHalfAngle_;
            const bool fan = half > 0 && n_ > 0;
            // The fan is divided by the particle count, not by the gaps between particles. Half
            // angle 45, base 90 and 3 particles give 45, 75 and 105. With a half angle of 180 the
            // first and last particle therefore do not coincide.
            const float step = fan ? 2 * half / static_cast<float>(n_) : 0.0f;
            const float firstAngle = fan ? evenBase_ - half : evenBase_;
            angle = (firstAngle + static_cast<float>(i - first_) * step + spreadJitter_ * rnd_.next()) *
                    kDegToRad;
            speed = rnd_.around(p.speed, p.speedVar);
        } else {
            // The override is already in radians, the unit in which a parent system passes it on
            // below, so only the sampled angle is converted.
            angle = s_.directionOverride_ ? s_.directionOverrideAngle_
                                          : rnd_.around(p.angle, p.angleVar) * kDegToRad;
            speed = s_.speedOverride_ ? s_.speedOverrideValue_ : rnd_.around(p.speed, p.speedVar);
        }
        d_.dirX[i] = std::cos(angle) * speed;
        d_.dirY[i] = std::sin(angle) * speed;
        // This replaces the value from spinOf. Rotation counts clockwise in degrees, hence the
        // minus: a particle flying straight up gets -90.
        if (s_.rotationIsDir_[0]) d_.rotation[i] = -std::atan2(d_.dirY[i], d_.dirX[i]) * kRadToDeg;
        // Entry i of each list follows the particle in slot i. A list may be shorter than the
        // particle count, and the particles beyond it have no child there.
        for (auto& [name, list] : s_.subSystems_) {
            if (i >= static_cast<int>(list.size())) continue;
            ParticleSystemQuadExtend* child = list[static_cast<size_t>(i)].get();
            const cc::ExtendParticleData* own = child->getExtendParticleData();
            if (!own) continue;
            if (own->childInheritDirection) child->setDirectionOverride(angle);
            if (own->childInheritSpeed) child->setSpeedOverride(speed);
        }
    }

    void orbitOf(int i) {
        const Sampled& p = s_.sampled_;
        d_.radius[i] = rnd_.around(p.startRadius, p.startRadiusVar);
        d_.angle[i] = rnd_.around(p.angle, p.angleVar) * kDegToRad;
        // The field holds radians per second, the unit that moveParticles adds to the angle.
        d_.degreesPerSecond[i] = rnd_.around(p.rotatePerSecond, p.rotatePerSecondVar) * kDegToRad;
        // A radius of 100 going to 20 over a life of 4 changes by -20 per second. The radius is
        // not clamped, and a negative one places the particle on the opposite side of the centre.
        d_.deltaRadius[i] = endRadiusKeepsStart_
                                ? 0.0f
                                : perSecond(rnd_.around(p.endRadius, p.endRadiusVar) - d_.radius[i], i);
    }

    // The counterpart of pauseChildrenInSlot, which retireDeadParticles calls when a particle
    // dies.
    void wakeChildren(int i) {
        for (auto& [name, list] : s_.subSystems_) {
            if (i >= static_cast<int>(list.size())) continue;
            ParticleSystemQuadExtend* child = list[static_cast<size_t>(i)].get();
            child->resumeEmissions();
            const cc::ExtendParticleData* own = child->getExtendParticleData();
            // The child receives the particle's present colour and its change per second. The rate
            // is measured on this particle's life, not on the lives of the child's own particles.
            if (own && own->childInheritColor) {
                child->setColorOverride(
                    {d_.colorR[i], d_.colorG[i], d_.colorB[i], d_.colorA[i]},
                    {d_.deltaColorR[i], d_.deltaColorG[i], d_.deltaColorB[i], d_.deltaColorA[i]});
            }
        }
    }

    ParticleSystemExtend& s_;
    ParticleDataExtend& d_;
    // May be null. The methods that read it then fall back to defaults such as a rectangular zone
    // and a change of all colour channels.
    const cc::ExtendParticleData* r_;
    const int first_;
    const int end_;
    const int n_;
    Draws rnd_;
    // The width and height values are filled only while the system sizes its axes separately;
    // otherwise they stay 0.
    float widthStart_ = 0, widthStartVar_ = 0, widthEnd_ = 0, widthEndVar_ = 0;
    float heightStart_ = 0, heightStartVar_ = 0, heightEnd_ = 0, heightEndVar_ = 0;
    float baseRotation_ = 0, baseRotationVar_ = 0;
    float spreadHalfAngle_ = 0, spreadJitter_ = 0;
    float evenBase_ = 0;
    bool endSizeKeepsStart_ = false;
    bool endRadiusKeepsStart_ = false;
    bool haveWorldOrigin_ = false;
    engine::Vec2 worldOrigin_;
};

void ParticleSystemExtend::addParticles(int n) {
    if (areEmissionsPaused()) return;
    // With a capacity of 100 and 97 particles alive, a request for 10 becomes 3. A full system or
    // a request below 1 returns without sampling anything.
    n = std::min(n, capacity_ - count_);
    if (n <= 0) return;
    const int first = count_;
    // The living particles always occupy slots 0 to count_ - 1, so the new ones start at the old
    // count.
    count_ += n;
    Births(*this, first, n).run();
}

}  // namespace velmrt
