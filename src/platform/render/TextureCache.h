#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Gl.h"
#include "platform/ui/Texture2D.h"

namespace engine::render {

/// GL textures for the UI: run-time pixels (RawImage) and packaged pictures (Image sprites,
/// RawImage texture names). Needs a current context; owns every texture it made.
class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    /// The texture for `pixels`, uploaded again when its revision changed; 0 when invalid.
    GLuint For(const std::shared_ptr<const Texture2D>& pixels);
    /// The texture for the picture <resources>/<name>.png (or .jpg); 0 when it cannot be read
    /// (logged once per name).
    GLuint ForResource(const std::string& name);
    /// Frees the textures of pixel buffers nobody holds any more. Once a frame.
    void Prune();

private:
    struct Uploaded {
        std::weak_ptr<const Texture2D> source;
        GLuint id;
        unsigned revision;
    };
    std::vector<Uploaded> uploaded_;
    std::map<std::string, GLuint> pictures_;  ///< 0 for a name that failed
};

}  // namespace engine::render
