#pragma once

#include "platform/core/Ref.h"
#include "platform/core/WorldService.h"
#include "platform/math/Vector2.h"
#include "platform/ui/Widget.h"

namespace engine {

class World;

/// Turns the pointer (Input) into widget presses, once a frame before Update, as a UI event
/// system does. The press goes to the topmost raycast-target widget under the pointer; its
/// handler is the first Button, Toggle or Slider on that widget's object or an ancestor (so a
/// label on a button passes the press to the button, and a panel with no handler swallows it).
///
///   Button, Toggle: Click() when the pointer goes up over the same handler it went down on.
///   Slider: the value follows the pointer's x across the slider while the pointer is held.
///
/// Non-interactable handlers take the press (nothing behind them gets it) but do nothing.
/// Exists once asked for (the windowed loop asks at start; a headless test may too).
class UiPointer : public WorldService {
public:
    static constexpr ServicePhase kPhase = ServicePhase::UiEvents;

    explicit UiPointer(World& world) : world_(world) {}

    void FrameStep(float dt) override;

    /// The handler under the pointer this frame, or null (found when first asked for in a frame).
    Widget* hovered() const;
    /// The handler the pointer went down on, while it is held; null otherwise.
    Widget* pressed() const { return pressed_.get(); }

    /// The topmost raycast-target widget containing `point` (screen pixels), or null.
    static Widget* HitTest(const World& world, Vector2 point, Vector2 screenSize);
    /// The Button, Toggle or Slider on `w`'s object or its nearest ancestor carrying one; null if none.
    static Widget* HandlerFor(Widget* w);

private:
    void Drag(Vector2 point, Vector2 screenSize);

    World& world_;
    mutable Ref<Widget> hovered_;
    mutable bool hoverKnown_ = false;
    Ref<Widget> pressed_;
};

}  // namespace engine
