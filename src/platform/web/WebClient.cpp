/*
 * Runs HTTP requests without blocking the frame. Start turns a request into a Transfer with its
 * own easy handle and adds it to multi_; Poll then drives all handles, during which OnHeader and
 * OnData receive the answer. For a handle that is done, Finish either lets FollowRedirect start
 * the next hop on the same handle or writes the result into the request and drops the Transfer.
 * transfers_ owns what is running, keyed by handle, so a request that fails in Start never appears
 * there.
 */
#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>
#include <string_view>

#include "platform/web/DownloadFile.h"
#include "platform/web/WebAddress.h"

namespace engine {

// State of one request across all its hops. libcurl holds raw pointers to this object, its form
// body and its error buffer, so it lives on the heap and must outlast the handle's use; moving the
// unique_ptr into the map does not change its address.
struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    void* easy = nullptr;  // CURL*
    std::string postBody;  // kept alive for libcurl; never logged
    std::unique_ptr<DownloadFile> file;
    std::size_t cap = 0;
    bool overCap = false;
    bool writeFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Redirects, followed by hand (see FollowRedirect).
    std::string at;             // the address of the hop running now
    bool posting = false;       // this hop sends the form
    bool wasSecure = false;     // some hop so far was https: no plain http from then on
    bool locationSeen = false;  // the answer of this hop names a Location
    long redirects = 0;
    long maxRedirects = 0;
    long timeoutMs = 0;  // for the whole chain of hops
    std::chrono::steady_clock::time_point started;
    std::string refused;  // why a redirect was not followed; empty when none was refused
};

namespace {

// libcurl's global set-up has to precede the first handle and is shared by the process, so further
// clients skip it.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsRedirect(long status) { return status >= 300 && status <= 399; }

// Gives 0 while no answer has come, which IsRedirect rejects.
long ResponseCode(CURL* easy) {
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    return status;
}

/// The absolute address a redirect answer points at, or none (not a redirect, no Location).
std::optional<std::string> RedirectTarget(CURL* easy) {
    if (!IsRedirect(ResponseCode(easy))) return std::nullopt;
    char* next = nullptr;
    if (curl_easy_getinfo(easy, CURLINFO_REDIRECT_URL, &next) != CURLE_OK || !next) return std::nullopt;
    // Copied because the string belongs to the handle, which is about to be used for the next hop.
    return std::string(next);
}

// The general text for the code comes first, then the handle's own detail when libcurl wrote one.
std::string ErrorText(CURLcode code, const char* buffer) {
    std::string text = curl_easy_strerror(code);
    if (buffer && *buffer) {
        std::string detail = buffer;
        while (!detail.empty() && (detail.back() == '\n' || detail.back() == '\r')) detail.pop_back();
        text += ": " + detail;
    }
    return text;
}

}  // namespace

WebClient::WebClient(World&) {
    GlobalInit();
    multi_ = curl_multi_init();
}

// Handles leave multi_ before they are cleaned up, and multi_ goes last, the order libcurl
// requires. Callers may still hold the requests, so each is marked as ended; clearing the map then
// removes partial download files.
WebClient::~WebClient() {
    for (auto& [easy, t] : transfers_) {
        curl_multi_remove_handle(multi_, easy);
        curl_easy_cleanup(easy);
        t->request->result_ = WebRequest::Result::Aborted;
        t->request->error_ = "Request aborted";
    }
    transfers_.clear();
    if (multi_) curl_multi_cleanup(multi_);
}

std::string WebClient::EncodeForm(const FormFields& fields) {
    std::string body;
    for (const auto& [name, value] : fields) {
        if (!body.empty()) body += '&';
        // For a length of 0 libcurl measures the string itself, which still works for an empty
        // field because data() ends in a null; the field "a" with no value becomes "a=".
        char* n = curl_easy_escape(nullptr, name.data(), static_cast<int>(name.size()));
        char* v = curl_easy_escape(nullptr, value.data(), static_cast<int>(value.size()));
        if (n) body += n;
        body += '=';
        if (v) body += v;
        curl_free(n);
        curl_free(v);
    }
    return body;
}

// Returning anything but n tells libcurl to stop, and the flag set beforehand tells Finish why.
// Since redirect bodies are dropped here, the text or file is still empty when the final answer
// starts.
std::size_t WebClient::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    // The body of a redirect that will be followed (or refused) is nobody's answer.
    if (t.maxRedirects > 0 && t.locationSeen && IsRedirect(ResponseCode(t.easy))) return n;
    const std::size_t have = t.file ? t.file->written() : t.request->text_.size();
    // Compares by subtraction so that a sum cannot overflow, and the first test keeps cap - n from
    // wrapping. With a cap of 100, 90 bytes held and 20 arriving, 90 > 80 stops the transfer.
    if (n > t.cap || have > t.cap - n) {
        t.overCap = true;
        return 0;  // ends the transfer with CURLE_WRITE_ERROR
    }
    if (t.file) {
        if (!t.file->Write(std::string_view(data, n))) {
            t.writeFailed = true;
            return 0;
        }
    } else {
        t.request->text_.append(data, n);
    }
    return n;
}

// libcurl passes one header line per call, without a terminating null, hence the view with an
// explicit length. Names are compared ignoring case because servers may send "location:" or
// "Location:". OnData uses the outcome to tell a redirect from a 3xx answer whose body should be
// kept.
std::size_t WebClient::OnHeader(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::string_view line(data, size * count);
    auto starts = [&](std::string_view word) {
        return line.size() >= word.size() && std::equal(word.begin(), word.end(), line.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
               });
    };
    if (starts("HTTP/")) t.locationSeen = false;  // a new answer (also after a 100 Continue)
    else if (starts("location:")) t.locationSeen = true;
    return size * count;
}

std::shared_ptr<WebRequest> WebClient::PostForm(const std::string& url, const FormFields& fields) {
    auto t = std::make_unique<Transfer>();
    t->postBody = EncodeForm(fields);
    t->cap = limits.maxAnswerBytes;
    return Start(std::make_shared<WebRequest>(WebRequest::Method::Post, url), std::move(t));
}

std::shared_ptr<WebRequest> WebClient::Get(const std::string& url) {
    auto t = std::make_unique<Transfer>();
    t->cap = limits.maxAnswerBytes;
    return Start(std::make_shared<WebRequest>(WebRequest::Method::Get, url), std::move(t));
}

std::shared_ptr<WebRequest> WebClient::Download(const std::string& url, const std::filesystem::path& target) {
    auto t = std::make_unique<Transfer>();
    t->file = std::make_unique<DownloadFile>(target);
    t->cap = limits.maxDownloadBytes;
    auto request = std::make_shared<WebRequest>(WebRequest::Method::Get, url);
    request->downloadPath_ = target;
    return Start(std::move(request), std::move(t));
}

// Returns a request in every case; one that could not start already carries its result. On those
// early returns the Transfer is destroyed, which also removes a part file that had been opened.
// The address is checked first, so a bad one creates no file.
std::shared_ptr<WebRequest> WebClient::Start(std::shared_ptr<WebRequest> request, std::unique_ptr<Transfer> t) {
    t->request = request;
    const auto address = WebAddress::Parse(request->url_);
    if (!address) {
        request->result_ = WebRequest::Result::ConnectionError;
        request->error_ = "Not an http or https address";
        return request;
    }
    if (t->file && !t->file->Open()) {
        request->result_ = WebRequest::Result::DataProcessingError;
        request->error_ = t->file->error();
        return request;
    }
    CURL* easy = curl_easy_init();
    if (!multi_ || !easy) {
        if (easy) curl_easy_cleanup(easy);
        request->result_ = WebRequest::Result::ConnectionError;
        request->error_ = "The web client could not start a request";
        return request;
    }
    const bool download = static_cast<bool>(t->file);
    t->easy = easy;
    t->at = request->url_;
    t->posting = request->method_ == WebRequest::Method::Post;
    t->wasSecure = address->scheme == "https";
    // A negative limit counts as 0, which switches following off.
    t->maxRedirects = std::max(0L, limits.maxRedirects);
    t->timeoutMs = download ? limits.downloadTimeoutMs : limits.requestTimeoutMs;
    t->started = std::chrono::steady_clock::now();
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 0L);  // followed by hand, each hop checked
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, t->timeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    // Lets libcurl refuse an answer whose announced length is over the cap; OnData counts the
    // bytes as well, for answers that announce none.
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_HEADERFUNCTION, &WebClient::OnHeader);
    curl_easy_setopt(easy, CURLOPT_HEADERDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    if (request->method_ == WebRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
        // libcurl keeps this pointer without copying, and a repeated form after 307 or 308 reads
        // the same buffer again.
        curl_easy_setopt(easy, CURLOPT_POSTFIELDS, t->postBody.c_str());
        curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->postBody.size()));
    }
    if (curl_multi_add_handle(multi_, easy) != CURLM_OK) {
        curl_easy_cleanup(easy);
        request->result_ = WebRequest::Result::ConnectionError;
        request->error_ = "The web client could not start a request";
        return request;
    }
    transfers_.emplace(easy, std::move(t));
    return request;
}

void WebClient::Abort(const std::shared_ptr<WebRequest>& request) {
    // The map is keyed by handle, which callers do not have, so the request is searched for. One
    // that has ended is no longer in the map and keeps its result.
    for (auto it = transfers_.begin(); it != transfers_.end(); ++it) {
        if (it->second->request != request) continue;
        curl_multi_remove_handle(multi_, it->first);
        curl_easy_cleanup(it->first);
        request->result_ = WebRequest::Result::Aborted;
        request->error_ = "Request aborted";
        transfers_.erase(it);  // the DownloadFile removes its partial file
        return;
    }
}

void WebClient::FrameStep(float) { Poll(); }

void WebClient::Poll() {
    if (!multi_ || transfers_.empty()) return;
    int running = 0;
    curl_multi_perform(multi_, &running);
    int left = 0;
    // The message becomes invalid once its handle leaves multi_, so its handle and result are
    // passed on as values before Finish removes it. A hop added by Finish gets going at the next
    // perform call.
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

// Only waits; a Poll must follow to move data and deliver results.
void WebClient::WaitForActivity(int milliseconds) {
    if (!multi_ || transfers_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

void WebClient::Finish(void* easy, int codeValue) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    // Removed first because a handle still in multi_ could not be added again for the next hop.
    curl_multi_remove_handle(multi_, easy);
    const auto code = static_cast<CURLcode>(codeValue);
    // When a hop was started, the Transfer stays in the map and the request still counts as
    // pending.
    if (code == CURLE_OK && FollowRedirect(*it->second)) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    WebRequest& r = *t->request;
    r.responseCode_ = status;

    // The order of the tests matters. A stop by OnData also arrives as a libcurl error, so its two
    // flags are read before the general code. The status is tested before Commit, so that a 404
    // page does not replace the target file.
    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.overCap_ = true;
        r.error_ = "Answer larger than " + std::to_string(t->cap) + " bytes";
        // A cut-off answer is not left to be taken for a whole one.
        r.text_.clear();
    } else if (t->writeFailed) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.error_ = t->file ? t->file->error() : "Cannot keep the answer";
    } else if (code != CURLE_OK) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = ErrorText(code, t->errorBuffer);
    } else if (!t->refused.empty()) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = t->refused;
    } else if (status >= 400) {
        r.result_ = WebRequest::Result::ProtocolError;
        r.error_ = "HTTP status " + std::to_string(status);
    } else if (t->file && !t->file->Commit()) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.error_ = t->file->error();
    } else {
        r.result_ = WebRequest::Result::Success;
    }
    // The handle is kept until here because the status and error text are read from it and its
    // buffer.
    curl_easy_cleanup(easy);
}

bool WebClient::FollowRedirect(Transfer& t) {
    CURL* easy = t.easy;
    if (t.maxRedirects == 0) return false;  // a redirect answer is then the answer
    const std::optional<std::string> next = RedirectTarget(easy);
    if (!next) return false;
    const long status = ResponseCode(easy);
    // Parsed from the current hop, not from the first address, because the origin comparison
    // concerns the host that just answered.
    const auto from = WebAddress::Parse(t.at);
    const auto to = WebAddress::Parse(*next);
    // 301, 302 and 303 go on as a GET without the form, as browsers and libcurl do; 307 and 308
    // send the same request again.
    const bool repost = t.posting && (status == 307 || status == 308);
    if (t.redirects >= t.maxRedirects)
        t.refused = "Too many redirects (more than " + std::to_string(t.maxRedirects) + ")";
    else if (!to) t.refused = "Redirect to an address that is not http or https refused";
    else if (t.wasSecure && to->scheme != "https") t.refused = "Redirect from https to plain http refused";
    else if (!to->IsSecureOrLoopback()) t.refused = "Redirect to plain http off this machine refused";
    else if (repost && (!from || !from->SameOrigin(*to))) t.refused = "Redirect of a form to another host refused";
    // The first matching reason stands. redirects counts hops already followed, so with a limit of
    // 5 the sixth redirect is refused.
    if (!t.refused.empty()) return false;

    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                             t.started);
    // libcurl times each hop separately, so the next one gets only what remains: 30000 ms with
    // 12000 spent leaves 18000. Zero must not be passed on, as libcurl reads it as no time limit.
    const long left = t.timeoutMs - static_cast<long>(spent.count());
    if (left <= 0) {
        t.refused = "Timeout was reached while following redirects";
        return false;
    }
    t.at = *next;
    t.wasSecure = t.wasSecure || to->scheme == "https";
    ++t.redirects;
    // Once the form is dropped it stays dropped: a later 307 repeats the GET and may lead to
    // another host.
    if (t.posting && !repost) {
        t.posting = false;
        curl_easy_setopt(easy, CURLOPT_HTTPGET, 1L);
    }
    curl_easy_setopt(easy, CURLOPT_URL, t.at.c_str());
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, left);
    // Keeps an earlier hop's message out of the error text for this one.
    t.errorBuffer[0] = '\0';
    if (curl_multi_add_handle(multi_, easy) == CURLM_OK) return true;
    t.refused = "The web client could not follow a redirect";
    return false;
}

}  // namespace engine
