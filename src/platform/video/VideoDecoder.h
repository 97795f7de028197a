#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "platform/ui/Texture2D.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwsContext;

namespace engine {

/// What one clip opened by VideoDecoder may cost; the defaults are the caps the game plays
/// with (docs/hostile-files.md).
struct VideoLimits {
    /// Largest frame side played; a larger stream is refused at Open, and the decoder refuses
    /// a frame of more than maxSide * maxSide pixels should the stream change size midway.
    int maxSide = 4096;
    /// Largest file opened, in bytes (the house-ad creative cache keeps nothing larger).
    std::int64_t maxFileBytes = std::int64_t{64} << 20;
    /// Most frames a clip may hold (ten minutes at 30 frames a second): a header claiming
    /// more is refused at Open, and decoding stops after this many frames in one pass.
    long maxFrames = 18000;
    /// Largest compressed frame read, in bytes; a larger one ends the clip as broken.
    int maxPacketBytes = 16 << 20;
};

/// Reads the video stream of a local file frame by frame into RGBA textures (FFmpeg:
/// libavformat demuxes, libavcodec decodes, libswscale converts). Main thread only.
///
/// Only a file in the MP4/MOV family is opened, and only the file itself: it is read through
/// a descriptor opened here (never blocking, regular files only), every nested open a demuxer
/// asks for (a playlist's segments, a reference to another file) is refused, and a file that
/// probes as anything else (an HLS or concat playlist, an image, text) is refused at Open.
/// What a clip may cost is capped: the file's size, the frame's sides, the number of frames,
/// the size of one compressed frame, and (process-wide, see kMaxAllocBytes) any one block
/// FFmpeg allocates. docs/hostile-files.md lists the bounds.
class VideoDecoder {
public:
    using Limits = VideoLimits;
    static constexpr int kMaxSide = VideoLimits{}.maxSide;
    static constexpr std::int64_t kMaxFileBytes = VideoLimits{}.maxFileBytes;
    static constexpr long kMaxFrames = VideoLimits{}.maxFrames;
    static constexpr int kMaxPacketBytes = VideoLimits{}.maxPacketBytes;
    /// Largest single block FFmpeg may allocate in this process (av_max_alloc, set at the
    /// first Open): a header that claims huge tables fails to allocate instead of exhausting
    /// the machine. A 4096 x 4096 frame plane of 16-bit samples is 32 MiB.
    static constexpr std::size_t kMaxAllocBytes = std::size_t{64} << 20;
    /// The libavformat names of the only container family opened.
    static constexpr const char* kFormats = "mov,mp4,m4a,3gp,3g2,mj2";

    VideoDecoder() = default;
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    /// Opens `path`; false with error() set when it is not a playable video within `limits`.
    bool Open(const std::filesystem::path& path, const Limits& limits = Limits{});
    void Close();
    bool isOpen() const { return codec_ != nullptr; }
    /// Decodes the next frame into `into` (resized to the video, revision bumped); false at the
    /// end of the stream or on a decoding error (error() then says which cap, when one was hit).
    bool NextFrame(Texture2D& into);
    /// Back to the first frame.
    bool Rewind();

    /// Why `path` cannot be played (it does not open, or its first frame does not decode), or
    /// empty when it can. Decodes one frame; the file is closed again.
    static std::string Probe(const std::filesystem::path& path, const Limits& limits = Limits{});

    int width() const { return width_; }
    int height() const { return height_; }
    /// Seconds each frame is shown (from the stream's frame rate; 1/25 when it gives none).
    double frameSeconds() const { return frameSeconds_; }
    const std::string& error() const { return error_; }

private:
    bool Fail(const std::string& what, int code);
    bool OpenSource(const std::filesystem::path& path);
    bool OpenContainer(const std::filesystem::path& path);
    bool OpenCodec(const std::filesystem::path& path);
    bool Convert(Texture2D& into);
    std::int64_t MaxPixels() const { return std::int64_t{limits_.maxSide} * limits_.maxSide; }

    int fd_ = -1;
    std::int64_t fileBytes_ = 0;
    Limits limits_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
    AVCodecContext* codec_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scale_ = nullptr;
    int stream_ = -1;
    int width_ = 0, height_ = 0;
    long decoded_ = 0;
    double frameSeconds_ = 1.0 / 25.0;
    bool draining_ = false;
    std::string error_;
};

}  // namespace engine
