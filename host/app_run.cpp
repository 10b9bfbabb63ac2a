/*
 * Turns the engine's log and the running scene into one list of noted lines for a headless run. A
 * log sink installed by the constructor filters records into shared state under a mutex, while
 * launch and afterFrame add a line when the scene changes and then print what is new. The counters
 * and the final report read that same state. The sink stays installed until the destructor puts
 * the previous one back.
 */
#include "app_run.h"

#include <cxxabi.h>

#include <cstdio>
#include <cstdlib>
#include <typeinfo>

#include "app/scenes/PreloadScene.h"
#include "engine/view/context.h"
#include "engine/view/host.h"
#include "engine/view/scene.h"
#include "orvCore/component/ui/UIBase.h"
#include "orvCore/component/ui/UIManager.h"
#include "player/UserManager.h"

namespace orv::host {
namespace {

bool startsWith(const std::string& text, const char* prefix) {
    // Searching backwards from position 0 can match only at the start, so a long text isn't
    // scanned.
    return text.rfind(prefix, 0) == 0;
}

// The text without its trailing line breaks.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r'))
        text.pop_back();
    return text;
}

// Answers 0 when no context is current, so a record logged that early still gets a frame number.
uint64_t currentFrame() {
    engine::Context* context = engine::Context::current();
    return context ? context->loop().frameIndex() : 0;
}

}  // namespace

// Owned jointly by the run and the sink's closure, so a copy of the sink that outlives the run
// still writes to live memory. The mutex guards every member.
struct AppRun::Shared {
    std::mutex mutex;
    std::vector<std::string> lines;
    int warnings = 0;
    int errors = 0;
    int steps = 0;
};

AppRun::AppRun(std::ostream& out, bool quiet)
    : out_(out), quiet_(quiet), shared_(std::make_shared<Shared>()) {
    // The closure captures this local pointer and not the run itself, which gives the sink its own
    // share of the state.
    std::shared_ptr<Shared> shared = shared_;
    previousSink_ = engine::log::setSink([shared](const engine::log::Record& record) {
        const std::string text = trimmed(record.text);
        std::string line;
        // The level is tested first, so a warning whose text begins like a preload step is noted
        // as a warning and not counted as a step.
        if (record.level >= engine::log::Level::Warn) {
            line = std::string(record.level == engine::log::Level::Error ? "error" : "warning") + " [" +
                   record.tag + "] " + text;
        } else if (record.tag == "main" && startsWith(text, "Launch: screen ")) {
            // 15 is the length of "Launch: screen ", and the 13 below that of "Preload step ", so
            // only the rest of the text is kept.
            line = "screen: " + text.substr(15);
        } else if (record.tag == "main" && startsWith(text, "Preload step ")) {
            line = "preload step " + text.substr(13);
        } else {
            return;
        }
        const std::lock_guard<std::mutex> lock(shared->mutex);
        // An error raises both counters: one warning and one error give warnings 2, errors 1.
        if (record.level >= engine::log::Level::Warn) ++shared->warnings;
        if (record.level >= engine::log::Level::Error) ++shared->errors;
        if (startsWith(line, "preload step ")) ++shared->steps;
        shared->lines.push_back("frame " + std::to_string(currentFrame()) + ": " + line);
    });
}

AppRun::~AppRun() {
    engine::log::setSink(previousSink_);
}

bool AppRun::launch(HostSession& session) {
    const bool ok = session.host().launch();
    if (!ok) note("frame 0: the application did not launch");
    // The scene is noted even after a failed launch, so the output shows what was running, or
    // "(none)".
    noteScene(session, 0);
    flush();
    return ok;
}

void AppRun::afterFrame(HostSession& session, uint64_t frame) {
    noteScene(session, frame);
    flush();
}

void AppRun::noteScene(HostSession& session, uint64_t frame) {
    const engine::Scene* scene = session.context().scenes().running();
    // lastScene_ starts as null, so without sceneSeen_ a first call with no scene would look like
    // no change and "(none)" would never be noted. A new main form within the same scene adds no
    // line.
    if (sceneSeen_ && scene == lastScene_) return;
    sceneSeen_ = true;
    lastScene_ = scene;
    std::string line = "frame " + std::to_string(frame) + ": scene " + (scene ? sceneName(scene) : "(none)");
    if (cc::UIManager* ui = cc::UIManager::existing()) {
        if (cc::UIBase* form = ui->getRunningForm(0); form && scene)
            line += ", main form \"" + form->getFormName() + "\"";
    }
    note(line);
}

void AppRun::note(const std::string& line) {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    shared_->lines.push_back(line);
}

void AppRun::flush() {
    // Works on a copy, so the lock isn't held during output and logging can go on; a line added
    // meanwhile waits for the next flush. printed_ advances even when quiet.
    const std::vector<std::string> lines = events();
    for (; printed_ < lines.size(); ++printed_) {
        if (!quiet_) out_ << lines[printed_] << "\n";
    }
    out_.flush();
}

std::vector<std::string> AppRun::events() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->lines;
}

int AppRun::preloadSteps() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->steps;
}

int AppRun::warnings() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->warnings;
}

int AppRun::errors() const {
    const std::lock_guard<std::mutex> lock(shared_->mutex);
    return shared_->errors;
}

std::string AppRun::sceneName(const engine::Scene* scene) {
    if (!scene) return "(none)";
    // Dereferencing makes typeid give the scene's dynamic class, not the base, which is why null
    // is answered first.
    const char* mangled = typeid(*scene).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free once the name
    // has been copied; on failure the pointer is null, which free accepts.
    std::free(demangled);
    return name;
}

void AppRun::report(HostSession& session, std::ostream& out) const {
    engine::Context& context = session.context();
    char buf[160];
    std::snprintf(buf, sizeof buf, "frames: %llu (%.3f s of frame time)\n",
                  static_cast<unsigned long long>(context.loop().frameIndex()), context.loop().elapsed());
    out << buf;
    const engine::Scene* scene = context.scenes().running();
    out << "scene: " << sceneName(scene);
    if (cc::UIManager* ui = cc::UIManager::existing()) {
        if (cc::UIBase* form = ui->getRunningForm(0); form && scene)
            out << ", main form \"" << form->getFormName() << "\"";
    }
    out << "\n";
    // Steps are numbered from 0, so the total is the last step plus one.
    out << "preload: " << preloadSteps() << " of " << (orv::PreloadScene::kLastStep + 1) << " steps\n";
    // The player line is left out when there is no user data to read.
    if (const UserManager* user = UserManager::getInstance(); user && user->userRef) {
        out << "player: launch " << user->enterGameTimes << ", top level " << user->userRef->topLevelId
            << ", coins " << user->userRef->golds << ", first play day " << user->firstPlayDay << "\n";
    }
    out << "warnings: " << warnings() << "\n";
    out << "errors: " << errors() << "\n";
}

}  // namespace orv::host
