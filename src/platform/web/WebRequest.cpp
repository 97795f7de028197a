/*
 * Gives the enumerator's name of a request's outcome as a string literal, so callers have nothing
 * to free.
 */
#include "platform/web/WebRequest.h"

namespace engine {

const char* ToString(WebRequest::Result result) {
    switch (result) {
        case WebRequest::Result::InProgress: return "InProgress";
        case WebRequest::Result::Success: return "Success";
        case WebRequest::Result::ConnectionError: return "ConnectionError";
        case WebRequest::Result::ProtocolError: return "ProtocolError";
        case WebRequest::Result::DataProcessingError: return "DataProcessingError";
        case WebRequest::Result::Aborted: return "Aborted";
    }
    // Reached only by a value outside the enumeration, such as a cast integer; callers get
    // printable text, not null.
    return "?";
}

}  // namespace engine
