/*
 * Builds dialogs and notices as trees of widgets in the world. The heights are worked out first,
 * from an estimate of the message's lines and from the button layout, and the widgets are then
 * placed from those numbers. A dialog's buttons pass their label to the caller's callback; nothing
 * here removes the tree afterwards, so that is left to whoever holds the returned root.
 */
#include "platform/sdk/native/ModalView.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/sdk/native/DialogRequest.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine::native {
namespace {

constexpr float kPanelWidth = 620;
constexpr float kMargin = 24;
constexpr float kTitleHeight = 44;
constexpr float kLineHeight = 24;  // the message font (22 px) and a little air
constexpr float kButtonHeight = 58;
constexpr float kButtonGap = 12;
constexpr std::size_t kCharsPerLine = 48;

/// Lines the message takes at the panel's width, counting wrapped lines roughly.
int MessageLines(const std::string& message) {
    // Each piece between line breaks takes one line plus one for every full 48 bytes, so 50 bytes
    // count as two lines. Bytes are counted, not characters, so accented text may be given more
    // room than it needs.
    if (message.empty()) return 0;
    int lines = 0;
    std::size_t start = 0;
    // The comparison includes the end of the text, so a trailing line break counts as one more,
    // empty line: "a" followed by a break gives two.
    while (start <= message.size()) {
        const std::size_t end = std::min(message.find('\n', start), message.size());
        lines += 1 + static_cast<int>((end - start) / kCharsPerLine);
        start = end + 1;
    }
    return lines;
}

/// Stretches across the parent's width, placed `top` pixels below its top edge.
void TopStrip(Widget& w, float top, float height) {
    w.anchorMin = {0, 1};
    w.anchorMax = {1, 1};
    w.pivot = {0.5f, 1};
    w.offset = {0, -top};
    // With the anchors stretched across the parent, the width is relative to the parent's: -48
    // leaves 572 of the panel's 620 pixels, a margin on each side.
    w.size = {-2 * kMargin, height};
}

Text& AddText(GameObject& object, const std::string& text, int fontSize, Color color, TextAnchor alignment) {
    auto& t = object.AddComponent<Text>();
    t.SetText(text);
    t.fontSize = fontSize;
    t.color = color;
    t.alignment = alignment;
    t.richText = false;  // titles and product names come from outside: shown as written
    t.raycastTarget = false;
    return t;
}

// The limit is 16 bytes for each label; one longer label is enough to stack both buttons.
bool SideBySide(const std::vector<std::string>& buttons) {
    return buttons.size() <= 2 &&
           std::all_of(buttons.begin(), buttons.end(), [](const std::string& b) { return b.size() <= 16; });
}

}  // namespace

GameObject& ModalView::BuildDialog(World& world, const DialogRequest& dialog,
                                   std::function<void(const std::string&)> onPress) {
    // A dialog without buttons still gets one, so the player can close it and the division by the
    // button count below is never by zero.
    const std::vector<std::string> buttons = dialog.buttons.empty() ? std::vector<std::string>{"Ok"} : dialog.buttons;
    const bool row = SideBySide(buttons);
    const float messageHeight = static_cast<float>(MessageLines(dialog.message)) * kLineHeight;
    // Stacked buttons have one gap fewer than there are buttons: three take 3 * 70 - 12 = 198
    // pixels.
    const float buttonsHeight = row ? kButtonHeight
                                    : static_cast<float>(buttons.size()) * (kButtonHeight + kButtonGap) - kButtonGap;
    // The sum follows the panel from top to bottom. A two-line message over a row of buttons gives
    // 24 + 44 + 12 + 48 + 24 + 58 + 24 = 234.
    const float panelHeight = kMargin + kTitleHeight + kMargin / 2 + messageHeight + kMargin + buttonsHeight + kMargin;

    GameObject& root = world.CreateObject(kDialogName);
    root.DontDestroyOnLoad();
    auto& dim = root.AddComponent<Image>();
    dim.anchorMin = {0, 0};
    dim.anchorMax = {1, 1};
    dim.size = {0, 0};
    dim.color = {0, 0, 0, 0.55f};

    GameObject& panel = world.CreateObject("Panel", &root);
    auto& face = panel.AddComponent<Image>();
    face.size = {kPanelWidth, panelHeight};
    face.color = {0.97f, 0.97f, 0.97f, 1};

    GameObject& title = world.CreateObject("Title", &panel);
    TopStrip(AddText(title, dialog.title, 28, {0.08f, 0.08f, 0.08f, 1}, TextAnchor::MiddleCenter), kMargin,
             kTitleHeight);
    GameObject& message = world.CreateObject("Message", &panel);
    TopStrip(AddText(message, dialog.message, 22, {0.2f, 0.2f, 0.2f, 1}, TextAnchor::UpperCenter),
             kMargin + kTitleHeight + kMargin / 2, messageHeight);

    // Measured down from the panel's top edge: 234 - 24 - 58 = 152 in the same example, which is
    // one margin below the message.
    const float buttonsTop = panelHeight - kMargin - buttonsHeight;
    // Two buttons share the row at (620 - 48 - 12) / 2 = 280 pixels each; a single one takes the
    // full 572. The value is used only for the side-by-side layout.
    const float rowWidth = (kPanelWidth - 2 * kMargin - kButtonGap * static_cast<float>(buttons.size() - 1)) /
                           static_cast<float>(buttons.size());
    for (std::size_t i = 0; i < buttons.size(); ++i) {
        GameObject& object = world.CreateObject("Button" + std::to_string(i + 1), &panel);
        auto& button = object.AddComponent<Button>();
        button.color = i == 0 ? Color{0.2f, 0.5f, 0.95f, 1} : Color{0.55f, 0.6f, 0.68f, 1};
        // Anchored and pivoted at the panel's top left corner, so the offsets below run right from
        // the left edge and, being negative, down from the top.
        button.anchorMin = button.anchorMax = {0, 1};
        button.pivot = {0, 1};
        if (row) {
            button.offset = {kMargin + static_cast<float>(i) * (rowWidth + kButtonGap), -buttonsTop};
            button.size = {rowWidth, kButtonHeight};
        } else {
            button.offset = {kMargin, -(buttonsTop + static_cast<float>(i) * (kButtonHeight + kButtonGap))};
            button.size = {kPanelWidth - 2 * kMargin, kButtonHeight};
        }
        // The listener captures its own copy of the label, since `buttons` is a local that is gone
        // by the time a button is pressed.
        const std::string label = buttons[i];
        button.AddListener(&root, [onPress, label] { onPress(label); });
        GameObject& text = world.CreateObject("Label", &object);
        auto& t = AddText(text, label, 24, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
        t.anchorMin = {0, 0};
        t.anchorMax = {1, 1};
        t.size = {0, 0};
    }
    return root;
}

GameObject& ModalView::BuildToast(World& world, const std::string& text) {
    GameObject& root = world.CreateObject(kToastName);
    root.DontDestroyOnLoad();
    auto& strip = root.AddComponent<Image>();
    strip.anchorMin = strip.anchorMax = {0.5f, 0};
    strip.pivot = {0.5f, 0};
    strip.offset = {0, 40};
    // Empty text counts as no lines, so the minimum of one keeps the strip at least 32 + 24 = 56
    // pixels high.
    strip.size = {760, 32 + static_cast<float>(std::max(MessageLines(text), 1)) * kLineHeight};
    strip.color = {0.1f, 0.1f, 0.12f, 0.96f};
    strip.raycastTarget = false;
    GameObject& label = world.CreateObject("Label", &root);
    auto& t = AddText(label, text, 22, {1, 1, 1, 1}, TextAnchor::MiddleCenter);
    t.anchorMin = {0, 0};
    t.anchorMax = {1, 1};
    // Stretched over the strip but smaller than it, leaving 16 pixels free at each side and 8
    // above and below.
    t.size = {-32, -16};
    return root;
}

}  // namespace engine::native
