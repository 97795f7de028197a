/*
 * Puts hand-built situations and times to the autopilot's rules and memory and compares the
 * answers with the expected ones. A case starts from a situation, changes what it is about and
 * passes it to ChooseByRules together with a callback that says whether a way to the proposed goal
 * exists. Refusing ways in that callback shows which goals are tried, in which order, and which
 * rule stands in the end. The memory tests pass the clock in as a number, so elapsed time is exact
 * and nothing has to wait. Expected rules are matched by name, so renaming a rule means changing
 * the tables here too.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "assembly/autopilot/BotMemory.h"
#include "assembly/autopilot/BotRules.h"

namespace {

using engine::Vector3;

/// A runner at the origin of an open arena: the Neighbor 8 units away on +x, three tiles and
/// three free zones round it, no exit yet. Each case changes what it is about.
BotSituation Runner() {
    // Seen from the origin the tiles lie 6, 5 and 7 units away, so (0, 0, 5) is the nearest;
    // several cases below depend on that order. The locked tiles and the zones start as copies of
    // their sister lists, so a case can narrow one list and leave the other alone.
    BotSituation s;
    s.me = {0, 0, 0};
    s.threat = {8, 0, 0};
    s.threatDistance = 8;
    s.tiles = {{-6, 0, 0}, {0, 0, 5}, {0, 0, -7}};
    s.lockedTiles = s.tiles;
    s.freeZones = {{-2, 0, 2}, {7, 0, 2}, {-3, 0, -3}};
    s.zones = s.freeZones;
    return s;
}

/// The Neighbor `distance` away on +x.
void NeighborAt(BotSituation& s, float distance) {
    // The distance is right only for a runner at the origin; a case that moves the runner has to
    // measure it again.
    s.threat = {distance, 0, 0};
    s.threatDistance = distance;
}

/// The runner in the zone at (-2, 0, 2), the only locked tile next to the Neighbor at (3, 0, 0).
void HiddenWithTileByNeighbor(BotSituation& s) {
    s.me = {-2, 0, 2};
    s.hidden = true;
    NeighborAt(s, 3);
    // NeighborAt has just stored 3, the distance from the origin. From (-2, 0, 2) to (3, 0, 0) it
    // is the root of 25 + 4, about 5.4. The locked tile set next is 1 unit from the Neighbor and
    // more than 6 from the runner.
    s.threatDistance = FlatDistance(s.me, s.threat);
    s.lockedTiles = {{4, 0, 0}};
}

/// Every way is found.
bool AnyWay(const BotDecision&) { return true; }

// Takes the situation by value, so the caller's own stays as built; without a callback every
// proposed way counts as found.
BotChoice Choose(std::span<const BotRule> rules, BotSituation s,
                 const std::function<bool(const BotDecision&)>& follow = AnyWay) {
    return ChooseByRules(rules, s, follow);
}

TEST(BotRules, EachSituationIsDecidedByItsRule) {
    const struct {
        const char* what;
        // Applied to a fresh Runner() for each case, so no case sees another's changes.
        std::function<void(BotSituation&)> make;
        const char* rule;
    } cases[] = {
        {"the Neighbor far off: the nearest tile", [](BotSituation&) {}, "go for a tile"},
        {"the gates down: the exit before any tile",
         [](BotSituation& s) {
             // The exit is 9 units away, farther than any of the tiles, so the choice cannot come
             // from distance.
             s.gatesOpen = true, s.exits = {{0, 0, -9}};
         },
         "escape"},
        {"the gates down but the only exit given up on: tiles as before",
         [](BotSituation& s) {
             s.gatesOpen = true, s.exits = {{0, 0, -9}}, s.avoided = {{0, 0, -9}};
         },
         "go for a tile"},
        {"on its way to a tile still locked and safe: keeps to it",
         [](BotSituation& s) {
             // This tile is 6 units away while another is 5 away, so choosing the nearest afresh
             // would turn the runner round.
             s.heading = {true, BotGoal::Unlocking, {-6, 0, 0}}, s.onPath = true;
         },
         "keep the current tile"},
        {"its tile unlocked meanwhile: another tile",
         [](BotSituation& s) {
             s.heading = {true, BotGoal::Unlocking, {-6, 0, 0}}, s.onPath = true;
             s.lockedTiles = {{0, 0, 5}, {0, 0, -7}};
         },
         "go for a tile"},
        {"the Neighbor within the danger distance with open floor behind: runs",
         [](BotSituation& s) { NeighborAt(s, 2); }, "flee across the open"},
        {"cornered by the Neighbor: hides in the zone it reaches first",
         [](BotSituation& s) {
             // The one tile left lies between the two, 1 unit from each, so it offers no open
             // floor to run to. Both lists change, because fleeing looks beyond the locked tiles.
             NeighborAt(s, 2), s.tiles = {{1, 0, 0}}, s.lockedTiles = s.tiles;
         },
         "flee into a zone"},
        {"cornered with no zone it reaches first: runs anyway",
         [](BotSituation& s) {
             NeighborAt(s, 2), s.tiles = {{1, 0, 0}}, s.lockedTiles = s.tiles, s.freeZones = {};
         },
         "flee anywhere"},
        // A stall found in sweeps: turning back and forth at the edge of the danger distance.
        {"fleeing with the Neighbor not yet clear: keeps fleeing",
         [](BotSituation& s) {
             NeighborAt(s, 3), s.heading = {true, BotGoal::Hiding, {-2, 0, 2}};
         },
         "flee across the open"},
        {"no tile unlocked for long: the Neighbor at two units no longer turns it back",
         [](BotSituation& s) { NeighborAt(s, 2), s.secondsSinceUnlock = 13; }, "go for a tile"},
        {"no tile unlocked for long: the Neighbor all but on it still does",
         [](BotSituation& s) { NeighborAt(s, 1), s.secondsSinceUnlock = 13; }, "flee into a zone"},
        {"every tile left nearer the Neighbor: takes cover at once",
         [](BotSituation& s) {
             // The runner is 4 units from this tile and the Neighbor 1. The three usual tiles stay
             // in the full list, which still gives the runner open floor to flee to.
             NeighborAt(s, 5), s.lockedTiles = {{4, 0, 0}};
         },
         "flee across the open"},
        {"in a zone with a tile it reaches well before the Neighbor: out for it",
         [](BotSituation& s) {
             s.me = {-2, 0, 2}, s.hidden = true;
         },
         "leave for a safe tile"},
        {"in a zone, the only tile by the Neighbor: waits in the middle",
         [](BotSituation& s) {
             // Stands 0.3 units off the zone's middle at (-2, 0, 2), so that there is a middle to
             // go back to.
             HiddenWithTileByNeighbor(s), s.me = {-2.3f, 0, 2};
         },
         "keep to the zone's middle"},
        {"in a zone long enough, the Neighbor not right there: any tile",
         [](BotSituation& s) { HiddenWithTileByNeighbor(s), s.secondsInZone = 7; }, "leave out of patience"},
        {"in a zone long enough with the Neighbor right there: stays",
         [](BotSituation& s) {
             HiddenWithTileByNeighbor(s), s.secondsInZone = 7;
             s.threat = {-0.5f, 0, 1}, s.threatDistance = FlatDistance(s.me, s.threat);
         },
         "keep to the zone's middle"},
        // A stall found in sweeps: a Neighbor standing guard beside the zone held the runner in it.
        {"no tile unlocked for long and the Neighbor guarding the zone out of reach: any tile",
         [](BotSituation& s) {
             // The Neighbor is about 1.8 units away, as in the case before; the 13 seconds without
             // an unlock are the one difference, and they turn staying into leaving.
             HiddenWithTileByNeighbor(s), s.secondsInZone = 7, s.secondsSinceUnlock = 13;
             s.threat = {-0.5f, 0, 1}, s.threatDistance = FlatDistance(s.me, s.threat);
         },
         "leave out of patience"},
        // A stall found in sweeps: a Neighbor boxed in by taken zones stood beside the zone.
        {"the Neighbor standing in one spot for long: goes round it",
         [](BotSituation& s) { HiddenWithTileByNeighbor(s), s.secondsNeighborStill = 7; },
         "go round the standing Neighbor"},
    };
    for (const auto& c : cases) {
        BotSituation s = Runner();
        c.make(s);
        const BotChoice choice = Choose(RunnerRules(), s);
        ASSERT_NE(choice.rule, nullptr) << c.what;
        EXPECT_EQ(std::string(choice.rule->name), c.rule) << c.what;
        EXPECT_TRUE(choice.followed) << c.what;
    }
}

TEST(BotRules, TheNeighborPouncesOnARunnerNearOrInPlainLineAndChasesOneBehindHoles) {
    const struct {
        const char* what;
        // The numbers in a Prey are its position and its distance; the flag is true when no hole
        // lies between.
        std::optional<BotSituation::Prey> prey;
        const char* rule;
    } cases[] = {
        {"no runner in play", std::nullopt, "no runner left"},
        {"a runner close by, holes or not", BotSituation::Prey{{1.5f, 0, 0}, 1.5f, false}, "pounce"},
        {"a runner far off with no hole between", BotSituation::Prey{{9, 0, 0}, 9, true}, "pounce"},
        {"a runner far off behind a hole", BotSituation::Prey{{9, 0, 0}, 9, false}, "chase"},
    };
    for (const auto& c : cases) {
        BotSituation s;
        s.prey = c.prey;
        const BotChoice choice = Choose(NeighborRules(), s);
        ASSERT_NE(choice.rule, nullptr) << c.what;
        EXPECT_EQ(std::string(choice.rule->name), c.rule) << c.what;
    }
}

TEST(BotRules, TilesWithoutAWayAreGivenUpOneByOneBeforeTheRunnerTakesCover) {
    BotSituation s = Runner();
    std::vector<Vector3> tried;
    // Refuses every tile and accepts anything else, so the search ends at the first goal that is
    // not a tile. A tile proposed twice would show up in the count.
    const BotChoice choice = Choose(RunnerRules(), s, [&](const BotDecision& d) {
        if (d.goal != BotGoal::Unlocking) return true;
        tried.push_back(d.target);
        return false;
    });
    // The three locked tiles, nearest first, each once; then cover.
    ASSERT_EQ(tried.size(), 3u);
    EXPECT_FLOAT_EQ(tried[0].z, 5);
    EXPECT_FLOAT_EQ(tried[1].x, -6);
    EXPECT_FLOAT_EQ(tried[2].z, -7);
    EXPECT_EQ(std::string(choice.rule->name), "flee into a zone");
    EXPECT_TRUE(choice.followed);
}

TEST(BotRules, ARunnerThatReachesNoZoneRunsForTheSameOpenFloorItTriedFirst) {
    BotSituation s = Runner();
    // With the Neighbor at (2, 0, 0) the runner is nearer to two of the three free zones: 2.8
    // units against 4.5, and 4.2 against 5.8. The zone at (7, 0, 2) is 7.3 from the runner but 5.4
    // from the Neighbor, so hiding is asked for twice, not three times.
    NeighborAt(s, 2);
    std::vector<std::string> asked;
    std::vector<Vector3> targets;
    const BotChoice choice = Choose(RunnerRules(), s, [&](const BotDecision& d) {
        asked.push_back(BotGoalName(d.goal));
        targets.push_back(d.target);
        return false;
    });
    // Open floor, then both zones, then the open floor again: nothing reached, it stands.
    EXPECT_EQ(asked, (std::vector<std::string>{"evading", "hiding", "hiding", "evading"}));
    ASSERT_EQ(targets.size(), 4u);
    EXPECT_FLOAT_EQ(targets.front().x, targets.back().x);
    EXPECT_FLOAT_EQ(targets.front().z, targets.back().z);
    EXPECT_EQ(std::string(choice.rule->name), "flee anywhere");
    EXPECT_FALSE(choice.followed);
}

TEST(BotRules, AnExitWithoutAWayEndsTheDecisionAndANeighborWithoutOneCharges) {
    BotSituation runner = Runner();
    runner.gatesOpen = true, runner.exits = {{0, 0, -9}};
    int asked = 0;
    // The comma counts the call and then returns false, so the exit is refused.
    const BotChoice escape = Choose(RunnerRules(), runner, [&](const BotDecision&) { return ++asked, false; });
    EXPECT_EQ(std::string(escape.rule->name), "escape");
    EXPECT_EQ(asked, 1) << "no tile while the gates are down";

    BotSituation neighbor;
    neighbor.prey = BotSituation::Prey{{9, 0, 0}, 9, false};
    // Refusing floor routes rules out the chase round the hole, which leaves the straight one.
    const BotChoice charge = Choose(NeighborRules(), neighbor,
                                    [](const BotDecision& d) { return d.route != BotRoute::Kind::Floor; });
    EXPECT_EQ(std::string(charge.rule->name), "charge");
    EXPECT_EQ(charge.decision.route, BotRoute::Kind::Straight);
}

TEST(BotRules, FleeingGivesUpTheTileItWasHeadingForAndTheCoverItStandsOn) {
    // The tile it headed for (-6, 0, 0) has the greatest head start, so cover is the next best.
    BotSituation s = Runner();
    // The tiles are now 8, about 5.4 and about 7.3 units from the Neighbor, in list order. With
    // the first given up, the one at z = -7 is expected, although the one at z = 5 is nearer to
    // the runner.
    NeighborAt(s, 2);
    s.heading = {true, BotGoal::Unlocking, {-6, 0, 0}};
    const BotSituation::Cover& cover = s.FleeCover();
    EXPECT_FLOAT_EQ(cover.point.z, -7);
    ASSERT_EQ(cover.givenUp.size(), 1u);
    EXPECT_FLOAT_EQ(cover.givenUp[0].x, -6);

    BotSituation standing = Runner();
    NeighborAt(standing, 2);
    // A tenth of a unit from the tile's centre counts as standing on it.
    standing.me = {-6, 0, 0.1f};
    const BotSituation::Cover& here = standing.FleeCover();
    EXPECT_FLOAT_EQ(here.point.x, -6);
    ASSERT_EQ(here.givenUp.size(), 1u) << "standing on its cover, it gives it up to keep moving";
}

TEST(BotMemory, AResetMemoryWatchesAndDecidesAsANewOne) {
    // Touches each kind of state the checks below look at: timers, heading, avoided spots, gates
    // and the held-up watch.
    auto used = [] {
        BotMemory m;
        BotSituation s = Runner();
        s.hidden = true;
        m.Watch(s, 5, 10);
        m.HeadFor(BotGoal::Hiding, {1, 0, 1});
        m.Avoid({6, 0, 0}, 10);
        m.NoteGates(true);
        m.HeldUp({3, 0, 3}, false, 10, 1.5f);
        return m;
    };
    BotMemory reset = used();
    reset.Reset();
    BotMemory fresh;
    EXPECT_FALSE(reset.heading().any);
    // Asked one second after Avoid, not long after, when the entry would have lapsed by itself.
    EXPECT_TRUE(reset.Avoided(11).empty());
    EXPECT_FALSE(reset.gatesOpen());
    // The next arena, the Neighbor where it stood and as many tiles left: the timers start
    // afresh as in a new memory, and standing still right away is not yet held up.
    for (BotMemory* m : {&reset, &fresh}) {
        // Repeats the spot, the tile count and the Neighbor's place of the first use, ten seconds
        // later. A clock kept from time 10 would read 10 seconds here instead of 0; the fresh
        // memory is the yardstick.
        BotSituation s = Runner();
        s.hidden = true;
        m->Watch(s, 5, 20);
        EXPECT_DOUBLE_EQ(s.secondsInZone, 0);
        EXPECT_DOUBLE_EQ(s.secondsSinceUnlock, 0);
        EXPECT_DOUBLE_EQ(s.secondsNeighborStill, 0);
        EXPECT_FALSE(m->HeldUp({3, 0, 3}, false, 20, 1.5f));
    }
}

TEST(BotMemory, TheGatesStayDownOnceSeenSinkingAndAHeldUpGoalIsGivenUp) {
    BotMemory m;
    m.NoteGates(false);
    EXPECT_FALSE(m.gatesOpen());
    m.NoteGates(true);
    m.NoteGates(false);  // the poles have sunk: the flag that said so is off again
    EXPECT_TRUE(m.gatesOpen());

    m.HeadFor(BotGoal::Unlocking, {5, 0, 0});
    EXPECT_FALSE(m.HeldUp({1, 0, 0}, false, 1, 1.5f));
    EXPECT_FALSE(m.HeldUp({1.1f, 0, 0}, true, 2, 1.5f)) << "resting in a zone is not being held up";
    // Two seconds after the first call, which is over the limit of 1.5, yet not held up, since the
    // rest in the zone came between.
    EXPECT_FALSE(m.HeldUp({1.2f, 0, 0}, false, 3, 1.5f));
    // Exactly 1.5 seconds on the same spot since the call at 3: reaching the limit is enough. The
    // call also drops the heading and puts its target among the avoided spots, as the next checks
    // show.
    EXPECT_TRUE(m.HeldUp({1.2f, 0, 0}, false, 4.5, 1.5f));
    EXPECT_FALSE(m.heading().any);
    const auto avoided = m.Avoided(5);
    ASSERT_EQ(avoided.size(), 1u);
    EXPECT_FLOAT_EQ(avoided[0].x, 5);
    // The goal was given up at 4.5, so it is still avoided half a second later and free again
    // after 4.5 seconds.
    EXPECT_TRUE(m.Avoided(9).empty()) << "left alone for a while only";
}

}  // namespace
