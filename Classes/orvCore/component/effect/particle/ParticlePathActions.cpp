// Motion paths of the effect library as engine actions: the ease table, the actions of a path's
// steps, and running a path on a particle node.
#include <vector>

#include "engine/core/actions/act.h"
#include "engine/core/node.h"
#include "engine/services/random.h"
#include "orvCore/component/effect/ExtendParticleDataManager.h"
#include "orvCore/component/effect/particle/ParticleNode.h"

namespace cc {
namespace {

using engine::act::Ease;

// Runs of a regenerating path built at once; a damaged file may ask for billions.
constexpr int kMaxRegeneratedRuns = 1024;

// value + 2 r u - r with u uniform in [0, 1), from the shared generator.
float draw(float value, float range) {
    const float u = static_cast<float>(engine::random().uniformReal(0.0, 1.0));
    // For value 10 and range 3 the result runs from 7 (u = 0) through 10 (u = 0.5) to just under
    // 13. A range of 0 gives the value itself but still takes a number from the generator.
    return value + 2 * range * u - range;
}

engine::Vec3 draw(engine::Vec3 value, engine::Vec3 range) {
    // The numbers are drawn in the fixed order x, y, z, so the same generator state gives the same
    // vector.
    const float x = draw(value.x, range.x);
    const float y = draw(value.y, range.y);
    return {x, y, draw(value.z, range.z)};
}

// A channel whose ease id gives no ease runs uneased.
engine::Action* easedOrPlain(int easeId, engine::Action* action) {
    engine::Action* eased = ExtendParticleDataManager::createEaseAction(easeId, action);
    return eased ? eased : action;
}

// Where an event of a node happens, in the space of its owner group's parent.
void fireStepEvent(const EventData& event, engine::Node* node) {
    ExtendParticleDataManager* library = ExtendParticleDataManager::getInstance();
    engine::Node* owner = nullptr;
    engine::Vec2 at;
    ParticleNode* particleNode = asParticleNode(node);
    // Sounds, and nodes that are not particle nodes, are passed on with no owner and the default
    // position.
    if (particleNode && !event.isSound()) {
        ParticleGroup* group = particleNode->getOwnerGroup();
        owner = group;
        // The node's origin goes to world space and from there into the space of the group's
        // parent. A group without a parent leaves `at` at its default.
        if (group && group->parent()) at = group->parent()->toLocal(node->toWorld({0, 0}));
    }
    library->fireEvent(event, node, owner, at);
}

// Draws the step's random values now, while building, and bakes them into the action. Repeating
// the action repeats the same values, so a new variant needs a new build.
engine::Action* buildStep(const PathPointData& step) {
    namespace act = engine::act;
    float duration = draw(step.duration, step.durationRange);
    // A range wider than the duration can draw below zero: 0.5 with range 1 starts at -0.5. Such a
    // step takes no time.
    if (duration < 0) duration = 0;

    engine::Action* move = nullptr;
    if (step.moveType == PathPointData::MOVE_STRAIGHT) {
        move = act::move3dBy(duration, draw(step.endPosition, step.endPositionRange));
    } else if (step.moveType == PathPointData::MOVE_BEZIER) {
        const engine::Vec3 end = draw(step.endPosition, step.endPositionRange);
        const engine::Vec3 c1 = draw(step.control1, step.control1Range);
        const engine::Vec3 c2 = draw(step.control2, step.control2Range);
        // The curve is planar. The three points are relative to where the node stands when the
        // step starts, and their z is not passed on.
        move = act::bezierBy(duration, {{c1.x, c1.y}, {c2.x, c2.y}, {end.x, end.y}});
    }
    // A step without movement still takes its time.
    engine::Action* movement = move ? easedOrPlain(step.moveEase, move) : act::delay(duration);
    if (!step.rotateEnabled && !step.scaleEnabled && !step.skewEnabled) return movement;

    std::vector<engine::Action*> parallel{movement};
    if (step.rotateEnabled) {
        const engine::Vec3 r = draw(step.rotation, step.rotationRange);
        // The relative flag picks a turn by the drawn angles over a turn to them. The cast gives
        // both branches of the conditional one pointer type.
        engine::Action* rotate = step.rotateRelative
                                     ? static_cast<engine::Action*>(act::rotate3dBy(duration, r))
                                     : act::rotate3dTo(duration, r);
        parallel.push_back(easedOrPlain(step.rotateEase, rotate));
    }
    if (step.scaleEnabled) {
        const engine::Vec3 s = draw(step.scale, step.scaleRange);
        engine::Action* scale = step.scaleRelative
                                    ? static_cast<engine::Action*>(act::scaleBy(duration, s.x, s.y, s.z))
                                    : act::scaleTo(duration, s.x, s.y, s.z);
        parallel.push_back(easedOrPlain(step.scaleEase, scale));
    }
    if (step.skewEnabled) {
        // Always relative to the current skew, whatever the flag says.
        const float x = draw(step.skew.x, step.skewRange.x);
        const float y = draw(step.skew.y, step.skewRange.y);
        parallel.push_back(easedOrPlain(step.skewEase, act::skewBy(duration, x, y)));
    }
    // The event is copied into the call, so the action does not depend on the step record staying
    // alive. The calls join the parallel list and so fire as the step begins, not at its end.
    for (const EventData& event : step.events)
        parallel.push_back(act::call([event](engine::Node* target) { fireStepEvent(event, target); }));
    return act::spawn(parallel);
}

}  // namespace

engine::Action* ExtendParticleDataManager::createEaseAction(int easeId, engine::Action* action) {
    static constexpr Ease kEases[] = {
        Ease::BackIn,     Ease::BackInOut, Ease::BackOut,    Ease::BounceIn,     Ease::BounceInOut,
        Ease::BounceOut,  Ease::CircIn,    Ease::CircInOut,  Ease::CircOut,      Ease::CubicIn,
        Ease::CubicInOut, Ease::CubicOut,  Ease::ElasticIn,  Ease::ElasticInOut, Ease::ElasticOut,
        Ease::ExpoIn,     Ease::ExpoInOut, Ease::ExpoOut,    Ease::QuadIn,       Ease::QuadInOut,
        Ease::QuadOut,    Ease::QuartIn,   Ease::QuartInOut, Ease::QuartOut,     Ease::QuintIn,
        Ease::QuintInOut, Ease::QuintOut,  Ease::SineIn,     Ease::SineInOut,    Ease::SineOut,
    };
    // Ties the table to the ids: the last id must equal the number of entries, 30. An ease added
    // to one side alone stops the build.
    static_assert(sizeof(kEases) / sizeof(kEases[0]) == EASE_SINE_OUT);
    // Null means that no ease was applied and leaves the choice to the caller; easedOrPlain then
    // runs the action as it is.
    if (!action || !action->isFinite() || easeId <= EASE_NONE || easeId > EASE_SINE_OUT) return nullptr;
    // Ids start at 1 and the table at 0: id 1 takes BackIn and id 30 takes SineOut.
    return engine::act::ease(kEases[easeId - 1], action, 0.3f);
}

// Joins the steps of a path into one sequence. Each call runs buildStep again and so gives a new
// random variant. The node is only checked for null here; the action is not started on it.
engine::Action* ExtendParticleDataManager::getPathAction(const std::string& pathName,
                                                         engine::Node* node) const {
    const PathData* path = node ? getPathData(pathName) : nullptr;
    if (!path || path->points.empty()) return nullptr;
    std::vector<engine::Action*> steps;
    steps.reserve(path->points.size());
    for (const PathPointData& step : path->points)
        steps.push_back(buildStep(step));
    return createEaseAction(path->easeType, engine::act::sequence(steps));
}

// Puts the node at a start point near its base position, then starts the path in one of four ways,
// by the loop and regenerate flags. A path the library does not have leaves the node where it is.
void ExtendParticleDataManager::runPathToNode(const std::string& pathName, ParticleNode* particleNode) const {
    namespace act = engine::act;
    engine::Node* node = particleNode ? particleNode->asNode() : nullptr;
    const PathData* path = node ? getPathData(pathName) : nullptr;
    if (!path) return;

    // Drawn once per call and applied even when no action follows, so a path without steps still
    // moves the node to its start.
    const engine::Vec3 start = particleNode->basePosition + draw(path->startOffset, path->startOffsetRange);
    node->setPosition(start.x, start.y);
    node->setPositionZ(start.z);

    engine::Action* run = nullptr;
    if (path->loopForever) {
        engine::Action* once = getPathAction(pathName, node);
        if (once && path->regenerate) {
            // Every cycle starts from a new start point with a new random variant.
            run = act::sequence({once, act::call([pathName](engine::Node* target) {
                                     // The path name is copied into the call, as the caller's
                                     // string may be gone by then. The path is looked up again
                                     // each cycle.
                                     ExtendParticleDataManager::getInstance()->runPathToNode(
                                         pathName, asParticleNode(target));
                                 })});
        } else if (once) {
            // Without regeneration one variant is built and replayed, with the same drawn values
            // in each cycle.
            run = act::repeatForever(once);
        }
    } else if (path->regenerate) {
        std::vector<engine::Action*> runs;
        // With a repeat count of 3, three variants are built up front and played one after
        // another. The start point is not drawn again between them, so a run goes on from where
        // the last one ended.
        for (int i = 0; i < path->repeatCount && i < kMaxRegeneratedRuns; ++i) {
            if (engine::Action* once = getPathAction(pathName, node)) runs.push_back(once);
        }
        if (!runs.empty()) run = createEaseAction(path->easeType, act::sequence(runs));
    } else if (path->repeatCount > 0) {
        if (engine::Action* once = getPathAction(pathName, node)) run = act::repeat(once, path->repeatCount);
    }
    if (!run) return;
    // The layer's reset and the system's resetSystem find the running path by this tag and stop it
    // before starting another.
    run->setTag(kPathActionTag);
    node->run(run);
}

}  // namespace cc
