#pragma once

namespace engine {
class World;
}

namespace engine::render {

/// Puts the world's native services into window mode: dialogs drawn over the game and waiting
/// for the player, the share sheet copying to the system clipboard through SDL, due
/// notifications handed to the desktop. Call once the window is open.
void InstallDesktopNativeServices(World& world);

}  // namespace engine::render
