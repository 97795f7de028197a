#include "platform/ui/KeyButton.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/input/Screen.h"
#include "platform/ui/Button.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiPointer.h"

namespace engine {

void KeyButton::Configure(const Json& j) {
    std::string name;
    if (Read(j, "key", name)) {
        if (auto k = KeyNamed(name)) key = *k;
        else Log::Warning("KeyButton: no key named " + name);
    }
    if (auto it = j.find("buttons"); it != j.end() && it->is_array()) {
        buttons.clear();
        for (const auto& b : *it)
            if (b.is_string()) buttons.push_back(b.get<std::string>());
    }
}

bool KeyButton::Reachable(Button& button) const {
    // The pointer at the button's middle would press it: nothing drawn over it takes the press.
    const Screen& screen = world().Service<Screen>();
    const Vector2 size{static_cast<float>(screen.width()), static_cast<float>(screen.height())};
    const Vector2 middle = ScreenLayout::RectOf(button, size).center();
    return UiPointer::HandlerFor(UiPointer::HitTest(world(), middle, size)) == &button;
}

void KeyButton::Update() {
    Keyboard& keys = world().Service<Keyboard>();
    if (!keys.GetKeyDown(key)) return;
    for (const std::string& path : buttons) {
        GameObject* o = gameObject().FindChildPath(path);
        Button* button = o ? o->GetComponent<Button>() : nullptr;
        if (!button || !button->isActiveAndEnabled() || !Reachable(*button)) continue;
        // One press, one click: a screen this click opens must not take the same press.
        if (!keys.TakeKeyDown(key)) return;
        button->Click();
        return;
    }
}

}  // namespace engine
