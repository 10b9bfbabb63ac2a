// Process helpers for tests that kill a child program at chosen points (the settings crash test).
//
//   auto child = engine::test::spawnChild(path, {dir, "burst"});
//   auto lines = engine::test::killAt(*child, 25);   // SIGKILL once 25 lines were announced
//
// The child announces progress as lines on its standard output, which is a pipe to the parent.
// killAt also drains what the child announced before it died, so every returned line was written
// by the child before the kill.
#pragma once

#include <sys/types.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine::test {

class Child {
public:
    Child(pid_t pid, int readFd) : pid_(pid), fd_(readFd) {}
    // Kills (SIGKILL) and reaps a child still running.
    ~Child();
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    pid_t pid() const { return pid_; }
    bool running() const { return pid_ > 0; }

    // The next announced line without its "\n"; false at end of output or after timeoutMs.
    bool readLine(std::string& line, int timeoutMs = 30000);
    // Sends SIGKILL (when still running) and reaps the child; answers the wait status.
    int kill();
    // Waits for the child to exit; answers the wait status (-1 when there is no child).
    int wait();

private:
    pid_t pid_;
    int fd_;
    std::string pending_;
    bool ended_ = false;
    int status_ = -1;
};

// Starts program with args; its standard output is the pipe Child::readLine reads. Null on failure.
std::unique_ptr<Child> spawnChild(const std::string& program, const std::vector<std::string>& args);

// Reads the child's lines until `stop(line, index)` answers true (index counts from 0), then
// SIGKILLs it and reads what it announced before dying. Answers every line read; when the child
// ends first the lines are all there was. Lines stop arriving after timeoutMs without output.
std::vector<std::string> killAt(Child& child, const std::function<bool(const std::string&, size_t)>& stop,
                                int timeoutMs = 30000);
// Kills once `lines` lines arrived (0: at once).
std::vector<std::string> killAt(Child& child, size_t lines, int timeoutMs = 30000);
// Kills once a line equal to `line` arrived.
std::vector<std::string> killAt(Child& child, const std::string& line, int timeoutMs = 30000);

}  // namespace engine::test
