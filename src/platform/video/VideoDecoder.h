#pragma once

#include <filesystem>
#include <string>

#include "platform/ui/Texture2D.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

namespace engine {

/// Reads the video stream of a local file frame by frame into RGBA textures (FFmpeg:
/// libavformat demuxes, libavcodec decodes, libswscale converts). Main thread only.
class VideoDecoder {
public:
    /// Largest frame side played; a larger stream is refused at Open.
    static constexpr int kMaxSide = 4096;

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens `path`; false with error() set when it is not a playable video.
    bool Open(const std::filesystem::path& path);
    void Close();
    bool isOpen() const { return codec_ != nullptr; }
    /// Decodes the next frame into `into` (resized to the video, revision bumped); false at the
    /// end of the stream or on a decoding error.
    bool NextFrame(Texture2D& into);
    /// Back to the first frame.
    bool Rewind();

    int width() const { return width_; }
    int height() const { return height_; }
    /// Seconds each frame is shown (from the stream's frame rate; 1/25 when it gives none).
    double frameSeconds() const { return frameSeconds_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, int code);
    bool Convert(Texture2D& into);

    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    int stream_ = -1;
    int width_ = 0, height_ = 0;
    double frameSeconds_ = 1.0 / 25.0;
    bool draining_ = false;
    std::string error_;
};

}  // namespace engine
