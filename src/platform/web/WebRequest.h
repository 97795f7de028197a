#pragma once

#include <filesystem>
#include <string>

namespace engine {

/// One web request made through WebClient, and its outcome once it has ended.
///
/// The client fills the outcome on the main thread, inside its frame phase; the object is
/// shared (std::shared_ptr) between the client and whoever waits for it, so dropping your
/// handle early is safe. Nothing here is ever logged by the engine: the answer and the form
/// body may carry what the backend considers private.
class WebRequest {
public:
    enum class Result {
        InProgress,           ///< Not ended yet.
        Success,              ///< An answer with a status below 400 arrived in full.
        ConnectionError,      ///< No answer: refused, unreachable, name not found, TLS failure, time-out.
        ProtocolError,        ///< The server answered with a status of 400 or above.
        DataProcessingError,  ///< The answer could not be taken: larger than the cap, or the file could not be written.
        Aborted,              ///< Abort() or the client went away first.
    };
    enum class Method { Get, Post };

    WebRequest(Method method, std::string url) : method_(method), url_(std::move(url)) {}

    Method method() const { return method_; }
    const std::string& url() const { return url_; }

    bool isDone() const { return result_ != Result::InProgress; }
    Result result() const { return result_; }
    /// Ended without an answer to use: every result but Success (and InProgress).
    bool isError() const { return isDone() && result_ != Result::Success; }
    /// Ended because the answer was larger than the request's cap (a DataProcessingError).
    bool overCap() const { return overCap_; }
    /// HTTP status of the answer; 0 when none arrived.
    long responseCode() const { return responseCode_; }
    /// Why it failed, for a log line; empty on success. Never contains the form body.
    const std::string& error() const { return error_; }
    /// The answer's body as received (empty for downloads, which go to their file).
    const std::string& text() const { return text_; }
    /// For a download, the file the answer was written to; empty otherwise.
    const std::filesystem::path& downloadPath() const { return downloadPath_; }

private:
    friend class WebClient;

    Method method_;
    std::string url_;
    Result result_ = Result::InProgress;
    long responseCode_ = 0;
    bool overCap_ = false;
    std::string error_;
    std::string text_;
    std::filesystem::path downloadPath_;
};

const char* ToString(WebRequest::Result result);

}  // namespace engine
