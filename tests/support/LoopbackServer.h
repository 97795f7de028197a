#pragma once

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace httplib {
class Server;
}

namespace testsupport {

/// A real HTTP server on 127.0.0.1 (cpp-httplib) on a free port, for tests of what goes over
/// the wire. Each path answers with the reply set for it (404 "no route" otherwise); every
/// request is recorded as it arrived, body byte for byte. A reply marked `hold` answers only
/// once Release() is called or the server stops, which is how a test makes a client time out
/// without depending on how fast the machine is.
class LoopbackServer {
public:
    struct Reply {
        int status = 200;
        std::string body;
        std::string contentType = "text/plain; charset=utf-8";
        bool hold = false;
        std::string location = {};  ///< Sent as the Location header when not empty (redirects).
    };
    struct Seen {
        std::string method;
        std::string path;
        std::string body;
        std::string contentType;
    };

    LoopbackServer();
    ~LoopbackServer();
    LoopbackServer(const LoopbackServer&) = delete;
    LoopbackServer& operator=(const LoopbackServer&) = delete;

    void Set(const std::string& path, Reply reply);
    /// Lets every reply held so far go (later ones are held again).
    void Release();
    /// Forgets every reply and every recorded request.
    void Clear();

    int port() const { return port_; }
    /// "http://127.0.0.1:<port>"
    std::string base() const;
    std::vector<Seen> seen() const;

    /// A port on 127.0.0.1 nobody listens on (bound, then closed), for refused connections.
    static int ClosedPort();

private:
    void Handle(const std::string& method, const std::string& path, const std::string& body,
                const std::string& contentType, int& status, std::string& out, std::string& outType,
                std::string& outLocation);

    std::unique_ptr<httplib::Server> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    int releases_ = 0;
    bool stopping_ = false;
    std::map<std::string, Reply> replies_;
    std::vector<Seen> seen_;
};

}  // namespace testsupport
