#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <vector>

#include "sim/packed_cars.hpp"
#include "world_fixture.hpp"

namespace velmora {

namespace {

// Every field of `car` but its fleet link, for comparing.
std::vector<int64_t> FieldsOf(const CCar& car) {
    std::vector<int64_t> fields = {
        car.m_state,    car.m_model,       car.m_dx,           car.m_from, car.m_to,
        car.m_distance, car.m_heldHeading, car.m_heldJunction, car.m_turn, car.m_turnSteps,
        car.m_lampOn,   car.m_drawX,       car.m_drawY,        car.m_edge, car.m_log.NewestSlot()};
    for (int slot = 0; slot < CEventLog::kLines; ++slot) {
        const CEventLog::Record record = car.m_log.RecordAt(slot);
        fields.push_back(record.kind << 16 | record.code << 8 | record.value);
    }
    return fields;
}

void ExpectSameAfterPacking(const std::vector<CCar>& cars) {
    const std::vector<CCar> unpacked = CPackedCars(cars).Unpack();
    ASSERT_EQ(unpacked.size(), cars.size());
    for (std::size_t i = 0; i < cars.size(); ++i) {
        EXPECT_EQ(FieldsOf(unpacked[i]), FieldsOf(cars[i])) << "car " << i;
    }
}

} // namespace

// The cars of a run, their rings empty, half written, full and wrapped.
TEST(PackedCars, GiveBackTheCarsOfARunExactly) {
    CWorld world;
    BuildCross(world);
    AddCarOnEdge(world, 3, 0, 20);
    AddCarOnEdge(world, 0, 3, 5);
    AddCarOnEdge(world, 1, 0, 0);
    for (int steps : {0, 3, 40, 257}) {
        while (world.StepNumber() < steps) {
            world.Step();
        }
        ExpectSameAfterPacking({world.m_cars.begin(), world.m_cars.end()});
    }
}

// Values at the ends of their range, fields alike in all cars but one, and
// rings of every kind of line without a period.
TEST(PackedCars, GiveBackExtremeValuesAndIrregularRings) {
    std::vector<CCar> cars(3);
    cars[0].m_drawX = CCar::kNotDrawn;
    cars[0].m_drawY = INT32_MAX;
    cars[1].m_distance = INT32_MIN;
    cars[1].m_heldJunction = INT32_MAX;
    cars[2].m_lampOn = true;
    for (int line = 0; line < 250; ++line) {
        cars[1].m_log.WriteInput(line % 7, line % 4 - 1);
        cars[1].m_log.WriteAction(line * 7 % 11 % 7);
        cars[2].m_log.WriteEntry(line % 9);
        if (line % 13 == 0) {
            cars[2].m_log.WriteError();
        }
        cars[2].m_log.WriteExit(line * 5 % 8);
    }
    ExpectSameAfterPacking(cars);
    ExpectSameAfterPacking({});
}

// A ring that repeats a few lines, as a driving car's does, packs to a
// small part of its size.
TEST(PackedCars, ARepeatingRingTakesFewBytes) {
    CEventLog log;
    for (int step = 0; step < 30; ++step) {
        log.WriteEntry(0);
        log.WriteInput(0, 0);
        log.WriteInput(1, 0);
        log.WriteAction(1);
        log.WriteExit(0);
    }
    std::vector<uint8_t> packed;
    log.Pack(packed);
    EXPECT_LE(packed.size(), 12u);
    CEventLog back;
    EXPECT_EQ(back.Unpack(packed), packed.size());
    EXPECT_EQ(back.Text(), log.Text());
    EXPECT_EQ(back.NewestSlot(), log.NewestSlot());
}

} // namespace velmora
