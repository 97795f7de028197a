// The FFmpeg functions the game calls, defined here with FFmpeg's own prototypes (the headers
// declare them) as forwarders to the libraries FFmpegLibrary opens on first use. The build
// does not link FFmpeg, so these are the only definitions the game sees. Add a function here
// when the game starts calling it; the compiler checks each prototype against the headers.

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/mem.h>
#include <libswscale/swscale.h>
}

#include "platform/video/FFmpegLibrary.h"

namespace {

/// FFmpeg's `name` as a function of the type of our forwarder `Fn`.
template <class Fn>
Fn Real(const char* name) {
    // dlsym hands out an untyped address, and the compiler cannot compare `name` with Fn, so the
    // cast is right only when both mean the same function. Function aborts rather than return
    // null, so the result needs no test.
    return reinterpret_cast<Fn>(engine::FFmpegLibrary::Function(name));
}

/// Freeing functions: before the libraries are open nothing of FFmpeg's exists to free.
bool Opened() { return engine::FFmpegLibrary::loaded(); }

}  // namespace

extern "C" {

// ---- libavutil ----
void* av_malloc(size_t size) {
    // The lookup runs on the first call only and the address is kept for later ones. decltype
    // takes the type of this forwarder, while the name is looked up in the opened libraries, so
    // the call goes to FFmpeg and not back here.
    static const auto real = Real<decltype(&av_malloc)>("av_malloc");
    return real(size);
}
// Unguarded, so a call opens the libraries, or aborts when they cannot be opened;
// VideoDecoder::Open calls it after Load has succeeded.
void av_max_alloc(size_t max) {
    static const auto real = Real<decltype(&av_max_alloc)>("av_max_alloc");
    real(max);
}
void av_free(void* ptr) {
    // The test must come before the static: its initializer would otherwise open the libraries
    // just to free nothing, or abort the process where they are missing. The other freeing
    // functions test first for the same reason.
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_free)>("av_free");
    real(ptr);
}
// `ptr` is the address of the caller's pointer, passed as void*; FFmpeg frees what that pointer
// holds and sets it to null.
void av_freep(void* ptr) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_freep)>("av_freep");
    real(ptr);
}
int av_dict_set(AVDictionary** pm, const char* key, const char* value, int flags) {
    static const auto real = Real<decltype(&av_dict_set)>("av_dict_set");
    return real(pm, key, value, flags);
}
// The number is stored as text, so a pixel cap of 4096 * 4096 becomes the entry "16777216".
int av_dict_set_int(AVDictionary** pm, const char* key, int64_t value, int flags) {
    static const auto real = Real<decltype(&av_dict_set_int)>("av_dict_set_int");
    return real(pm, key, value, flags);
}
void av_dict_free(AVDictionary** m) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_dict_free)>("av_dict_free");
    real(m);
}
AVFrame* av_frame_alloc(void) {
    static const auto real = Real<decltype(&av_frame_alloc)>("av_frame_alloc");
    return real();
}
void av_frame_free(AVFrame** frame) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_frame_free)>("av_frame_free");
    real(frame);
}
// Drops the picture's buffers but keeps the AVFrame, so VideoDecoder can use one frame for the
// whole clip.
void av_frame_unref(AVFrame* frame) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_frame_unref)>("av_frame_unref");
    real(frame);
}
// VideoDecoder::Fail comes here only with a negative code, and those arise after Load has
// succeeded.
int av_strerror(int errnum, char* errbuf, size_t errbuf_size) {
    static const auto real = Real<decltype(&av_strerror)>("av_strerror");
    return real(errnum, errbuf, errbuf_size);
}
void av_log_set_level(int level) {
    static const auto real = Real<decltype(&av_log_set_level)>("av_log_set_level");
    real(level);
}

// ---- libavcodec ----
AVPacket* av_packet_alloc(void) {
    static const auto real = Real<decltype(&av_packet_alloc)>("av_packet_alloc");
    return real();
}
void av_packet_free(AVPacket** pkt) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_packet_free)>("av_packet_free");
    real(pkt);
}
// Has to follow each av_read_frame that succeeded, or the packet's data leaks when the next read
// overwrites it.
void av_packet_unref(AVPacket* pkt) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&av_packet_unref)>("av_packet_unref");
    real(pkt);
}
AVCodecContext* avcodec_alloc_context3(const AVCodec* codec) {
    static const auto real = Real<decltype(&avcodec_alloc_context3)>("avcodec_alloc_context3");
    return real(codec);
}
void avcodec_free_context(AVCodecContext** avctx) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&avcodec_free_context)>("avcodec_free_context");
    real(avctx);
}
int avcodec_parameters_to_context(AVCodecContext* codec, const AVCodecParameters* par) {
    static const auto real = Real<decltype(&avcodec_parameters_to_context)>("avcodec_parameters_to_context");
    return real(codec, par);
}
int avcodec_open2(AVCodecContext* avctx, const AVCodec* codec, AVDictionary** options) {
    static const auto real = Real<decltype(&avcodec_open2)>("avcodec_open2");
    return real(avctx, codec, options);
}
const char* avcodec_get_name(enum AVCodecID id) {
    static const auto real = Real<decltype(&avcodec_get_name)>("avcodec_get_name");
    return real(id);
}
// A null packet marks the end of input: the decoder then hands out the frames it still holds.
// NextFrame sends one when the file gives no more packets.
int avcodec_send_packet(AVCodecContext* avctx, const AVPacket* avpkt) {
    static const auto real = Real<decltype(&avcodec_send_packet)>("avcodec_send_packet");
    return real(avctx, avpkt);
}
// AVERROR(EAGAIN) asks for another packet and is no failure; NextFrame feeds one and calls again.
int avcodec_receive_frame(AVCodecContext* avctx, AVFrame* frame) {
    static const auto real = Real<decltype(&avcodec_receive_frame)>("avcodec_receive_frame");
    return real(avctx, frame);
}
// Drops frames and references from before a seek and ends draining, so Rewind can have packets fed
// again.
void avcodec_flush_buffers(AVCodecContext* avctx) {
    static const auto real = Real<decltype(&avcodec_flush_buffers)>("avcodec_flush_buffers");
    real(avctx);
}

// ---- libavformat ----
AVFormatContext* avformat_alloc_context(void) {
    static const auto real = Real<decltype(&avformat_alloc_context)>("avformat_alloc_context");
    return real();
}
// On failure the context in *ps is freed and set to null, so the caller must not use it
// afterwards.
int avformat_open_input(AVFormatContext** ps, const char* url, const AVInputFormat* fmt, AVDictionary** options) {
    static const auto real = Real<decltype(&avformat_open_input)>("avformat_open_input");
    return real(ps, url, fmt, options);
}
void avformat_close_input(AVFormatContext** s) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&avformat_close_input)>("avformat_close_input");
    real(s);
}
// `options` is an array with one dictionary per stream, not a single dictionary; null means none.
int avformat_find_stream_info(AVFormatContext* ic, AVDictionary** options) {
    static const auto real = Real<decltype(&avformat_find_stream_info)>("avformat_find_stream_info");
    return real(ic, options);
}
int avformat_index_get_entries_count(const AVStream* st) {
    static const auto real = Real<decltype(&avformat_index_get_entries_count)>("avformat_index_get_entries_count");
    return real(st);
}
// The result is a stream index, or negative when no stream fits; decoder_ret receives the matching
// decoder, so one call picks both.
int av_find_best_stream(AVFormatContext* ic, enum AVMediaType type, int wanted_stream_nb, int related_stream,
                        const AVCodec** decoder_ret, int flags) {
    static const auto real = Real<decltype(&av_find_best_stream)>("av_find_best_stream");
    return real(ic, type, wanted_stream_nb, related_stream, decoder_ret, flags);
}
int av_read_frame(AVFormatContext* s, AVPacket* pkt) {
    static const auto real = Real<decltype(&av_read_frame)>("av_read_frame");
    return real(s, pkt);
}
int av_seek_frame(AVFormatContext* s, int stream_index, int64_t timestamp, int flags) {
    static const auto real = Real<decltype(&av_seek_frame)>("av_seek_frame");
    return real(s, stream_index, timestamp, flags);
}
// `buffer` must come from av_malloc, as FFmpeg may free it and put another in its place.
AVIOContext* avio_alloc_context(unsigned char* buffer, int buffer_size, int write_flag, void* opaque,
                                int (*read_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int (*write_packet)(void* opaque, uint8_t* buf, int buf_size),
                                int64_t (*seek)(void* opaque, int64_t offset, int whence)) {
    static const auto real = Real<decltype(&avio_alloc_context)>("avio_alloc_context");
    return real(buffer, buffer_size, write_flag, opaque, read_packet, write_packet, seek);
}
// Frees the context but not its buffer, which the caller frees first through the context.
void avio_context_free(AVIOContext** s) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&avio_context_free)>("avio_context_free");
    real(s);
}

// ---- libswscale ----
struct SwsContext* sws_getCachedContext(struct SwsContext* context, int srcW, int srcH, enum AVPixelFormat srcFormat,
                                        int dstW, int dstH, enum AVPixelFormat dstFormat, int flags,
                                        SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param) {
    // Returns `context` itself when sizes, formats and flags still match; otherwise the old one is
    // freed and a new one made, so the caller must keep only the result.
    static const auto real = Real<decltype(&sws_getCachedContext)>("sws_getCachedContext");
    return real(context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param);
}
int sws_scale(struct SwsContext* c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,
              int srcSliceH, uint8_t* const dst[], const int dstStride[]) {
    static const auto real = Real<decltype(&sws_scale)>("sws_scale");
    return real(c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride);
}
void sws_freeContext(struct SwsContext* swsContext) {
    if (!Opened()) return;
    static const auto real = Real<decltype(&sws_freeContext)>("sws_freeContext");
    real(swsContext);
}

}  // extern "C"
