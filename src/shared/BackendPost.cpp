/*
 * Starts a form post on construction, lets a routine wait for its end, and then sorts the outcome
 * into a Reply. The order is construct, co_await, Take.
 */
#include "shared/BackendPost.h"

#include <utility>

#include "platform/web/WaitForRequest.h"
#include "shared/SharedUtils.h"

namespace TovaniInteractive::Shared {

BackendPost::BackendPost(engine::WebClient& client, const std::string& url, const engine::WebClient::FormFields& form,
                         Family family, bool failedIsError)
    : request_(client.PostForm(url, form)), family_(family), failedIsError_(failedIsError) {}

engine::detail::WaitAwaiter BackendPost::operator co_await() const& {
    const engine::WaitForRequest ended{request_};
    return ended.operator co_await();
}

BackendPost::Reply BackendPost::Take() {
    // Emptying the member first makes a second call return the default Reply; the local handle
    // keeps the request, and the text referred to below, alive until the Reply has its copy.
    const std::shared_ptr<engine::WebRequest> request = std::exchange(request_, nullptr);
    if (!request || !request->isDone()) return {};
    if (request->isError()) {
        if (family_ == Family::Framework) SharedUtils::ShowError_LMF(request->error());
        else SharedUtils::ShowError_AW(request->error());
        return {Ending::Failed, request->error()};
    }
    const std::string& answer = request->text();
    // HasError_LMF takes an "ignore" flag, hence the negation: failedIsError false passes true.
    const bool refused = family_ == Family::Framework ? SharedUtils::HasError_LMF(answer, !failedIsError_)
                                                      : SharedUtils::HasError_AW(answer);
    return {refused ? Ending::BackendError : Ending::Answered, answer};
}

}  // namespace TovaniInteractive::Shared
