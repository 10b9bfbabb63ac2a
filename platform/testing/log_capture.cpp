#include "testing/log_capture.h"

#include <gtest/gtest.h>

namespace engine::test {

LogCapture::LogCapture(bool echo) : echo_(echo) {
    previous_ = log::setSink([this](const log::Record& record) {
        {
            std::lock_guard<std::mutex> lock(mutex_);
            records_.push_back(record);
        }
        if (echo_ && previous_) previous_(record);
    });
}

LogCapture::~LogCapture() {
    log::setSink(std::move(previous_));
}

std::vector<log::Record> LogCapture::records() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return records_;
}

std::vector<std::string> LogCapture::lines(const std::string& tag) const {
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const log::Record& r : records_) {
        if (tag.empty() || r.tag == tag) out.push_back(r.text);
    }
    return out;
}

bool LogCapture::contains(const std::string& fragment, const std::string& tag) const {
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
    std::lock_guard<std::mutex> lock(mutex_);
    records_.clear();
}

}  // namespace engine::test
