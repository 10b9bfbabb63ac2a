/*
 * Starts a program with its standard output on a pipe, reads that pipe line by line and kills the
 * program at a chosen line. spawnChild hands the process id and the pipe's read end to a Child,
 * whose reading and reaping share that state. The killAt overloads read until their condition
 * holds, send SIGKILL, then read on, because lines the child had already written still wait in the
 * pipe.
 */
#include "testing/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>

extern char** environ;

namespace engine::test {

Child::~Child() {
    kill();
    if (fd_ >= 0) ::close(fd_);
}

// One read may bring several lines or half of one, so bytes wait in pending_ until a "\n" is
// found. The timeout applies to each poll, not to the whole call: it starts again after every
// partial read or signal.
bool Child::readLine(std::string& line, int timeoutMs) {
    for (;;) {
        const size_t newline = pending_.find('\n');
        if (newline != std::string::npos) {
            line = pending_.substr(0, newline);
            pending_.erase(0, newline + 1);
            return true;
        }
        if (ended_ || fd_ < 0) {
            // A last line without "\n" was cut by the kill: it is not a whole announcement.
            return false;
        }
        pollfd p{fd_, POLLIN, 0};
        const int ready = ::poll(&p, 1, timeoutMs);
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buffer[4096];
        const ssize_t n = ::read(fd_, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            ended_ = true;
            continue;
        }
        pending_.append(buffer, static_cast<size_t>(n));
    }
}

int Child::kill() {
    // After wait() pid_ is -1, and ::kill(-1, ...) would signal every process this user may
    // signal, hence the guard.
    if (pid_ > 0) ::kill(pid_, SIGKILL);
    return wait();
}

int Child::wait() {
    if (pid_ <= 0) return status_;
    int status = 0;
    while (::waitpid(pid_, &status, 0) < 0 && errno == EINTR) {
    }
    // A reaped id may be given to another process. Forgetting it makes later calls return the
    // stored status.
    pid_ = -1;
    status_ = status;
    return status_;
}

std::unique_ptr<Child> spawnChild(const std::string& program, const std::vector<std::string>& args) {
    int fds[2];
    // Close-on-exec keeps the raw ends out of the child; the dup2 copy on standard output lacks
    // that flag. The parent closes its own write end after the spawn, or the end of output would
    // never be seen.
    if (::pipe2(fds, O_CLOEXEC) != 0) return nullptr;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);

    // argv points into these strings, so the vector must not change once the pointers are taken.
    std::vector<std::string> owned;
    owned.push_back(program);
    owned.insert(owned.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(owned.size() + 1);
    for (std::string& a : owned)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    pid_t pid = -1;
    const int rc = posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(fds[1]);
    if (rc != 0) {
        ::close(fds[0]);
        return nullptr;
    }
    return std::make_unique<Child>(pid, fds[0]);
}

namespace {

void drain(Child& child, std::vector<std::string>& lines, int timeoutMs) {
    // Whatever the child wrote before it died is still in the pipe.
    std::string line;
    while (child.readLine(line, timeoutMs))
        lines.push_back(line);
}

}  // namespace

std::vector<std::string> killAt(Child& child, const std::function<bool(const std::string&, size_t)>& stop,
                                int timeoutMs) {
    std::vector<std::string> lines;
    std::string line;
    while (child.readLine(line, timeoutMs)) {
        lines.push_back(line);
        if (stop(line, lines.size() - 1)) break;
    }
    child.kill();
    drain(child, lines, timeoutMs);
    return lines;
}

std::vector<std::string> killAt(Child& child, size_t count, int timeoutMs) {
    // index + 1 is never 0, so the predicate below would not stop for a count of 0. A count of 25
    // stops at index 24.
    if (count == 0) {
        std::vector<std::string> lines;
        child.kill();
        drain(child, lines, timeoutMs);
        return lines;
    }
    return killAt(
        child, [count](const std::string&, size_t index) { return index + 1 == count; }, timeoutMs);
}

std::vector<std::string> killAt(Child& child, const std::string& wanted, int timeoutMs) {
    return killAt(
        child, [wanted](const std::string& line, size_t) { return line == wanted; }, timeoutMs);
}

}  // namespace engine::test
