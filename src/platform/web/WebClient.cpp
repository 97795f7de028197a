#include "platform/web/WebClient.h"

#include <curl/curl.h>

#include <mutex>
#include <string_view>

#include "platform/web/DownloadFile.h"
#include "platform/web/WebAddress.h"

namespace engine {

struct WebClient::Transfer {
    std::shared_ptr<WebRequest> request;
    std::string postBody;  // kept alive for libcurl; never logged
    std::unique_ptr<DownloadFile> file;
    std::size_t cap = 0;
    bool overCap = false;
    bool writeFailed = false;
    char errorBuffer[CURL_ERROR_SIZE] = {};
};

namespace {

void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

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

std::size_t WebClient::OnData(char* data, std::size_t size, std::size_t count, void* user) {
    auto& t = *static_cast<Transfer*>(user);
    const std::size_t n = size * count;
    const std::size_t have = t.file ? t.file->written() : t.request->text_.size();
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
    const bool https = address->scheme == "https";
    const bool download = static_cast<bool>(t->file);
    curl_easy_setopt(easy, CURLOPT_URL, request->url_.c_str());
    curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, https ? "https" : "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, limits.maxRedirects > 0 ? 1L : 0L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, limits.maxRedirects);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, limits.connectTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, download ? limits.downloadTimeoutMs : limits.requestTimeoutMs);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytes);
    curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
    curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &WebClient::OnData);
    curl_easy_setopt(easy, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, t->errorBuffer);
    if (request->method_ == WebRequest::Method::Post) {
        curl_easy_setopt(easy, CURLOPT_POST, 1L);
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
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left))
        if (msg->msg == CURLMSG_DONE) Finish(msg->easy_handle, msg->data.result);
}

void WebClient::WaitForActivity(int milliseconds) {
    if (!multi_ || transfers_.empty()) return;
    curl_multi_poll(multi_, nullptr, 0, milliseconds, nullptr);
}

void WebClient::Finish(void* easy, int codeValue) {
    auto it = transfers_.find(easy);
    if (it == transfers_.end()) return;
    std::unique_ptr<Transfer> t = std::move(it->second);
    transfers_.erase(it);
    curl_multi_remove_handle(multi_, easy);
    const auto code = static_cast<CURLcode>(codeValue);
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    WebRequest& r = *t->request;
    r.responseCode_ = status;

    if (t->overCap || code == CURLE_FILESIZE_EXCEEDED) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.overCap_ = true;
        r.error_ = "Answer larger than " + std::to_string(t->cap) + " bytes";
        r.text_.clear();
    } else if (t->writeFailed) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.error_ = t->file ? t->file->error() : "Cannot keep the answer";
    } else if (code != CURLE_OK) {
        r.result_ = WebRequest::Result::ConnectionError;
        r.error_ = ErrorText(code, t->errorBuffer);
    } else if (status >= 400) {
        r.result_ = WebRequest::Result::ProtocolError;
        r.error_ = "HTTP status " + std::to_string(status);
    } else if (t->file && !t->file->Commit()) {
        r.result_ = WebRequest::Result::DataProcessingError;
        r.error_ = t->file->error();
    } else {
        r.result_ = WebRequest::Result::Success;
    }
    curl_easy_cleanup(easy);
}

}  // namespace engine
