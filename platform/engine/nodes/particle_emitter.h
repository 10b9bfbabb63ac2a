// ParticleEmitter: the base particle system, a node that emits, moves and retires textured quads.
//
//   ParticleEmitter* fire = ParticleEmitter::fromFile("particles/fire.plist");
//   fire->setAutoRemoveOnFinish(true);
//   fire->setFinished([](ParticleEmitter*) { ... });
//   layer->add(fire);
//
// Update. From entering the stage to leaving it the emitter updates at priority 1. While active,
// rate x dt accumulates and whole particles are born below the capacity (total particles); a finite
// duration (not -1) stops emission once elapsed passes it. Living particles age and move (gravity
// mode: direction, gravity, radial and tangential accelerations; radius mode: an orbit of changing
// radius), change colour, size and spin; dead ones are replaced by the last living one.
//
// Finish. When the emitter is inactive and its last particle has died, in that same update the
// finished handler runs (once per run); then, with auto-remove on, the emitter detaches with cleanup.
//
// Randomness. Each emitter has its own generator, seeded from the shared one when made.
//
// Drawing. Each update rebuilds the quads of the living particles (updateQuads) and uploads them
// (postStep); the draw records one "quads" command with the live count, none when no particle lives.
//
// Files. The usual particle property-list keys ("maxParticles", "duration", "emitterType", ...,
// "textureFileName", "textureImageData" as base64 of gzip, inflated with zlib), each with its
// "Variance" companion; missing keys read as 0, and a description without particles ("maxParticles"
// of 0 or less) gives null.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/core/value.h"
#include "engine/media/texture.h"
#include "engine/nodes/gpu.h"
#include "engine/nodes/shader.h"
#include "engine/nodes/textured_node.h"
#include "engine/services/random.h"

namespace engine {

class ParticleEmitter : public Node, public TexturedNode, public Playable {
public:
    enum class Mode { Gravity = 0, Radius = 1 };
    enum class PositionType { Free = 0, Relative = 1, Grouped = 2 };
    // Duration of an emitter that never stops by itself.
    static constexpr float kForever = -1;
    // Start or end size meaning "the same as the start size"; end radius meaning "the start radius".
    static constexpr float kSameAsStart = -1;
    static constexpr int kMaxCapacity = 65536;

    struct Particle {
        Vec2 position;       // relative to the emitter's origin at birth (see PositionType)
        Vec2 startPosition;  // where the emitter was at birth (world for Free, parent space for Relative)
        Color4F color;
        Color4F deltaColor;
        float size = 0, deltaSize = 0;
        float rotation = 0, deltaRotation = 0;
        float timeToLive = 0;
        // Gravity mode.
        Vec2 direction;
        float radialAccel = 0, tangentialAccel = 0;
        // Radius mode (radians).
        float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;
    };

    // An emitter of capacity n with nothing set (null for n outside 1..kMaxCapacity).
    static ParticleEmitter* withCapacity(int n);
    // From a particle property list read through Files; null for a missing or malformed file.
    static ParticleEmitter* fromFile(const std::string& plist);
    // From a parsed description; textures are looked up relative to `folder`.
    static ParticleEmitter* fromMap(const Value& description, const std::string& folder);

    bool init() override { return initWithCapacity(1); }
    virtual bool initWithCapacity(int n);
    bool initWithMap(const Value& description, const std::string& folder);

    // --- Control ---
    // Back to emitting, with no particles.
    void reset();
    // Inactive: no more births; living particles run out.
    void stopEmitting();
    void start() override { reset(); }
    void stop() override { stopEmitting(); }
    void pauseEmissions() { emissionsPaused_ = true; }
    void resumeEmissions() { emissionsPaused_ = false; }
    bool areEmissionsPaused() const { return emissionsPaused_; }
    bool isActive() const { return active_; }
    bool isFull() const { return count_ >= total_; }
    int particleCount() const { return count_; }
    int totalParticles() const { return total_; }
    int capacity() const { return static_cast<int>(particles_.size()); }
    // Above the capacity the arrays grow (false when n is out of range); the system restarts.
    bool setTotalParticles(int n);
    float elapsed() const { return elapsed_; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool on) { autoRemove_ = on; }
    void setFinished(std::function<void(ParticleEmitter*)> handler) { finished_ = std::move(handler); }
    // Births n particles at once (below the capacity); for subclasses and tests.
    void addParticles(int n);

    // --- Settings ---
    Mode mode() const { return mode_; }
    void setMode(Mode mode) { mode_ = mode; }
    PositionType positionType() const { return positionType_; }
    void setPositionType(PositionType type) { positionType_ = type; }
    float duration() const { return duration_; }
    void setDuration(float s) { duration_ = s; }
    float emissionRate() const { return emissionRate_; }
    void setEmissionRate(float perSecond) { emissionRate_ = perSecond; }
    Vec2 sourcePosition() const { return sourcePosition_; }
    void setSourcePosition(Vec2 p) { sourcePosition_ = p; }
    Vec2 positionVariance() const { return posVar_; }
    void setPositionVariance(Vec2 v) { posVar_ = v; }
    float life() const { return life_; }
    void setLife(float s) { life_ = s; }
    float lifeVariance() const { return lifeVar_; }
    void setLifeVariance(float s) { lifeVar_ = s; }
    float angle() const { return angle_; }
    void setAngle(float degrees) { angle_ = degrees; }
    float angleVariance() const { return angleVar_; }
    void setAngleVariance(float degrees) { angleVar_ = degrees; }
    float startSize() const { return startSize_; }
    void setStartSize(float v) { startSize_ = v; }
    float startSizeVariance() const { return startSizeVar_; }
    void setStartSizeVariance(float v) { startSizeVar_ = v; }
    float endSize() const { return endSize_; }
    void setEndSize(float v) { endSize_ = v; }
    float endSizeVariance() const { return endSizeVar_; }
    void setEndSizeVariance(float v) { endSizeVar_ = v; }
    Color4F startColor() const { return startColor_; }
    void setStartColor(Color4F c) { startColor_ = c; }
    Color4F startColorVariance() const { return startColorVar_; }
    void setStartColorVariance(Color4F c) { startColorVar_ = c; }
    Color4F endColor() const { return endColor_; }
    void setEndColor(Color4F c) { endColor_ = c; }
    Color4F endColorVariance() const { return endColorVar_; }
    void setEndColorVariance(Color4F c) { endColorVar_ = c; }
    float startSpin() const { return startSpin_; }
    void setStartSpin(float v) { startSpin_ = v; }
    float startSpinVariance() const { return startSpinVar_; }
    void setStartSpinVariance(float v) { startSpinVar_ = v; }
    float endSpin() const { return endSpin_; }
    void setEndSpin(float v) { endSpin_ = v; }
    float endSpinVariance() const { return endSpinVar_; }
    void setEndSpinVariance(float v) { endSpinVar_ = v; }
    // Gravity mode.
    Vec2 gravity() const { return gravity_; }
    void setGravity(Vec2 g) { gravity_ = g; }
    float speed() const { return speed_; }
    void setSpeed(float v) { speed_ = v; }
    float speedVariance() const { return speedVar_; }
    void setSpeedVariance(float v) { speedVar_ = v; }
    float radialAccel() const { return radialAccel_; }
    void setRadialAccel(float v) { radialAccel_ = v; }
    float radialAccelVariance() const { return radialAccelVar_; }
    void setRadialAccelVariance(float v) { radialAccelVar_ = v; }
    float tangentialAccel() const { return tangentialAccel_; }
    void setTangentialAccel(float v) { tangentialAccel_ = v; }
    float tangentialAccelVariance() const { return tangentialAccelVar_; }
    void setTangentialAccelVariance(float v) { tangentialAccelVar_ = v; }
    bool rotationIsDir() const { return rotationIsDir_; }
    void setRotationIsDir(bool on) { rotationIsDir_ = on; }
    // Radius mode.
    float startRadius() const { return startRadius_; }
    void setStartRadius(float v) { startRadius_ = v; }
    float startRadiusVariance() const { return startRadiusVar_; }
    void setStartRadiusVariance(float v) { startRadiusVar_ = v; }
    float endRadius() const { return endRadius_; }
    void setEndRadius(float v) { endRadius_ = v; }
    float endRadiusVariance() const { return endRadiusVar_; }
    void setEndRadiusVariance(float v) { endRadiusVar_ = v; }
    float rotatePerSecond() const { return rotatePerSecond_; }
    void setRotatePerSecond(float degrees) { rotatePerSecond_ = degrees; }
    float rotatePerSecondVariance() const { return rotatePerSecondVar_; }
    void setRotatePerSecondVariance(float degrees) { rotatePerSecondVar_ = degrees; }
    bool isYCoordFlipped() const { return yFlipped_; }

    // --- Look ---
    Texture* texture() const override { return texture_.get(); }
    // Texture coordinates cover the whole texture.
    void setTexture(Texture* texture) override;
    void setTextureWithRect(Texture* texture, Rect rect);
    Rect textureRect() const { return textureRect_; }
    Blend blend() const override { return blend_; }
    void setBlend(Blend blend) override { blend_ = blend; }
    bool isBlendAdditive() const { return blend_ == Blend::additive(); }
    // True: additive; false: premultiplied alpha, or straight alpha for a texture without it.
    void setBlendAdditive(bool additive);
    ShaderState* shaderState() const { return shaderState_.get(); }
    void setShaderState(ShaderState* state) { shaderState_ = state; }

    // --- CPU arrays ---
    const std::vector<Particle>& particles() const { return particles_; }
    const std::vector<Quad>& quads() const { return quads_; }
    gpu::Buffer* vertexBuffer() const { return buffer_.get(); }
    Random& randomSource() { return random_; }

    void onStageEnter() override;
    void onStageExit() override;
    void update(float dt) override;
    void draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) override;

protected:
    // Rebuilds the quads of the living particles from the arrays.
    virtual void updateQuads();
    // After the update: uploads the live quads.
    virtual void postStep();
    void initParticle(Particle& p);
    // A draw in [-1, 1).
    float randomMinus1To1() { return static_cast<float>(random_.uniformReal(-1.0, 1.0)); }

private:
    bool loadTexture(const Value& description, const std::string& folder);
    void updateTexCoords();

    std::vector<Particle> particles_;
    std::vector<Quad> quads_;
    Ptr<gpu::Buffer> buffer_;
    int count_ = 0;
    int total_ = 0;
    Random random_;

    bool active_ = true;
    bool emissionsPaused_ = false;
    bool autoRemove_ = false;
    bool finishedFired_ = false;
    float elapsed_ = 0;
    float emitCounter_ = 0;
    std::function<void(ParticleEmitter*)> finished_;

    Mode mode_ = Mode::Gravity;
    PositionType positionType_ = PositionType::Free;
    float duration_ = kForever;
    float emissionRate_ = 0;
    Vec2 sourcePosition_;
    Vec2 posVar_;
    float life_ = 0, lifeVar_ = 0;
    float angle_ = 0, angleVar_ = 0;
    float startSize_ = 0, startSizeVar_ = 0, endSize_ = 0, endSizeVar_ = 0;
    Color4F startColor_{1, 1, 1, 1}, startColorVar_{0, 0, 0, 0}, endColor_{1, 1, 1, 1},
        endColorVar_{0, 0, 0, 0};
    float startSpin_ = 0, startSpinVar_ = 0, endSpin_ = 0, endSpinVar_ = 0;
    Vec2 gravity_;
    float speed_ = 0, speedVar_ = 0;
    float radialAccel_ = 0, radialAccelVar_ = 0, tangentialAccel_ = 0, tangentialAccelVar_ = 0;
    bool rotationIsDir_ = false;
    float startRadius_ = 0, startRadiusVar_ = 0, endRadius_ = 0, endRadiusVar_ = 0;
    float rotatePerSecond_ = 0, rotatePerSecondVar_ = 0;
    bool yFlipped_ = false;

    Ptr<Texture> texture_;
    Rect textureRect_;
    Blend blend_ = Blend::premultiplied();
    Ptr<ShaderState> shaderState_;
};

}  // namespace engine
