#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

/// An RGBA picture drawn with a few flat shapes: enough for the house-ad creatives of the
/// local backend.
struct Canvas {
    struct Rgb {
        float r, g, b;
    };
    int width, height;
    std::vector<std::uint8_t> pixels;

    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h * 4, 255) {}

    void Put(int x, int y, Rgb c, float alpha = 1) {
        if (x < 0 || y < 0 || x >= width || y >= height) return;
        std::uint8_t* p = &pixels[(static_cast<std::size_t>(y) * width + x) * 4];
        const float in[3] = {c.r, c.g, c.b};
        for (int i = 0; i < 3; ++i)
            p[i] = static_cast<std::uint8_t>(std::clamp(p[i] * (1 - alpha) + in[i] * 255 * alpha, 0.0f, 255.0f));
        p[3] = 255;
    }
    /// Top colour to bottom colour.
    void Gradient(Rgb top, Rgb bottom) {
        for (int y = 0; y < height; ++y) {
            const float t = height > 1 ? static_cast<float>(y) / (height - 1) : 0;
            const Rgb c{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t};
            for (int x = 0; x < width; ++x) Put(x, y, c);
        }
    }
    void Rect(int x0, int y0, int w, int h, Rgb c, float alpha = 1) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x) Put(x, y, c, alpha);
    }
    /// A filled disc with a soft one-pixel edge.
    void Disc(float cx, float cy, float radius, Rgb c) {
        for (int y = static_cast<int>(cy - radius - 1); y <= static_cast<int>(cy + radius + 1); ++y)
            for (int x = static_cast<int>(cx - radius - 1); x <= static_cast<int>(cx + radius + 1); ++x) {
                const float d = std::hypot(x + 0.5f - cx, y + 0.5f - cy);
                if (d < radius + 0.5f) Put(x, y, c, std::clamp(radius + 0.5f - d, 0.0f, 1.0f));
            }
    }
    /// A checker of floor tiles in perspective-free rows: `cells` across, lit tiles in `lit`.
    void Tiles(int x0, int y0, int w, int h, int cells, Rgb dark, Rgb lit, unsigned pattern) {
        const int size = w / cells;
        const int rows = h / size;
        for (int r = 0; r < rows; ++r)
            for (int col = 0; col < cells; ++col) {
                const bool on = ((pattern >> ((r * cells + col) % 31)) & 1u) != 0;
                Rect(x0 + col * size + 2, y0 + r * size + 2, size - 4, size - 4, on ? lit : dark);
            }
    }
};
