/*
 * Fills the action data manager's table with creators, keyed by type id, which the manager calls
 * while it builds an action tree. The manager builds a node's children first and passes them as
 * held pointers; a creator combines or ignores them and reads its own parameters through
 * ActionParams. A null result means the node builds nothing, and its parent leaves it out.
 * Parameters are read at build time, while instant steps leave what depends on the moment to
 * lambdas that run later. init must run before the first build.
 */
#include "orvCore/component/effect/VelmActionCreater.h"

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/actions/act.h"
#include "engine/core/node.h"
#include "orvCore/component/effect/ActionParams.h"
#include "orvCore/component/effect/SoundManager.h"
#include "orvCore/component/effect/VelmActionDataManager.h"
#include "orvCore/component/effect/VelmFormSteps.h"

namespace cc {
namespace {

namespace act = engine::act;
using List = VelmActionDataManager::ActionList;
using Creater = VelmActionDataManager::CreaterFunc;

ActionParams paramsOf(const ActionData& node) {
    return ActionParams(node, *VelmActionDataManager::getInstance());
}

// The pointer is borrowed: the list holds the child only until the creator returns, so the action
// made from it has to take its own reference by then.
engine::Action* first(const List& children) {
    return children.empty() ? nullptr : children.front().get();
}

// Order is kept, which a sequence depends on. The pointers carry no reference of their own and
// must not outlive the list.
std::vector<engine::Action*> raw(const List& children) {
    std::vector<engine::Action*> out;
    out.reserve(children.size());
    for (const auto& c : children)
        out.push_back(c.get());
    return out;
}

// A creator that reads only its parameters.
template <class Fn>
Creater fromParams(Fn fn) {
    // fn is copied into the creator because the creator stays in the manager's table after
    // registration. Children of such a node are built all the same, then released unused.
    return [fn](const ActionData& node, const List&) -> engine::Action* { return fn(paramsOf(node)); };
}

// An ease of the first child.
Creater eased(act::Ease kind) {
    // Only the first child is eased; further children are dropped. The period argument goes along
    // for each kind, so one factory serves all the eases.
    return [kind](const ActionData&, const List& children) -> engine::Action* {
        engine::Action* child = first(children);
        return child ? act::ease(kind, child, static_cast<float>(act::kElasticPeriod)) : nullptr;
    };
}

// The spline points among parameters [from, from + 10): a point with x or y at -1 is left out.
std::vector<engine::Vec2> splinePoints(const ActionParams& p, size_t from) {
    std::vector<engine::Vec2> points;
    // Stops at the first position the node lacks, or after ten. With from = 2 it looks at
    // positions 2 to 11, so a node with five parameters gives at most three points.
    for (size_t k = from; k < from + 10 && p.has(k); ++k) {
        const engine::Vec2 point = p.v2(k);
        // A marked point is skipped, not treated as the end: (0,0), (-1,5), (40,10) gives two
        // points. The exact comparison works because -1 has an exact float form, also when read as
        // -100 / 100.
        if (point.x == -1.0f || point.y == -1.0f) continue;
        points.push_back(point);
    }
    return points;
}

void registerComposites(VelmActionDataManager& m) {
    // Null children were skipped while building; with none left nothing is built.
    m.registActionCreaterFunc(0, [](const ActionData&, const List& children) -> engine::Action* {
        return children.empty() ? nullptr : act::sequence(raw(children));
    });
    m.registActionCreaterFunc(1, [](const ActionData&, const List& children) -> engine::Action* {
        return children.empty() ? nullptr : act::spawn(raw(children));
    });
    // Takes one child only; to repeat several steps, the node needs a sequence or spawn as its
    // first child.
    m.registActionCreaterFunc(2, [](const ActionData&, const List& children) -> engine::Action* {
        engine::Action* child = first(children);
        return child ? act::repeatForever(child) : nullptr;
    });
    // The only composite that reads a parameter: the repeat count is the integer at position 0.
    m.registActionCreaterFunc(3, [](const ActionData& node, const List& children) -> engine::Action* {
        engine::Action* child = first(children);
        return child ? act::repeat(child, paramsOf(node).i(0)) : nullptr;
    });
}

// Each accessor must match the element code the data file gives that position. The pools number
// their values separately, so reading an integer parameter with f() would look up its index among
// the floats and return an unrelated value. Positions are part of the file format too, so they
// can't be reordered here alone.
void registerIntervals(VelmActionDataManager& m) {
    m.registActionCreaterFunc(4,
                              fromParams([](const ActionParams& p) { return act::moveTo(p.f(0), p.v2(1)); }));
    m.registActionCreaterFunc(5,
                              fromParams([](const ActionParams& p) { return act::moveBy(p.f(0), p.v2(1)); }));
    m.registActionCreaterFunc(
        6, fromParams([](const ActionParams& p) { return act::scaleTo(p.f(0), p.f(1), p.f(2)); }));
    m.registActionCreaterFunc(
        7, fromParams([](const ActionParams& p) { return act::scaleBy(p.f(0), p.f(1), p.f(2)); }));
    m.registActionCreaterFunc(
        8, fromParams([](const ActionParams& p) { return act::rotate3dTo(p.f(0), p.v3(1)); }));
    m.registActionCreaterFunc(
        9, fromParams([](const ActionParams& p) { return act::rotate3dBy(p.f(0), p.v3(1)); }));
    m.registActionCreaterFunc(
        10, fromParams([](const ActionParams& p) { return act::skewTo(p.f(0), p.f(1), p.f(2)); }));
    m.registActionCreaterFunc(
        11, fromParams([](const ActionParams& p) { return act::skewBy(p.f(0), p.f(1), p.f(2)); }));
    m.registActionCreaterFunc(
        12, fromParams([](const ActionParams& p) { return act::jumpTo(p.f(0), p.v2(1), p.f(2), p.i(3)); }));
    m.registActionCreaterFunc(
        13, fromParams([](const ActionParams& p) { return act::jumpBy(p.f(0), p.v2(1), p.f(2), p.i(3)); }));
    // Positions 1 to 3 go into the path in file order, and bezierBy below uses the same layout.
    m.registActionCreaterFunc(14, fromParams([](const ActionParams& p) {
                                  return act::bezierTo(p.f(0), act::BezierPath{p.v2(1), p.v2(2), p.v2(3)});
                              }));
    m.registActionCreaterFunc(15, fromParams([](const ActionParams& p) {
                                  return act::bezierBy(p.f(0), act::BezierPath{p.v2(1), p.v2(2), p.v2(3)});
                              }));
    m.registActionCreaterFunc(16, fromParams([](const ActionParams& p) { return act::fadeIn(p.f(0)); }));
    m.registActionCreaterFunc(17, fromParams([](const ActionParams& p) { return act::fadeOut(p.f(0)); }));
    // The cast keeps the low eight bits, so the file's value has to lie in 0 to 255; 256 would
    // turn into 0.
    m.registActionCreaterFunc(18, fromParams([](const ActionParams& p) {
                                  return act::fadeTo(p.f(0), static_cast<uint8_t>(p.i(1)));
                              }));
    m.registActionCreaterFunc(19, fromParams([](const ActionParams& p) {
                                  return act::tintTo(p.f(0), static_cast<uint8_t>(p.i(1)),
                                                     static_cast<uint8_t>(p.i(2)),
                                                     static_cast<uint8_t>(p.i(3)));
                              }));
    // These are signed 16-bit values, unlike the bytes of tintTo, so a change such as -40 keeps
    // its sign.
    m.registActionCreaterFunc(20, fromParams([](const ActionParams& p) {
                                  return act::tintBy(p.f(0), static_cast<int16_t>(p.i(1)),
                                                     static_cast<int16_t>(p.i(2)),
                                                     static_cast<int16_t>(p.i(3)));
                              }));
    m.registActionCreaterFunc(21,
                              fromParams([](const ActionParams& p) { return act::blink(p.f(0), p.i(1)); }));
    m.registActionCreaterFunc(22, fromParams([](const ActionParams& p) { return act::delay(p.f(0)); }));
    m.registActionCreaterFunc(23, fromParams([](const ActionParams& p) {
                                  return act::orbit(p.f(0), p.f(1), p.f(2), p.f(3), p.f(4), p.f(5), p.f(6));
                              }));
    // Position 1 holds the float passed after the points, so the points start at 2. With no usable
    // point the creator returns null and never calls the engine with an empty list.
    m.registActionCreaterFunc(24, fromParams([](const ActionParams& p) -> engine::Action* {
                                  auto points = splinePoints(p, 2);
                                  return points.empty() ? nullptr
                                                        : act::cardinalTo(p.f(0), std::move(points), p.f(1));
                              }));
    m.registActionCreaterFunc(25, fromParams([](const ActionParams& p) -> engine::Action* {
                                  auto points = splinePoints(p, 2);
                                  return points.empty() ? nullptr
                                                        : act::cardinalBy(p.f(0), std::move(points), p.f(1));
                              }));
    // This spline takes no extra float, so its points start at 1, one position earlier than in the
    // cardinal forms.
    m.registActionCreaterFunc(26, fromParams([](const ActionParams& p) -> engine::Action* {
                                  auto points = splinePoints(p, 1);
                                  return points.empty() ? nullptr
                                                        : act::catmullRomTo(p.f(0), std::move(points));
                              }));
    m.registActionCreaterFunc(27, fromParams([](const ActionParams& p) -> engine::Action* {
                                  auto points = splinePoints(p, 1);
                                  return points.empty() ? nullptr
                                                        : act::catmullRomBy(p.f(0), std::move(points));
                              }));
}

void registerEases(VelmActionDataManager& m) {
    // The editor's own numbering: bounce, back, elastic, exponential, sine; in, out, in-out each.
    const act::Ease kinds[] = {
        act::Ease::BounceIn,     act::Ease::BounceOut, act::Ease::BounceInOut, act::Ease::BackIn,
        act::Ease::BackOut,      act::Ease::BackInOut, act::Ease::ElasticIn,   act::Ease::ElasticOut,
        act::Ease::ElasticInOut, act::Ease::ExpoIn,    act::Ease::ExpoOut,     act::Ease::ExpoInOut,
        act::Ease::SineIn,       act::Ease::SineOut,   act::Ease::SineInOut,
    };
    // Ids follow the array order: k = 6 registers ElasticIn as 34, and k = 14 registers SineInOut
    // as 42, just before the first instant step at 43. The loop bound must equal the array's
    // length, and a new entry in the middle would shift the ids that data files use.
    for (int k = 0; k < 15; ++k)
        m.registActionCreaterFunc(28 + k, eased(kinds[k]));
}

// Covers the instant steps that need no form lookup. The ids between them, such as 45 to 49,
// belong to registerFormSteps.
void registerNodeSteps(VelmActionDataManager& m) {
    m.registActionCreaterFunc(43, fromParams([](const ActionParams& p) {
                                  const int value = p.i(0);
                                  // The hook is fetched when the step runs, not when it is built,
                                  // so a hook set later also reaches actions already in the cache.
                                  return act::call([value] {
                                      const auto& hook =
                                          VelmActionCreater::getInstance()->getCustomEventHook();
                                      if (hook) hook(value);
                                  });
                              }));
    m.registActionCreaterFunc(44, fromParams([](const ActionParams& p) {
                                  const int id = p.i(0);
                                  // The other action is looked up by id only when the step runs.
                                  // Building therefore never follows the reference, and two
                                  // records may name each other without endless recursion. Running
                                  // it also applies that record's initial state to the node.
                                  return act::call([id](engine::Node* node) {
                                      VelmActionDataManager::getInstance()->runActionByNode(node, id, -1);
                                  });
                              }));
    m.registActionCreaterFunc(50, fromParams([](const ActionParams&) { return act::hide(); }));
    m.registActionCreaterFunc(51, fromParams([](const ActionParams&) { return act::show(); }));
    m.registActionCreaterFunc(52, fromParams([](const ActionParams& p) {
                                  std::string path = p.s(0);
                                  // The path is captured by value because the step can run long
                                  // after the node's parameters were read. Visibility is tested at
                                  // that moment, so a node hidden in the meantime stays silent.
                                  return act::call([path](engine::Node* node) {
                                      if (node && node->isVisible())
                                          SoundManager::getInstance()->playSound(path, false, 1.0f);
                                  });
                              }));
    m.registActionCreaterFunc(53, fromParams([](const ActionParams&) { return act::removeSelf(true); }));
    m.registActionCreaterFunc(56, fromParams([](const ActionParams& p) {
                                  std::string path = p.s(0);
                                  return act::call([path](engine::Node* node) {
                                      // The visibility test comes before both branches: a hidden
                                      // node neither starts music nor stops it.
                                      if (!node || !node->isVisible()) return;
                                      SoundManager* sound = SoundManager::getInstance();
                                      if (path.empty()) {
                                          sound->setMusicStop();
                                      } else {
                                          sound->playMusic(path, true, 1.0f, nullptr, false);
                                      }
                                  });
                              }));
}

}  // namespace

void VelmActionCreater::init() {
    // Registration replaces the entry of an id, so a second call is harmless to the table. Actions
    // already cached by the manager keep the form they were built with.
    VelmActionDataManager& m = *VelmActionDataManager::getInstance();
    registerComposites(m);
    registerIntervals(m);
    registerEases(m);
    registerNodeSteps(m);
    registerFormSteps(m);
}

}  // namespace cc
