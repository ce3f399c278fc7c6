#include <gtest/gtest.h>

#include <vector>

#include "sim/directions.hpp"
#include "sim/signals.hpp"
#include "world_fixture.hpp"

namespace velmora {

namespace {

// In the cross of BuildCross, a car from junction 1 arrives at junction 0 on
// South (served by green north-south), one from junction 2 on West (served by
// green east-west).
constexpr int kFromNorth = 1;
constexpr int kFromEast = 2;

SignalSettings Actuated(int minGreen, int maxGreen, int gap, int yellow) {
    SignalSettings s;
    s.kind = SignalKind::kActuated;
    s.minGreen = minGreen;
    s.maxGreen = maxGreen;
    s.gap = gap;
    s.yellow = yellow;
    return s;
}

SignalSettings MaxPressure(int minGreen, int yellow) {
    SignalSettings s;
    s.kind = SignalKind::kMaxPressure;
    s.minGreen = minGreen;
    s.yellow = yellow;
    return s;
}

SignalSettings OfKind(SignalKind kind) {
    SignalSettings s;
    s.kind = kind;
    return s;
}

// Queues `count` cars, standing in state 1, on the road from `from` into
// junction 0.
void Queue(CWorld& world, int from, int count) {
    for (int i = 0; i < count; ++i) {
        AddCarOnEdge(world, from, 0, 40 + 5 * i, CarState::WaitingBehindCar);
    }
    world.m_cars.Reindex();
}

// The step (from 1) at which junction 0's controller first changes its phase,
// switched on its own with the cars standing still; 0 when it never does in
// `steps`. Before step `leaveAt` the queued cars stand; from it they drive.
int FirstChange(CWorld& world, CSignals& signals, int steps, int leaveAt = 0) {
    const int start = world.m_junctions[0].phase;
    for (int step = 1; step <= steps; ++step) {
        if (step == leaveAt) {
            for (CCar& car : world.m_cars) {
                car.m_state = CarState::Driving;
            }
        }
        signals.Switch(world.m_junctions, world.m_cars);
        if (world.m_junctions[0].phase != start) {
            return step;
        }
    }
    return 0;
}

} // namespace

TEST(Signals, KindNamesReadBack) {
    for (int k = 0; k < kSignalKinds; ++k) {
        const auto kind = static_cast<SignalKind>(k);
        EXPECT_EQ(SignalKindOf(SignalKindName(kind)), kind);
    }
    EXPECT_EQ(SignalKindName(SignalKind::kMaxPressure), "max-pressure");
    EXPECT_FALSE(SignalKindOf("Cycle").has_value());
    EXPECT_FALSE(SignalKindOf("").has_value());
}

TEST(Signals, SettingsOutOfRangeAreNamed) {
    SignalSettings fixed = OfKind(SignalKind::kFixed);
    fixed.phaseSteps[3] = 0;
    SignalSettings longGap = Actuated(10, 60, kMaxSignalSteps + 1, 5);
    const std::pair<SignalSettings, const char*> cases[] = {
        {OfKind(SignalKind::kCycle), ""},
        {OfKind(SignalKind::kFixed), ""},
        {fixed, "every phase must be 1..1000000 steps"},
        {Actuated(10, 60, 5, 5), ""},
        {Actuated(10, 9, 5, 5), "the longest green (9) is shorter than the shortest (10)"},
        {longGap, "the longest green and the gap must be 1..1000000 steps"},
        {Actuated(0, 60, 5, 5), "the shortest green and the yellow must be 1..1000000 steps"},
        {MaxPressure(10, 0), "the shortest green and the yellow must be 1..1000000 steps"},
    };
    for (const auto& [settings, fault] : cases) {
        EXPECT_EQ(SignalSettingsFault(settings), fault) << SignalKindName(settings.kind);
    }
}

TEST(Signals, FixedShowsEachPhaseForItsSteps) {
    CWorld world;
    BuildIsolated(world, 1);
    SignalSettings fixed = OfKind(SignalKind::kFixed);
    fixed.phaseSteps = {3, 1, 2, 1};
    world.SetSignal(0, fixed);
    std::vector<int> phases;
    for (int step = 0; step < 10; ++step) {
        world.Step();
        phases.push_back(world.m_junctions[0].phase);
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 0, 1, 2, 2, 3, 0, 0, 0, 1}));
}

TEST(Signals, ActuatedExtendsWhileCarsComeAndGapsOut) {
    // Shortest green 2, longest 6, gap 2: with no car green ends at its
    // shortest; with cars waiting it lasts to its longest; when they drive on
    // at step 4 it ends once two steps have passed without them.
    struct Case {
        int queued;
        int leaveAt;
        int change;
    };
    const Case cases[] = {{0, 0, 2}, {2, 0, 6}, {1, 4, 5}, {1, 2, 3}};
    for (const Case& c : cases) {
        CWorld world;
        BuildCross(world);
        Queue(world, kFromNorth, c.queued);
        CSignals signals;
        signals.Set(0, {.settings = Actuated(2, 6, 2, 1), .clock = {}});
        EXPECT_EQ(FirstChange(world, signals, 20, c.leaveAt), c.change)
            << c.queued << " cars leaving at step " << c.leaveAt;
        EXPECT_EQ(world.m_junctions[0].phase, LightPhase::YellowNorthSouth);
    }
}

TEST(Signals, ActuatedIgnoresCarsThatWaitForRed) {
    CWorld world;
    BuildCross(world);
    Queue(world, kFromEast, 3);
    CSignals signals;
    signals.Set(0, {.settings = Actuated(2, 6, 2, 1), .clock = {}});
    EXPECT_EQ(FirstChange(world, signals, 20), 2);
}

TEST(Signals, ActuatedYellowLastsItsStepsThenTheOtherGreen) {
    CWorld world;
    BuildCross(world);
    CSignals signals;
    signals.Set(0, {.settings = Actuated(2, 6, 2, 3), .clock = {}});
    std::vector<int> phases;
    for (int step = 0; step < 7; ++step) {
        signals.Switch(world.m_junctions, world.m_cars);
        phases.push_back(world.m_junctions[0].phase);
    }
    EXPECT_EQ(phases, (std::vector<int>{0, 1, 1, 1, 2, 2, 3}));
}

TEST(Signals, MaxPressureGivesGreenToTheHeavierDirection) {
    // Green north-south, shortest green 3: it goes to east-west, once shown
    // three steps, only when more cars queue there.
    struct Case {
        int northSouth;
        int eastWest;
        int change;
    };
    const Case cases[] = {{1, 3, 3}, {3, 1, 0}, {2, 2, 0}, {0, 1, 3}};
    for (const Case& c : cases) {
        CWorld world;
        BuildCross(world);
        Queue(world, kFromNorth, c.northSouth);
        Queue(world, kFromEast, c.eastWest);
        CSignals signals;
        signals.Set(0, {.settings = MaxPressure(3, 1), .clock = {}});
        EXPECT_EQ(FirstChange(world, signals, 30), c.change)
            << c.northSouth << " against " << c.eastWest;
    }
}

TEST(Signals, MaxPressureCountsTheQueuesDownstream) {
    // Two cars wait at junction 1 on the road out of junction 0 northwards:
    // green north-south there would only push cars into them.
    CWorld world;
    BuildCross(world);
    Queue(world, kFromNorth, 1);
    Queue(world, kFromEast, 1);
    for (int i = 0; i < 2; ++i) {
        AddCarOnEdge(world, 0, 1, 40 + 5 * i, CarState::WaitingBehindCar);
    }
    world.m_cars.Reindex();
    const std::vector<ArmQueues> queues = CountArmQueues(world.m_cars, world.m_junctions.size());
    EXPECT_EQ(queues[0], (ArmQueues{0, 0, 1, 1}));
    EXPECT_EQ(queues[1], (ArmQueues{2, 0, 0, 0}));
    EXPECT_EQ(PressureOf(world.m_junctions, queues, 0, LightPhase::GreenNorthSouth), -1);
    EXPECT_EQ(PressureOf(world.m_junctions, queues, 0, LightPhase::GreenEastWest), 1);
}

TEST(Signals, NoneRunsAsAJunctionWithoutALight) {
    // The same cars in two cities, one whose centre has no light at all and
    // one whose centre's light has the `none` controller: every car reads and
    // does the same, step by step.
    CWorld dark;
    CWorld unlit;
    for (CWorld* world : {&dark, &unlit}) {
        BuildCross(*world);
        for (int from = 1; from <= 4; ++from) {
            AddCarOnEdge(*world, from, 0, 20);
            AddCarOnEdge(*world, 0, from, 40);
        }
    }
    unlit.m_junctions[0].kind = -1;
    dark.SetSignal(0, OfKind(SignalKind::kNone));
    EXPECT_EQ(dark.m_junctions[0].phase, kDarkPhase);
    for (int heading = 0; heading < 4; ++heading) {
        EXPECT_TRUE(IsGreen(dark.m_junctions[0], heading));
    }
    for (int step = 0; step < 400; ++step) {
        dark.Step();
        unlit.Step();
        ASSERT_EQ(dark.m_cars.size(), unlit.m_cars.size());
        for (int c = 0; c < dark.m_cars.size(); ++c) {
            ASSERT_EQ(dark.m_cars[c].m_log.Text(), unlit.m_cars[c].m_log.Text())
                << "car " << c << ", step " << step;
        }
        ASSERT_EQ(dark.m_junctions[0].phase, kDarkPhase);
    }
}

TEST(Signals, NoneStillLetsTheJunctionFreeRuleDecide) {
    Junction j;
    j.kind = 0;
    j.phase = kDarkPhase;
    j.straightCount[Heading::South] = 1;
    EXPECT_FALSE(IsJunctionFree(j, Heading::North, TurnDirection::Left));
    EXPECT_TRUE(IsJunctionFree(j, Heading::North, TurnDirection::Straight));
}

TEST(Signals, ControllersLightAndDarkenTheirJunction) {
    CWorld world;
    BuildIsolated(world, 2);
    world.m_junctions[1].phase = LightPhase::GreenEastWest;
    world.SetSignal(1, OfKind(SignalKind::kFixed));
    EXPECT_EQ(world.m_junctions[1].phase, LightPhase::GreenEastWest);
    world.SetSignal(1, OfKind(SignalKind::kNone));
    EXPECT_EQ(world.m_junctions[1].phase, kDarkPhase);
    world.SetSignal(1, OfKind(SignalKind::kManual));
    EXPECT_EQ(world.m_junctions[1].phase, LightPhase::GreenNorthSouth);
    EXPECT_TRUE(world.LightIsManual(1));
    EXPECT_FALSE(world.LightIsManual(0));
    world.SetSignal(1, OfKind(SignalKind::kCycle));
    EXPECT_TRUE(world.Signals().AllCycle());
}

TEST(Signals, ValidateNamesALightAtOddsWithItsController) {
    CWorld world;
    BuildIsolated(world, 2);
    world.m_cars.Reindex();
    world.SetSignal(1, OfKind(SignalKind::kNone));
    EXPECT_EQ(world.Validate(), "");
    world.m_junctions[1].phase = LightPhase::GreenEastWest;
    EXPECT_EQ(world.Validate(), "junction 1 has no light but shows phase 2");
    world.m_junctions[1].phase = kDarkPhase;
    world.SetSignal(0, OfKind(SignalKind::kFixed));
    world.m_junctions[0].phase = kDarkPhase;
    EXPECT_EQ(world.Validate(), "junction 0 has phase -1, outside 0..3");
    world.m_junctions[0].phase = 0;
    world.m_junctions[0].kind = -1;
    EXPECT_EQ(world.Validate(), "junction 0 has no traffic light but the fixed controller");
}

TEST(Signals, ManualKeepsItsPhaseAndTheOthersKeepTheirTimes) {
    // The shared counter visits every junction whatever its controller, so a
    // manual light leaves the cycle of the others as it was.
    CWorld cycling;
    CWorld mixed;
    BuildIsolated(cycling, 7);
    BuildIsolated(mixed, 7);
    mixed.SetSignal(3, OfKind(SignalKind::kManual));
    mixed.m_junctions[3].phase = LightPhase::GreenEastWest;
    for (int step = 0; step < 100; ++step) {
        cycling.Step();
        mixed.Step();
        for (int j = 0; j < 7; ++j) {
            if (j != 3) {
                ASSERT_EQ(mixed.m_junctions[j].phase, cycling.m_junctions[j].phase) << j;
            }
        }
        ASSERT_EQ(mixed.m_junctions[3].phase, LightPhase::GreenEastWest);
    }
}

TEST(Signals, EveryLightGivenTheCycleIsTheCityAsItWas) {
    CWorld plain;
    CWorld reset;
    for (CWorld* world : {&plain, &reset}) {
        BuildGrid(*world, 4, 3);
        world->CreateInitialFleet();
    }
    for (int j = 0; j < static_cast<int>(reset.m_junctions.size()); ++j) {
        reset.SetSignal(j, Actuated(5, 20, 3, 2));
    }
    for (int j = 0; j < static_cast<int>(reset.m_junctions.size()); ++j) {
        reset.SetSignal(j, OfKind(SignalKind::kCycle));
    }
    EXPECT_TRUE(reset.Signals().AllCycle());
    for (int step = 0; step < 300; ++step) {
        plain.Step();
        reset.Step();
    }
    for (int j = 0; j < static_cast<int>(plain.m_junctions.size()); ++j) {
        EXPECT_EQ(reset.m_junctions[j].phase, plain.m_junctions[j].phase) << j;
    }
    for (int c = 0; c < plain.m_cars.size(); ++c) {
        EXPECT_EQ(reset.m_cars[c].m_log.Text(), plain.m_cars[c].m_log.Text()) << c;
    }
}

TEST(Signals, StepsInPhaseCountFromTheLastChange) {
    // Every kind of light in one city: the count each reports after every
    // step is the steps since its phase last changed.
    CWorld world;
    BuildIsolated(world, 7);
    world.SetSignal(2, Actuated(3, 8, 2, 2));
    world.SetSignal(4, OfKind(SignalKind::kFixed));
    std::vector<int> since(7, 0);
    std::vector<int> before(7, 0);
    for (int step = 1; step <= 200; ++step) {
        for (int j = 0; j < 7; ++j) {
            before[j] = world.m_junctions[j].phase;
        }
        world.Step();
        for (int j = 0; j < 7; ++j) {
            since[j] = world.m_junctions[j].phase != before[j] ? 0 : since[j] + 1;
            ASSERT_EQ(world.StepsInPhase(j), since[j]) << "junction " << j << ", step " << step;
        }
    }
    world.SetSignal(5, OfKind(SignalKind::kManual));
    world.SetSignal(6, OfKind(SignalKind::kNone));
    EXPECT_EQ(world.StepsInPhase(5), -1);
    EXPECT_EQ(world.StepsInPhase(6), -1);
}

TEST(Signals, RenumberedJunctionsTakeTheirControllersAlong) {
    CWorld world;
    BuildIsolated(world, 4);
    world.SetSignal(1, OfKind(SignalKind::kFixed));
    world.SetSignal(3, OfKind(SignalKind::kNone));
    // Junction 0 leaves, a new one comes in at 1: 1 becomes 0, 3 stays 3.
    world.m_junctions.erase(world.m_junctions.begin());
    world.m_junctions.insert(world.m_junctions.begin() + 1, world.m_junctions[0]);
    world.RenumberSignals({-1, 0, 2, 3});
    EXPECT_EQ(world.Signals().KindAt(0), SignalKind::kFixed);
    EXPECT_EQ(world.Signals().KindAt(1), SignalKind::kCycle);
    EXPECT_EQ(world.Signals().KindAt(3), SignalKind::kNone);
    // A junction that lost its light is lit again with the cycle.
    world.m_junctions[3].kind = -1;
    world.RenumberSignals({0, 1, 2, 3});
    EXPECT_EQ(world.Signals().KindAt(3), SignalKind::kCycle);
    EXPECT_EQ(world.m_junctions[3].phase, LightPhase::GreenNorthSouth);
    world.m_junctions.pop_back();
    world.RenumberSignals({0, 1, 2, -1});
    EXPECT_EQ(world.Signals().List().size(), 1u);
}

} // namespace velmora
