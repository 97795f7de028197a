/*
 * Draws a world's widgets through ImGui's background draw list. Each Draw works out the canvas,
 * collects the placed widgets and fits the fonts before the ImGui frame begins, then paints the
 * widgets in collected order with the focus ring over them. The canvas and the hovered and pressed
 * widgets are stored as members for the helpers to read during that frame. Init must succeed
 * first; until then, and after Shutdown, events and draws are ignored.
 */
#include "platform/render/UiRenderer.h"

#include <backends/imgui_impl_opengl3.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <numbers>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/World.h"
#include "platform/resources/FontLookup.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/RawImage.h"
#include "platform/ui/ScreenLayout.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "platform/ui/Toggle.h"
#include "platform/ui/UiFocus.h"
#include "platform/ui/UiPointer.h"

namespace engine::render {
namespace {

// Brightness scales the colour channels alone and stops at 1, so 0.95 at 1.12 becomes 1; alpha has
// its own factor.
ImU32 Pack(Color c, float brightness = 1, float alpha = 1) {
    return ImGui::ColorConvertFloat4ToU32({std::min(c.r * brightness, 1.0f), std::min(c.g * brightness, 1.0f),
                                           std::min(c.b * brightness, 1.0f), c.a * alpha});
}

ImTextureID AsImGui(GLuint id) { return reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(id)); }

/// A filled disc sector from 12 o'clock clockwise, covering `fill` of the turn, textured with
/// `texture` mapped onto the rectangle (or flat with ImGui's white pixel).
void RadialFill(ImDrawList& list, ImVec2 min, ImVec2 max, float fill, ImTextureID texture, ImU32 colour) {
    // A full turn uses 64 triangles, a quarter 16, and a sliver at least one.
    const int steps = std::max(1, static_cast<int>(std::ceil(64 * fill)));
    const ImVec2 centre{(min.x + max.x) * 0.5f, (min.y + max.y) * 0.5f};
    const ImVec2 half{(max.x - min.x) * 0.5f, (max.y - min.y) * 0.5f};
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uv = [&](ImVec2 p) {
        return texture ? ImVec2{(p.x - min.x) / (max.x - min.x), (p.y - min.y) / (max.y - min.y)} : white;
    };
    // Corners of the rectangle are reached by pushing the rim out to the bounding square.
    auto rim = [&](float a) {
        // Angle 0 points up because y grows downwards. At 45 degrees s is 0.707 and c is -0.707,
        // so k is 1.414 and the point lands on the top right corner.
        const float s = std::sin(a), c = -std::cos(a);
        const float k = 1.0f / std::max(std::abs(s), std::abs(c));
        return ImVec2{centre.x + half.x * s * k, centre.y + half.y * c * k};
    };
    // The flat case needs the font atlas bound, because the white pixel lies in it. The texture is
    // set before reserving, as a change of texture can start a new draw command.
    list.PushTextureID(texture ? texture : ImGui::GetIO().Fonts->TexID);
    // Must match the loop exactly: each PrimVtx writes one vertex and one index, three per step.
    list.PrimReserve(steps * 3, steps * 3);
    const float turn = 2 * std::numbers::pi_v<float> * fill;
    for (int i = 0; i < steps; ++i) {
        const ImVec2 a = rim(turn * static_cast<float>(i) / steps), b = rim(turn * static_cast<float>(i + 1) / steps);
        list.PrimVtx(centre, uv(centre), colour);
        list.PrimVtx(a, uv(a), colour);
        list.PrimVtx(b, uv(b), colour);
    }
    list.PopTextureID();
}

// Texture 0 stands for no picture and gives a flat panel in the colour.
void DrawPicture(ImDrawList& list, ImVec2 min, ImVec2 max, GLuint texture, ImU32 colour) {
    if (texture) list.AddImage(AsImGui(texture), min, max, {0, 0}, {1, 1}, colour);
    else list.AddRectFilled(min, max, colour);
}

void DrawImage(ImDrawList& list, const Image& img, ImVec2 min, ImVec2 max, GLuint texture) {
    const ImU32 colour = Pack(img.color);
    if (img.type != Image::Type::Filled) return DrawPicture(list, min, max, texture, colour);
    const float fill = img.fillAmount();
    if (fill <= 0) return;
    switch (img.fillMethod) {
        case Image::FillMethod::Horizontal: {
            // Rectangle and texture are cut by the same share, so the picture is cropped, not
            // squeezed: 0.25 of a 200 wide image draws 50 wide with u from 0 to 0.25.
            const ImVec2 end{min.x + (max.x - min.x) * fill, max.y};
            if (texture) list.AddImage(AsImGui(texture), min, end, {0, 0}, {fill, 1}, colour);
            else list.AddRectFilled(min, end, colour);
            break;
        }
        case Image::FillMethod::Vertical: {
            // Fills from the bottom up: 0.25 of a 100 high image draws its lowest 25, with v from
            // 0.75 to 1.
            const ImVec2 top{min.x, max.y - (max.y - min.y) * fill};
            if (texture) list.AddImage(AsImGui(texture), top, max, {0, 1 - fill}, {1, 1}, colour);
            else list.AddRectFilled(top, max, colour);
            break;
        }
        case Image::FillMethod::Radial360:
            RadialFill(list, min, max, fill, texture ? AsImGui(texture) : nullptr, colour);
            break;
    }
}

}  // namespace

UiRenderer::~UiRenderer() { Shutdown(); }

bool UiRenderer::Init(SDL_Window* window, SDL_GLContext context) {
    IMGUI_CHECKVERSION();
    ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    io.IniFilename = nullptr;  // nothing written to the working directory
    const bool platform = ImGui_ImplSDL2_InitForOpenGL(window, context);
    if (!platform || !ImGui_ImplOpenGL3_Init("#version 330 core")) {
        Log::Error("UI: the ImGui backends did not start");
        // Undoes only what started. initialised_ stays false, so a later Shutdown does nothing.
        if (platform) ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext();
        return false;
    }
    initialised_ = true;
    const auto file = FontLookup::Find(FontLookup::Default());
    if (file.empty()) Log::Warning("UI: no TrueType font found; using ImGui's built-in font");
    fonts_.SetFile(file);
    // No atlas yet: the first frame bakes the sizes it draws (FitFonts), which the window's
    // scale decides, so nothing is rasterised at a size the screen never asks for.
    return true;
}

// Has to run after canvas_ is set and before ImGui::NewFrame, because ImGui locks the font atlas
// during a frame.
void UiRenderer::FitFonts(const std::vector<ScreenLayout::Placed>& placed) {
    fonts_.BeginFrame(canvas_.scale);
    const TextDrawer drawer(fonts_, canvas_.scale);
    for (const auto& p : placed)
        if (const auto* text = dynamic_cast<const Text*>(p.widget)) {
            // The same PixelSize that TextDrawer::Draw later asks fonts_ for, so the size wanted
            // here is the one looked up there.
            fonts_.Want(drawer.PixelSize(*text));
            fonts_.WantGlyphs(text->text());
        }
    if (!fonts_.Update()) return;
    // The backend's objects are made with the first atlas (its texture among them); a later
    // atlas replaces the texture alone.
    if (!deviceObjects_) {
        deviceObjects_ = ImGui_ImplOpenGL3_CreateDeviceObjects();
        return;
    }
    ImGui_ImplOpenGL3_DestroyFontsTexture();
    ImGui_ImplOpenGL3_CreateFontsTexture();
}

// The flag makes a second call harmless, such as the destructor's after an explicit one. The
// backends go before the context because they keep their state in it.
void UiRenderer::Shutdown() {
    if (!initialised_) return;
    initialised_ = false;
    deviceObjects_ = false;
    ImGui_ImplOpenGL3_Shutdown();
    ImGui_ImplSDL2_Shutdown();
    ImGui::DestroyContext();
}

void UiRenderer::ProcessEvent(const SDL_Event& event) {
    if (initialised_) ImGui_ImplSDL2_ProcessEvent(&event);
}

void UiRenderer::Draw(World& world, int width, int height, int pixelWidth, int pixelHeight) {
    if (!initialised_) return;
    // Set first: FitFonts, DrawWidget and DrawFocus all convert with it.
    canvas_ = UiCanvas::ForWindow(width, height);
    const auto placed = ScreenLayout::Collect(world, canvas_.size);
    FitFonts(placed);
    ImGui_ImplOpenGL3_NewFrame();
    ImGui_ImplSDL2_NewFrame();
    // The SDL backend takes SDL's idea of the size; the window's own (Window::RefreshSize) wins.
    ImGuiIO& io = ImGui::GetIO();
    // Must come after the SDL backend's NewFrame, which writes these fields, and before
    // ImGui::NewFrame, which reads them.
    io.DisplaySize = {static_cast<float>(width), static_cast<float>(height)};
    // Pixels per window point: 1600 pixels over 800 points give 2. The lower bound of 1 avoids
    // dividing by zero for a window of no size.
    io.DisplayFramebufferScale = {static_cast<float>(pixelWidth) / static_cast<float>(std::max(width, 1)),
                                  static_cast<float>(pixelHeight) / static_cast<float>(std::max(height, 1))};
    ImGui::NewFrame();
    const UiPointer* pointer = world.FindService<UiPointer>();
    // Without a pointer service both are null, so no widget is shaded.
    hovered_ = pointer ? pointer->hovered() : nullptr;
    pressed_ = pointer ? pointer->pressed() : nullptr;
    ImDrawList& list = *ImGui::GetBackgroundDrawList();
    for (const auto& p : placed) DrawWidget(list, *p.widget, p.rect);
    DrawFocus(list, world);
    ImGui::Render();
    ImGui_ImplOpenGL3_RenderDrawData(ImGui::GetDrawData());
    // Done after rendering, since the draw data refers to textures by id until then.
    textures_.Prune();
}

void UiRenderer::DrawFocus(ImDrawList& list, World& world) {
    UiFocus* focus = world.FindService<UiFocus>();
    Widget* w = focus && focus->shown() ? focus->focused() : nullptr;
    if (!w) return;
    const Rect r = ScreenLayout::RectOf(*w, canvas_.size);
    // In canvas units the ring's centre line lies 7 outside the widget. The dark stroke is 9 wide
    // and the bright one 5, so 2 of dark show on either side.
    const float gap = 7 * canvas_.scale;
    // The smaller x and larger y become the window's top left corner, whichever way round the
    // rect's edges run.
    const Vector2 a = canvas_.ToWindow({std::min(r.x, r.xMax()), std::max(r.y, r.yMax())});
    const Vector2 b = canvas_.ToWindow({std::max(r.x, r.xMax()), std::min(r.y, r.yMax())});
    const ImVec2 min{a.x - gap, a.y - gap}, max{b.x + gap, b.y + gap};
    const float rounding = std::min(max.y - min.y, 30.0f) * 0.3f;
    // A dark edge under a bright one, so the ring reads on light and dark faces alike.
    list.AddRect(min, max, Pack({0.05f, 0.05f, 0.1f, 0.9f}), rounding, 0, 9 * canvas_.scale);
    list.AddRect(min, max, Pack({1.0f, 0.82f, 0.1f, 1}), rounding, 0, 5 * canvas_.scale);
}

// The first matching type decides the drawing; a widget of another type draws nothing.
void UiRenderer::DrawWidget(ImDrawList& list, Widget& w, const Rect& r) {
    // Canvas units, y up from the bottom, become window points, y down from the top.
    const Vector2 a = canvas_.ToWindow({std::min(r.x, r.xMax()), std::max(r.y, r.yMax())});
    const Vector2 b = canvas_.ToWindow({std::max(r.x, r.xMax()), std::min(r.y, r.yMax())});
    const ImVec2 min{a.x, a.y}, max{b.x, b.y};
    // Pressed is tested first, so a widget that is both pressed and hovered darkens.
    const float shade = &w == pressed_ ? 0.8f : &w == hovered_ ? 1.12f : 1.0f;
    if (auto* img = dynamic_cast<Image*>(&w)) {
        DrawImage(list, *img, min, max, img->sprite.empty() ? 0 : textures_.ForResource(img->sprite));
    } else if (auto* raw = dynamic_cast<RawImage*>(&w)) {
        // Run-time pixels win over a name. If they are set but invalid the result is 0, a flat
        // panel, and the name is not tried.
        const GLuint tex = raw->texture               ? textures_.For(raw->texture)
                           : raw->textureName.empty() ? 0
                                                      : textures_.ForResource(raw->textureName);
        DrawPicture(list, min, max, tex, Pack(raw->color));
    } else if (auto* text = dynamic_cast<Text*>(&w)) {
        TextDrawer(fonts_, canvas_.scale).Draw(list, *text, min, max);
    } else if (auto* button = dynamic_cast<Button*>(&w)) {
        const float alpha = button->interactable ? 1.0f : 0.5f;
        // Without an Image on the same object the button paints its own face. With one, an idle
        // enabled button adds nothing.
        if (!button->gameObject().GetComponent<Image>()) {
            const float rounding = std::min(max.y - min.y, 24.0f) * 0.3f;
            list.AddRectFilled(min, max, Pack(button->color, shade, alpha), rounding);
            list.AddRect(min, max, Pack({0, 0, 0, 0.35f}, 1, alpha), rounding, 0, 1.5f);
        } else if (shade != 1.0f || !button->interactable) {
            // The object's Image is the face; tint over it.
            const Color tint = !button->interactable ? Color{0.5f, 0.5f, 0.5f, 0.45f}
                               : shade > 1           ? Color{1, 1, 1, 0.12f}
                                                     : Color{0, 0, 0, 0.2f};
            list.AddRectFilled(min, max, Pack(tint));
        }
    } else if (auto* slider = dynamic_cast<Slider*>(&w)) {
        const float alpha = slider->interactable ? 1.0f : 0.5f;
        // track is half the bar's height: a slider 40 high gets 6, so a bar 12 high, and the
        // minimum gives 4.
        const float midY = (min.y + max.y) * 0.5f, track = std::max((max.y - min.y) * 0.15f, 2.0f);
        // The clamp keeps the knob's centre on the bar; a value of 0.25 on a 200 wide slider puts
        // it 50 from the left.
        const float knobX = min.x + (max.x - min.x) * std::clamp(slider->normalizedValue(), 0.0f, 1.0f);
        list.AddRectFilled({min.x, midY - track}, {max.x, midY + track}, Pack({0.3f, 0.3f, 0.3f, 1}, 1, alpha), track);
        list.AddRectFilled({min.x, midY - track}, {knobX, midY + track}, Pack(slider->color, 1, alpha), track);
        list.AddCircleFilled({knobX, midY}, (max.y - min.y) * Slider::kKnobRadius,
                             Pack({0.95f, 0.95f, 0.95f, 1}, shade, alpha));
    } else if (auto* toggle = dynamic_cast<Toggle*>(&w)) {
        const float alpha = toggle->interactable ? 1.0f : 0.5f;
        // The box is a square at the top left: a toggle of 120 by 30 gets a box of 30, and the
        // remaining width is left empty.
        const float side = std::min(max.x - min.x, max.y - min.y);
        const ImVec2 boxMax{min.x + side, min.y + side};
        list.AddRectFilled(min, boxMax, Pack(toggle->color, shade, alpha), side * 0.15f);
        list.AddRect(min, boxMax, Pack({0, 0, 0, 0.5f}, 1, alpha), side * 0.15f, 0, 1.5f);
        if (toggle->isOn()) {
            // Fractions of the box, so the tick scales with it: a side of 50 gives (11, 26), (21,
            // 36) and (39, 14), with a stroke 6 wide.
            const ImVec2 tick[3] = {{min.x + side * 0.22f, min.y + side * 0.52f},
                                    {min.x + side * 0.42f, min.y + side * 0.72f},
                                    {min.x + side * 0.78f, min.y + side * 0.28f}};
            list.AddPolyline(tick, 3, Pack({0.1f, 0.1f, 0.1f, 1}, 1, alpha), 0, side * 0.12f);
        }
    }
}

}  // namespace engine::render
