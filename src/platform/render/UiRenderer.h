#pragma once

#include <SDL.h>
#include <imgui.h>

#include <vector>

#include "platform/render/FontSet.h"
#include "platform/render/TextDrawer.h"
#include "platform/render/TextureCache.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/UiCanvas.h"

namespace engine {
class World;
class Widget;
struct Rect;
}  // namespace engine

namespace engine::render {

/// Draws the UI widget model with Dear ImGui (SDL2 + OpenGL3 backends) over the scene.
/// Only drawing happens here: presses are dispatched by UiPointer during the frame, and the
/// hover and press highlights are read back from it.
class UiRenderer {
public:
    UiRenderer() = default;
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;
    ~UiRenderer();

    /// Creates the ImGui context and its backends, and loads the UI font that FontLookup finds
    /// (DejaVu Sans from the system as a rule), else ImGui's built-in font.
    bool Init(SDL_Window* window, SDL_GLContext context);
    void Shutdown();
    void ProcessEvent(const SDL_Event& event);
    /// Draws every enabled widget of `world` for a window of `width` x `height` points, laid
    /// out on the window's canvas (UiCanvas) and scaled up to it; GL draws into `pixelWidth` x
    /// `pixelHeight`.
    void Draw(World& world, int width, int height, int pixelWidth, int pixelHeight);

private:
    void DrawWidget(ImDrawList& list, Widget& w, const Rect& r);
    /// Bakes every text size `placed` draws before ImGui's frame begins.
    void FitFonts(const std::vector<ScreenLayout::Placed>& placed);
    /// The keyboard focus (UiFocus) as a ring around its control, over everything.
    void DrawFocus(ImDrawList& list, World& world);

    bool initialised_ = false;
    bool deviceObjects_ = false;  ///< The OpenGL backend's shader, buffers and font texture.
    FontSet fonts_;
    UiCanvas canvas_;
    TextureCache textures_;
    const Widget* hovered_ = nullptr;
    const Widget* pressed_ = nullptr;
};

}  // namespace engine::render
