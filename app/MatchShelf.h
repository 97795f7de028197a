#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "assembly/simulation/MatchObserver.h"
#include "platform/core/Component.h"
#include "platform/core/Ref.h"
#include "platform/json/JsonFields.h"

class GridManager;
namespace engine {
class ReplayRecorder;
}

/// In the world of a whole game (the window, a UI script's run, or the replay of either): it
/// watches each match and, two frames after its end dialogue, takes what it came to. While the
/// game is recorded it then keeps the match's replay: the run from the start of the world up
/// to that frame, so the replay plays the menus that led to the match as well.
class MatchShelf : public engine::Component {
public:
    /// Replays the window keeps in its replays/ folder; the oldest goes when a new one comes.
    static constexpr int kKeep = 5;
    /// Frames after the end dialogue at which a match is taken (as a simulated match runs on).
    static constexpr int kFramesAfterDialogue = 2;

    struct Ended {
        engine::OrderedJson report;  ///< the match's JSON line, as `simulate` prints it
        std::string digest;          ///< MatchState::Digest
        long frame = 0;              ///< the world's frame in which it was taken
    };

    /// Recording: the recorder of this world (owned by the caller) and the run's header
    /// (seed, kind, version, the save it started from). Null when replaying.
    const engine::ReplayRecorder* recorder = nullptr;
    engine::OrderedJson header;
    /// The run's seed, put into each match's line (a whole game's matches share it).
    std::uint64_t seed = 0;
    /// Where each ended match's replay goes: `file` is replaced each time (--record), `folder`
    /// (the window's replays/) keeps the last kKeep. Empty for none.
    std::filesystem::path file;
    std::filesystem::path folder;

    /// The last match that ended, if any.
    const std::optional<Ended>& last() const { return last_; }

protected:
    void LateUpdate() override;

private:
    void Take();
    void Keep(const engine::OrderedJson& setup);
    engine::OrderedJson Setup() const;

    engine::Ref<GridManager> arena_;
    std::optional<MatchObserver> observer_;
    engine::OrderedJson setup_;
    int afterDialogue_ = -1;
    int matches_ = 0;
    std::optional<Ended> last_;
};
