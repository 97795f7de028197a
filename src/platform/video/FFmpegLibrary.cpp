/*
 * Opens FFmpeg's libraries once and finds functions in them by name. Load records its attempt, the
 * handles and any error in one shared State; loaded and error read it, and Function calls Load
 * itself before it searches the handles.
 */
#include "platform/video/FFmpegLibrary.h"

#include <dlfcn.h>

#include <array>
#include <cstdio>
#include <cstdlib>

extern "C" {
#include <libavcodec/version.h>
#include <libavformat/version.h>
#include <libavutil/macros.h>
#include <libavutil/version.h>
#include <libswscale/version.h>
}

namespace engine {
namespace {

/// Sonames of the major versions built against, in dependency order.
constexpr std::array kLibraries = {
    "libavutil.so." AV_STRINGIFY(LIBAVUTIL_VERSION_MAJOR),
    "libswscale.so." AV_STRINGIFY(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." AV_STRINGIFY(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." AV_STRINGIFY(LIBAVFORMAT_VERSION_MAJOR),
};

struct State {
    bool tried = false;
    std::array<void*, kLibraries.size()> handles{};
    std::string error;
};

State& Libraries() {
    static State state;
    return state;
}

}  // namespace

bool FFmpegLibrary::Load() {
    State& s = Libraries();
    if (s.tried) return s.error.empty();
    // Set before the loop, so a failure is remembered as well as a success and the libraries are
    // not tried again.
    s.tried = true;
    for (std::size_t i = 0; i < kLibraries.size(); ++i) {
        // Kept open for the process: FFmpeg's own tables (codecs, formats) live in them.
        s.handles[i] = ::dlopen(kLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!s.handles[i]) {
            // dlerror clears its message when read, so it is called once and the result kept.
            const char* why = ::dlerror();
            s.error = why ? why : std::string("cannot open ") + kLibraries[i];
            return false;
        }
    }
    return true;
}

bool FFmpegLibrary::loaded() { return Libraries().tried && Libraries().error.empty(); }

const std::string& FFmpegLibrary::error() { return Libraries().error; }

void* FFmpegLibrary::Function(const char* name) {
    if (Load()) {
        // Reached only when every handle is open: a null handle could make dlsym search the whole
        // program, where the forwarders have the same names.
        for (void* handle : Libraries().handles)
            if (void* address = ::dlsym(handle, name)) return address;
    }
    std::fprintf(stderr, "tilechase: FFmpeg's %s is not available (%s); VideoDecoder must check Load first\n",
                 name, loaded() ? "no such function" : error().c_str());
    std::abort();
}

}  // namespace engine
