#pragma once

#include <memory>

#include "platform/core/Routine.h"
#include "platform/web/WebRequest.h"

namespace engine {

/// Waits in a routine until a web request has ended (whatever its result); the routine resumes
/// in the frame the client delivered it.
///
///   auto request = world().Service<WebClient>().Get(url);
///   const WaitForRequest answered{request};
///   co_await answered;
///   if (request->isError()) ...
///
/// It must be a named local: GCC 12 destroys a temporary with a non-trivial destructor written
/// inside the co_await expression twice (here the shared_ptr, which frees the request early and
/// corrupts the heap), so `co_await WaitForRequest{request}` does not compile.
struct WaitForRequest {
    std::shared_ptr<const WebRequest> request;
    detail::WaitAwaiter operator co_await() const& {
        auto r = request;
        return {{RoutineWait::Kind::Until, 0, [r] { return !r || r->isDone(); }}};
    }
    void operator co_await() const&& = delete;
};

}  // namespace engine
