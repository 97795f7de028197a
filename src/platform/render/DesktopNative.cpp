/*
 * Marks the world's native services as windowed and routes clipboard writes to SDL, where zero
 * means success; a failure is logged and reported as false.
 */
#include "platform/render/DesktopNative.h"

#include <SDL.h>

#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/sdk/native/NativeServices.h"

namespace engine::render {

void InstallDesktopNativeServices(World& world) {
    auto& native = world.Service<native::NativeServices>();
    native.SetWindowed(true);
    native.clipboard().SetWriter([](const std::string& text) {
        if (SDL_SetClipboardText(text.c_str()) == 0) return true;
        Log::Warning(std::string("Clipboard: ") + SDL_GetError());
        return false;
    });
}

}  // namespace engine::render
