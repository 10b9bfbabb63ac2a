/*
 * Turns a touch point into a drawn aiming path. curveLine() converts the touch to node space,
 * gathers limits and switches into an AimWalkInput, has AimWalk fill walk_, and then draws that
 * result either as stretched beams with particle effects or as pulsing dots. Sprites, beams and
 * effect groups are pooled: drawing shows and grows them but does not hide those left from a
 * longer earlier path, so reset() has to run before a shorter one is drawn. The limits must be in
 * place before the first walk: the walls and bottom come from onStageEnter(), the top from
 * setTop().
 */
#include "gameplay/aim/AimLine.h"

#include <algorithm>
#include <cmath>

#include "engine/core/actions/act.h"
#include "engine/media/sheet_frame.h"
#include "engine/nodes/sprite.h"
#include "gameplay/aim/BoardCollider.h"
#include "gameplay/board/BallProperty.h"
#include "gameplay/board/LevelModel.h"
#include "gameplay/layer/GameLayer.h"
#include "orvCore/component/ani/AniPlayer.h"
#include "orvCore/component/ani/SpineAniPlayer.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/ParticleGroup.h"

namespace {

constexpr const char* kArrowFrame = "img/arrow_fashe.png";
constexpr const char* kBeamAnimation = "stand";

}  // namespace

AimLine::AimLine() = default;
AimLine::~AimLine() = default;

AimLine* AimLine::create(GameLayer* layer) {
    return engine::create<AimLine>(layer);
}

bool AimLine::init(GameLayer* layer) {
    layer_ = layer;
    dots_.reserve(kInitialDots);
    // The dots are made up front and hidden, so a touch normally just moves and shows them;
    // drawLineWithDot() adds more if a path outgrows them.
    for (int i = 0; i < kInitialDots; ++i) {
        engine::Sprite* dot = engine::Sprite::create();
        if (!dot) return false;
        dot->setVisible(false);
        add(dot);
        dots_.push_back(dot);
    }
    arrow_ = engine::Sprite::withFrameName(kArrowFrame);
    if (arrow_) {
        // Anchored at the middle of its lower edge, the arrow swings about the ball instead of
        // about its own centre.
        arrow_->setAnchor({0.5f, 0.0f});
        add(arrow_);
    }
    return true;
}

void AimLine::onStageEnter() {
    engine::Node::onStageEnter();
    // The limits are in node space, so half the width to either side matches the design edges only
    // while the line stands at the middle of the width. A design width of 640 gives walls at -320
    // and 320.
    const float half = cc::GlobleConfig::getInstance()->designSize.width * 0.5f;
    rightWall_ = half;
    leftWall_ = -half;
    // toLocal() depends on where the node stands, so this limit belongs to the line's position at
    // this moment and is not refreshed if the node moves later.
    bottomLimit_ = toLocal({0, 0}).y - static_cast<float>(BoardGeometry::kRowHeight);
}

void AimLine::curveLine(engine::Vec2 touch) {
    const engine::Vec2 point = toLocal(touch);
    if (!dots_.empty()) dots_.front()->setVisible(false);

    AimWalkInput input;
    input.origin = position();
    input.angle = AimWalk::aimAngle(point);
    input.limits = {leftWall_, rightWall_, topLimit_, bottomLimit_};
    input.fireBall = ballType_ == toInt(BallProperty::FireBall);
    input.longLine = longLine_;
    input.laserStyle = laserStyle_;
    input.topLineInScreen = layer_ && layer_->lineInScreen();
    if (input.fireBall && layer_) {
        // The layer's top line height goes through world space into node space, because the walk
        // compares it with points measured from the loaded ball.
        input.fireBallTop = toLocal(layer_->toWorld({0, layer_->getTopLineHeight()})).y;
    }

    if (arrow_) {
        const bool accepted = AimWalk::isAccepted(input.angle);
        arrow_->setVisible(!accepted);
        // Both the walk's angle and the sprite's rotation grow clockwise, but the walk has 270 as
        // straight up. Adding 90 makes that 360, an upright arrow, and 315 becomes 405, a lean of
        // 45 degrees to the right.
        if (accepted) arrow_->setRotation(input.angle + 90.0f);
    }
    if (layer_ && layer_->levelModel) {
        const BoardGeometry geometry = layer_->geometry();
        const BoardCollider collider(*layer_->levelModel, geometry, layer_->rowCount);
        AimWalk::walk(input, collider, walk_);
    } else {
        // No level yet: the walk meets only the walls.
        static const LevelModel empty;
        static const BoardGeometry geometry;
        const BoardCollider collider(empty, geometry, 0);
        AimWalk::walk(input, collider, walk_);
    }
    // walk_ is already filled here, so with touch off the getters still return the new path
    // although nothing is drawn. A refused angle leaves walk_ cleared.
    if (!walk_.accepted || touchOff_) return;
    if (laserStyle_) {
        drawLineWithLaser(walk_.drawPoints);
    } else {
        drawLineWithDot(walk_.dotPoints);
    }
}

// Objects are hidden, not destroyed, so the next walk can reuse them. The arrow and the results in
// walk_ are left as they are.
void AimLine::reset() {
    for (engine::Sprite* dot : dots_) {
        dot->setVisible(false);
        dot->setPosition(0, 0);
    }
    for (cc::AniPlayer* beam : beams_) {
        beam->setVisible(false);
        beam->setPosition(0, 0);
        beam->setRotation(0);
    }
    if (startParticle_) startParticle_->setVisible(false);
    if (endParticle_) endParticle_->setVisible(false);
    for (const engine::Ptr<cc::ParticleGroup>& particle : bounceParticles_) {
        if (particle) particle->setVisible(false);
    }
}

void AimLine::setAimDot(engine::SheetFrame* frame, int type) {
    dotFrame_ = frame;
    ballType_ = type;
    // Effect groups get their colour by name when created, so they must be made anew. The beams
    // can stay, since drawLineWithLaser() sets their skin on every draw.
    if (laserStyle_) clearLaserParticle();
}

void AimLine::clearLaserParticle() {
    auto drop = [](engine::Ptr<cc::ParticleGroup>& particle) {
        // The group is detached while the pointer still holds it; the null then tells
        // showParticle() to make a new one.
        if (particle) particle->detach(true);
        particle = nullptr;
    };
    drop(startParticle_);
    drop(endParticle_);
    for (engine::Ptr<cc::ParticleGroup>& particle : bounceParticles_)
        drop(particle);
    bounceParticles_.clear();
}

void AimLine::shootOver() {
    if (!arrow_) return;
    arrow_->setOpacity(0);
    arrow_->run(engine::act::fadeIn(0.3));
}

// The words are parts of asset names: type 3 leads to the skin "shot_skyblue" and, for part 1, to
// the group "bob_skyblue_1". Changing a word here means renaming both kinds of asset.
std::string AimLine::convertColorIntToString(int type) {
    switch (type) {
        case 1:
            return "blue";
        case 2:
            return "purple";
        case 3:
            return "skyblue";
        case 4:
            return "yellow";
        case 5:
            return "green";
        case 6:
            return "red";
        default:
            return "colour";
    }
}

void AimLine::initLaserSkin(cc::AniPlayer* beam, int type) {
    // A skeletal beam takes the text as its skin and loops its animation ("stand") on track 0; a clip
    // beam has no skins.
    if (!beam || beam->getPlayerType() != cc::BaseAniPlayer::kSkeletal) return;
    beam->setCheckI18nFunc({}, "shot_" + convertColorIntToString(type));
    auto* player = dynamic_cast<cc::SpineAniPlayer*>(beam->getAniPlayer());
    cc::SkeletonAnimation* skeleton = player ? player->getSkeleton() : nullptr;
    if (!skeleton) return;
    // Every walk passes here for every segment: a loop already running is left to run on.
    const cc::TrackEntry* current = skeleton->current(0);
    if (current && current->loop && current->motion && current->motion->name == kBeamAnimation) return;
    skeleton->setAnimation(0, kBeamAnimation, true);
}

cc::ParticleGroup* AimLine::createLaserParticle(int type, int part) {
    const std::string name = "bob_" + convertColorIntToString(type) + "_" + std::to_string(part);
    return cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName(name);
}

void AimLine::showParticle(engine::Ptr<cc::ParticleGroup>& slot, int part, engine::Vec2 at,
                           const float* rotation) {
    if (slot && slot->parent() != this) slot = nullptr;  // it has ended and left
    if (!slot) {
        slot = createLaserParticle(ballType_, part);
        if (!slot) return;
        add(slot.get(), kParticleZOrder);
    }
    slot->setVisible(true);
    slot->setPosition(at);
    // A null rotation leaves the group's own angle untouched.
    if (rotation) slot->setRotation(*rotation);
}

void AimLine::drawLineWithLaser(const std::vector<engine::Vec2>& points) {
    const bool fireBall = ballType_ == toInt(BallProperty::FireBall);
    const float windowHeight = layer_ ? layer_->contentSize().height : 0.0f;
    // Points are relative to the loaded ball, so the first segment starts at zero. Beam i then
    // runs from point i - 1 to point i.
    engine::Vec2 from;
    for (size_t i = 0; i < points.size(); ++i) {
        const engine::Vec2 to = points[i];
        if (i >= beams_.size()) {
            cc::AniPlayer* beam =
                cc::AniPlayer::create(kBeamPlayerId, 0, 0, true, cc::AniPlayState(0), cc::AniPlayType(0));
            // Without the beam's animation data the line is not drawn.
            if (!beam) return;
            // With the anchor at the middle of the left edge, scaling and rotation both work from
            // the segment's start, so the beam's far end lands on the next point.
            beam->setAnchor({0.0f, 0.5f});
            add(beam);
            beams_.push_back(beam);
        }
        cc::AniPlayer* beam = beams_[i];
        beam->setVisible(true);
        initLaserSkin(beam, ballType_);

        const engine::Vec2 d = to - from;
        float length = d.length();
        // A fire ball's end point lies many steps past the top; the cap shortens the beam alone,
        // while the end effect still goes to the full end point.
        if (fireBall) length = std::min(length, windowHeight);
        const float width = beam->getCollisionBox().size.width;
        // The beam is stretched to the segment: 250 long over a box 100 wide gives a scale of 2.5.
        // A box without width would mean dividing by zero, so the scale is then left alone.
        if (width > 0) beam->setScaleX(length / width);
        beam->setPosition(from);
        const float rotation = -57.29578f * std::atan2(d.y, d.x);
        beam->setRotation(rotation);

        // The effects stand upright at 0: for a segment going straight up the beam's rotation is
        // -90, which makes this 0.
        const float effectRotation = rotation + 90.0f;
        if (i == 0) showParticle(startParticle_, kPartStart, from, &effectRotation);
        if (i + 1 == points.size()) showParticle(endParticle_, kPartEnd, to, &effectRotation);
        if (i > 0) {
            // Slot i - 1 belongs to the bend where beam i starts, so a path of three points uses
            // two bounce effects. New slots are null until showParticle() fills them.
            if (bounceParticles_.size() < i) bounceParticles_.resize(i);
            showParticle(bounceParticles_[i - 1], kPartBounce, from, nullptr);
        }
        from = to;
    }
}

void AimLine::drawLineWithDot(const std::vector<engine::Vec2>& points) {
    // Every other point gets a dot, and the sprite has the same index as its point, so sprites at
    // odd indexes stay hidden.
    for (size_t i = 0; i < points.size(); i += 2) {
        while (dots_.size() <= i) {
            engine::Sprite* dot = engine::Sprite::create();
            if (!dot) return;
            dot->setVisible(false);
            add(dot);
            dots_.push_back(dot);
        }
        engine::Sprite* dot = dots_[i];
        dot->setPosition(points[i]);
        dot->setVisible(true);
        if (dotFrame_) dot->setFrame(dotFrame_);
        // A dot still pulsing from an earlier walk is only moved; restarting it on each touch
        // would freeze the wave near its first frame.
        if (dot->runningActionCount() > 0) continue;
        // A wave along the line: each dot pulses between 0.8 and 0.45 with a phase by its place.
        const int m = static_cast<int>(i % 6);
        const double third = 1.0 / 3.0;
        auto pulse = [third](float first, float second) {
            return engine::act::repeatForever(engine::act::sequence(
                {engine::act::scaleTo(third, first), engine::act::scaleTo(third, second)}));
        };
        // With even indexes m is 0, 2 or 4. For m = 2 the dot starts at 0.78 and takes 4/18 s to
        // reach 0.45; for m = 4 it starts at 0.76 and takes 2/18 s. A full half-pulse is 6/18 s,
        // so dots further on run ahead.
        if (m == 0) {
            dot->setScale(0.8f);
            dot->run(pulse(0.45f, 0.8f));
        } else {
            // A lead-in to 0.45 first; the endless pulse starts when it ends.
            dot->setScale(0.8f - 0.01f * static_cast<float>(m));
            // The callback runs after this function has returned, so it holds copies of dot and
            // pulse, not references.
            dot->run(
                engine::act::sequence({engine::act::scaleTo((6.0 - m) / 18.0, 0.45f),
                                       engine::act::call([dot, pulse] { dot->run(pulse(0.8f, 0.45f)); })}));
        }
    }
}
