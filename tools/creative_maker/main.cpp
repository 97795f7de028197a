// Makes the house-ad creatives of the local backend from code: an icon and an interstitial
// picture (PNG, stb_image_write) and a short clip (MPEG-4 in MP4, FFmpeg's libraries) for each
// promoted game. Usage: build/creative_maker --out tools/backend/tovaniads/ads
#include <CLI/CLI.hpp>
#include <stb/stb_image_write.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/log.h>
#include <libswscale/swscale.h>
}

#include <filesystem>
#include <iostream>
#include <string>

#include "Canvas.h"

namespace fs = std::filesystem;

namespace {

// The look of one promoted game; `project` also names its output folder. Colours run from 0 to 1.
// The bits of `pattern` choose the lit tiles from bit 0 up, row by row: the low byte 0x37 lights
// tiles 0, 1, 2, 4 and 5 of the first row and leaves 3, 6 and 7 dark.
struct Game {
    int project;
    Canvas::Rgb top, bottom, tileDark, tileLit, hero;
    unsigned pattern;
};

const Game kGames[] = {
    {101, {0.98f, 0.55f, 0.18f}, {0.55f, 0.12f, 0.20f}, {0.30f, 0.10f, 0.14f}, {1.0f, 0.85f, 0.35f}, {0.2f, 0.8f, 1.0f}, 0x2d5a4b37u},
    {102, {0.20f, 0.65f, 0.98f}, {0.08f, 0.12f, 0.40f}, {0.06f, 0.10f, 0.28f}, {0.55f, 1.0f, 0.75f}, {1.0f, 0.4f, 0.5f}, 0x5b1e6ca9u},
};

// `heroX` is the hero's place across the board as a fraction of its width, so the same scene fits
// any picture size.
void Scene(Canvas& c, const Game& g, float heroX) {
    c.Gradient(g.top, g.bottom);
    const int cells = 8;
    // Three quarters of the shorter side, centred: a 256 x 256 icon gets a board of 192 with a
    // margin of 32 and cells of 24.
    const int board = std::min(c.width, c.height) * 3 / 4;
    const int x0 = (c.width - board) / 2, y0 = (c.height - board) / 2;
    c.Tiles(x0, y0, board, board, cells, g.tileDark, g.tileLit, g.pattern);
    const float cell = static_cast<float>(board) / cells;
    // The hero runs in the middle of the second row from the bottom. In the icon, heroX 0.35 puts
    // it at x = 32 + 67.2 = 99.2, y = 32 + 192 - 36 = 188.
    c.Disc(x0 + heroX * board, y0 + board - cell * 1.5f, cell * 0.42f, g.hero);
    // The dark disc moves against the hero at 0.8 of its speed, in the second row from the top.
    c.Disc(x0 + board - heroX * board * 0.8f - cell, y0 + cell * 1.5f, cell * 0.46f, {0.15f, 0.15f, 0.18f});
}

bool WritePng(const fs::path& path, const Canvas& c) {
    return stbi_write_png(path.c_str(), c.width, c.height, 4, c.pixels.data(), c.width * 4) != 0;
}

// FFmpeg reports errors as negative codes; zero and above pass, so calls can be chained with &&.
bool Check(int rc, const char* what) {
    if (rc >= 0) return true;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(rc, text, sizeof text);
    std::cerr << "creative_maker: " << what << ": " << text << "\n";
    return false;
}

// Writes out the packets the encoder has ready. EAGAIN means it wants another frame first, EOF
// that it has been flushed to the end; both count as success.
bool Drain(AVCodecContext* codec, AVFormatContext* out, AVStream* stream, AVPacket* packet) {
    for (;;) {
        const int rc = avcodec_receive_packet(codec, packet);
        if (rc == AVERROR(EAGAIN) || rc == AVERROR_EOF) return true;
        if (!Check(rc, "encoding")) return false;
        if (packet->duration == 0) packet->duration = 1;  // one frame; without it the last frame is cut off
        // The encoder counts in frames, the stream in the unit the muxer settled on. At 25 fps and
        // a stream unit of 1/12800 s, frame 1 becomes 512.
        av_packet_rescale_ts(packet, codec->time_base, stream->time_base);
        packet->stream_index = stream->index;
        // This call takes over the packet's data and leaves the packet blank, so the same one
        // serves the next round.
        if (!Check(av_interleaved_write_frame(out, packet), "writing a frame")) return false;
    }
}

/// A clip of `frames` frames at `fps`: the game's scene with its hero running across.
bool WriteClip(const fs::path& path, const Game& g, int w, int h, int fps, int frames) {
    AVFormatContext* out = nullptr;
    if (!Check(avformat_alloc_output_context2(&out, nullptr, "mp4", path.c_str()), "output")) return false;
    out->flags |= AVFMT_FLAG_BITEXACT;
    const AVCodec* encoder = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVStream* stream = avformat_new_stream(out, nullptr);
    AVCodecContext* codec = encoder ? avcodec_alloc_context3(encoder) : nullptr;
    bool ok = encoder && stream && codec;
    if (ok) {
        codec->width = w;
        codec->height = h;
        codec->time_base = {1, fps};
        codec->framerate = {fps, 1};
        codec->pix_fmt = AV_PIX_FMT_YUV420P;
        codec->bit_rate = 600000;
        codec->gop_size = fps;
        // Without B-frames the packets leave the encoder in display order.
        codec->max_b_frames = 0;
        codec->flags |= AV_CODEC_FLAG_BITEXACT;
        // Some containers keep the codec's headers once for the whole file. The encoder has to
        // know that before it is opened.
        if (out->oformat->flags & AVFMT_GLOBALHEADER) codec->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
        ok = Check(avcodec_open2(codec, encoder, nullptr), "encoder") &&
             Check(avcodec_parameters_from_context(stream->codecpar, codec), "parameters");
    }
    if (ok) {
        // Only a wish: writing the header may replace it, which is why Drain reads the stream's
        // time base for each packet.
        stream->time_base = codec->time_base;
        ok = Check(avio_open(&out->pb, path.c_str(), AVIO_FLAG_WRITE), "open") &&
             Check(avformat_write_header(out, nullptr), "header");
    }
    AVFrame* frame = av_frame_alloc();
    AVPacket* packet = av_packet_alloc();
    SwsContext* scale = sws_getContext(w, h, AV_PIX_FMT_RGBA, w, h, AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (ok) {
        frame->format = AV_PIX_FMT_YUV420P;
        frame->width = w;
        frame->height = h;
        ok = frame && packet && scale && Check(av_frame_get_buffer(frame, 0), "frame");
    }
    for (int i = 0; ok && i < frames; ++i) {
        Canvas c(w, h);
        // Runs from 0.1 to just short of 0.9: with 50 frames the last one is at 0.1 + 0.8 * 49 /
        // 50 = 0.884.
        Scene(c, g, 0.1f + 0.8f * static_cast<float>(i) / frames);
        c.Rect(0, h - 6, w * (i + 1) / frames, 6, g.hero);  // a progress bar: no two frames alike
        // The encoder may still hold the previous picture's buffer; this gives the frame a buffer
        // of its own in that case.
        ok = Check(av_frame_make_writable(frame), "frame");
        const uint8_t* src[1] = {c.pixels.data()};
        const int stride[1] = {w * 4};
        sws_scale(scale, src, stride, 0, h, frame->data, frame->linesize);
        frame->pts = i;
        ok = ok && Check(avcodec_send_frame(codec, frame), "encoding") && Drain(codec, out, stream, packet);
    }
    // A null frame tells the encoder that no more follow, so it gives up the packets it still
    // holds.
    if (ok) ok = Check(avcodec_send_frame(codec, nullptr), "flush") && Drain(codec, out, stream, packet);
    // The trailer completes the MP4's index, without which players cannot read the clip.
    if (ok) ok = Check(av_write_trailer(out), "trailer");
    sws_freeContext(scale);
    av_packet_free(&packet);
    av_frame_free(&frame);
    avcodec_free_context(&codec);
    // Freeing the format context does not close its file, so that is done first.
    if (out && out->pb) avio_closep(&out->pb);
    avformat_free_context(out);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"Makes the local backend's house-ad creatives"};
    fs::path folder = "tools/backend/tovaniads/ads";
    int seconds = 2;
    app.add_option("--out", folder, "Creative folder (one numbered folder per game is made in it)");
    app.add_option("--seconds", seconds, "Length of each clip")->check(CLI::Range(1, 30));
    fs::path clip;
    int width = 320, height = 180;
    app.add_option("--clip", clip, "Write only one clip of the first game to this file (benchmarks)");
    app.add_option("--width", width, "Width of the --clip clip")->check(CLI::Range(16, 8000));
    app.add_option("--height", height, "Height of the --clip clip")->check(CLI::Range(16, 2160));
    CLI11_PARSE(app, argc, argv);
    av_log_set_level(AV_LOG_ERROR);

    // With --clip, only this one file is written and the creative folders are left alone.
    if (!clip.empty()) {
        if (clip.has_parent_path()) fs::create_directories(clip.parent_path());
        // Clearing the lowest bit makes the sizes even, as YUV 4:2:0 keeps one colour sample for 2
        // x 2 pixels: 321 becomes 320. Two seconds at 25 fps are 50 frames.
        if (WriteClip(clip, kGames[0], width & ~1, height & ~1, 25, 25 * seconds)) return 0;
        std::cerr << "creative_maker: could not write " << clip.string() << "\n";
        return 1;
    }

    for (const Game& g : kGames) {
        const fs::path dir = folder / std::to_string(g.project);
        fs::create_directories(dir);
        Canvas icon(256, 256), picture(960, 540);
        Scene(icon, g, 0.35f);
        Scene(picture, g, 0.55f);
        // Stops at the first file that fails; files already written stay in the folder.
        if (!WritePng(dir / "icon.png", icon) || !WritePng(dir / "interstitial.png", picture) ||
            !WriteClip(dir / "promo.mp4", g, 320, 180, 25, 25 * seconds)) {
            std::cerr << "creative_maker: could not write the creatives of " << g.project << "\n";
            return 1;
        }
        std::cout << "wrote " << dir.string() << "\n";
    }
    return 0;
}
