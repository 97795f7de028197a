/*
 * Applies one change to the object or widget a reference points at, resolving the reference on
 * each call and skipping the change when it yields null.
 */
#include "platform/ui/WidgetRefs.h"

#include <utility>

#include "platform/core/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace engine {

void SetActive(const Ref<GameObject>& object, bool active) {
    if (GameObject* o = object.get()) o->SetActive(active);
}

void SetActive(const Ref<Button>& button, bool active) {
    // The button's whole object is switched, so its other components go with it.
    if (Button* b = button.get()) b->gameObject().SetActive(active);
}

void SetText(const Ref<Text>& text, std::string value) {
    if (Text* t = text.get()) t->SetText(std::move(value));
}

void SetFill(const Ref<Image>& image, float amount) {
    if (Image* i = image.get()) i->SetFillAmount(amount);
}

void SetInteractable(const Ref<Button>& button, bool interactable) {
    if (Button* b = button.get()) b->interactable = interactable;
}

}  // namespace engine
