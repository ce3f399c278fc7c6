/*
 * Makes the elementary changes to a junction table. ApplySteps runs a list on a copy through
 * ApplyStep, whose helpers test a step fully before they write, and the copy replaces the table
 * only when every step fits. A junction's number is its position in the table, so inserting and
 * erasing also shift the neighbour numbers stored at other junctions; Renumbering works out the
 * same shifts without a table.
 */
#include "graph_steps.hpp"

#include <algorithm>

#include "sim/directions.hpp"

namespace velmora::edit {

namespace {

bool Exists(const std::vector<Junction>& junctions, int j) {
    return j >= 0 && j < static_cast<int>(junctions.size());
}

bool HasRoads(const Junction& junction) {
    return std::any_of(junction.next.begin(), junction.next.end(), [](int n) { return n != -1; });
}

bool At(const Junction& junction, int x, int y) {
    return junction.x == x && junction.y == y;
}

// Adds `delta` to every neighbour number from `first` on.
void ShiftNeighbours(std::vector<Junction>& junctions, int first, int delta) {
    for (Junction& junction : junctions) {
        for (int32_t& n : junction.next) {
            // Callers pass a `first` of 0 or more, so empty slots keep their -1.
            if (n >= first) {
                n += delta;
            }
        }
    }
}

bool Insert(std::vector<Junction>& junctions, const EditStep& step) {
    // A number equal to the size is allowed and appends the junction.
    if (step.junction < 0 || step.junction > static_cast<int>(junctions.size())) {
        return false;
    }
    ShiftNeighbours(junctions, step.junction, 1);
    Junction junction;
    junction.x = step.x;
    junction.y = step.y;
    junction.phase = step.phase;
    junctions.insert(junctions.begin() + step.junction, junction);
    return true;
}

bool Erase(std::vector<Junction>& junctions, const EditStep& step) {
    if (!Exists(junctions, step.junction)) {
        return false;
    }
    const Junction& junction = junctions[step.junction];
    // Without roads of its own the junction is no one's neighbour, roads being two-way, so no arm
    // is left naming it once it goes. The place must match too, which catches a step meant for
    // another graph.
    if (HasRoads(junction) || !At(junction, step.x, step.y)) {
        return false;
    }
    junctions.erase(junctions.begin() + step.junction);
    // When 3 leaves, neighbour 4 becomes 3 and neighbour 2 stays.
    ShiftNeighbours(junctions, step.junction + 1, -1);
    return true;
}

bool SetRoad(std::vector<Junction>& junctions, const EditStep& step, bool link) {
    const int a = step.junction;
    const int b = step.other;
    if (!Exists(junctions, a) || !Exists(junctions, b) || a == b ||
        !At(junctions[a], step.x, step.y) || !At(junctions[b], step.fromX, step.fromY)) {
        return false;
    }
    const int slot = SlotOf(junctions[a], junctions[b]);
    if (slot < 0) {
        return false;
    }
    int32_t& atA = junctions[a].next[slot];
    int32_t& atB = junctions[b].next[OppositeHeading(slot)];
    // A link needs both slots empty, an unlink needs each end to name the other. Both are tested
    // before either is written, so no road is left one-way.
    const int32_t wantA = link ? -1 : b;
    const int32_t wantB = link ? -1 : a;
    if (atA != wantA || atB != wantB) {
        return false;
    }
    atA = link ? b : -1;
    atB = link ? a : -1;
    return true;
}

bool Move(std::vector<Junction>& junctions, const EditStep& step) {
    if (!Exists(junctions, step.junction)) {
        return false;
    }
    Junction& junction = junctions[step.junction];
    // A road's slot depends on where its ends lie, so a junction with roads has to be unlinked
    // first, moved, and linked again.
    if (HasRoads(junction) || !At(junction, step.fromX, step.fromY)) {
        return false;
    }
    junction.x = step.x;
    junction.y = step.y;
    return true;
}

} // namespace

int SlotOf(const Junction& a, const Junction& b) {
    // Widened to 64 bits, since the difference of two 32-bit coordinates can overflow.
    const int64_t dx = int64_t{b.x} - a.x;
    const int64_t dy = int64_t{b.y} - a.y;
    if (dx == 0 || dy == 0) {
        return -1;
    }
    // Only the signs count: (30, -5) and (2, -90) both become (1, -1) and fill the same slot.
    return HeadingOfDelta(dx > 0 ? 1 : -1, dy > 0 ? 1 : -1);
}

EditStep EditStep::Inverse() const {
    // The copy keeps place and phase, which is why an erase step must carry them: its inverse
    // inserts the junction from these fields.
    EditStep inverse = *this;
    switch (kind) {
    case Kind::InsertJunction:
        inverse.kind = Kind::EraseJunction;
        break;
    case Kind::EraseJunction:
        inverse.kind = Kind::InsertJunction;
        break;
    case Kind::Link:
        inverse.kind = Kind::Unlink;
        break;
    case Kind::Unlink:
        inverse.kind = Kind::Link;
        break;
    case Kind::Move:
        std::swap(inverse.x, inverse.fromX);
        std::swap(inverse.y, inverse.fromY);
        break;
    }
    return inverse;
}

bool ApplyStep(std::vector<Junction>& junctions, const EditStep& step) {
    switch (step.kind) {
    case EditStep::Kind::InsertJunction:
        return Insert(junctions, step);
    case EditStep::Kind::EraseJunction:
        return Erase(junctions, step);
    case EditStep::Kind::Link:
        return SetRoad(junctions, step, true);
    case EditStep::Kind::Unlink:
        return SetRoad(junctions, step, false);
    case EditStep::Kind::Move:
        return Move(junctions, step);
    }
    return false;
}

void DeriveKinds(std::vector<Junction>& junctions) {
    for (Junction& junction : junctions) {
        junction.kind = DeriveJunctionKind(junction.next);
    }
}

bool ApplySteps(std::vector<Junction>& junctions, const std::vector<EditStep>& steps) {
    std::vector<Junction> changed = junctions;
    for (const EditStep& step : steps) {
        if (!ApplyStep(changed, step)) {
            return false;
        }
    }
    // Once, after the last step, because kinds depend on the finished arms and no step reads them.
    DeriveKinds(changed);
    junctions = std::move(changed);
    return true;
}

std::vector<int> Renumbering(int count, const std::vector<EditStep>& steps) {
    std::vector<int> number(count);
    for (int j = 0; j < count; ++j) {
        number[j] = j;
    }
    for (const EditStep& step : steps) {
        const bool insert = step.kind == EditStep::Kind::InsertJunction;
        if (!insert && step.kind != EditStep::Kind::EraseJunction) {
            continue;
        }
        // Numbers follow the steps in turn: of three junctions, erasing 1 gives 0, -1, 1, and
        // inserting at 0 then gives 1, -1, 2. A junction that left stays -1, and inserted ones get
        // no entry.
        for (int& n : number) {
            if (insert && n >= step.junction) {
                ++n;
            } else if (!insert && n == step.junction) {
                n = -1;
            } else if (!insert && n > step.junction) {
                --n;
            }
        }
    }
    return number;
}

} // namespace velmora::edit
