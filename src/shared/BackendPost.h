#pragma once

#include <memory>
#include <string>

#include "platform/core/Routine.h"
#include "platform/web/WebClient.h"
#include "platform/web/WebRequest.h"

namespace TovaniInteractive::Shared {

/// One form post to the maker's backend, awaited in a routine, and the reading of its end that
/// the bootstrap, the ad layer and the house ads share:
///   the request failed (no connection, a time-out, an error status) -> its error text is
///     logged with the caller's family (ShowError_LMF or ShowError_AW), the reply is Failed;
///   the answer is the backend's error text (HasError_LMF / HasError_AW) -> BackendError, with
///     nothing logged, since each caller words that outcome itself;
///   anything else -> Answered, with the answer's text.
///
///   BackendPost post(world().Service<engine::WebClient>(), url, form, BackendPost::Family::Framework);
///   co_await post;
///   const BackendPost::Reply reply = post.Take();
///
/// Like engine::WaitForRequest it must be a named local (`co_await BackendPost{...}` does not
/// compile). The request lives until Take, which lets it go.
class BackendPost {
public:
    /// Whose log lines and error test: "Lumenframe: " lines and HasError_LMF, or "Coinweave: "
    /// lines and HasError_AW.
    enum class Family { Framework, AdLayer };

    enum class Ending { Answered, Failed, BackendError };
    struct Reply {
        Ending ending = Ending::Failed;
        std::string text;  ///< the answer; the request's error text when Failed
        bool answered() const { return ending == Ending::Answered; }
    };

    /// Starts the post of `form` to `url` through `client`. With `failedIsError` false the word
    /// "failed" alone makes no backend error (the framework's placements answer); the ad layer's
    /// test always counts it.
    BackendPost(engine::WebClient& client, const std::string& url, const engine::WebClient::FormFields& form,
                Family family, bool failedIsError = true);

    /// Resumes in the frame the client delivered the request's end.
    engine::detail::WaitAwaiter operator co_await() const&;
    void operator co_await() const&& = delete;

    /// After the wait: how the request ended (logging a failure, as above). Called once; the
    /// request is let go, so a later call, or one before the request ended, reads as Failed
    /// with an empty text and logs nothing.
    Reply Take();

private:
    std::shared_ptr<engine::WebRequest> request_;
    Family family_;
    bool failedIsError_;
};

}  // namespace TovaniInteractive::Shared
