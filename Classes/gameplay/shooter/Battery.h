// Battery: the shooter at the bottom of the play layer. It shows the loaded ball, the next ball or
// two, the swap button and the prop ball (fire ball or bomb) that a prop puts into the chamber, and
// moves balls between its places with short animations. Which balls are dealt, and when, is the play
// layer's decision; firing is the shot's.
//
// Its look comes from the editor control "or26" of the form "battleui": the places "or30" (the
// chamber: the loaded ball and the aim line's origin), "or27" (second ball, two-ball mode), "or28"
// (second ball, three-ball mode), "or29" (third ball), the swap button "bt9", the backdrops "or20"
// (three-ball mode) and "or31" (two-ball mode) and the decoration "or21" (hidden while a prop ball is
// loaded). Places are kept in the play layer's space; the balls are children of the play layer at
// depth 4, not of the shooter.
#pragma once

#include <functional>
#include <string>

#include "engine/core/counted.h"
#include "engine/core/math.h"
#include "engine/core/node.h"
#include "orvCore/component/base/CreateT.h"

namespace cc {
class UIBase;
}
class AimLine;
class Bubble;
class GameLayer;

class Battery : public cc::CreateT<Battery, engine::Node> {
public:
    static constexpr const char* kFormName = "battleui";
    static constexpr const char* kControlName = "or26";
    static constexpr int kBallZOrder = 4;
    static constexpr float kSecondScale = 0.8f;   // second ball in two-ball mode
    static constexpr float kSecondScale3 = 0.7f;  // second ball in three-ball mode
    static constexpr float kThirdScale = 0.7f;
    static constexpr float kDownDistance = 600.0f;  // where a parked ball slides out of sight
    static constexpr int kPropFireBall = 0x10;
    static constexpr int kPropBomb = 0x100;

    Battery();
    ~Battery() override;
    // Builds the shooter's editor control "or26" with its children.
    bool init() override;
    // Binds the shooter to the play layer and the aim line and reads the places.
    void initWith(GameLayer* layer, AimLine* aimLine);
    // Moves the shooter, reads the places again and puts the aim line and the balls there.
    void resetPos(engine::Vec2 position);

    void setMainBall(Bubble* ball);
    void setSecondBall(Bubble* ball);
    void setThirdBall(Bubble* ball);
    // The new ball takes the place and visibility of the parked, second or third ball, which leaves.
    void replaceReserveFirstBall(Bubble* ball);
    void replaceSecondBall(Bubble* ball);
    void replaceThirdBall(Bubble* ball);
    void setThreeBallMode(bool on);
    bool isThreeBallMode() const { return threeBallMode; }

    // The swap button: the loaded ball and the next ones change places.
    void swap();
    // After a shot the second ball moves into the chamber; done runs when it is there (the play layer
    // then reassigns the slots).
    void chambering(std::function<void()> done);
    // Loads a prop ball (0x10 fire ball, 0x100 bomb); the loaded ball is parked out of sight.
    void setSpecBall(int prop);
    // Brings the parked ball back, after the prop ball was fired or when the prop is withdrawn.
    void recoverSpecBall(bool shotFired);
    void slideDownAni(bool withProp);
    void slideUpAni(std::function<void()> done);
    // The fired ball leaves the shooter.
    void removeShootBall();
    // Hides the parked ball and the third ball (the level is won).
    void hideShootBall();
    // The swap button's user touch.
    void setTouchEnable(bool on);
    // While a fire ball is loaded, aiming lifts the shooter and the aim line to depth 2.
    void onTouchBegin();
    void onTouchEnd();
    void upZOrder();
    void resetZOrder();

    Bubble* getMainBall() const { return mainBall.get(); }
    Bubble* getSecondBall() const { return secondBall.get(); }
    Bubble* getThirdBall() const { return thirdBall.get(); }
    Bubble* getParkedBall() const { return parkedBall.get(); }
    Bubble* getPropBall() const { return propBall.get(); }
    cc::UIBase* getShooterUi() const { return shooterUi; }
    engine::Vec2 getMainPos() const { return mainPos; }
    engine::Vec2 getSecondPos() const { return secondPos; }
    engine::Vec2 getSecondPos3() const { return secondPos3; }
    engine::Vec2 getThirdPos() const { return thirdPos; }
    engine::Vec2 getDownPos() const { return downPos; }
    bool isParkedDown() const { return parkedDown; }

private:
    void readPlaces();
    engine::Vec2 placeOf(const char* element, engine::Vec2 fallback) const;
    void showElement(const char* element, bool visible);
    // The aim line's dot and the board's single-colour bubbles follow the loaded ball.
    void followMainBall();
    void addToLayer(Bubble* ball);
    void replaceSlot(engine::Ptr<Bubble>& slot, Bubble* ball);

    AimLine* aimLine = nullptr;
    GameLayer* layer = nullptr;
    cc::UIBase* shooterUi = nullptr;
    // The slots hold their balls, so a ball that leaves the layer during a move stays valid.
    engine::Ptr<Bubble> mainBall;
    engine::Ptr<Bubble> secondBall;
    engine::Ptr<Bubble> thirdBall;
    engine::Ptr<Bubble> parkedBall;
    engine::Ptr<Bubble> propBall;
    engine::Vec2 aimPos;
    engine::Vec2 mainPos;
    engine::Vec2 secondPos;
    engine::Vec2 secondPos3;
    engine::Vec2 thirdPos;
    engine::Vec2 downPos;
    bool threeBallMode = false;
    bool parkedDown = true;
};
