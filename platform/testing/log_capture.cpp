/*
 * Collects log records by installing its own sink for the life of the object and putting the
 * earlier one back at the end. The sink and the object share one State, so a log call still
 * running on another thread when the capture ends has live memory to write to.
 */
#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace engine::test {

LogCapture::LogCapture(bool echo) : state_(std::make_shared<State>()) {
    state_->echo = echo;
    std::shared_ptr<State> state = state_;
    log::Sink previous = log::setSink([state](const log::Record& record) {
        log::Sink forward;
        {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->records.push_back(record);
            if (state->echo) forward = state->previous;
        }
        // Called with the mutex released, so a sink that is slow or logs again neither blocks
        // readers nor deadlocks here.
        if (forward) forward(record);
    });
    // setSink() has to come first, because it returns the sink to forward to; the lock is needed
    // since records may already be arriving.
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->previous = std::move(previous);
}

LogCapture::~LogCapture() {
    log::Sink previous;
    {
        std::lock_guard<std::mutex> lock(state_->mutex);
        previous = state_->previous;
    }
    log::setSink(std::move(previous));
}

std::vector<log::Record> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->records;
}

std::vector<std::string> LogCapture::lines(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    std::vector<std::string> out;
    for (const log::Record& r : state_->records) {
        if (tag.empty() || r.tag == tag) out.push_back(r.text);
    }
    return out;
}

bool LogCapture::contains(const std::string& fragment, const std::string& tag) const {
    // lines() takes the mutex and returns a copy. Locking here as well would deadlock, as
    // std::mutex is not recursive.
    for (const std::string& line : lines(tag)) {
        if (line.find(fragment) != std::string::npos) return true;
    }
    return false;
}

bool LogCapture::expectLine(const std::string& exact, const std::string& tag) const {
    const std::vector<log::Record> all = records();
    std::string seen;
    for (const log::Record& r : all) {
        if ((tag.empty() || r.tag == tag) && r.text == exact) return true;
        seen += "  [" + r.tag + "] \"" + r.text + "\"\n";
    }
    ADD_FAILURE() << "no log line is exactly \"" << exact << "\"" << (tag.empty() ? "" : " with tag " + tag)
                  << "; captured " << all.size() << " line(s):\n"
                  << seen;
    return false;
}

void LogCapture::clear() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->records.clear();
}

}  // namespace engine::test
