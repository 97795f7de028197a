#pragma once

#include <string>

namespace engine {

/// FFmpeg's shared libraries (libavutil, libswscale, libavcodec, libavformat), opened with
/// dlopen on the first video rather than by the loader at every start: with the codecs they
/// pull in they are some forty libraries, which a headless run or a window that shows no video
/// would load for nothing. Main thread only.
///
/// The game calls FFmpeg's functions by their usual names; FFmpegCalls.cpp defines each of
/// them as a forwarder to the same function in the opened library. Before anything is opened
/// the freeing functions do nothing (there is nothing of FFmpeg's to free), and VideoDecoder
/// calls Load before any other: calling one of the others while the libraries cannot be
/// opened is a programmer's mistake and stops the process with a message.
class FFmpegLibrary {
public:
    /// Opens the libraries of the major versions the game was built against, once per process.
    /// False, with the loader's reason in error(), when one of them is missing; later calls
    /// give the same answer without trying again.
    static bool Load();
    /// True once Load succeeded.
    static bool loaded();
    /// Why Load failed; empty otherwise.
    static const std::string& error();
    /// The address of FFmpeg's function `name`, opening the libraries first when needed.
    static void* Function(const char* name);
};

}  // namespace engine
