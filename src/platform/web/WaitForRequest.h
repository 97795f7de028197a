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
///
/// Keep it a named local as above: GCC 12 destroys a temporary with a non-trivial destructor
/// written inside the co_await expression twice.
///   if (request->isError()) ...
struct WaitForRequest {
    std::shared_ptr<const WebRequest> request;
    detail::WaitAwaiter operator co_await() const {
        auto r = request;
        return {{RoutineWait::Kind::Until, 0, [r] { return !r || r->isDone(); }}};
    }
};

}  // namespace engine
