/*
 * Turns marked-up text into coloured runs with one left-to-right scan and a stack of colours.
 * Parse gathers plain characters into a run and closes that run at each recognised tag. Strip
 * reuses Parse and joins the spans, so both agree on what counts as a tag.
 */
#include "platform/ui/RichText.h"

#include <array>
#include <cctype>
#include <optional>
#include <utility>

namespace engine {
namespace {

constexpr std::array<std::pair<const char*, Color>, 11> kNamed{{
    {"red", {1, 0, 0, 1}},
    {"green", {0, 0.5f, 0, 1}},
    {"blue", {0, 0, 1, 1}},
    {"white", {1, 1, 1, 1}},
    {"black", {0, 0, 0, 1}},
    {"yellow", {1, 1, 0, 1}},
    {"cyan", {0, 1, 1, 1}},
    {"magenta", {1, 0, 1, 1}},
    {"grey", {0.5f, 0.5f, 0.5f, 1}},
    {"orange", {1, 0.65f, 0, 1}},
    {"navy", {0, 0, 0.5f, 1}},
}};

std::optional<Color> ParseColor(const std::string& v) {
    for (const auto& [name, c] : kNamed)
        if (v == name) return c;
    // Six or eight digits after the '#'. The odd total length also guarantees that v[i + 1] exists
    // in the loop below.
    if (v.size() != 7 && v.size() != 9) return std::nullopt;
    if (v[0] != '#') return std::nullopt;
    // Alpha stays 1 when only six digits are given.
    float channels[4] = {1, 1, 1, 1};
    for (std::size_t i = 1, k = 0; i < v.size(); i += 2, ++k) {
        // Checked before std::stoi, which throws on non-digits and would accept a sign or a
        // leading space.
        if (!std::isxdigit(static_cast<unsigned char>(v[i])) || !std::isxdigit(static_cast<unsigned char>(v[i + 1])))
            return std::nullopt;
        // "80" gives 128 / 255, about 0.502.
        channels[k] = static_cast<float>(std::stoi(v.substr(i, 2), nullptr, 16)) / 255.0f;
    }
    return Color{channels[0], channels[1], channels[2], channels[3]};
}

bool IsDroppedTag(const std::string& tag) {
    if (tag == "b" || tag == "/b" || tag == "i" || tag == "/i" || tag == "/size") return true;
    // At least one digit must follow, so a bare "size=" or "size=-3" stays in the text.
    if (tag.rfind("size=", 0) != 0 || tag.size() == 5) return false;
    for (std::size_t i = 5; i < tag.size(); ++i)
        if (tag[i] < '0' || tag[i] > '9') return false;
    return true;
}

}  // namespace

std::vector<RichText::Span> RichText::Parse(const std::string& text, Color base) {
    std::vector<Span> spans;
    std::vector<Color> stack{base};
    std::string run;
    // Must run before the stack changes, so that the finished run gets the colour it was written
    // under.
    auto flush = [&] {
        if (!run.empty()) spans.push_back({std::move(run), stack.back()});
        run.clear();
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const std::size_t close = text[i] == '<' ? text.find('>', i) : std::string::npos;
        if (close != std::string::npos) {
            const std::string tag = text.substr(i + 1, close - i - 1);
            std::optional<Color> c;
            if (tag.rfind("color=", 0) == 0) c = ParseColor(tag.substr(6));
            // The base colour is never popped: a "</color>" with nothing open stays as text.
            if (c || (tag == "/color" && stack.size() > 1) || IsDroppedTag(tag)) {
                flush();
                if (c) stack.push_back(*c);
                else if (tag == "/color") stack.pop_back();
                i = close;
                continue;
            }
        }
        // Only this one character is taken as text, so a real tag right after it is still found:
        // "<<b>x" becomes "<x".
        run += text[i];
    }
    flush();
    return spans;
}

std::string RichText::Strip(const std::string& text) {
    std::string out;
    for (const Span& s : Parse(text, {})) out += s.text;
    return out;
}

}  // namespace engine
