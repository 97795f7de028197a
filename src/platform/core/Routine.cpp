#include "platform/core/Routine.h"

#include <exception>
#include <string>

#include "platform/core/Log.h"

namespace engine {

void Routine::promise_type::unhandled_exception() {
    // A routine that throws ends; the game keeps running.
    try {
        throw;
    } catch (const std::exception& e) {
        Log::Error(std::string("Routine ended by an exception: ") + e.what());
    } catch (...) {
        Log::Error("Routine ended by an unknown exception");
    }
}

}  // namespace engine
