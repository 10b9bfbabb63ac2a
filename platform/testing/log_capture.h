// Log capture for tests: every record logged while the capture lives, in order.
//
//   engine::test::LogCapture logs;
//   loadSomething();
//   logs.expectLine("LoadFile :a.json Failed!");
//   EXPECT_TRUE(logs.contains("moved aside", "engine"));
//
// The sink installed before is put back when the capture ends. Safe against logging threads.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/services/log.h"

namespace engine::test {

class LogCapture {
public:
    // With echo, records also go to the sink that was installed before (stderr by default).
    explicit LogCapture(bool echo = false);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    std::vector<log::Record> records() const;
    // The texts of every record, or of one tag's records when a tag is given.
    std::vector<std::string> lines(const std::string& tag = "") const;
    // True when some text (of that tag, when given) contains the fragment.
    bool contains(const std::string& fragment, const std::string& tag = "") const;
    // Adds a test failure listing what was captured unless some text is exactly `exact`.
    bool expectLine(const std::string& exact, const std::string& tag = "") const;
    void clear();

private:
    // Shared with the sink, which a logging thread may still be running when the capture ends.
    struct State {
        std::mutex mutex;
        std::vector<log::Record> records;
        log::Sink previous;
        bool echo = false;
    };
    std::shared_ptr<State> state_;
};

}  // namespace engine::test
