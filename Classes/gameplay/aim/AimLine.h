// AimLine: the node that turns a touch point into the path a shot will take, and draws that path
// as a laser beam in the loaded ball's colour.
//
// The play layer creates it; the shooter places it at the loaded ball and tells it the ball's type
// (setAimDot). The walk itself is AimWalk's; this node keeps its limits and outputs, and draws.
// Coordinates: the line's node space has its origin at the loaded ball; path points and the last
// bounce point are kept in the play layer's space after every walk.
#pragma once

#include <string>
#include <vector>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "gameplay/aim/AimWalk.h"
#include "gameplay/board/IntCoord.h"

namespace engine {
class SheetFrame;
class Sprite;
}  // namespace engine
namespace cc {
class AniPlayer;
class ParticleGroup;
}  // namespace cc
class GameLayer;

class AimLine : public engine::Node {
public:
    AimLine();
    ~AimLine() override;
    static constexpr int kInitialDots = 150;
    static constexpr int kBeamPlayerId = 55;
    static constexpr int kParticleZOrder = 100;
    // Parts of a beam's effects: its start, a bounce, its end.
    static constexpr int kPartStart = 0;
    static constexpr int kPartBounce = 1;
    static constexpr int kPartEnd = 2;

    // Null when initialisation fails.
    static AimLine* create(GameLayer* layer);
    bool init(GameLayer* layer);
    // Walls at +/- half the design width, bottom at the window's bottom edge less 54.
    void onStageEnter() override;

    // Walks from the loaded ball toward the touch point (in world space) and draws the path.
    void curveLine(engine::Vec2 touch);
    // Hides every dot, beam and effect and moves them back to the origin.
    void reset();
    // The dot picture and the loaded ball's type; throws the laser effects away so the next walk
    // makes them in the new colour.
    void setAimDot(engine::SheetFrame* frame, int type);
    void clearLaserParticle();
    // The arrow fades back in over 0.3 s once a shot is fired.
    void shootOver();
    void shoot() {}

    static std::string convertColorIntToString(int type);
    void initLaserSkin(cc::AniPlayer* beam, int type);
    cc::ParticleGroup* createLaserParticle(int type, int part);
    void drawLineWithLaser(const std::vector<engine::Vec2>& points);
    void drawLineWithDot(const std::vector<engine::Vec2>& points);

    // ---- Limits and switches ----
    void setTop(float top) { topLimit_ = top; }
    float getTop() const { return topLimit_; }
    float getBottom() const { return bottomLimit_; }
    float getLeftWall() const { return leftWall_; }
    float getRightWall() const { return rightWall_; }
    void setLongLine(bool on) { longLine_ = on; }
    bool isLongLine() const { return longLine_; }
    // Set while the play layer's touch is off: nothing is drawn and a release does not shoot.
    void setTouchOff(bool off) { touchOff_ = off; }
    bool isTouchOff() const { return touchOff_; }
    int getBallType() const { return ballType_; }
    bool isLaserStyle() const { return laserStyle_; }

    // ---- Outputs of the last walk ----
    const std::vector<engine::Vec2>& getPathPoints() const { return walk_.pathPoints; }
    const std::vector<engine::Vec2>& getDotPoints() const { return walk_.dotPoints; }
    const IntCoord& getHitCell() const { return walk_.hitCell; }
    engine::Vec2 getLastBouncePoint() const { return walk_.lastBouncePoint; }
    float getAimAngle() const { return walk_.angle; }
    // The beams and the arrow, for the drawing's observers.
    const std::vector<cc::AniPlayer*>& getBeams() const { return beams_; }
    engine::Sprite* getArrow() const { return arrow_; }

private:
    // Makes the group on first use (or after it ended) and shows it at the point; bounce effects keep
    // their own rotation.
    void showParticle(engine::Ptr<cc::ParticleGroup>& slot, int part, engine::Vec2 at, const float* rotation);

    float rightWall_ = 0;
    float leftWall_ = 0;
    float topLimit_ = 0;
    float bottomLimit_ = 0;
    bool longLine_ = true;
    GameLayer* layer_ = nullptr;
    engine::SheetFrame* dotFrame_ = nullptr;
    std::vector<engine::Sprite*> dots_;  // children; the first is the walking cursor
    AimWalkResult walk_;
    engine::Sprite* arrow_ = nullptr;
    bool touchOff_ = false;
    int ballType_ = 0;
    std::vector<cc::AniPlayer*> beams_;  // children
    bool laserStyle_ = true;
    // Children of the line; held, since a group that has ended leaves its parent by itself (it is
    // then made again when next shown).
    engine::Ptr<cc::ParticleGroup> startParticle_;
    engine::Ptr<cc::ParticleGroup> endParticle_;
    std::vector<engine::Ptr<cc::ParticleGroup>> bounceParticles_;
};
