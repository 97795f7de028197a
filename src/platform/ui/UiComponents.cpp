/*
 * Registers the UI component classes, together with the video player, in ComponentTypes under
 * string names.
 */
#include "platform/resources/ComponentTypes.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/KeyButton.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/video/VideoPlayer.h"

namespace engine {

// The strings are independent of the C++ identifiers, so renaming a class does not change the name
// it is registered under. The function has to be called before these names can be looked up.
void RegisterUiComponents() {
    ComponentTypes::Register<Text>("Text");
    ComponentTypes::Register<Button>("Button");
    ComponentTypes::Register<Slider>("Slider");
    ComponentTypes::Register<Toggle>("Toggle");
    ComponentTypes::Register<Image>("Image");
    ComponentTypes::Register<RawImage>("RawImage");
    ComponentTypes::Register<VideoPlayer>("VideoPlayer");
    ComponentTypes::Register<KeyButton>("KeyButton");
    ComponentTypes::Register<LayoutGroup>("LayoutGroup");
}

}  // namespace engine
