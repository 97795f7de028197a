/*
 * Serves canned replies over real HTTP and records what clients send. The listening runs on its
 * own thread and requests reach Handle from the server's threads, so replies, recorded requests
 * and the hold state share one mutex. Held requests wait on a condition variable until Release or
 * the destructor wakes them.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>

namespace testsupport {

LoopbackServer::LoopbackServer() : server_(std::make_unique<httplib::Server>()) {
    auto handler = [this](const httplib::Request& req, httplib::Response& res) {
        int status = 404;
        std::string body, type, location;
        Handle(req.method, req.path, req.body, req.get_header_value("Content-Type"), status, body, type, location);
        res.status = status;
        res.set_content(body, type.c_str());
        if (!location.empty()) res.set_header("Location", location);
    };
    server_->Get(".*", handler);
    server_->Post(".*", handler);
    // Binding happens before the thread starts, so the port is known by the time the constructor
    // returns.
    port_ = server_->bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    // stop() is ignored by a server whose accept loop has not begun, so wait for it.
    while (!server_->is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex and announced before the server stops: a handler still waiting on a
        // held reply would otherwise keep the thread from finishing, and the join would hang.
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    if (thread_.joinable()) thread_.join();
}

void LoopbackServer::Handle(const std::string& method, const std::string& path, const std::string& body,
                            const std::string& contentType, int& status, std::string& out, std::string& outType,
                            std::string& outLocation) {
    std::unique_lock lock(mutex_);
    // Recorded before the lookup, so requests that get a 404 or are held show up in seen() too.
    seen_.push_back({method, path, body, contentType});
    auto it = replies_.find(path);
    if (it == replies_.end()) {
        status = 404;
        out = "no route";
        outType = "text/plain";
        return;
    }
    // Copied because waiting gives up the mutex, and Set or Clear may then change the map entry.
    const Reply reply = it->second;
    if (reply.hold) {
        // Each held request remembers the count on arrival: one that arrives at 2 goes once it
        // reaches 3, while one arriving after that waits for 4. A plain flag would let later
        // requests through as well.
        const int at = releases_;
        released_.wait(lock, [this, at] { return stopping_ || releases_ > at; });
    }
    status = reply.status;
    out = reply.body;
    outType = reply.contentType;
    outLocation = reply.location;
}

void LoopbackServer::Set(const std::string& path, Reply reply) {
    std::lock_guard lock(mutex_);
    replies_[path] = std::move(reply);
}

void LoopbackServer::Release() {
    {
        std::lock_guard lock(mutex_);
        ++releases_;
    }
    released_.notify_all();
}

void LoopbackServer::Clear() {
    std::lock_guard lock(mutex_);
    replies_.clear();
    seen_.clear();
}

std::string LoopbackServer::base() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::vector<LoopbackServer::Seen> LoopbackServer::seen() const {
    std::lock_guard lock(mutex_);
    // Returns a copy made under the lock, so a caller can walk it while new requests come in.
    return seen_;
}

int LoopbackServer::ClosedPort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system pick a free port, which getsockname then reads back. If either call
    // fails, the result is 0.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) == 0)
        port = ntohs(addr.sin_port);
    ::close(fd);
    return port;
}

}  // namespace testsupport
