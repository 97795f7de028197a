#pragma once

#include <string>

#include "platform/core/Ref.h"

namespace engine {

class Button;
class GameObject;
class Image;
class Text;

// Setters for a screen's references to its own objects and widgets. A reference the template
// left empty, or one whose object has since been destroyed, makes each of them do nothing, so a
// screen without one of its parts still runs.

/// Shows or hides the object.
void SetActive(const Ref<GameObject>& object, bool active);
/// Shows or hides the button's object.
void SetActive(const Ref<Button>& button, bool active);
void SetText(const Ref<Text>& text, std::string value);
/// The fill amount of a Filled image, in [0, 1] (Image::SetFillAmount clamps it).
void SetFill(const Ref<Image>& image, float amount);
void SetInteractable(const Ref<Button>& button, bool interactable);

}  // namespace engine
