#include "platform/video/VideoDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/error.h>
#include <libswscale/swscale.h>
}

namespace engine {

VideoDecoder::~VideoDecoder() { Close(); }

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

void VideoDecoder::Close() {
    sws_freeContext(scale_);
    scale_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&frame_);
    avcodec_free_context(&codec_);
    avformat_close_input(&format_);
    stream_ = -1;
    width_ = height_ = 0;
    draining_ = false;
}

bool VideoDecoder::Open(const std::filesystem::path& path) {
    Close();
    error_.clear();
    int rc = avformat_open_input(&format_, path.c_str(), nullptr, nullptr);
    if (rc < 0) return Fail("cannot open " + path.string(), rc);
    if ((rc = avformat_find_stream_info(format_, nullptr)) < 0) return Fail("no stream information", rc);
    const AVCodec* decoder = nullptr;
    stream_ = av_find_best_stream(format_, AVMEDIA_TYPE_VIDEO, -1, -1, &decoder, 0);
    if (stream_ < 0 || !decoder) return Fail("no video stream in " + path.string(), stream_);
    AVStream* stream = format_->streams[stream_];
    const int w = stream->codecpar->width, h = stream->codecpar->height;
    if (w <= 0 || h <= 0 || w > kMaxSide || h > kMaxSide)
        return Fail("video size " + std::to_string(w) + "x" + std::to_string(h) + " outside 1.." +
                        std::to_string(kMaxSide),
                    0);
    codec_ = avcodec_alloc_context3(decoder);
    if (!codec_) return Fail("out of memory", 0);
    if ((rc = avcodec_parameters_to_context(codec_, stream->codecpar)) < 0) return Fail("bad codec parameters", rc);
    if ((rc = avcodec_open2(codec_, decoder, nullptr)) < 0) return Fail("cannot open the decoder", rc);
    frame_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!frame_ || !packet_) return Fail("out of memory", 0);
    width_ = w;
    height_ = h;
    const AVRational rate = stream->avg_frame_rate.num > 0 ? stream->avg_frame_rate : stream->r_frame_rate;
    frameSeconds_ = (rate.num > 0 && rate.den > 0) ? av_q2d(av_inv_q(rate)) : 1.0 / 25.0;
    if (!(frameSeconds_ > 0.001 && frameSeconds_ < 10.0)) frameSeconds_ = 1.0 / 25.0;
    return true;
}

bool VideoDecoder::NextFrame(Texture2D& into) {
    if (!isOpen()) return false;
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
    into.pixels.resize(static_cast<std::size_t>(width_) * height_ * 4);
    uint8_t* planes[4] = {into.pixels.data(), nullptr, nullptr, nullptr};
    int strides[4] = {width_ * 4, 0, 0, 0};
    sws_scale(scale_, frame_->data, frame_->linesize, 0, height_, planes, strides);
    av_frame_unref(frame_);
    ++into.revision;
    return true;
}

bool VideoDecoder::Rewind() {
    if (!isOpen()) return false;
    if (av_seek_frame(format_, stream_, 0, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(codec_);
    draining_ = false;
    return true;
}

}  // namespace engine
