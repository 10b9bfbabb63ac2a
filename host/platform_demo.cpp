/*
 * Builds a small animated scene and records what its callbacks do as text events. Action callbacks
 * and the scene's timer append to one shared event list while frames run; afterFrame then prints
 * the entries added since its last call, and report walks the node tree for a final dump. The
 * callbacks hold the demo and its nodes by raw pointer, so the demo has to outlive the scene it
 * started.
 */
#include "platform_demo.h"

#include <cstdio>
#include <functional>

#include "engine/core/actions/act.h"
#include "engine/view/scene.h"

namespace orv::host {
namespace {

constexpr int kColumns = 6;
constexpr int kRows = 3;
// These tags are looked up among the scene's children, while bubbles use 0 to 17 among the board's
// children, so equal numbers do not clash.
constexpr int kBoardTag = 1;
constexpr int kShooterTag = 2;
constexpr int kBannerTag = 3;
constexpr int kBlinkTag = 100;

// Visits a node before its children, which lets report print the tree from the top down with the
// depth as indentation.
void walk(const engine::Node& node, int depth, const std::function<void(const engine::Node&, int)>& fn) {
    fn(node, depth);
    for (const engine::Node* child : node.children())
        walk(*child, depth + 1, fn);
}

}  // namespace

// Only the x scale is printed, and a line over 255 characters is cut to fit the buffer.
std::string describeNode(const engine::Node& node) {
    char buf[256];
    std::snprintf(buf, sizeof buf,
                  "%s pos=(%.1f, %.1f) scale=%.2f rot=%.1f opacity=%d visible=%d actions=%zu",
                  node.name().empty() ? "(unnamed)" : node.name().c_str(), node.x(), node.y(), node.scaleX(),
                  node.rotation(), node.opacity(), node.isVisible() ? 1 : 0, node.runningActionCount());
    return buf;
}

void PlatformDemo::start(engine::Context& context) {
    namespace act = engine::act;
    engine::Scene* scene = engine::Scene::create();
    scene->setName("demo");
    const engine::Size size = scene->contentSize();

    auto* background = engine::ColorLayer::create({20, 24, 48, 255});
    background->setName("background");
    scene->add(background, -1);

    engine::Node* board = engine::Node::create();
    board->setName("board");
    board->setPosition(size.width / 2, size.height * 0.65f);
    board->setCascadeOpacityEnabled(true);
    scene->add(board, 0, kBoardTag);
    for (int row = 0; row < kRows; ++row) {
        for (int col = 0; col < kColumns; ++col) {
            engine::Node* bubble = engine::Node::create();
            bubble->setName("bubble-" + std::to_string(row) + "-" + std::to_string(col));
            bubble->setContentSize({60, 60});
            bubble->setAnchor({0.5f, 0.5f});
            // The row is centred on the board's origin: column 0 lands at -2.5 * 64 = -160 and
            // column 5 at 160. Odd rows shift right by 32, half a column, and each row sits 56
            // lower.
            bubble->setPosition((col - (kColumns - 1) / 2.0f) * 64 + (row % 2) * 32, -row * 56.0f);
            // The tag is the bubble's index, so row 2, column 3 gets 15; the tick below finds
            // bubbles by it.
            board->add(bubble, 0, row * kColumns + col);
            // Sway: right and back, forever, each column starting a little later.
            bubble->run(act::sequence({act::delay(0.05 * col), act::call([bubble] {
                                           // The endless sway is run as its own action once the
                                           // delay is over, so the delay happens only once and a
                                           // column keeps its lag, 0.25 s for the last one. The
                                           // two moves cancel out, so the bubble does not drift.
                                           bubble->run(act::repeatForever(act::sequence(
                                               {act::moveBy(0.5, {8, 0}), act::moveBy(0.5, {-8, 0})})));
                                       })}));
        }
    }

    engine::Node* shooter = engine::Node::create();
    shooter->setName("shooter");
    shooter->setPosition(size.width / 2, 160);
    scene->add(shooter, 1, kShooterTag);
    // The angles are absolute: the first swing covers 0 to 40, later ones the full 80 degrees
    // between the two ends.
    shooter->run(
        act::repeatForever(act::sequence({act::ease(act::Ease::SineInOut, act::rotateTo(0.75, 40)),
                                          act::ease(act::Ease::SineInOut, act::rotateTo(0.75, -40))})));

    engine::Node* banner = engine::Node::create();
    banner->setName("banner");
    banner->setPosition(size.width / 2, size.height - 120);
    // Starts transparent so that the fade-in has something to do.
    banner->setOpacity(0);
    scene->add(banner, 2, kBannerTag);
    banner->run(
        act::sequence({act::fadeIn(0.5), act::call([this] { events_.emplace_back("banner shown"); })}));
    engine::Action* blink = act::blink(2.0, 4);
    blink->setTag(kBlinkTag);
    // The one second wait lets the half-second fade finish before the blinking starts. The blink
    // tag sits on the inner action, not on this sequence.
    banner->run(act::sequence({act::delay(1.0), blink}));

    // Once a second: a tick, and one bubble pops (fades, shrinks, then removes itself).
    scene->schedule(
        "tick",
        [this, board](float) {
            ++ticks_;
            events_.push_back("tick " + std::to_string(ticks_));
            // 7 and 18 share no factor, so 18 ticks in a row hit every tag once: 7, 14, 3 and so
            // on up to 0 at tick 18. Later ticks find their bubble already removed and pop
            // nothing.
            const int tag = (ticks_ * 7) % (kRows * kColumns);
            if (engine::Node* bubble = board->childByTag(tag)) {
                // Ends the endless sway, leaving the pop as the bubble's only action.
                bubble->stopActions();
                const std::string name = bubble->name();
                // Fade and shrink run together for 0.25 s, then the pop is counted, and removal
                // comes last because it takes the node away. The name is captured by value, so the
                // callback does not need to read the node.
                bubble->run(act::sequence({act::spawn({act::fadeOut(0.25), act::scaleTo(0.25, 0.2f)}),
                                           act::call([this, name] {
                                               ++popped_;
                                               events_.push_back("popped " + name);
                                           }),
                                           act::removeSelf()}));
            }
        },
        engine::TimerSpec{1.0, engine::kForever, 0});

    context.scenes().run(scene);
}

void PlatformDemo::afterFrame(uint64_t frame, std::ostream& out, bool quiet) {
    // The position moves on in quiet mode too, and the events stay in the list for events() to
    // return.
    for (; printed_ < events_.size(); ++printed_) {
        if (!quiet) out << "frame " << frame << ": " << events_[printed_] << "\n";
    }
}

void PlatformDemo::report(engine::Context& context, std::ostream& out) const {
    char buf[128];
    // The cast makes the argument match %llu whatever type the frame index has.
    std::snprintf(buf, sizeof buf, "frames: %llu (%.3f s of frame time)\n",
                  static_cast<unsigned long long>(context.loop().frameIndex()), context.loop().elapsed());
    out << buf;
    out << "ticks: " << ticks_ << ", bubbles popped: " << popped_ << "\n";
    const engine::Scene* scene = context.scenes().running();
    if (!scene) {
        out << "no running scene\n";
        return;
    }
    out << "nodes:\n";
    walk(*scene, 0, [&](const engine::Node& node, int depth) {
        out << std::string(2 + depth * 2, ' ') << describeNode(node) << "\n";
    });
}

}  // namespace orv::host
