/*
 * Keeps GL textures for two kinds of source with different lifetimes. Pixel buffers are followed
 * through weak pointers and re-uploaded when their revision changes, and Prune drops them once the
 * buffer is gone. Named pictures are decoded on first request and stay until the cache is
 * destroyed.
 */
#include "platform/render/TextureCache.h"

#include <algorithm>
#include <filesystem>

#include "platform/core/Log.h"
#include "platform/image/ImageDecoder.h"
#include "platform/resources/Resources.h"

namespace engine::render {
namespace {

// An id of 0 makes a new texture; any other is refilled in place, so the id stays the same even if
// the size changes.
GLuint Upload(GLuint id, int width, int height, const unsigned char* rgba) {
    if (!id) glGenTextures(1, &id);
    glBindTexture(GL_TEXTURE_2D, id);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return id;
}

}  // namespace

TextureCache::~TextureCache() {
    for (const auto& u : uploaded_) glDeleteTextures(1, &u.id);
    for (const auto& [name, id] : pictures_)
        if (id) glDeleteTextures(1, &id);
}

GLuint TextureCache::For(const std::shared_ptr<const Texture2D>& pixels) {
    if (!pixels || !pixels->valid()) return 0;
    for (auto& u : uploaded_) {
        // An expired entry locks to null and cannot match, since pixels is not null here.
        if (u.source.lock() != pixels) continue;
        if (u.revision != pixels->revision) {
            Upload(u.id, pixels->width, pixels->height, pixels->pixels.data());
            u.revision = pixels->revision;
        }
        return u.id;
    }
    const GLuint id = Upload(0, pixels->width, pixels->height, pixels->pixels.data());
    uploaded_.push_back({pixels, id, pixels->revision});
    return id;
}

GLuint TextureCache::ForResource(const std::string& name) {
    // Failures are remembered as 0 too, so a missing picture costs one disk search and one
    // warning, and a file added later is not picked up.
    if (auto it = pictures_.find(name); it != pictures_.end()) return it->second;
    GLuint id = 0;
    for (const char* ext : {".png", ".jpg"}) {
        const std::filesystem::path path = Resources::Root() / (name + ext);
        const ImageDecoder::Result picture = ImageDecoder::DecodeFile(path);
        if (!picture.texture) continue;
        id = Upload(0, picture.texture->width, picture.texture->height, picture.texture->pixels.data());
        break;
    }
    if (!id) Log::Warning("UI: picture \"" + name + "\" not found under the resources; drawn as a flat panel");
    pictures_[name] = id;
    return id;
}

void TextureCache::Prune() {
    // The predicate frees the GL texture just before its entry is erased.
    std::erase_if(uploaded_, [](const Uploaded& u) {
        if (!u.source.expired()) return false;
        glDeleteTextures(1, &u.id);
        return true;
    });
}

}  // namespace engine::render
