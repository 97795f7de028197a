#pragma once

#include <memory>
#include <string>

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Ref.h"
#include "platform/ui/RawImage.h"
#include "platform/video/VideoDecoder.h"

namespace engine {

/// Plays a local video file into a raw image: each frame it advances by the frame's real
/// duration (so a paused game's video keeps moving) and decodes the frames that became due
/// into the image's texture. Headless it runs the same, with nobody drawing the texture.
///
/// At the end of a clip it raises loopPointReached; a looping player then starts over, any
/// other stops (a handler may give it the next clip and Play again). A file that cannot be
/// opened raises errorReceived, leaves error() set and the image showing no texture.
class VideoPlayer : public Component {
public:
    VideoPlayer() = default;
    /// A template's copy carries the authored values only.
    VideoPlayer(const VideoPlayer& o)
        : Component(o), url(o.url), isLooping(o.isLooping), playOnAwake(o.playOnAwake) {}

    /// The local file to play.
    std::string url;
    bool isLooping = false;
    bool playOnAwake = false;
    /// Where the frames go; the raw image on the same object when none is set.
    Ref<RawImage> targetImage;

    Event loopPointReached;
    Event errorReceived;

    /// Opens `url` (when not open yet) and plays from where it is, from the start again after
    /// the clip's end; false when it cannot be opened.
    bool Play();
    void Pause() { playing_ = false; }
    /// Stops and closes the file; the next Play starts from the first frame.
    void Stop();
    bool isPlaying() const { return playing_; }
    /// Frames shown since the clip was opened (the first frame shows on Play).
    long frame() const { return frame_; }
    const std::string& error() const { return error_; }
    std::shared_ptr<const Texture2D> texture() const { return texture_; }
    int width() const { return decoder_.width(); }
    int height() const { return decoder_.height(); }

    /// Template keys "url", "isLooping", "playOnAwake".
    void Configure(const Json& j);

protected:
    void Start() override;
    void Update() override;
    void OnDestroy() override { Stop(); }

private:
    RawImage* Target() const;
    bool ShowNext();
    void EndOfClip();

    VideoDecoder decoder_;
    std::shared_ptr<Texture2D> texture_;
    std::string openUrl_;
    std::string error_;
    double clock_ = 0;
    long frame_ = 0;
    bool playing_ = false;
    bool atEnd_ = false;
};

}  // namespace engine
