#pragma once

#include <functional>
#include <string>

namespace engine::native {

/// The desktop clipboard as the share sheet uses it. Headless it only records what was copied;
/// the window installs a writer that puts the text on the system clipboard.
class Clipboard {
public:
    /// Puts text on the system clipboard; returns whether it could.
    using Writer = std::function<bool(const std::string&)>;

    void SetWriter(Writer writer) { writer_ = std::move(writer); }
    /// Copies `text`: records it, and hands it to the writer when one is installed. False when
    /// the writer failed (the record still shows the attempt).
    bool SetText(const std::string& text);
    /// The text copied last.
    const std::string& text() const { return text_; }
    /// How many times text was copied.
    int copies() const { return copies_; }

private:
    Writer writer_;
    std::string text_;
    int copies_ = 0;
};

}  // namespace engine::native
