/*
 * Simulates particles on the CPU and turns them into textured quads. The living particles fill the
 * first count_ slots of a pool, and quad i is written from particle i. update() emits, ages and
 * moves them, closes gaps left by the dead, then rewrites the quads, uploads them and reports the
 * end; draw() just records a command for the living ones. Initialisation sizes the pool before a
 * description's values are read. Texture coordinates are kept in the quads and rewritten when the
 * texture changes or the pool grows, not on every step.
 */
#include "engine/nodes/particle_emitter.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>

#include "engine/media/image.h"
#include "engine/media/inflate.h"
#include "engine/media/plist.h"
#include "engine/media/texture_store.h"
#include "engine/services/files.h"
#include "engine/services/log.h"

namespace engine {
namespace {

constexpr float kDegToRad = 0.017453292519943295f;

// The finite check comes first because std::clamp passes NaN through. Infinity also becomes 0, not
// 1.
float clamp01(float v) {
    return std::isfinite(v) ? std::clamp(v, 0.f, 1.f) : 0.f;
}

float finiteOr0(float v) {
    return std::isfinite(v) ? v : 0.f;
}

// Keeps the trailing slash so that a file name can be appended directly: "fx/fire.plist" gives
// "fx/", and a path without a slash gives an empty folder.
std::string folderOf(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The emitter comes back autoreleased; one whose initialisation fails is released here and null is
// returned.
template <class F>
ParticleEmitter* make(F&& initialise) {
    auto* emitter = new (std::nothrow) ParticleEmitter();
    if (!emitter) return nullptr;
    if (!initialise(*emitter)) {
        emitter->release();
        return nullptr;
    }
    emitter->autorelease();
    return emitter;
}

}  // namespace

ParticleEmitter* ParticleEmitter::withCapacity(int n) {
    return make([n](ParticleEmitter& e) { return e.initWithCapacity(n); });
}

ParticleEmitter* ParticleEmitter::fromFile(const std::string& plist) {
    const Value description = plist::parseFile(plist);
    if (!description.isMap()) {
        log::tagged("engine", log::Level::Warn, "particles: \"%s\" is no particle description",
                    plist.c_str());
        return nullptr;
    }
    // The description's folder goes along because its texture name is looked up relative to it.
    return fromMap(description, folderOf(plist));
}

ParticleEmitter* ParticleEmitter::fromMap(const Value& description, const std::string& folder) {
    return make([&](ParticleEmitter& e) { return e.initWithMap(description, folder); });
}

bool ParticleEmitter::initWithCapacity(int n) {
    if (n < 1 || n > kMaxCapacity) {
        log::tagged("engine", log::Level::Warn, "particles: capacity %d out of range", n);
        return false;
    }
    // The whole pool is allocated up front, so emitting a particle only fills a slot and never
    // allocates in update().
    particles_.assign(static_cast<size_t>(n), Particle{});
    quads_.assign(static_cast<size_t>(n), Quad{});
    buffer_ = gpu::Buffer::create(size_t(n) * sizeof(Quad));
    total_ = n;
    count_ = 0;
    // The emitter's own generator is seeded with one draw from the engine's.
    random_.seed(engine::random().next());
    active_ = true;
    positionType_ = PositionType::Free;
    mode_ = Mode::Gravity;
    blend_ = Blend::premultiplied();
    setAnchor({0.5f, 0.5f});
    // Without a vertex buffer the emitter counts as failed, and the factories then return null.
    return buffer_ != nullptr;
}

bool ParticleEmitter::initWithMap(const Value& d, const std::string& folder) {
    if (!d.isMap()) {
        log::tagged("engine", log::Level::Warn, "particles: the description is no dictionary");
        return false;
    }
    const int max = d["maxParticles"].asInt();
    if (max < 1) {
        log::tagged("engine", log::Level::Warn,
                    "particles: the description has no particles (\"maxParticles\")");
        return false;
    }
    // Has to come before the fields below, since it puts back the default mode, position type and
    // blend that the description then overrides.
    if (!initWithCapacity(max)) return false;
    // Non-finite numbers become 0 here, so they cannot spread through the simulation.
    auto f = [&](const char* key) { return finiteOr0(d[key].asFloat()); };
    auto colour = [&](const char* prefix) {
        const std::string p(prefix);
        return Color4F{f((p + "Red").c_str()), f((p + "Green").c_str()), f((p + "Blue").c_str()),
                       f((p + "Alpha").c_str())};
    };
    angle_ = f("angle");
    angleVar_ = f("angleVariance");
    duration_ = f("duration");
    startColor_ = colour("startColor");
    startColorVar_ = colour("startColorVariance");
    endColor_ = colour("finishColor");
    endColorVar_ = colour("finishColorVariance");
    startSize_ = f("startParticleSize");
    startSizeVar_ = f("startParticleSizeVariance");
    endSize_ = f("finishParticleSize");
    endSizeVar_ = f("finishParticleSizeVariance");
    sourcePosition_ = {f("sourcePositionx"), f("sourcePositiony")};
    posVar_ = {f("sourcePositionVariancex"), f("sourcePositionVariancey")};
    startSpin_ = f("rotationStart");
    startSpinVar_ = f("rotationStartVariance");
    endSpin_ = f("rotationEnd");
    endSpinVar_ = f("rotationEndVariance");
    mode_ = d["emitterType"].asInt() == 1 ? Mode::Radius : Mode::Gravity;
    gravity_ = {f("gravityx"), f("gravityy")};
    speed_ = f("speed");
    speedVar_ = f("speedVariance");
    radialAccel_ = f("radialAcceleration");
    radialAccelVar_ = f("radialAccelVariance");
    tangentialAccel_ = f("tangentialAcceleration");
    tangentialAccelVar_ = f("tangentialAccelVariance");
    rotationIsDir_ = d["rotationIsDir"].asBool();
    // The maximum radius is where a particle starts and the minimum is where it ends, so with max
    // 100 and min 0 particles spiral inwards.
    startRadius_ = f("maxRadius");
    startRadiusVar_ = f("maxRadiusVariance");
    endRadius_ = f("minRadius");
    endRadiusVar_ = f("minRadiusVariance");
    rotatePerSecond_ = f("rotatePerSecond");
    rotatePerSecondVar_ = f("rotatePerSecondVariance");
    life_ = f("particleLifespan");
    lifeVar_ = f("particleLifespanVariance");
    const int positionType = d["positionType"].asInt();
    positionType_ = positionType == 1   ? PositionType::Relative
                    : positionType == 2 ? PositionType::Grouped
                                        : PositionType::Free;
    // Read before loadTexture(), because setting the texture computes the coordinates with this
    // flag.
    yFlipped_ = d["yCoordFlipped"].asInt() == 1;
    // Without an explicit rate, the pool is spread over one lifetime: 100 particles living 2
    // seconds give 50 per second. A lifetime of 0 or less gives rate 0, and update() then emits
    // nothing.
    emissionRate_ = d.has("emissionRate") ? f("emissionRate") : (life_ > 0 ? total_ / life_ : 0);

    // The result is ignored: an emitter without a picture is still valid. The blend is chosen
    // afterwards because its default depends on the texture.
    loadTexture(d, folder);
    if (d.has("blendFuncSource") || d.has("blendFuncDestination")) {
        blend_ = {static_cast<uint32_t>(std::max(0, d["blendFuncSource"].asInt())),
                  static_cast<uint32_t>(std::max(0, d["blendFuncDestination"].asInt()))};
    } else {
        blend_ = defaultBlendFor(texture_.get());
    }
    return true;
}

// Tries the named texture first and falls back to the image embedded as base64 text. Answers false
// when neither gives a texture, which leaves texture_ as it was.
bool ParticleEmitter::loadTexture(const Value& d, const std::string& folder) {
    const std::string name = d["textureFileName"].asString();
    TextureStore& store = TextureStore::current();
    if (!name.empty()) {
        const std::string path = folder + name;
        // A texture already stored, or the image file beside the description.
        Texture* texture = store.get(path);
        if (!texture && Files::instance().exists(path)) texture = store.load(path);
        if (texture) {
            setTexture(texture);
            return true;
        }
    }
    const std::string data = d["textureImageData"].asString();
    if (!data.empty()) {
        auto packed = plist::decodeBase64(data);
        std::optional<std::vector<uint8_t>> bytes;
        if (packed) bytes = inflateBytes(*packed);
        // Some writers embed the image without compressing it.
        if (!bytes && packed &&
            (Image::looksLikePng(packed->data(), packed->size()) ||
             Image::looksLikeJpeg(packed->data(), packed->size()))) {
            // Inflating failed but the decoded bytes already start like a PNG or JPEG, so they are
            // used as they are.
            bytes = std::move(packed);
        }
        Image* image = bytes ? Image::decode(*bytes) : nullptr;
        if (image) {
            // With a name, the embedded image is stored under the same path looked up above, so
            // the next emitter with that description finds it without decoding. Without a name,
            // the key comes from the data's length and hash, so equal data gives an equal key.
            const std::string key = name.empty() ? "particle-texture:" + std::to_string(data.size()) + ":" +
                                                       std::to_string(std::hash<std::string>{}(data))
                                                 : folder + name;
            setTexture(store.add(image, key));
            return true;
        }
        log::tagged("engine", log::Level::Warn, "particles: \"textureImageData\" holds no image");
    }
    if (!name.empty() || !data.empty()) {
        log::tagged("engine", log::Level::Warn, "particles: no texture \"%s\"", name.c_str());
    }
    return false;
}

// --- Control ---

void ParticleEmitter::reset() {
    active_ = true;
    emissionsPaused_ = false;
    finishedFired_ = false;
    elapsed_ = 0;
    emitCounter_ = 0;
    count_ = 0;
}

// Ends emission only. Living particles go on ageing in update(), and the finished callback waits
// until the last one is gone.
void ParticleEmitter::stopEmitting() {
    active_ = false;
    elapsed_ = duration_;
    emitCounter_ = 0;
}

bool ParticleEmitter::setTotalParticles(int n) {
    if (n < 1 || n > kMaxCapacity) {
        log::tagged("engine", log::Level::Warn, "particles: total %d out of range", n);
        return false;
    }
    // The pool grows but never shrinks; a lower total only limits how many slots are used.
    if (n > capacity()) {
        particles_.resize(static_cast<size_t>(n));
        quads_.resize(static_cast<size_t>(n));
        // The added quads have no texture coordinates yet, and updateQuads() writes just positions
        // and colours.
        updateTexCoords();
    }
    total_ = n;
    // Living particles are dropped, so count_ cannot stay above a lowered total. The emission rate
    // is not recalculated.
    reset();
    return true;
}

// Requests beyond the free room are dropped silently: with 95 of 100 alive, asking for 10 adds 5.
void ParticleEmitter::addParticles(int n) {
    for (int i = 0; i < n && count_ < total_ && count_ < capacity(); ++i) {
        initParticle(particles_[static_cast<size_t>(count_)]);
        ++count_;
    }
}

// Fills a slot completely for a new life, since it may still hold a dead particle. Each varied
// value is its base plus the variance times a fresh random factor, and gradual changes are stored
// as rates per second.
void ParticleEmitter::initParticle(Particle& p) {
    p.timeToLive = std::max(0.f, life_ + lifeVar_ * randomMinus1To1());
    p.position = {sourcePosition_.x + posVar_.x * randomMinus1To1(),
                  sourcePosition_.y + posVar_.y * randomMinus1To1()};
    const float life = p.timeToLive;
    // The lifetime must be drawn before this point because the rates divide by it. Red going from
    // 1 to 0 over 2 seconds gives -0.5 per second; a lifetime of 0 gives rate 0 instead of a
    // division by zero.
    auto perSecond = [life](float change) { return life > 0 ? change / life : 0.f; };

    // Both end colours are clamped before the rate is taken, so the change runs between two valid
    // colours.
    const Color4F start{clamp01(startColor_.r + startColorVar_.r * randomMinus1To1()),
                        clamp01(startColor_.g + startColorVar_.g * randomMinus1To1()),
                        clamp01(startColor_.b + startColorVar_.b * randomMinus1To1()),
                        clamp01(startColor_.a + startColorVar_.a * randomMinus1To1())};
    const Color4F end{clamp01(endColor_.r + endColorVar_.r * randomMinus1To1()),
                      clamp01(endColor_.g + endColorVar_.g * randomMinus1To1()),
                      clamp01(endColor_.b + endColorVar_.b * randomMinus1To1()),
                      clamp01(endColor_.a + endColorVar_.a * randomMinus1To1())};
    p.color = start;
    p.deltaColor = {perSecond(end.r - start.r), perSecond(end.g - start.g), perSecond(end.b - start.b),
                    perSecond(end.a - start.a)};

    p.size = std::max(0.f, startSize_ + startSizeVar_ * randomMinus1To1());
    // A marker value, compared exactly: the size then stays constant and the end variance is not
    // used.
    if (endSize_ == kSameAsStart) {
        p.deltaSize = 0;
    } else {
        const float endSize = std::max(0.f, endSize_ + endSizeVar_ * randomMinus1To1());
        p.deltaSize = perSecond(endSize - p.size);
    }

    const float startSpin = startSpin_ + startSpinVar_ * randomMinus1To1();
    const float endSpin = endSpin_ + endSpinVar_ * randomMinus1To1();
    p.rotation = startSpin;
    p.deltaRotation = perSecond(endSpin - startSpin);

    // Remembers where the emitter stood at birth, in the space that updateQuads() converts back
    // from: world space for Free, the parent's space for Relative. Grouped needs no record, as its
    // particles move along with the emitter.
    switch (positionType_) {
        case PositionType::Free:
            p.startPosition = toWorld({0, 0});
            break;
        case PositionType::Relative:
            p.startPosition = position();
            break;
        case PositionType::Grouped:
            p.startPosition = {};
            break;
    }

    const float a = (angle_ + angleVar_ * randomMinus1To1()) * kDegToRad;
    if (mode_ == Mode::Gravity) {
        const float s = speed_ + speedVar_ * randomMinus1To1();
        // Angle 0 points right and 90 points up, with the speed as the vector's length.
        p.direction = Vec2{std::cos(a), std::sin(a)} * s;
        p.radialAccel = radialAccel_ + radialAccelVar_ * randomMinus1To1();
        p.tangentialAccel = tangentialAccel_ + tangentialAccelVar_ * randomMinus1To1();
        // Replaces the start spin. The sign is negated because rotation counts clockwise: a
        // particle flying straight up has a direction angle of 90 and gets rotation -90, which
        // updateQuads() negates again.
        if (rotationIsDir_) p.rotation = -std::atan2(p.direction.y, p.direction.x) / kDegToRad;
    } else {
        const float startRadius = startRadius_ + startRadiusVar_ * randomMinus1To1();
        const float endRadius = endRadius_ + endRadiusVar_ * randomMinus1To1();
        p.radius = startRadius;
        p.deltaRadius = endRadius_ == kSameAsStart ? 0 : perSecond(endRadius - startRadius);
        p.angle = a;
        // Held in radians per second despite the field's name, because update() adds it to
        // p.angle, which is in radians.
        p.degreesPerSecond = (rotatePerSecond_ + rotatePerSecondVar_ * randomMinus1To1()) * kDegToRad;
    }
}

// --- Look ---

void ParticleEmitter::setTexture(Texture* texture) {
    setTextureWithRect(texture, texture ? Rect(Vec2{}, texture->contentSize()) : Rect{});
}

void ParticleEmitter::setTextureWithRect(Texture* texture, Rect rect) {
    // The texture and rectangle must both be stored before the coordinates are computed from them.
    texture_ = texture;
    textureRect_ = rect;
    updateTexCoords();
}

void ParticleEmitter::setBlendAdditive(bool additive) {
    if (additive) {
        blend_ = Blend::additive();
    } else {
        blend_ = defaultBlendFor(texture_.get());
    }
}

void ParticleEmitter::updateTexCoords() {
    // These values cover the whole picture and stay in force when there is no texture or it has no
    // pixels, which also avoids dividing by zero.
    float left = 0, right = 1, top = 0, bottom = 1;
    if (texture_ && texture_->pixelsWide() > 0 && texture_->pixelsHigh() > 0) {
        const float w = static_cast<float>(texture_->pixelsWide());
        const float h = static_cast<float>(texture_->pixelsHigh());
        // A rectangle at x = 16 and 32 wide on a texture 64 wide gives left 0.25 and right 0.75.
        left = textureRect_.origin.x / w;
        right = left + textureRect_.size.width / w;
        top = textureRect_.origin.y / h;
        bottom = top + textureRect_.size.height / h;
    }
    if (yFlipped_) std::swap(top, bottom);
    // Goes over the whole pool, not just the living, because a slot used later does not get its
    // coordinates set again.
    for (Quad& q : quads_) {
        q.bl.u = left, q.bl.v = bottom;
        q.br.u = right, q.br.v = bottom;
        q.tl.u = left, q.tl.v = top;
        q.tr.u = right, q.tr.v = top;
    }
}

// --- Update ---

void ParticleEmitter::onStageEnter() {
    Node::onStageEnter();
    startUpdates(1);
}

void ParticleEmitter::onStageExit() {
    stopUpdates();
    Node::onStageExit();
}

void ParticleEmitter::update(float dt) {
    if (active_ && !emissionsPaused_ && emissionRate_ > 0) {
        if (count_ < total_) {
            // Fractions of a particle are carried between steps: at 10 per second and steps of
            // 0.25 seconds the counter reaches 2.5, 2 are born and 0.5 stays; the next step
            // reaches 3 and 3 are born. While the pool is full the counter stands still.
            emitCounter_ += emissionRate_ * dt;
            const float whole = std::floor(emitCounter_);
            const int room = total_ - count_;
            // Compared as a float before the cast, so a huge count after a long step is cut to the
            // room left and never converted to an int it does not fit.
            const int born = whole >= room ? room : static_cast<int>(whole);
            addParticles(born);
            // Takes off the births that found no room as well, so they are not made up for in a
            // later step.
            emitCounter_ -= whole;
        }
    }
    if (active_) {
        elapsed_ += dt;
        // Checked after emission, so the step that passes the duration still emits. stopEmitting()
        // keeps the living particles.
        if (duration_ != kForever && elapsed_ > duration_) stopEmitting();
    }

    int i = 0;
    // Particles born in this step are aged and moved by the full dt too. The index advances only
    // past survivors.
    while (i < count_) {
        Particle& p = particles_[static_cast<size_t>(i)];
        p.timeToLive -= dt;
        if (p.timeToLive > 0) {
            if (mode_ == Mode::Gravity) {
                Vec2 radial;
                const float len = p.position.length();
                // At the birth point there is no outward direction, so radial and tangential pulls
                // are zero there and gravity alone acts.
                if (len > 1e-30f) radial = p.position / len;
                // The outward direction turned a quarter turn anticlockwise: (1, 0) becomes (0,
                // 1).
                const Vec2 tangential = Vec2{-radial.y, radial.x} * p.tangentialAccel;
                const Vec2 accel = radial * p.radialAccel + tangential + gravity_;
                // Velocity changes before position, so this step's movement already includes its
                // acceleration.
                p.direction += accel * dt;
                p.position += p.direction * dt;
            } else {
                p.angle += p.degreesPerSecond * dt;
                p.radius += p.deltaRadius * dt;
                // The position is recomputed from angle and radius each step, replacing the one
                // drawn at birth. Angle 0 with radius 50 lies at (-50, 0).
                p.position = {-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
            }
            p.color.r += p.deltaColor.r * dt;
            p.color.g += p.deltaColor.g * dt;
            p.color.b += p.deltaColor.b * dt;
            p.color.a += p.deltaColor.a * dt;
            p.size = std::max(0.f, p.size + p.deltaSize * dt);
            p.rotation += p.deltaRotation * dt;
            ++i;
        } else {
            // The last living particle takes the slot; it is looked at in this pass too.
            if (i != count_ - 1)
                particles_[static_cast<size_t>(i)] = particles_[static_cast<size_t>(count_ - 1)];
            --count_;
        }
    }

    // Quads are rebuilt before postStep() uploads them, and after the removals, so both cover
    // exactly the survivors.
    updateQuads();
    postStep();

    if (!active_ && count_ == 0 && !finishedFired_) {
        // Set before the callback, so that a reset() made inside it clears the flag and is not
        // overwritten afterwards.
        finishedFired_ = true;
        // Holds a reference to the end of the block, since the callback or the removal from the
        // parent may drop the last other one.
        Ptr<ParticleEmitter> keep(this);
        if (finished_) finished_(this);
        if (autoRemove_ && parent()) detach(true);
    }
}

void ParticleEmitter::updateQuads() {
    const uint8_t opacity = displayedOpacity();
    const Color3B tint = displayedColor();
    const bool premultiply = texture_ ? texture_->hasPremultipliedAlpha() : true;
    Vec2 origin;  // where, in node space, a particle's birth point now lies
    for (int i = 0; i < count_; ++i) {
        const Particle& p = particles_[static_cast<size_t>(i)];
        // Free particles stay put in the world while the emitter moves. Relative ones ignore the
        // emitter's own movement but follow its parent: when the emitter goes from x = 100 to 130,
        // an older particle's origin becomes -30.
        switch (positionType_) {
            case PositionType::Free:
                origin = toLocal(p.startPosition);
                break;
            case PositionType::Relative:
                origin = p.startPosition - position();
                break;
            case PositionType::Grouped:
                origin = {};
                break;
        }
        const Vec2 at = p.position + origin;
        const float h = p.size / 2;
        // Particle rotation is in degrees clockwise, while the corner formulas turn anticlockwise
        // in radians.
        const float r = -p.rotation * kDegToRad;
        const float c = std::cos(r), s = std::sin(r);
        Quad& q = quads_[static_cast<size_t>(i)];
        // Each corner is the offset of plus or minus h turned by r around the centre. Without
        // rotation, size 10 puts the bottom left corner 5 left of and 5 below it.
        q.bl.x = at.x - h * c + h * s, q.bl.y = at.y - h * s - h * c;
        q.br.x = at.x + h * c + h * s, q.br.y = at.y + h * s - h * c;
        q.tl.x = at.x - h * c - h * s, q.tl.y = at.y - h * s + h * c;
        q.tr.x = at.x + h * c - h * s, q.tr.y = at.y + h * s + h * c;
        const float a = clamp01(p.color.a);
        uint8_t rgba[4];
        // Premultiplied textures need colours scaled by alpha as well: full red at alpha 0.5 and
        // opacity 255 gives about 127 in both red and alpha.
        if (premultiply) {
            rgba[0] = clampByte(clamp01(p.color.r) * a * opacity);
            rgba[1] = clampByte(clamp01(p.color.g) * a * opacity);
            rgba[2] = clampByte(clamp01(p.color.b) * a * opacity);
        } else {
            rgba[0] = clampByte(clamp01(p.color.r) * tint.r);
            rgba[1] = clampByte(clamp01(p.color.g) * tint.g);
            rgba[2] = clampByte(clamp01(p.color.b) * tint.b);
        }
        rgba[3] = clampByte(a * opacity);
        for (QuadVertex* v : {&q.tl, &q.bl, &q.tr, &q.br}) {
            v->r = rgba[0], v->g = rgba[1], v->b = rgba[2], v->a = rgba[3];
        }
    }
}

void ParticleEmitter::postStep() {
    // With nothing alive the buffer keeps its previous content, which does no harm because draw()
    // records nothing then.
    if (!buffer_ || count_ <= 0) return;
    // The log keeps this frame's upload only, so a long-running emitter does not grow it.
    buffer_->clearUploads();
    buffer_->upload(quads_.data(), size_t(count_) * sizeof(Quad), 0);
}

void ParticleEmitter::draw(DrawRecorder& recorder, const Mat4& world, uint32_t flags) {
    if (count_ <= 0 || !recorder.isRecording()) return;
    DrawCommand c = makeCommand("quads", world);
    c.textureId = texture_ ? texture_->id() : 0;
    c.blend = blend_;
    c.shader = shaderState_ ? shaderState_->shader() : nullptr;
    // Only the living particles' quads, which are the first ones in the buffer.
    c.quadCount = count_;
    recorder.add(std::move(c));
}

}  // namespace engine
