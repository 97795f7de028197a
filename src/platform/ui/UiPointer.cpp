/*
 * Resolves the pointer position to a Button, Toggle or Slider and acts on it once a frame in
 * FrameStep. A point goes through HitTest to the topmost widget, then through HandlerFor to the
 * control that answers for it. hovered() keeps that result, null included, until FrameStep drops
 * it. pressed_ carries the handler from pointer down to pointer up, and Drag reads it in between.
 */
#include "platform/ui/UiPointer.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/World.h"
#include "platform/input/Input.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Toggle.h"

namespace engine {
namespace {

bool IsHandler(Component* c) {
    return dynamic_cast<Button*>(c) || dynamic_cast<Toggle*>(c) || dynamic_cast<Slider*>(c);
}

}  // namespace

// Walks the placed widgets from the last drawn to the first, so the topmost match returns at once.
// Sliders are tested against TouchRect instead of their laid-out rect.
Widget* UiPointer::HitTest(const World& world, Vector2 point, Vector2 screenSize) {
    const auto placed = ScreenLayout::Collect(world, screenSize);
    for (auto it = placed.rbegin(); it != placed.rend(); ++it) {
        const bool slider = dynamic_cast<const Slider*>(it->widget) != nullptr;
        const Rect area = slider ? Slider::TouchRect(it->rect) : it->rect;
        if (it->widget->raycastTarget && area.Contains(point)) return it->widget;
    }
    return nullptr;
}

// A disabled handler is passed over and the search goes on upwards; a non-interactable one is
// still returned, which is how it keeps the press from others.
Widget* UiPointer::HandlerFor(Widget* w) {
    if (!w) return nullptr;
    for (GameObject* o = &w->gameObject(); o; o = o->parent())
        for (Widget* candidate : o->GetComponents<Widget>())
            if (IsHandler(candidate) && candidate->isActiveAndEnabled()) return candidate;
    return nullptr;
}

void UiPointer::Drag(Vector2 point, Vector2 screenSize) {
    auto* slider = dynamic_cast<Slider*>(pressed_.get());
    if (!slider || !slider->interactable || !slider->isActiveAndEnabled()) return;
    const Rect r = ScreenLayout::RectOf(*slider, screenSize);
    // Guards the division below. With r.x 100 and width 200, a pointer at 150 gives 0.25, and one
    // at 350 gives 1.25, clamped to 1.
    if (r.width == 0) return;
    slider->SetNormalizedValue(std::clamp((point.x - r.x) / r.width, 0.0f, 1.0f));
}

Widget* UiPointer::hovered() const {
    if (!hoverKnown_) {
        Input* input = world_.FindService<Input>();
        const Screen* screen = world_.FindService<Screen>();
        const Vector2 size = screen ? Vector2{static_cast<float>(screen->width()), static_cast<float>(screen->height())}
                                    : Vector2{};
        hovered_ = input && screen ? HandlerFor(HitTest(world_, input->pointerPosition(), size)) : nullptr;
        hoverKnown_ = true;
    }
    return hovered_.get();
}

void UiPointer::FrameStep(float) {
    Input& input = world_.Service<Input>();
    const Screen& screen = world_.Service<Screen>();
    const Vector2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    const Vector2 at = input.pointerPosition();
    if (input.pointerId() == Input::kSteering) {  // steers the player, presses nothing
        hovered_ = pressed_ = nullptr;
        hoverKnown_ = true;
        return;
    }
    // The handler under the pointer matters when it goes down or up, and for the hover shading
    // of a drawn frame: the drawing asks for it (hovered()), so a headless frame does not lay
    // out the screen for nothing.
    hoverKnown_ = false;
    if (!input.GetPointerDown() && !input.GetPointerUp()) {
        if (input.GetPointer()) Drag(at, size);
        return;
    }
    Widget* handler = hovered();

    // Down and up may show in the same frame; the handler is then stored, dragged and clicked in
    // this one pass.
    if (input.GetPointerDown()) pressed_ = handler;
    if (input.GetPointer() || input.GetPointerUp()) Drag(at, size);
    if (!input.GetPointerUp()) return;
    Widget* released = pressed_.get();
    // Cleared before Click(), so pressed() is already null while the click's code runs.
    pressed_ = nullptr;
    if (!released || released != handler) return;
    if (auto* button = dynamic_cast<Button*>(released)) button->Click();
    else if (auto* toggle = dynamic_cast<Toggle*>(released)) toggle->Click();
}

}  // namespace engine
