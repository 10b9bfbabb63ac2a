/*
 * Runs HTTP requests on libcurl's multi interface without blocking, and hands their outcomes to
 * the requests' callbacks through the main queue. send() checks the URL and starts a Transfer, or
 * queues a failed reply at once; pump() must be called again and again to move the transfers on,
 * end the overdue ones and turn finished ones into replies. A posted reply carries a Ticket, which
 * keeps the list of queued replies right and stops the reply from touching a client that is gone.
 * cancelAll() raises the generation number, and replies posted under an older one are then
 * ignored.
 */
#include "engine/services/http.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "engine/core/queue.h"
#include "engine/services/clock.h"
#include "engine/services/log.h"

namespace engine::net {

namespace {

constexpr const char* kLogTag = "engine";

// The sizes must match first, as std::equal reads as many characters of b as a has. The casts keep
// characters above 127 from reaching tolower() as negative values.
bool equalsNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

std::string_view trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r' || s.back() == '\n')) {
        s.remove_suffix(1);
    }
    return s;
}

// URLs may carry identities in their query, so lines about requests show what comes before it.
std::string withoutQuery(const std::string& url) {
    // "host/a?id=7#x" gives "host/a"; without either mark the search answers npos and substr()
    // keeps the whole URL.
    return url.substr(0, url.find_first_of("?#"));
}

bool hasLineBreakOrNul(std::string_view s) {
    // The length 3 is given because a view made from the literal alone would end before the NUL.
    return s.find_first_of(std::string_view("\r\n\0", 3)) != s.npos;
}

bool isLoopbackHost(std::string_view host) {
    if (equalsNoCase(host, "localhost") || host == "::1" || host == "[::1]") return true;
    // 127.0.0.0/8, written as a dotted address.
    if (host.substr(0, 4) != "127.") return false;
    return std::all_of(host.begin(), host.end(),
                       [](char c) { return c == '.' || std::isdigit(static_cast<unsigned char>(c)); });
}

void initLibraryOnce() {
    // A function-local static: thread-safe, once per process.
    static const CURLcode result = curl_global_init(CURL_GLOBAL_DEFAULT);
    if (result != CURLE_OK)
        log::tagged(kLogTag, log::Level::Error, "HTTP: curl_global_init failed: %s",
                    curl_easy_strerror(result));
}

std::string describe(const Request& request) {
    std::string line = std::string(methodName(request.method())) + " " + withoutQuery(request.url());
    if (!request.tag().empty()) line += " [" + request.tag() + "]";
    return line;
}

}  // namespace

const char* methodName(Method method) {
    return method == Method::Post ? "POST" : "GET";
}

std::string findHeader(const Headers& headers, const std::string& name) {
    for (const auto& [key, value] : headers) {
        if (equalsNoCase(key, name)) return value;
    }
    return "";
}

const std::string& Reply::tag() const {
    static const std::string kNone;
    return request ? request->tag() : kNone;
}

Ptr<Request> Request::make(Method method, std::string url) {
    Ptr<Request> request(new Request(method, std::move(url)));
    request->release();  // the pointer holds the only reference
    return request;
}

void Request::setHeader(const std::string& name, const std::string& value) {
    // Every header of that name goes, whatever its case, and the new one is added at the end: X-A,
    // X-B and then x-a leaves X-B, x-a.
    headers_.erase(std::remove_if(headers_.begin(), headers_.end(),
                                  [&](const auto& h) { return equalsNoCase(h.first, name); }),
                   headers_.end());
    headers_.emplace_back(name, value);
}

// One running transfer. Owns its easy handle and everything libcurl points into.
struct Client::Transfer {
    Ptr<Request> request;
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    std::string line;
    std::string body;
    Headers headers;
    size_t maxBody = 0;
    bool overLimit = false;
    int64_t started = 0;   // steady nanoseconds of engine::clock() at send
    int64_t deadline = 0;  // when it is ended as timed out; 0: never
    // Starts zeroed: a first character of 0 tells finish() that libcurl wrote no text of its own.
    char errorBuffer[CURL_ERROR_SIZE] = {};

    ~Transfer() {
        // The handle goes before the list it points to, and by now it must no longer belong to the
        // multi handle.
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }
};

// Travels with a posted reply. Whether the reply runs or the queue drops it, the ticket's end takes
// it off the client's list of queued replies.
struct Client::Ticket {
    // Expires with the client; the raw pointer below may be followed only while this holds.
    std::weak_ptr<void> alive;
    Client* client;
    uint64_t generation;
    uint64_t id;

    ~Ticket() {
        if (!alive.expired()) client->forget(generation, id);
    }
};

Client& Client::shared() {
    // Never destroyed: replies may sit in the queue until the very end of the process.
    static Client* client = new Client();
    return *client;
}

Client::Client() : alive_(std::make_shared<char>(0)) {
    initLibraryOnce();
    const char* loopbackOnly = std::getenv("ORV_HTTP_LOOPBACK_ONLY");
    loopbackOnly_ = loopbackOnly && std::string_view(loopbackOnly) == "1";
    multi_ = curl_multi_init();
    if (!multi_) log::tagged(kLogTag, log::Level::Error, "HTTP: curl_multi_init failed");
}

Client::~Client() {
    // Takes the easy handles out before the multi handle is cleaned up. Replies still in the queue
    // find alive expired afterwards and do nothing.
    cancelAll();
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
}

void Client::send(Ptr<Request> request) {
    if (!request) {
        log::tagged(kLogTag, log::Level::Warn, "HTTP: send without a request ignored");
        return;
    }
    std::string line = describe(*request);
    // Moves line into the reply's queue entry, so it may run only once per send(); each use
    // returns straight after. The request's callback then comes through the main queue, as for a
    // transfer that ran.
    auto fail = [&](CURLcode code) {
        log::tagged(kLogTag, log::Level::Info, "HTTP %s failed: %s", line.c_str(), curl_easy_strerror(code));
        Reply reply;
        reply.request = request;
        reply.errorText = curl_easy_strerror(code);
        postReply(std::move(reply), std::move(line));
    };
    if (!multi_) return fail(CURLE_FAILED_INIT);

    // The URL is checked here, strictly (no guessed scheme), so the transfer sees only what passed.
    const std::string& url = request->url();
    if (url.empty() || url.find('\0') != std::string::npos) return fail(CURLE_URL_MALFORMAT);
    CURLU* parsed = curl_url();
    if (!parsed) return fail(CURLE_OUT_OF_MEMORY);
    char* scheme = nullptr;
    char* host = nullptr;
    const bool wellFormed = curl_url_set(parsed, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK &&
                            curl_url_get(parsed, CURLUPART_SCHEME, &scheme, 0) == CURLUE_OK;
    if (wellFormed) curl_url_get(parsed, CURLUPART_HOST, &host, 0);  // none for some schemes
    const std::string schemeText = scheme ? scheme : "";
    const bool loopback = host && isLoopbackHost(host);
    curl_free(scheme);
    curl_free(host);
    curl_url_cleanup(parsed);
    if (!wellFormed) return fail(CURLE_URL_MALFORMAT);
    const auto& allowed = settings_.allowedSchemes;
    if (std::none_of(allowed.begin(), allowed.end(),
                     [&](const std::string& s) { return equalsNoCase(s, schemeText); })) {
        return fail(CURLE_UNSUPPORTED_PROTOCOL);
    }
    if (loopbackOnly_ && !loopback) {
        log::tagged(kLogTag, log::Level::Warn, "HTTP %s refused: only loopback hosts may be contacted",
                    line.c_str());
        return fail(CURLE_COULDNT_RESOLVE_HOST);
    }

    // On the heap, so the addresses given to libcurl below stay the same when the pointer moves
    // into transfers_.
    auto transfer = std::make_unique<Transfer>();
    Transfer& t = *transfer;
    t.request = request;
    t.line = line;
    t.maxBody = settings_.maxBodyBytes;
    // A positive limit of the request wins over the general one. With 1.5 the deadline lies
    // 1500000000 ns after started; when neither is positive it stays 0 and the transfer has no
    // limit in total.
    const double limit = request->timeLimit() > 0 ? request->timeLimit() : settings_.totalTimeLimit;
    t.started = clock().steadyNanos();
    if (limit > 0) t.deadline = t.started + static_cast<int64_t>(std::ceil(limit * 1e9));
    t.easy = curl_easy_init();
    if (!t.easy) return fail(CURLE_FAILED_INIT);
    CURL* easy = t.easy;

    // libcurl takes the list joined by commas. It is given for redirects too, because libcurl
    // follows those itself and their targets do not come through the check above.
    std::string protocols;
    for (const auto& s : allowed)
        protocols += (protocols.empty() ? "" : ",") + s;

    curl_easy_setopt(easy, CURLOPT_PRIVATE, &t);
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, protocols.c_str());
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, protocols.c_str());
    // With no redirects allowed a 302 is the final answer, and finish() reports it as the failure
    // "HTTP 302".
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, settings_.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, settings_.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t.errorBuffer);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    if (loopback) curl_easy_setopt(easy, CURLOPT_PROXY, "");  // never through a proxy

    const long connectMs = std::lround(std::max(0.0, settings_.connectTimeout) * 1000.0);
    // 0 would make libcurl use its own default, so the shortest wait is 1 ms; 2.5 seconds gives
    // 2500.
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, connectMs > 0 ? connectMs : 1L);
    if (settings_.readTimeout > 0) {
        // Ends a transfer that stays below 1 byte per second for this long. The time is in whole
        // seconds and 0 would turn the test off, so 0.5 is rounded up to 1.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::ceil(settings_.readTimeout)));
    }
    // The limit runs on the context's clock (endOverdue); libcurl's own timer holds it in real time
    // too, for a clock that does not move.
    if (limit > 0) curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, std::max(1L, std::lround(limit * 1000.0)));
    // Refuses a body whose announced length is too large before it is read; onBody catches those
    // whose length is not announced.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(settings_.maxBodyBytes));

    curl_write_callback onBody = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* tr = static_cast<Transfer*>(user);
        const size_t bytes = size * count;
        // The room left is computed with min() so that the unsigned subtraction cannot wrap. With
        // a limit of 100 and 80 bytes held, 20 remain and a block of 30 ends the transfer.
        if (bytes > tr->maxBody - std::min(tr->maxBody, tr->body.size())) {
            tr->overLimit = true;
            return bytes == 0 ? 1 : 0;  // any other count aborts the transfer
        }
        tr->body.append(data, bytes);
        return bytes;
    };
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, onBody);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, &t);
    curl_write_callback onHeader = [](char* data, size_t size, size_t count, void* user) -> size_t {
        auto* tr = static_cast<Transfer*>(user);
        const std::string_view text(data, size * count);
        if (text.substr(0, 5) == "HTTP/") {
            tr->headers.clear();  // a new response begins (an interim 1xx came before)
        } else if (const size_t colon = text.find(':'); colon != text.npos) {
            tr->headers.emplace_back(std::string(trim(text.substr(0, colon))),
                                     std::string(trim(text.substr(colon + 1))));
        }
        return size * count;
    };
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, onHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, &t);

    // Note which headers the caller gave, so that the defaults below are added only where one is
    // lacking. A dropped malformed header does not count.
    bool hasContentType = false;
    bool hasExpect = false;
    for (const auto& [name, value] : request->headers()) {
        if (name.empty() || hasLineBreakOrNul(name) || hasLineBreakOrNul(value) ||
            name.find(':') != name.npos) {
            log::tagged(kLogTag, log::Level::Warn, "HTTP %s: malformed header dropped", line.c_str());
            continue;
        }
        hasContentType = hasContentType || equalsNoCase(name, "Content-Type");
        hasExpect = hasExpect || equalsNoCase(name, "Expect");
        // "Name;" is libcurl's way of sending a header with an empty value.
        const std::string text = value.empty() ? name + ";" : name + ": " + value;
        t.headerList = curl_slist_append(t.headerList, text.c_str());
    }
    if (request->method() == Method::Post) {
        if (!hasContentType) {
            t.headerList = curl_slist_append(t.headerList, "Content-Type: application/x-www-form-urlencoded");
        }
        const std::string& body = request->body();
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // Set before the body is copied: libcurl then copies that many bytes and does not stop at
        // a NUL. The copy lets the request change while the transfer runs.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
        curl_easy_setopt(easy, CURLOPT_COPYPOSTFIELDS, body.data());
    } else {
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    if (!hasExpect)
        t.headerList = curl_slist_append(t.headerList, "Expect:");  // no "100-continue" round trip
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, t.headerList);

    if (curl_multi_add_handle(static_cast<CURLM*>(multi_), easy) != CURLM_OK) return fail(CURLE_FAILED_INIT);
    transfers_.push_back(std::move(transfer));
}

void Client::pump() {
    if (transfers_.empty() || !multi_) return;
    auto* multi = static_cast<CURLM*>(multi_);
    int running = 0;
    curl_multi_perform(multi, &running);
    // Runs before the messages are read, so a transfer that finished in this call but is past its
    // deadline still ends as timed out.
    endOverdue();
    int left = 0;
    while (CURLMsg* message = curl_multi_info_read(multi, &left)) {
        if (message->msg != CURLMSG_DONE) continue;
        auto it = std::find_if(transfers_.begin(), transfers_.end(),
                               [&](const auto& t) { return t->easy == message->easy_handle; });
        if (it == transfers_.end()) continue;
        const CURLcode result = message->data.result;  // read before the handle goes
        std::unique_ptr<Transfer> transfer = takeTransfer(static_cast<size_t>(it - transfers_.begin()));
        finish(transfer.get(), result);
    }
}

void Client::endOverdue() {
    const int64_t now = clock().steadyNanos();
    // i moves on only past a transfer that stays, as takeTransfer() shifts the next one into its
    // place. The deadline itself already counts as overdue.
    for (size_t i = 0; i < transfers_.size();) {
        Transfer& t = *transfers_[i];
        if (t.deadline == 0 || now < t.deadline) {
            ++i;
            continue;
        }
        std::unique_ptr<Transfer> transfer = takeTransfer(i);
        // In libcurl's own words for its timer.
        std::snprintf(transfer->errorBuffer, sizeof transfer->errorBuffer,
                      "Operation timed out after %lld milliseconds with %zu bytes received",
                      static_cast<long long>((now - transfer->started) / 1000000), transfer->body.size());
        finish(transfer.get(), CURLE_OPERATION_TIMEDOUT);
    }
}

// The later entries move down by one, so indexes and iterators found before are stale. Taking the
// handle out of the multi handle must come before the transfer's end, which cleans the handle up.
std::unique_ptr<Client::Transfer> Client::takeTransfer(size_t index) {
    std::unique_ptr<Transfer> transfer = std::move(transfers_[index]);
    transfers_.erase(transfers_.begin() + static_cast<std::ptrdiff_t>(index));
    curl_multi_remove_handle(static_cast<CURLM*>(multi_), transfer->easy);
    return transfer;
}

void Client::finish(Transfer* t, int resultCode) {
    const auto result = static_cast<CURLcode>(resultCode);
    Reply reply;
    reply.request = t->request;
    long status = 0;
    curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &status);
    reply.statusCode = status;
    reply.headers = std::move(t->headers);
    if (result != CURLE_OK) {
        // Stopping from onBody reaches this point as a write error, so overLimit is what tells a
        // body that was too large from other failures.
        if (t->overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            reply.errorText = curl_easy_strerror(CURLE_FILESIZE_EXCEEDED);
        } else {
            reply.errorText = t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(result);
        }
    } else if (status < 200 || status > 299) {
        // A 404 ends up here with the error text "HTTP 404" and still hands on its body, whereas a
        // transfer that broke off leaves the body out.
        reply.errorText = "HTTP " + std::to_string(status);
        reply.body = std::move(t->body);
    } else {
        reply.succeeded = true;
        reply.body = std::move(t->body);
    }
    if (!reply.succeeded) {
        log::tagged(kLogTag, log::Level::Info, "HTTP %s failed: %s", t->line.c_str(),
                    reply.errorText.c_str());
    }
    postReply(std::move(reply), std::move(t->line));
}

void Client::postReply(Reply reply, std::string line) {
    const uint64_t id = nextTicket_++;
    // Listed before the post, so that the ticket finds its entry whenever it ends.
    queued_.emplace_back(id, std::move(line));
    // Made in place: a temporary ticket's end would forget the reply at once.
    std::shared_ptr<Ticket> ticket(new Ticket{alive_, this, generation_, id});
    // Copies of this function share one ticket, so the entry is forgotten when the last copy goes,
    // or earlier by deliver().
    MainQueue::shared().post([ticket, reply = std::move(reply)] {
        if (!ticket->alive.expired()) ticket->client->deliver(ticket->generation, ticket->id, reply);
    });
}

void Client::forget(uint64_t generation, uint64_t id) {
    if (generation != generation_) return;  // cancelAll() already forgot it
    queued_.erase(
        std::remove_if(queued_.begin(), queued_.end(), [id](const auto& q) { return q.first == id; }),
        queued_.end());
}

void Client::deliver(uint64_t generation, uint64_t id, const Reply& reply) {
    if (generation != generation_) return;  // cancelled after it was posted
    forget(generation, id);                 // no longer in flight once its callback runs
    const Request* request = reply.request.get();
    if (request && request->callback()) {
        const Request::Callback callback = request->callback();  // the request may be changed inside
        callback(*this, reply);
    }
}

size_t Client::inFlight() const {
    // No send counts twice: a transfer leaves transfers_ before its reply enters queued_.
    return transfers_.size() + queued_.size();
}

std::vector<std::string> Client::describeInFlight() const {
    std::vector<std::string> lines;
    for (const auto& t : transfers_)
        lines.push_back(t->line);
    for (const auto& [id, line] : queued_)
        lines.push_back(line + " (reply queued)");
    return lines;
}

void Client::cancelAll() {
    // Replies posted under generation 3 no longer match once this makes it 4, so their callbacks
    // do not run.
    ++generation_;
    queued_.clear();
    auto* multi = static_cast<CURLM*>(multi_);
    for (auto& t : transfers_) {
        // Must precede clear(), whose destructors clean the easy handles up.
        if (multi) curl_multi_remove_handle(multi, t->easy);
    }
    transfers_.clear();
}

bool Client::waitForActivity(int ms) {
    if (transfers_.empty() || !multi_) return false;
    int ready = 0;
    // Waits only; the transfers move on at the next pump(). The true below says there was
    // something to wait for, not that data came within ms.
    curl_multi_poll(static_cast<CURLM*>(multi_), nullptr, 0, std::max(0, ms), &ready);
    return true;
}

}  // namespace engine::net
