#pragma once

#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Widget.h"

namespace engine {

/// Where text sits inside its rectangle.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

/// A text label. With rich text on, the window draws <color=#rrggbb[aa]>...</color> spans in
/// their colour and drops other tags; text() always returns the string as set, markup included.
class Text : public Widget {
public:
    const std::string& text() const { return text_; }
    void SetText(std::string text) { text_ = std::move(text); }

    /// Pixel height of a line. [Limit: >= 1; smaller values read as 1]
    int fontSize = 14;
    Color color{0.196f, 0.196f, 0.196f, 1.0f};
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool richText = true;
    /// Colour of a drop shadow the window draws under the text, down and to the right by a
    /// twentieth of the font size (at least a pixel); fully transparent (the default) draws none.
    Color shadowColor{0, 0, 0, 0};

    /// Template keys: Widget's, plus "text", "fontSize", "color" [r, g, b(, a)],
    /// "alignment" (a TextAnchor name such as "MiddleCenter"), "richText", "shadowColor".
    void Configure(const Json& j);

private:
    std::string text_;
};

/// The TextAnchor named `name` (e.g. "LowerRight"); false and `out` kept when unknown.
bool ParseTextAnchor(const std::string& name, TextAnchor& out);

}  // namespace engine
