#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/WorldService.h"
#include "platform/web/WebRequest.h"
#include "platform/web/WebRequestLimits.h"

namespace engine {

class World;

/// The world's HTTP client, on libcurl's multi interface: requests run while frames go on and
/// end inside the frame phase (World::Frame, per-frame systems), on the main thread, so a
/// routine waiting with WaitForRequest resumes the same frame.
///
/// Every request carries `limits` as they were when it started: connect and total time-outs,
/// a low-speed limit and an answer size cap. TLS peer and host verification are on, only http
/// and https are spoken, and libcurl never raises signals (CURLOPT_NOSIGNAL). Form bodies,
/// answers and the addresses' contents are never logged.
///
/// Redirects (up to limits.maxRedirects, the time-out counting for the whole chain) are followed
/// by the client, not by libcurl, so that every hop is checked before anything is sent there:
/// its address is https, or plain http to this machine only; after an https hop it stays https;
/// and a form is sent again (307, 308) only to the same scheme, host and port. 301, 302 and 303
/// go on as a GET without the form. A refused redirect ends as ConnectionError with the reason.
///
/// Answer statuses of 400 and above end as ProtocolError with the body still readable in
/// text(). A request to an address that is not http(s) ends at once as ConnectionError.
class WebClient : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::Delivery;

    /// Form fields, sent in this order.
    using FormFields = std::vector<std::pair<std::string, std::string>>;

    explicit WebClient(World& world);
    ~WebClient() override;
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    /// POSTs `fields` form-encoded (application/x-www-form-urlencoded).
    std::shared_ptr<WebRequest> PostForm(const std::string& url, const FormFields& fields);
    std::shared_ptr<WebRequest> Get(const std::string& url);
    /// GETs `url` into `target` (see DownloadFile: the old file stays until the whole answer
    /// is in; an error status leaves it untouched). The target's folder must exist.
    std::shared_ptr<WebRequest> Download(const std::string& url, const std::filesystem::path& target);
    /// Ends a running request as Aborted; nothing happens for one that has ended.
    void Abort(const std::shared_ptr<WebRequest>& request);

    /// Drives the transfers and delivers every request that ended. Runs once a frame.
    void FrameStep(float dt) override;
    void Poll();
    /// Blocks up to `milliseconds` until a transfer has something to do, then returns (at once
    /// when nothing runs). For headless runs and tests that wait for the network between frames.
    void WaitForActivity(int milliseconds);
    /// Requests started and not ended yet.
    std::size_t pending() const { return transfers_.size(); }

    /// Bounds for requests started from now on.
    WebRequestLimits limits;

    /// "a=1&b=two%20words": each name and value percent-encoded, in the given order.
    static std::string EncodeForm(const FormFields& fields);

private:
    struct Transfer;
    std::shared_ptr<WebRequest> Start(std::shared_ptr<WebRequest> request, std::unique_ptr<Transfer> transfer);
    void Finish(void* easy, int code);
    /// For an answer that redirects: checks the next address and, when it may be followed,
    /// starts that hop on the same handle (true). Otherwise false, with the refusal (if any)
    /// in the transfer for Finish to report.
    bool FollowRedirect(Transfer& t);
    static std::size_t OnData(char* data, std::size_t size, std::size_t count, void* transfer);
    static std::size_t OnHeader(char* data, std::size_t size, std::size_t count, void* transfer);

    void* multi_ = nullptr;  // CURLM*
    std::map<void*, std::unique_ptr<Transfer>> transfers_;
};

}  // namespace engine
