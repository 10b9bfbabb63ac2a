/*
 * Sends each added command to the innermost open capture, or to the frame list when none is open,
 * while a separate matrix stack follows the visit.
 */
#include "engine/core/draw.h"

#include "engine/services/log.h"

namespace engine {

DrawRecorder::DrawRecorder() : stack_{Mat4::identity()} {}

void DrawRecorder::push(const Mat4& m) {
    stack_.push_back(m);
}

void DrawRecorder::load(const Mat4& m) {
    stack_.back() = m;
}

void DrawRecorder::pop() {
    if (stack_.size() > 1) {
        stack_.pop_back();
    } else {
        log::tagged("engine", log::Level::Warn, "draw recorder: pop of the last matrix");
    }
}

void DrawRecorder::add(DrawCommand command) {
    if (!recording_) return;
    // A null capture on top sends commands to the frame list, even inside an outer capture.
    if (!captures_.empty() && captures_.back()) {
        captures_.back()->push_back(std::move(command));
    } else {
        frame_.push_back(std::move(command));
    }
}

void DrawRecorder::beginFrame() {
    frame_.clear();
    // Drops matrices left by unbalanced pushes, so a frame starts at depth 1.
    stack_.assign(1, Mat4::identity());
}

void DrawRecorder::beginCapture(std::vector<DrawCommand>* into) {
    captures_.push_back(into);
}

void DrawRecorder::endCapture() {
    if (!captures_.empty()) captures_.pop_back();
}

}  // namespace engine
