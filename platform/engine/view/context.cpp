/*
 * Builds and tears down the surroundings an engine run works in: scheduler, actions, events,
 * scenes, frame loop and registered services. The constructor swaps in the clock, random seed and
 * file paths its options ask for, and the destructor takes them out again after everything that
 * might use them has gone. Each context remembers the one that was current before it, so contexts
 * nest like a stack. Work still under way is found through a list of pending sources, which one
 * method describes and another waits on.
 */
#include "engine/view/context.h"

#include <algorithm>

#include "engine/core/queue.h"
#include "engine/services/audio.h"
#include "engine/services/clock.h"
#include "engine/services/files.h"
#include "engine/services/http.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/settings.h"
#include "engine/view/media_services.h"

namespace engine {
namespace {
Context* gCurrent = nullptr;

void installCore(Context* c) {
    Scheduler::setCurrent(c ? &c->scheduler() : nullptr);
    ActionRunner::setCurrent(c ? &c->actions() : nullptr);
    Events::setCurrent(c ? &c->events() : nullptr);
}

// The exit hooks run only for a running node, the cleanup in either case. Null is accepted, so
// callers can pass an overlay that was never made.
void exitAndClean(Node* node) {
    if (!node) return;
    if (node->isRunning()) {
        node->onStageExitBegin();
        node->onStageExit();
    }
    node->cleanup();
}
}  // namespace

Context::Context(ContextOptions options) : options_(std::move(options)) {
    // The context becomes current before anything else is built, so code run by the rest of this
    // constructor already finds it.
    previous_ = gCurrent;
    gCurrent = this;
    installCore(this);

    if (options_.clock) {
        previousClock_ = installedClockOrNull();
        setClock(options_.clock);
    }
    if (options_.seed) seedRandom(*options_.seed);
    // Either option saves both the search paths and the writable directory, because the destructor
    // restores the two together under one flag.
    if (!options_.resourceRoot.empty() || !options_.writableDir.empty()) {
        Files& files = Files::instance();
        previousSearchPaths_ = files.searchPaths();
        previousWritableDir_ = files.writableDir();
        replacedFiles_ = true;
        if (!options_.resourceRoot.empty()) files.setSearchPaths({options_.resourceRoot});
        if (!options_.writableDir.empty()) {
            files.setWritableDir(options_.writableDir);
            Settings::reset();
        }
    }

    recorder_.setRecording(options_.recordDraw);
    scenes_ = std::make_unique<SceneManager>();
    loop_ = std::make_unique<FrameLoop>(*this);
    loop_->setFrameInterval(options_.frameInterval);
    // HTTP transfers move in phase 0; their replies run in phase 4, through the queue.
    loop_->addIntake([](double) { net::Client::shared().pump(); });
    // Media clocks move in phase 0 too; finished plays post their callbacks for phase 4.
    loop_->addIntake([](double dt) { Audio::advance(dt); });
    addPendingSource({"http", [] { return net::Client::shared().describeInFlight(); },
                      [](int ms) { net::Client::shared().waitForActivity(ms); }});
    scenes_->setOnSwitch([this] {
        if (view_) view_->forgetTouches();
        events_.forgetTouches();
    });
    // The roots are worked out at each call, so a scene switch or a new overlay needs no second
    // registration. The running scene comes before the overlay.
    events_.setRoots([this] {
        std::vector<Node*> roots;
        if (Scene* s = scenes_->running()) roots.push_back(s);
        if (overlay_) roots.push_back(overlay_.get());
        return roots;
    });
    installMediaServices(*this);
    if (options_.createView) view_ = View::create(options_.viewName.empty() ? "engine" : options_.viewName);
}

Context::~Context() {
    // Scenes first: their exit hooks and cleanup may still use every service.
    scenes_->end();
    exitAndClean(overlay_.get());
    overlay_ = nullptr;
    runner_.clear();
    scheduler_.clear();
    events_.clear();
    MainQueue::shared().clear();
    ReleasePool::frame().drain();
    // Services go in reverse order of registration; what they release may schedule or post again.
    while (!serviceOrder_.empty()) {
        // The service leaves the list and loses its slots before it is destroyed, so nothing its
        // destructor calls can find a slot pointing at it. The loop tests the list again each
        // time, so a service added meanwhile is destroyed too.
        std::unique_ptr<ContextService> last = std::move(serviceOrder_.back());
        serviceOrder_.pop_back();
        for (auto it = services_.begin(); it != services_.end();) {
            it = it->second.base == last.get() ? services_.erase(it) : std::next(it);
        }
        last.reset();
    }
    services_.clear();
    view_ = nullptr;
    // Cleared a second time for whatever the services and the view left behind while going: a
    // callback kept here could refer to an object that no longer exists.
    runner_.clear();
    scheduler_.clear();
    events_.clear();
    net::Client::shared().cancelAll();  // requests still in flight end here, without replies
    Audio::reset();                     // plays, preloads and the call log end with the context
    MediaDurations::clear();
    MainQueue::shared().clear();
    ReleasePool::frame().drain();

    if (options_.clock) setClock(previousClock_);
    if (options_.seed) unseedRandom();
    if (replacedFiles_) {
        Files& files = Files::instance();
        files.setSearchPaths(previousSearchPaths_);
        files.setWritableDir(previousWritableDir_);
        if (!options_.writableDir.empty()) Settings::reset();
    }

    // Comes last, so the hooks and destructors above still see this context as current. Contexts
    // must therefore end in the reverse order of their making.
    gCurrent = previous_;
    installCore(previous_);
}

Context* Context::current() {
    return gCurrent;
}

Context& Context::get() {
    if (gCurrent) return *gCurrent;
    log::tagged("engine", log::Level::Warn, "no context: making a default one for the rest of the process");
    // Never deleted, so no destructor runs at process exit. The constructor sets gCurrent itself,
    // so later calls return at the first line.
    static Context* fallback = new Context();
    return *fallback;
}

void Context::setView(View* view) {
    view_ = view;
}

Node* Context::overlay() {
    if (!overlay_) {
        Node* node = Node::create();
        node->setName("overlay");
        setOverlay(node);
    }
    return overlay_.get();
}

void Context::setOverlay(Node* node) {
    // The old overlay is held here until its exit hooks and cleanup have run; by then overlay_
    // already names the new node.
    Ptr<Node> old = std::move(overlay_);
    overlay_ = node;
    exitAndClean(old.get());
    if (overlay_ && !overlay_->isRunning()) {
        overlay_->onStageEnter();
        overlay_->onStageEnterDone();
    }
}

// Registering a type again destroys the earlier service and puts the new one at the end of the
// order, so it is among the first to go at teardown. The typed pointer is kept beside the base one
// because the two addresses can differ.
void Context::addService(std::type_index type, std::unique_ptr<ContextService> service, void* typed) {
    ContextService* base = service.get();
    auto it = services_.find(type);
    if (it != services_.end()) {
        ContextService* old = it->second.base;
        services_.erase(it);
        for (auto s = serviceOrder_.begin(); s != serviceOrder_.end(); ++s) {
            if (s->get() == old) {
                serviceOrder_.erase(s);  // destroys the replaced service
                break;
            }
        }
    }
    services_[type] = ServiceSlot{typed, base};
    serviceOrder_.push_back(std::move(service));
}

int Context::addPendingSource(PendingSource source) {
    // Ids only count up, so an id kept after its source was removed does not come to name a later
    // one.
    const int id = nextSourceId_++;
    pendingSources_.emplace_back(id, std::move(source));
    return id;
}

void Context::removePendingSource(int id) {
    pendingSources_.erase(std::remove_if(pendingSources_.begin(), pendingSources_.end(),
                                         [id](const auto& p) { return p.first == id; }),
                          pendingSources_.end());
}

// An empty result means nothing known is unfinished. With two functions queued, the first line
// reads "2 queued function(s)".
std::vector<std::string> Context::pendingWork() const {
    std::vector<std::string> lines;
    if (size_t n = MainQueue::shared().pending()) lines.push_back(std::to_string(n) + " queued function(s)");
    for (auto& l : runner_.describeActiveFinite())
        lines.push_back(std::move(l));
    for (auto& l : scheduler_.describeActiveFiniteTimers())
        lines.push_back(std::move(l));
    if (scenes_->hasPendingSwitch()) lines.emplace_back("a pending scene switch");
    if (const Transition* t = scenes_->transition()) {
        lines.push_back("a transition (" + std::to_string(t->elapsed()) + " of " +
                        std::to_string(t->duration()) + " s)");
    }
    for (const auto& [id, source] : pendingSources_) {
        if (!source.describe) continue;
        for (auto& l : source.describe())
            lines.push_back(source.name + ": " + l);
    }
    return lines;
}

// Sources that describe no work are skipped. The others are asked in turn with the full ms, so two
// busy sources given 10 may take 20 ms together. True means that some source was asked to wait,
// not that anything arrived.
bool Context::waitForActivity(int ms) {
    bool waited = false;
    for (const auto& [id, source] : pendingSources_) {
        if (!source.waitForActivity || !source.describe || source.describe().empty()) continue;
        source.waitForActivity(ms);
        waited = true;
    }
    return waited;
}

}  // namespace engine
