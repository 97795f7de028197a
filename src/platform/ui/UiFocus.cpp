#include "platform/ui/UiFocus.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Keyboard.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/KeyButton.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiPointer.h"

namespace engine {
namespace {

bool Interactable(const Widget& w) {
    if (auto* b = dynamic_cast<const Button*>(&w)) return b->interactable;
    if (auto* t = dynamic_cast<const Toggle*>(&w)) return t->interactable;
    if (auto* s = dynamic_cast<const Slider*>(&w)) return s->interactable;
    return false;
}

/// The topmost raycast target at `point` among `placed` (drawing order), as UiPointer hits.
Widget* TopAt(const std::vector<ScreenLayout::Placed>& placed, Vector2 point) {
    for (auto it = placed.rbegin(); it != placed.rend(); ++it)
        if (it->widget->raycastTarget && it->rect.Contains(point)) return it->widget;
    return nullptr;
}

/// Whether an active Escape shortcut (KeyButton) lists `w`'s object.
bool IsEscapeTarget(const World& world, const Widget& w) {
    for (const KeyButton* k : world.FindObjectsOfType<KeyButton>()) {
        if (k->key != Key::Escape || !k->isActiveAndEnabled()) continue;
        for (const std::string& path : k->buttons)
            if (k->gameObject().FindChildPath(path) == &w.gameObject()) return true;
    }
    return false;
}

/// Two controls whose middles lie closer than this in height read as one row.
constexpr float kRowTolerance = 12;

}  // namespace

std::vector<Widget*> UiFocus::Offered(const World& world, Vector2 screenSize) {
    const auto placed = ScreenLayout::Collect(world, screenSize);
    struct Entry {
        Widget* widget;
        Vector2 middle;
    };
    std::vector<Entry> entries;
    for (const auto& p : placed) {
        Widget* w = p.widget;
        if (UiPointer::HandlerFor(w) != w || !Interactable(*w)) continue;
        if (std::any_of(entries.begin(), entries.end(), [w](const Entry& e) { return e.widget == w; })) continue;
        const Vector2 middle = p.rect.center();
        if (UiPointer::HandlerFor(TopAt(placed, middle)) == w) entries.push_back({w, middle});
    }
    // Rows from the top; within a row, left to right.
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.middle.y > b.middle.y; });
    std::vector<Widget*> out;
    std::size_t rowStart = 0;
    for (std::size_t i = 1; i <= entries.size(); ++i) {
        if (i < entries.size() && entries[rowStart].middle.y - entries[i].middle.y < kRowTolerance) continue;
        std::stable_sort(entries.begin() + static_cast<std::ptrdiff_t>(rowStart),
                         entries.begin() + static_cast<std::ptrdiff_t>(i),
                         [](const Entry& a, const Entry& b) { return a.middle.x < b.middle.x; });
        rowStart = i;
    }
    for (const Entry& e : entries) out.push_back(e.widget);
    return out;
}

Widget* UiFocus::Neighbour(const std::vector<Widget*>& offered, const Widget& from, Vector2 direction,
                           Vector2 screenSize) {
    const Vector2 start = ScreenLayout::RectOf(from, screenSize).center();
    Widget* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    for (Widget* w : offered) {
        if (w == &from) continue;
        const Vector2 d = ScreenLayout::RectOf(*w, screenSize).center() - start;
        const float along = d.x * direction.x + d.y * direction.y;
        if (along < 1) continue;  // not that way
        const float across = std::fabs(d.x * direction.y - d.y * direction.x);
        const float score = along + 2 * across;
        if (score < bestScore) {
            bestScore = score;
            best = w;
        }
    }
    return best;
}

Vector2 UiFocus::ScreenSize() const {
    const Screen& screen = world_.Service<Screen>();
    return {static_cast<float>(screen.width()), static_cast<float>(screen.height())};
}

Widget* UiFocus::Settle(const std::vector<Widget*>& offered) {
    Widget* now = focus_.get();
    if (now && std::find(offered.begin(), offered.end(), now) != offered.end()) return now;
    // A screen's main action is drawn biggest (PLAY, a dialogue's wide button): it takes the
    // focus first; among equals, the first in reading order.
    const Vector2 size = ScreenSize();
    auto area = [&size](const Widget* w) {
        const Rect r = ScreenLayout::RectOf(*w, size);
        return std::fabs(r.width * r.height);
    };
    float biggest = 0;
    for (Widget* w : offered) biggest = std::max(biggest, area(w));
    // Among equals, the one Escape would press (a question's NO): a stray Return is harmless.
    Widget* best = nullptr;
    for (Widget* w : offered) {
        if (area(w) * 1.01f < biggest) continue;
        if (!best) best = w;
        if (IsEscapeTarget(world_, *w)) {
            best = w;
            break;
        }
    }
    focus_ = best;
    return best;
}

Widget* UiFocus::focused() { return Settle(Offered(world_, ScreenSize())); }

void UiFocus::Press(Widget& w) {
    if (auto* b = dynamic_cast<Button*>(&w)) b->Click();
    else if (auto* t = dynamic_cast<Toggle*>(&w)) t->Click();
}

void UiFocus::FrameStep(float) {
    Input& input = world_.Service<Input>();
    if (input.GetPointerDown() && input.pointerId() != Input::kSteering) shown_ = false;
    Keyboard& keys = world_.Service<Keyboard>();
    const bool tab = keys.GetKeyDown(Key::Tab);
    const bool press = keys.GetKeyDown(Key::Return) || keys.GetKeyDown(Key::Space);
    const Vector2 arrow{(keys.GetKeyDown(Key::Right) ? 1.0f : 0.0f) - (keys.GetKeyDown(Key::Left) ? 1.0f : 0.0f),
                        (keys.GetKeyDown(Key::Up) ? 1.0f : 0.0f) - (keys.GetKeyDown(Key::Down) ? 1.0f : 0.0f)};
    if (!tab && !press && arrow.x == 0 && arrow.y == 0) return;

    const Vector2 size = ScreenSize();
    const std::vector<Widget*> offered = Offered(world_, size);
    Widget* current = Settle(offered);
    // The first key of a player coming from the mouse only shows where the focus is (and
    // leaves a press to the screen's own shortcut, such as tap to play).
    const bool wasShown = shown_;
    shown_ = true;
    if (!current || !wasShown) return;
    if (press) {
        if (keys.TakeKeyDown(Key::Return) || keys.TakeKeyDown(Key::Space)) Press(*current);
        return;
    }
    if (tab) {
        const auto at = std::find(offered.begin(), offered.end(), current) - offered.begin();
        const auto n = static_cast<std::ptrdiff_t>(offered.size());
        const std::ptrdiff_t step = keys.GetKey(Key::Shift) ? n - 1 : 1;
        focus_ = offered[static_cast<std::size_t>((at + step) % n)];
        return;
    }
    if (auto* slider = dynamic_cast<Slider*>(current); slider && arrow.x != 0) {
        slider->SetNormalizedValue(std::clamp(slider->normalizedValue() + arrow.x * kSliderStep, 0.0f, 1.0f));
        return;
    }
    // One direction a press: vertical moves first when both arrive in one frame.
    const Vector2 direction = arrow.y != 0 ? Vector2{0, arrow.y} : Vector2{arrow.x, 0};
    if (Widget* next = Neighbour(offered, *current, direction, size)) focus_ = next;
}

}  // namespace engine
