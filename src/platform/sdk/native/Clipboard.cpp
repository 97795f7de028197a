/*
 * Records the text before any writer runs; having no writer counts as success.
 */
#include "platform/sdk/native/Clipboard.h"

namespace engine::native {

bool Clipboard::SetText(const std::string& text) {
    text_ = text;
    ++copies_;
    return !writer_ || writer_(text);
}

}  // namespace engine::native
