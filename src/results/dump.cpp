/*
 * Turns the present state of a world into one line of JSON at the end of a caller's string.
 * AppendDumpLine first has every car explained in one pass, then hands each car and each junction,
 * in index order, to its own small writer. They all share one CJsonWriter, which refers to that
 * string and tracks the commas, so the order of the calls is the order of the text.
 */
#include "results/dump.hpp"

#include "json_writer.hpp"
#include "render/car_placement.hpp"
#include "sim/explanation.hpp"
#include "sim/world.hpp"

namespace velmora {

namespace {

void WriteCar(CJsonWriter& json, const CCar& car, int64_t id,
              const std::vector<Junction>& junctions, const Explanation& explanation) {
    json.BeginObject();
    json.Field("state", car.m_state);
    json.Field("from", car.m_from);
    json.Field("to", car.m_to);
    json.Field("distance", car.m_distance);
    json.Field("turn", car.m_turn);
    json.Field("turnSteps", car.m_turnSteps);
    json.Field("lampOn", car.m_lampOn);
    json.Field("heldJunction", car.m_heldJunction);
    json.Field("heldHeading", car.m_heldHeading);
    // Where the window would draw the car now, and with which picture.
    const CarPlacement placement = PlacementOf(car, junctions);
    json.Field("x", placement.cx);
    json.Field("y", placement.cy);
    json.Field("slot", placement.slot);
    // Why the car does what it does, and who is in its way.
    json.StringField("reason", ReasonName(explanation.reason));
    json.Field("blocker", explanation.blocker);
    // Last, so that readers of the fields before it read them where they were.
    json.Field("id", id);
    json.EndObject();
}

void WriteJunction(CJsonWriter& json, const Junction& junction) {
    json.BeginObject();
    json.Field("phase", junction.phase);
    json.Field("x", junction.x);
    json.Field("y", junction.y);
    json.Field("next", junction.next);
    json.Field("kind", junction.kind);
    // These three keys lack the members' Count suffix, so renaming a member must leave the key as
    // it is.
    json.Field("left", junction.leftCount);
    json.Field("right", junction.rightCount);
    json.Field("straight", junction.straightCount);
    json.EndObject();
}

} // namespace

void AppendDumpLine(std::string& out, const CWorld& world, int64_t step) {
    CJsonWriter json(out);
    json.BeginObject();
    json.Field("step", step);
    json.Field("counter", world.LightCounter());
    std::vector<Explanation> explanations;
    // One pass for all cars, before the array is opened. The loop reads explanations[i] unchecked,
    // so there must be an entry for each car, in the index order of m_cars.
    ExplainAll(world, explanations);
    json.BeginArray("cars");
    for (int i = 0; i < world.m_cars.size(); ++i) {
        WriteCar(json, world.m_cars[i], world.m_cars.IdOf(i), world.m_junctions, explanations[i]);
    }
    json.EndArray();
    json.BeginArray("junctions");
    for (const Junction& junction : world.m_junctions) {
        WriteJunction(json, junction);
    }
    json.EndArray();
    json.EndObject();
    // Added past the writer, once the outermost object is closed; without it the records of two
    // steps would share a line.
    out += '\n';
}

} // namespace velmora
