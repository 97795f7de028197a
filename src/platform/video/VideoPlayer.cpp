/*
 * Turns elapsed unscaled time into decoded frames: Update adds it to clock_, and ShowNext decodes
 * one frame into texture_ for each frame duration used up. Play creates texture_ and shows the
 * first frame as soon as the decoder opens, so Update can rely on both. openUrl_ holds the address
 * actually open, so a changed url takes effect at the next Play.
 */
#include "platform/video/VideoPlayer.h"

#include "platform/core/GameObject.h"
#include "platform/core/World.h"

namespace engine {

namespace {
/// Frames decoded at most in one update; a longer stall skips ahead instead of catching up.
constexpr int kMaxFramesPerUpdate = 4;
}  // namespace

void VideoPlayer::Configure(const Json& j) {
    if (auto it = j.find("url"); it != j.end() && it->is_string()) url = it->get<std::string>();
    Read(j, "isLooping", isLooping);
    Read(j, "playOnAwake", playOnAwake);
}

void VideoPlayer::Start() {
    if (playOnAwake && !url.empty() && !playing_) Play();
}

RawImage* VideoPlayer::Target() const {
    if (RawImage* r = targetImage.get()) return r;
    return gameObject().GetComponent<RawImage>();
}

bool VideoPlayer::Play() {
    // A paused clip whose url is unchanged takes neither branch and resumes with clock_ and frame_
    // as they were.
    if (!decoder_.isOpen() || openUrl_ != url) {
        Stop();
        if (!decoder_.Open(url)) {
            error_ = decoder_.error();
            if (RawImage* r = Target()) r->texture = nullptr;
            errorReceived.Invoke();
            return false;
        }
        openUrl_ = url;
        error_.clear();
        texture_ = std::make_shared<Texture2D>();
        if (!ShowNext()) {
            error_ = "no frame in " + url;
            Stop();
            errorReceived.Invoke();
            return false;
        }
        if (RawImage* r = Target()) r->texture = texture_;
    } else if (atEnd_) {  // played to its end: Play starts it over
        if (!decoder_.Rewind() || !ShowNext()) return false;
        clock_ = 0;
    }
    atEnd_ = false;
    playing_ = true;
    return true;
}

void VideoPlayer::Stop() {
    playing_ = false;
    decoder_.Close();
    openUrl_.clear();
    atEnd_ = false;
    clock_ = 0;
    frame_ = 0;
}

bool VideoPlayer::ShowNext() {
    if (!decoder_.NextFrame(*texture_)) return false;
    ++frame_;
    return true;
}

void VideoPlayer::Update() {
    if (!playing_ || !decoder_.isOpen()) return;
    clock_ += world().time().unscaledDeltaTime;
    const double step = decoder_.frameSeconds();
    // With a step of 0.04 and clock_ at 0.10, two frames are decoded and 0.02 carries over. A
    // fifth due frame drops the remaining time.
    for (int n = 0; clock_ >= step && playing_; ++n) {
        clock_ -= step;
        if (n == kMaxFramesPerUpdate) {
            clock_ = 0;
            break;
        }
        if (!ShowNext()) EndOfClip();
    }
}

void VideoPlayer::EndOfClip() {
    // Copied because a handler may call Play or Stop, which rewrite openUrl_; the comparison at
    // the end then leaves clock_ to that call.
    const std::string ended = openUrl_;
    if (isLooping && decoder_.Rewind() && ShowNext()) {
        loopPointReached.Invoke();
        return;
    }
    playing_ = false;
    atEnd_ = true;
    loopPointReached.Invoke();  // a handler may have given a new clip and played it
    if (!playing_ && openUrl_ == ended) clock_ = 0;
}

}  // namespace engine
