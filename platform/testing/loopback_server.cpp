/*
 * Runs an HTTP server on a free loopback port, records each request and answers from a table of
 * replies that tests fill in. The constructor binds, starts the listening thread and waits for it
 * to run; worker threads then call State::handle, which picks the reply and sends it whole, late,
 * in slow pieces, chunked or not at all. One mutex guards the routes, the requests and the stopped
 * flag. The destructor sets that flag and wakes paused handlers before it stops the server and
 * joins the thread.
 */
#include "testing/loopback_server.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <map>
#include <mutex>
#include <thread>

namespace engine::test {

namespace {

// Answers in host byte order, or -1 for an address that is neither IPv4 nor IPv6, such as that of
// a Unix socket.
int portOf(const sockaddr_storage& address) {
    if (address.ss_family == AF_INET) return ntohs(reinterpret_cast<const sockaddr_in&>(address).sin_port);
    if (address.ss_family == AF_INET6) return ntohs(reinterpret_cast<const sockaddr_in6&>(address).sin6_port);
    return -1;
}

// httplib gives handlers no socket, so a connection is found among the process's descriptors by its
// two ports and shut down: the client then sees the connection end with nothing sent.
void shutDownConnection(int serverPort, int peerPort) {
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return;
    while (dirent* entry = readdir(dir)) {
        char* end = nullptr;
        const long fd = std::strtol(entry->d_name, &end, 10);
        // Skips names that are not whole numbers, such as "." and "..": strtol must use at least
        // one character and stop at the end.
        if (end == entry->d_name || *end != '\0') continue;
        sockaddr_storage local{}, peer{};
        socklen_t localSize = sizeof local, peerSize = sizeof peer;
        // Descriptors that are not sockets, and sockets without a peer such as the listening one,
        // fail one of these two calls and are passed over.
        if (getsockname(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&local), &localSize) != 0) continue;
        if (getpeername(static_cast<int>(fd), reinterpret_cast<sockaddr*>(&peer), &peerSize) != 0) continue;
        // A client in this process holds the other end with the ports swapped, 50000 to 40000
        // against the server's 40000 to 50000, so comparing both picks the server's end.
        // shutdown() leaves the descriptor open for httplib to close.
        if (portOf(local) == serverPort && portOf(peer) == peerPort)
            ::shutdown(static_cast<int>(fd), SHUT_RDWR);
    }
    closedir(dir);
}

bool isPseudoHeader(const std::string& name) {
    // httplib files the connection's addresses among the headers; the client sent none of them.
    return name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT";
}

}  // namespace

// HTTP header names ignore case, so both sides are lowercased: "Content-Type" finds
// "content-type". The casts to unsigned char keep tolower defined for negative chars.
bool RecordedRequest::hasHeader(const std::string& name) const {
    const std::string lower = [&] {
        std::string s = name;
        for (char& c : s)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return s;
    }();
    return std::any_of(headers.begin(), headers.end(), [&](const auto& h) {
        std::string key = h.first;
        for (char& c : key)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        return key == lower;
    });
}

// Shared by the test, the listening thread and the workers. The mutex guards the fields after it;
// port is set before the thread starts and is read without a lock. Handlers hold a plain reference
// to this object, so it must outlive the thread, which the destructor's join ensures.
struct LoopbackServer::State {
    httplib::Server server;
    std::thread thread;
    int port = -1;

    mutable std::mutex mutex;
    std::condition_variable stopping;
    bool stopped = false;
    std::map<std::pair<std::string, std::string>, ScriptedReply> routes;
    std::vector<RecordedRequest> requests;

    // Waits the seconds under the held lock, ending early when the server stops; true when it stopped.
    bool pauseUnlessStopped(std::unique_lock<std::mutex>& lock, double seconds) {
        // The mutex is released during the wait, so other requests and the test can go on, and is
        // held again on return. The flag is tested before waiting, so an earlier stop returns at
        // once.
        return stopping.wait_for(lock, std::chrono::duration<double>(seconds), [this] { return stopped; });
    }

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest record;
        record.method = req.method;
        record.target = req.target;
        const size_t question = req.target.find('?');
        // "/a?x=1" gives the path "/a" and the query "x=1". Without a question mark, find() gives
        // npos and substr() takes the whole target.
        record.path = req.target.substr(0, question);
        if (question != std::string::npos) record.query = req.target.substr(question + 1);
        for (const auto& [name, value] : req.headers) {
            if (!isPseudoHeader(name)) record.headers.emplace_back(name, value);
        }
        record.body = req.body;

        ScriptedReply reply{.status = 404, .body = "no route"};
        {
            std::unique_lock<std::mutex> lock(mutex);
            // Recorded before any delay, so a test can see a request whose answer is still held
            // back or will never be sent.
            requests.push_back(record);
            auto it = routes.find({req.method, record.path});
            // A route for the exact method wins over a "*" route for the same path; the query
            // plays no part in the match.
            if (it == routes.end()) it = routes.find({"*", record.path});
            // Copied, because the lock is given up during the delay and before sending, and
            // route() may replace the entry meanwhile.
            if (it != routes.end()) reply = it->second;
            if (reply.delaySeconds > 0) pauseUnlessStopped(lock, reply.delaySeconds);
        }
        if (reply.closeWithoutReply) {
            shutDownConnection(port, req.remote_port);
            return;
        }
        res.status = reply.status;
        for (const auto& [name, value] : reply.headers)
            res.set_header(name, value);
        if (reply.dripSeconds > 0) {
            // The provider runs after handle() has returned and reply is gone, so it shares
            // ownership of the body.
            auto body = std::make_shared<std::string>(reply.body);
            const double pause = reply.dripSeconds;
            res.set_content_provider(body->size(), reply.contentType,
                                     [this, body, pause](size_t offset, size_t, httplib::DataSink& sink) {
                                         {
                                             std::unique_lock<std::mutex> lock(mutex);
                                             // Answering false aborts the transfer, so a half-sent
                                             // body does not hold up the stop.
                                             if (pauseUnlessStopped(lock, pause)) return false;
                                         }
                                         // Sends at most two bytes per pause: a body of 5 bytes
                                         // goes out as 2, 2 and 1, with a pause before each piece.
                                         return sink.write(body->data() + offset,
                                                           std::min<size_t>(2, body->size() - offset));
                                     });
        } else if (reply.chunked) {
            auto body = std::make_shared<std::string>(reply.body);
            res.set_chunked_content_provider(
                reply.contentType, [body](size_t offset, httplib::DataSink& sink) {
                    constexpr size_t kPiece = 64 * 1024;
                    // httplib calls again with the grown offset until done() is called: a body of
                    // 100000 bytes goes out as 65536, then 34464, then the end mark.
                    if (offset < body->size()) {
                        return sink.write(body->data() + offset, std::min(kPiece, body->size() - offset));
                    }
                    sink.done();
                    return true;
                });
        } else {
            res.set_content(reply.body, reply.contentType.c_str());
        }
    }
};

LoopbackServer::LoopbackServer() : state_(std::make_shared<State>()) {
    State& s = *state_;
    // A paused reply occupies its worker thread, so six slow replies can overlap before further
    // requests have to queue.
    s.server.new_task_queue = [] { return new httplib::ThreadPool(6); };
    // One request per connection: no connection outlives its reply, so stopping never waits for one.
    s.server.set_keep_alive_max_count(1);
    auto handler = [&s](const httplib::Request& req, httplib::Response& res) { s.handle(req, res); };
    s.server.Get(".*", handler);
    s.server.Post(".*", handler);
    s.server.Put(".*", handler);
    s.server.Delete(".*", handler);
    s.server.Patch(".*", handler);
    s.server.Options(".*", handler);
    // Binding listens at once, so requests wait in the backlog until the thread accepts them.
    s.port = s.server.bind_to_any_port("127.0.0.1");
    // After a failed bind no thread is started: ok() answers false and the destructor finds
    // nothing to join.
    if (s.port <= 0) return;
    s.thread = std::thread([&s] { s.server.listen_after_bind(); });
    // stop() only reaches a server that runs, so the constructor returns once it does.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (!s.server.is_running() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

LoopbackServer::~LoopbackServer() {
    {
        // Changing the flag under the mutex keeps a handler that has just tested it, but is not
        // waiting yet, from missing the notification.
        std::lock_guard<std::mutex> lock(state_->mutex);
        state_->stopped = true;
    }
    state_->stopping.notify_all();
    // The listening thread ends only after its workers do, so paused handlers are woken first;
    // otherwise the join would wait out their delays.
    state_->server.stop();
    if (state_->thread.joinable()) state_->thread.join();
}

bool LoopbackServer::ok() const {
    return state_->port > 0;
}
int LoopbackServer::port() const {
    return state_->port;
}

std::string LoopbackServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(state_->port) + path;
}

// A second call for the same method and path replaces the reply, while a request already past the
// lookup keeps its copy.
void LoopbackServer::route(const std::string& method, const std::string& path, ScriptedReply reply) {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->routes[{method, path}] = std::move(reply);
}

// Returns a copy, so the test can walk the list while more requests arrive.
std::vector<RecordedRequest> LoopbackServer::requests() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests;
}

size_t LoopbackServer::requestCount() const {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->requests.size();
}

void LoopbackServer::clearRequests() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->requests.clear();
}

std::string LoopbackServer::closedPortUrl(const std::string& path) {
    int port = 9;  // discard: closed on any test machine, should the probe below fail
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd >= 0) {
        // The port stays 0, which asks the system for a free one, and getsockname() tells which it
        // chose. The socket never listens and is closed again, so connections there are refused
        // unless something else takes the port.
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t size = sizeof address;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0 &&
            getsockname(fd, reinterpret_cast<sockaddr*>(&address), &size) == 0) {
            port = ntohs(address.sin_port);
        }
        ::close(fd);
    }
    return "http://127.0.0.1:" + std::to_string(port) + path;
}

}  // namespace engine::test
