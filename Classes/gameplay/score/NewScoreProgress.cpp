/*
 * Shows a score as a filling bar with three marks that light when a star has flown to them.
 * setScore() either jumps to the score or sets target_, which update() then approaches step by
 * step; both ways go through showOnBar() and judgeStarState(). An icon's tag records whether its
 * star has set off, so a star flies once until reset() restores the tag. Controls are looked up by
 * name and may be null, so they are tested before use.
 */
#include "gameplay/score/NewScoreProgress.h"

#include <algorithm>
#include <cstdio>

#include "engine/core/actions/act.h"
#include "engine/view/context.h"
#include "engine/view/view.h"
#include "orvCore/component/base/GlobleConfig.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/Spine.h"
#include "orvCore/component/ui/UILabelBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "orvCore/component/ui/game/LocalProgressBar.h"

namespace act = engine::act;

namespace {

// A mark's icon keeps its state in its tag: k while unlit, 11k once its star has set off.
constexpr int kLitTagFactor = 11;
constexpr double kStarLanding = 0.5;

// The origin is added because the visible area need not start at zero; without a view, the design
// size and a zero origin stand in.
engine::Vec2 screenCentre() {
    engine::Context* context = engine::Context::current();
    const engine::Size size = context && context->view() ? context->view()->visibleSize()
                                                         : cc::GlobleConfig::getInstance()->designSize;
    const engine::Vec2 origin =
        context && context->view() ? context->view()->visibleOrigin() : engine::Vec2{};
    return origin + engine::Vec2(size.width * 0.5f, size.height * 0.5f);
}

}  // namespace

NewScoreProgress* NewScoreProgress::create(int star1, int star2, int star3) {
    NewScoreProgress* bar = engine::create<NewScoreProgress>(star1, star2, star3);
    if (bar) bar->startUpdates();
    return bar;
}

// Can run again on a built bar: the controls are kept, and only thresholds, scale and mark
// positions change.
bool NewScoreProgress::init(int star1, int star2, int star3) {
    if (!built_ && !engine::Node::init()) return false;
    stars_ = {star1, star2, star3};
    if (star3 > 0) {
        // The bar ends a fifth above the third threshold. With star3 = 1000 the maximum is 1200,
        // the third mark sits at 5/6 of the width, and about 300 updates fill the bar up to it.
        barMaximum_ = std::max(static_cast<int>(static_cast<double>(star3) * 1.2), 1);
        fillStep_ = static_cast<float>(star3) / 300.0f;
    } else {
        // No third threshold: a bar of 1 filled by whole points.
        barMaximum_ = 1;
        fillStep_ = 1;
    }
    if (!built_) build();
    placeMarks();
    return true;
}

void NewScoreProgress::build() {
    // Set even when the form cannot be created, so a later init() does not build again.
    built_ = true;
    cc::UIManager* ui = cc::UIManager::getInstance();
    root_ = ui->createUIControlByName(kFormName, "or46", true);
    if (root_) {
        root_->setPosition(0, 0);
        root_->setCascadeOpacityEnabled(true);
        add(root_);
        bar_ = dynamic_cast<orv::LocalProgressBar*>(root_->findChildByName(kFormName, "or44"));
        scoreText_ = dynamic_cast<cc::UILabelBase*>(root_->findChildByName(kFormName, "tb1"));
        levelText_ = dynamic_cast<cc::UILabelBase*>(root_->findChildByName(kFormName, "tb9"));
    }
    if (bar_) bar_->setPercent(0, true);
    if (scoreText_) scoreText_->setString(0);
    for (int k = 1; k <= 3; ++k) {
        cc::UIBase* mark = ui->createUIControlByName(kFormName, "or23", true);
        if (!mark) continue;
        marks_[k - 1] = mark;
        landings_[k - 1] = mark->findChildByName(kFormName, "or24");
        icons_[k - 1] = mark->findChildByName(kFormName, "or25");
        // Unlit: the icon hidden, its tag the mark's number.
        if (icons_[k - 1]) {
            icons_[k - 1]->setTag(k);
            icons_[k - 1]->setVisible(false);
        }
        if (bar_) bar_->add(mark, 1);
    }
}

void NewScoreProgress::placeMarks() {
    const float width = bar_ ? bar_->contentSize().width : 0.0f;
    for (int k = 1; k <= 3; ++k) {
        if (!marks_[k - 1]) continue;
        // Positions count from the bar's middle: with width 600, maximum 1200 and threshold 500, x
        // is -300 + 250 = -50.
        const float share = static_cast<float>(stars_[k - 1]) / static_cast<float>(barMaximum_);
        marks_[k - 1]->setPosition(-width / 2 + share * width, 0);
    }
}

void NewScoreProgress::showOnBar(float value) {
    if (!bar_) return;
    // 600 of 1200 points give 50 percent; scores above the maximum stay at 100.
    bar_->setPercent(std::clamp(value * 100.0f / static_cast<float>(barMaximum_), 0.0f, 100.0f), true);
}

void NewScoreProgress::setScore(int score, bool immediate) {
    if (scoreText_) scoreText_->setString(score);
    // Past the maximum only the text changes.
    if (score < 0 || target_ > barMaximum_) return;
    const int old = target_;
    target_ = score;
    if (immediate) {
        showOnBar(static_cast<float>(score));
        judgeStarState(score);
        return;
    }
    // A running animation keeps its place and simply heads for the new target; an idle one starts
    // from the old target.
    if (!animating_) {
        animating_ = true;
        animated_ = static_cast<float>(old);
    }
}

void NewScoreProgress::update(float) {
    if (!animating_) return;
    // One fixed step per call, whatever time has passed. The minimum stops it at the target, and a
    // target below the shown value is reached in one step.
    animated_ = std::min(animated_ + fillStep_, static_cast<float>(target_));
    judgeStarState(static_cast<int>(animated_));
    showOnBar(animated_);
    if (animated_ >= static_cast<float>(target_)) animating_ = false;
}

void NewScoreProgress::judgeStarState(int value) {
    for (int k = 1; k <= 3; ++k) {
        cc::UIBase* icon = icons_[k - 1];
        if (!icon || value < stars_[k - 1] || icon->tag() != k) continue;
        // Changed before the flight starts, because update() calls this again while the star is
        // still in the air and would launch another. A jump past several thresholds launches
        // several stars.
        icon->setTag(kLitTagFactor * k);
        playFlyStarEffect(k, landings_[k - 1], [icon] { icon->setVisible(true); });
    }
}

void NewScoreProgress::playFlyStarEffect(int k, engine::Node* landing, std::function<void()> done) {
    cc::Spine* star = landing ? cc::Spine::create(kStarSkeleton, "") : nullptr;
    if (!star) {
        // Nothing to fly: the mark lights at once.
        if (done) done();
        return;
    }
    char clip[16];
    std::snprintf(clip, sizeof clip, "show%d", k);
    star->setAnimation(0, clip, false);
    star->setName(kStarName);
    // The screen centre is converted into the landing's own space, which makes {0, 0} the end of
    // the flight.
    star->setPosition(landing->toLocal(screenCentre()));
    landing->add(star);
    star->setCompleteListener([star, landing, done](cc::TrackEntry*) {
        // Removed first, so that the end of the next clip does not start a second flight.
        star->setCompleteListener({});
        star->setAnimation(0, "end", false);
        star->run(act::sequence(
            {act::moveTo(kStarLanding, {0, 0}), act::call([star, landing, done] {
                 if (cc::ParticleGroup* sparkle =
                         cc::ExtendParticleDataManager::getInstance()->createParticleGroupByName("star_show"))
                     landing->add(sparkle);
                 if (done) done();
                 // Comes last, since the action that is running belongs to the star.
                 star->detach(true);
             })}));
    });
}

void NewScoreProgress::reset() {
    if (scoreText_) scoreText_->setString(0);
    // This also lifts the stop in setScore() for scores past the maximum.
    target_ = 0;
    if (bar_) bar_->setPercent(0, true);
    animating_ = false;
    animated_ = 0;
    for (int k = 1; k <= 3; ++k) {
        if (engine::Node* landing = landings_[k - 1]) {
            // Several stars can share the name, so it repeats until none is left; a star still in
            // flight goes too.
            while (engine::Node* star = landing->childByName(kStarName))
                star->detach(true);
        }
        if (cc::UIBase* icon = icons_[k - 1]) {
            icon->setVisible(false);
            // Restoring the plain number lets judgeStarState() launch this star again.
            icon->setTag(k);
        }
    }
}

void NewScoreProgress::setLevelText(int level) {
    if (levelText_) levelText_->setString(level);
}
