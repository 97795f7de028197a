/*
 * Gives key changes a frame of their own per key, and folds the due ones into per-key states at
 * the first query of a new frame. fedHeld_ is each key's state once everything fed has shown and
 * serves to drop repeats, while settled_ is what queries see. TakeKeyDown adds a claim on top, so
 * that one caller acts on a press.
 */
#include "platform/input/Keyboard.h"

#include <algorithm>

#include "platform/core/World.h"

namespace engine {

std::optional<Key> KeyNamed(std::string_view name) {
    // The index found here becomes the Key value, so the order must match the enum; the assert
    // below catches only a difference in count.
    static constexpr std::string_view kNames[] = {"Escape", "Return", "Space", "Up", "Down", "Left",
                                                  "Right",  "W",      "A",     "S",  "D",
                                                  "Tab",    "Shift",  "Start"};
    static_assert(std::size(kNames) == static_cast<std::size_t>(Key::Count));
    for (std::size_t i = 0; i < std::size(kNames); ++i)
        if (kNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

void Keyboard::Feed(Key key, bool down) {
    const auto k = static_cast<std::size_t>(key);
    if (k >= kKeys || fedHeld_[k] == down) return;
    fedHeld_[k] = down;
    // Frames are counted per key: at frameCount 10, a press and release of one key get 11 and 12,
    // and another key pressed next gets 11.
    lastTransition_[k] = std::max(world_.time().frameCount + 1, lastTransition_[k] + 1);
    changes_.push_back({lastTransition_[k], key, down});
    if (tap_) tap_->KeyFed(key, down);
}

void Keyboard::KeyDown(Key key) { Feed(key, true); }
void Keyboard::KeyUp(Key key) { Feed(key, false); }

void Keyboard::ReleaseAll() {
    // Feed drops keys that are not held, so only held ones queue a release.
    for (std::size_t k = 0; k < kKeys; ++k) Feed(static_cast<Key>(k), false);
}

const Keyboard::State& Keyboard::Current(Key key) {
    const long frame = world_.time().frameCount;
    if (frame != settledFrame_) {
        settledFrame_ = frame;
        for (State& s : settled_) s.down = s.up = false;
        // Changes are kept in feed order; a key's later transitions are stamped later frames,
        // so taking every due change in order leaves each key as of this frame.
        for (auto it = changes_.begin(); it != changes_.end();) {
            // Skip rather than stop, since the queue is not sorted across keys: with stamps 11,
            // 12, 11 the third is due before the second.
            if (it->frame > frame) {
                ++it;
                continue;
            }
            State& s = settled_[static_cast<std::size_t>(it->key)];
            s.held = it->down;
            s.down = it->down && it->frame == frame;
            s.up = !it->down && it->frame == frame;
            it = changes_.erase(it);
        }
    }
    return settled_[static_cast<std::size_t>(key)];
}

bool Keyboard::GetKeyDown(Key key) { return key < Key::Count && Current(key).down; }
bool Keyboard::GetKey(Key key) { return key < Key::Count && Current(key).held; }
bool Keyboard::GetKeyUp(Key key) { return key < Key::Count && Current(key).up; }

bool Keyboard::TakeKeyDown(Key key) {
    // This also turns away Key::Count, which would index past the per-key array below.
    if (!GetKeyDown(key)) return false;
    long& taken = takenFrame_[static_cast<std::size_t>(key)];
    // The first caller in a frame records it and gets true; later callers in that frame find it
    // recorded and get false.
    if (taken == world_.time().frameCount) return false;
    taken = world_.time().frameCount;
    return true;
}

}  // namespace engine
