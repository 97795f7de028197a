#pragma once

#include <functional>
#include <string>
#include <vector>

#include "Track.h"

namespace synth {

/// One generated file: its resource path under the audio folder (without extension) and how
/// to make it.
struct Entry {
    std::string path;
    std::function<Track()> make;
};

/// Every sound the game ships, in the order they are written.
std::vector<Entry> Catalogue();

Track MenuMusic();
Track GamePlayMusic();
Track Splash();
Track LevelComplete();
Track LevelFailed();
Track ButtonPress();
Track CountDown();
Track VirtualItemPurchase();
Track Coin();
Track GameWinRunner();
Track GameOverRunner();
Track GameWinNeighbor();
Track GameOverNeighbor();

}  // namespace synth
