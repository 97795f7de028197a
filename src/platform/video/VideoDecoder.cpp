/*
 * Plays one local video file: it is opened in three stages, file, container and codec, each
 * needing what the one before set up, and then decoded a frame at a time into RGBA pixels. FFmpeg
 * reads the file through callbacks on this object's descriptor. A failed stage goes through Fail,
 * which keeps the message and closes everything, so after Open a decoder is either fully open or
 * closed. NextFrame and Convert reuse one frame, packet and scaler until Close.
 */
#include "platform/video/VideoDecoder.h"

#include "platform/video/FFmpegLibrary.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

namespace engine {

namespace {

/// Bytes read from the file at a time.
constexpr int kReadBlockBytes = 64 << 10;
/// Most streams a file may declare (video, sound and a few metadata tracks).
constexpr const char* kMaxStreams = "8";

/// The video codecs the MP4 family carries for a clip; a stream of any other codec (a
/// picture or an uncommon codec in a MOV) is refused, so no other decoder sees outside bytes.
bool PlayableCodec(AVCodecID id) {
    switch (id) {
        case AV_CODEC_ID_H264:
        case AV_CODEC_ID_HEVC:
        case AV_CODEC_ID_MPEG4:
        case AV_CODEC_ID_VP9:
        case AV_CODEC_ID_AV1: return true;
        default: return false;
    }
}

/// Every nested open a demuxer asks for (an HLS segment or variant, a concat entry, a MOV data
/// reference) is refused: a clip is its own file and nothing else.
int RefuseNestedOpen(AVFormatContext*, AVIOContext**, const char*, int, AVDictionary**) { return AVERROR(EPERM); }

// The static's initializer runs once per process, at the first Open that gets this far. It must
// follow Load, as av_max_alloc aborts without the libraries.
void CapFFmpegAllocations() {
    static const bool capped = [] {
        av_max_alloc(VideoDecoder::kMaxAllocBytes);
        return true;
    }();
    (void)capped;
}

}  // namespace

VideoDecoder::~VideoDecoder() { Close(); }

// A negative `code` is an FFmpeg error whose text is added to the message; with any other value
// `what` stands alone. Close leaves error_ as it is, so the message outlives the cleanup, and the
// constant false lets callers return the call directly.
bool VideoDecoder::Fail(const std::string& what, int code) {
    error_ = what;
    if (code < 0) {
        char text[AV_ERROR_MAX_STRING_SIZE] = {};
        av_strerror(code, text, sizeof text);
        error_ += std::string(": ") + text;
    }
    Close();
    return false;
}

// Works on a half-opened or never opened decoder, since each handle is null or -1 until set. The
// order matters: the container goes before the I/O context it reads through, and the descriptor
// under both goes last.
void VideoDecoder::Close() {
    sws_freeContext(scale_);
    scale_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);  // leaves our own io_ alone (custom I/O)
    if (io_) {
        // The buffer is freed through io_, not through the pointer OpenSource allocated, because
        // FFmpeg may have replaced it.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    fileBytes_ = 0;
    stream_ = -1;
    width_ = height_ = 0;
    decoded_ = 0;
    draining_ = false;
}

bool VideoDecoder::Open(const std::filesystem::path& path, const Limits& limits) {
    Close();
    error_.clear();
    limits_ = limits;
    // Code 0 matters here: a negative one would make Fail call av_strerror, which aborts without
    // the libraries.
    if (!FFmpegLibrary::Load()) return Fail("video is not available on this machine (" + FFmpegLibrary::error() + ")", 0);
    CapFFmpegAllocations();
    return OpenSource(path) && OpenContainer(path) && OpenCodec(path);
}

bool VideoDecoder::OpenSource(const std::filesystem::path& path) {
    // Opened without blocking, so a FIFO or a device at the path is refused, not waited on.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd_ < 0) return Fail("cannot open " + path.string(), AVERROR(errno));
    struct stat st {};
    if (::fstat(fd_, &st) != 0) return Fail("cannot open " + path.string(), AVERROR(errno));
    if (!S_ISREG(st.st_mode)) return Fail(path.string() + " is not a regular file", 0);
    if (st.st_size <= 0) return Fail(path.string() + " is empty", 0);
    if (st.st_size > limits_.maxFileBytes)
        return Fail(path.string() + " is larger than " + std::to_string(limits_.maxFileBytes) + " bytes", 0);
    fileBytes_ = st.st_size;
    auto* buffer = static_cast<unsigned char*>(av_malloc(kReadBlockBytes));
    const auto read = [](void* self, uint8_t* into, int size) -> int {
        const ssize_t n = ::read(static_cast<VideoDecoder*>(self)->fd_, into, static_cast<size_t>(size));
        if (n < 0) return AVERROR(errno);
        // FFmpeg expects AVERROR_EOF at the end of the file, not the plain 0 that read gives.
        return n == 0 ? AVERROR_EOF : static_cast<int>(n);
    };
    const auto seek = [](void* self, int64_t offset, int whence) -> int64_t {
        auto* d = static_cast<VideoDecoder*>(self);
        // AVSEEK_SIZE asks for the length and moves nothing. AVSEEK_FORCE is an extra flag, taken
        // off because lseek knows just the plain whence values.
        if (whence & AVSEEK_SIZE) return d->fileBytes_;
        const off_t at = ::lseek(d->fd_, static_cast<off_t>(offset), whence & ~AVSEEK_FORCE);
        return at < 0 ? AVERROR(errno) : at;
    };
    if (buffer) io_ = avio_alloc_context(buffer, kReadBlockBytes, 0, this, read, nullptr, seek);
    if (!io_) {
        // io_ takes over the buffer only once it exists; until then it is freed here, where null
        // is fine if av_malloc itself failed.
        av_free(buffer);
        return Fail("out of memory", 0);
    }
    return true;
}

bool VideoDecoder::OpenContainer(const std::filesystem::path& path) {
    format_ = avformat_alloc_context();
    if (!format_) return Fail("out of memory", 0);
    // With pb set, FFmpeg reads through io_ and does not open `path` itself; the flag marks io_ as
    // ours to close.
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->io_open = RefuseNestedOpen;
    AVDictionary* options = nullptr;
    av_dict_set(&options, "format_whitelist", kFormats, 0);
    av_dict_set(&options, "protocol_whitelist", "file", 0);
    av_dict_set(&options, "max_streams", kMaxStreams, 0);
    av_dict_set(&options, "enable_drefs", "0", 0);
    const int rc = avformat_open_input(&format_, path.c_str(), nullptr, &options);  // frees format_ on failure
    av_dict_free(&options);
    // A file of another format fails the whitelist with EINVAL, which says nothing more.
    if (rc < 0) return Fail(path.string() + " is not an MP4 or MOV file", rc == AVERROR(EINVAL) ? 0 : rc);
    // Only the video is read; sound and metadata tracks are skipped by the demuxer.
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (format_->streams[i]->codecpar->codec_type != AVMEDIA_TYPE_VIDEO)
            format_->streams[i]->discard = AVDISCARD_ALL;
    // Stream probing may open decoders of its own, before codec_ exists, so the pixel cap is
    // passed to them here, one dictionary per stream: 4096 * 4096 = 16777216 by default. The
    // dictionaries are ours to free whether probing worked or not.
    std::vector<AVDictionary*> perStream(format_->nb_streams, nullptr);
    for (AVDictionary*& d : perStream) av_dict_set_int(&d, "max_pixels", MaxPixels(), 0);
    const int found = avformat_find_stream_info(format_, perStream.data());
    for (AVDictionary*& d : perStream) av_dict_free(&d);
    if (found < 0) return Fail("no stream information", found);
    return true;
}

bool VideoDecoder::OpenCodec(const std::filesystem::path& path) {
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return Fail("no video stream in " + path.string(), stream_);
    for (unsigned i = 0; i < format_->nb_streams; ++i)
        if (static_cast<int>(i) != stream_) format_->streams[i]->discard = AVDISCARD_ALL;
    AVStream* stream = format_->streams[stream_];
    if (!PlayableCodec(stream->codecpar->codec_id))
        return Fail(std::string("video codec ") + avcodec_get_name(stream->codecpar->codec_id) + " is not played", 0);
    const int w = stream->codecpar->width, h = stream->codecpar->height;
    if (w <= 0 || h <= 0 || w > limits_.maxSide || h > limits_.maxSide)
        return Fail("video size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
                        std::to_string(limits_.maxSide),
                    0);
    // The stream's own count is 0 when unknown, so the larger of it and the index size is tested:
    // 0 and 20000 give 20000, over the default cap of 18000.
    const std::int64_t frames = std::max<std::int64_t>(stream->nb_frames, avformat_index_get_entries_count(stream));
    if (frames > limits_.maxFrames)
        return Fail("video of " + std::to_string(frames) + " frames, more than " + std::to_string(limits_.maxFrames),
                    0);
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_) return Fail("out of memory", 0);
    int rc = avcodec_parameters_to_context(codec_, stream->codecpar);
    if (rc < 0) return Fail("bad codec parameters", rc);
    codec_->max_pixels = MaxPixels();
    codec_->thread_count = 1;  // one frame in flight: the memory of a decode stays a few frames
    if ((rc = avcodec_open2(codec_, decoder, nullptr)) < 0) return Fail("cannot open the decoder", rc);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return Fail("out of memory", 0);
    width_ = w;
    height_ = h;
    // The average rate is preferred and r_frame_rate is the fallback. 30000/1001 inverts to about
    // 0.0334 seconds; a rate of 2000 gives 0.0005, which is out of range and becomes 0.04.
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    frameSeconds_ = (rate.num > 0 && rate.den > 0) ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;
    if (!(frameSeconds_ > 0.001 && frameSeconds_ < 10.0)) frameSeconds_ = 1.0 / 25.0;
    return true;
}

bool VideoDecoder::NextFrame(Texture2D& into) {
    if (!isOpen()) return false;
    if (decoded_ >= limits_.maxFrames) {
        error_ = "more than " + std::to_string(limits_.maxFrames) + " frames";
        return false;
    }
    // Frames are taken before packets are fed, since a packet may yield none or several: only
    // EAGAIN leads to another read. When reading fails, one null packet starts draining, and the
    // frames still held come out on the following rounds.
    for (;;) {
        const int got = avcodec_receive_frame(codec_, frame_);
        if (got == 0) return Convert(into);
        if (got != AVERROR(EAGAIN)) return false;  // end of stream or a broken stream
        const int read = av_read_frame(format_, packet_);
        if (read < 0) {
            if (draining_) return false;
            draining_ = true;
            avcodec_send_packet(codec_, nullptr);
            continue;
        }
        if (packet_->stream_index == stream_ && packet_->size > limits_.maxPacketBytes) {
            av_packet_unref(packet_);
            error_ = "a frame of more than " + std::to_string(limits_.maxPacketBytes) + " bytes";
            return false;
        }
        if (packet_->stream_index == stream_) avcodec_send_packet(codec_, packet_);
        av_packet_unref(packet_);
    }
}

bool VideoDecoder::Convert(Texture2D& into) {
    if (frame_->width != width_ || frame_->height != height_) {
        av_frame_unref(frame_);
        return false;  // a stream that changes size midway is not ours to scale
    }
    scale_ = sws_getCachedContext(scale_, width_, height_, static_cast<AVPixelFormat>(frame_->format), width_, height_,
                                  AV_PIX_FMT_RGBA, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scale_) {
        av_frame_unref(frame_);
        return false;
    }
    into.width = width_;
    into.height = height_;
    // Four bytes a pixel, rows without padding: 640 x 360 takes 921600 bytes with a stride of
    // 2560. Widening before the product keeps it from overflowing int.
    into.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    uint8_t* planes[4] = {into.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scale_, frame_->data, frame_->linesize, 0, height_, planes, strides);
    av_frame_unref(frame_);
    ++decoded_;
    ++into.revision;
    return true;
}

bool VideoDecoder::Rewind() {
    if (!isOpen()) return false;
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    // The decoder still holds frames from before the seek and, after the end, its draining state;
    // without the flush it would give old frames or take no packets.
    avcodec_flush_buffers(codec_);
    draining_ = false;
    decoded_ = 0;
    return true;
}

std::string VideoDecoder::Probe(const std::filesystem::path& path, const Limits& limits) {
    VideoDecoder decoder;
    if (!decoder.Open(path, limits)) return decoder.error();
    Texture2D first;
    if (decoder.NextFrame(first)) return {};
    // NextFrame returns false without a message at a plain end or a broken stream, so a text is
    // supplied here; an empty result would mean playable.
    return decoder.error().empty() ? "no frame decodes" : decoder.error();
}

}  // namespace engine
