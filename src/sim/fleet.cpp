/*
 * Stores the cars of a world and answers quickly whether one has another close ahead. Each edge of
 * the road graph has a list of groups, one per occupied distance in ascending order, holding the
 * number of cars there; m_groupOf leads from a car to its group. Cars report a move through Update
 * and a change of edge through Relink, which keep the lists in step, while Reindex rebuilds
 * everything when the junction table no longer fits. m_items, m_groupOf and m_ids run in parallel
 * and must grow and shrink together. CheckIndex verifies all of this against the cars themselves.
 */
#include "sim/fleet.hpp"

#include <algorithm>
#include <functional>
#include <numeric>

#include "check.hpp"
#include "sim/directions.hpp"
#include "sim/edge_length.hpp"
#include "sim/traffic_monitor.hpp"

namespace velmora {

namespace {

// Packs an edge's length and heading into one table entry; the loader keeps
// coordinates within a million pixels, so lengths stay far below 2^29.
int32_t PackEdge(int length, int heading) {
    // The heading takes the low two bits, so it must be 0 to 3. Length 300 with heading 1 packs to
    // 300 * 4 + 1 = 1201; shifting right by 2 gives back 300, and masking with 3 gives 1.
    return static_cast<int32_t>(static_cast<uint32_t>(length) << 2 |
                                static_cast<uint32_t>(heading));
}

int LengthBetween(const Junction& from, const Junction& to) {
    // One side is widened first, so that the difference is taken in 64 bits and cannot overflow.
    return EdgeLength(int64_t{to.x} - from.x, int64_t{to.y} - from.y);
}

} // namespace

int CFleet::EdgeOf(int from, int to) const {
    const int junctionCount = static_cast<int>(m_pJunctions->size());
    if (from >= 0 && from < junctionCount && to >= 0 && to < junctionCount) {
        const Junction& start = (*m_pJunctions)[from];
        // An edge is numbered by its start and the exit taken: exit 2 of junction 5 is edge 22. If
        // two exits lead to the same junction, the lower one gives the number. Junctions out of
        // range or not joined by an exit give OffGraph().
        for (int k = 0; k < 4; ++k) {
            if (start.next[k] == to) {
                return 4 * from + k;
            }
        }
    }
    return OffGraph();
}

int CFleet::IndexOf(const CCar& car) const {
    const CCar* first = m_items.data();
    // The car must be an element of m_items, not a copy, since its number comes from its address.
    // std::less orders pointers into different arrays too, where a plain < would give no
    // dependable answer.
    const std::less<const CCar*> before;
    VELMORA_CHECK(!before(&car, first) && before(&car, first + m_items.size()),
                  "a car of another fleet asked this fleet");
    return static_cast<int>(&car - first);
}

int CFleet::MeasuredLength(const CCar& car) const {
    const int junctionCount = static_cast<int>(m_pJunctions->size());
    VELMORA_CHECK(car.m_from >= 0 && car.m_from < junctionCount && car.m_to >= 0 &&
                      car.m_to < junctionCount,
                  "a car stands between junctions that do not exist");
    return LengthBetween((*m_pJunctions)[car.m_from], (*m_pJunctions)[car.m_to]);
}

// A car on an edge that the table does not (yet) hold is measured instead.
bool CFleet::InTable(int edge) const {
    return edge >= 0 && static_cast<std::size_t>(edge) < m_edgeTable.size();
}

int CFleet::EdgeLength(const CCar& car) const {
    if (InTable(car.m_edge)) {
        return m_edgeTable[car.m_edge] >> 2;
    }
    return MeasuredLength(car);
}

int CFleet::EdgeHeading(const CCar& car) const {
    if (InTable(car.m_edge)) {
        return m_edgeTable[car.m_edge] & 3;
    }
    return car.HeadingOf(car.m_from, car.m_to);
}

void CFleet::BuildEdgeTable() {
    const std::vector<Junction>& junctions = *m_pJunctions;
    // Exits that lead nowhere keep the value 0. No car reads them, because EdgeOf returns an edge
    // number only for an exit to an existing junction.
    m_edgeTable.assign(EdgeCount() - 1, 0);
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        for (int k = 0; k < 4; ++k) {
            const int n = junctions[j].next[k];
            if (n < 0 || n >= static_cast<int>(junctions.size())) {
                continue;
            }
            const Junction& from = junctions[j];
            const Junction& to = junctions[n];
            m_edgeTable[4 * j + k] =
                PackEdge(LengthBetween(from, to), HeadingOfDelta(to.x - from.x, to.y - from.y));
        }
    }
}

// --- Groups -------------------------------------------------------------------

int32_t CFleet::NewGroup(int distance) {
    // Takes an entry from the free list, which is chained through `next`, before growing the
    // vector. Growth can move all groups, so a Group reference must not be held across this call;
    // indices stay valid.
    int32_t group = m_freeGroup;
    if (group != kNone) {
        m_freeGroup = m_groups[group].next;
    } else {
        group = static_cast<int32_t>(m_groups.size());
        m_groups.push_back({});
    }
    // The count starts at 1 for the car that made the group necessary. The entry belongs to no
    // list until Insert links it.
    m_groups[group] = {distance, kNone, kNone, 1};
    return group;
}

void CFleet::Insert(int32_t group, int edge, int32_t after) {
    Group& g = m_groups[group];
    if (after == kNone) {
        // The first group of an edge has no predecessor, so its `prev` holds a negative mark that
        // encodes the edge. Leave decodes it to find which list head to change, and groups need no
        // edge field.
        g.prev = FirstOf(edge);
        g.next = m_firstGroup[edge];
        m_firstGroup[edge] = group;
    } else {
        g.prev = after;
        g.next = m_groups[after].next;
        m_groups[after].next = group;
    }
    if (g.next != kNone) {
        m_groups[g.next].prev = group;
    }
}

// Counts one more car at `distance` on `edge`. The search starts at `hint`, an
// entry of the same edge near the distance (or at the edge's first entry), so
// it passes only the distances between, never a queue.
int CFleet::Join(int edge, int distance, int32_t hint) {
    int32_t at = hint; // the last entry at or below `distance`, once found
    // Walks back from a hint that lies too far along. With groups at 10, 20 and 40, a hint at 40
    // and a distance of 25, it stops at 20; the next group is beyond 25, so a new one goes in
    // between. For a distance of 20 the existing group would gain a car instead.
    while (at >= 0 && m_groups[at].distance > distance) {
        at = m_groups[at].prev;
    }
    // The walk may have run off the front onto an edge mark, which is negative as well. It is
    // turned into kNone because Insert tests for exactly that value.
    if (at < 0) {
        at = kNone;
    }
    int32_t next = at == kNone ? m_firstGroup[edge] : m_groups[at].next;
    while (next != kNone && m_groups[next].distance <= distance) {
        at = next;
        next = m_groups[at].next;
    }
    if (at != kNone && m_groups[at].distance == distance) {
        ++m_groups[at].count;
        return at;
    }
    const int32_t group = NewGroup(distance);
    Insert(group, edge, at);
    return group;
}

// Counts one car less in `group`; returns an entry of the same edge that is
// still listed (kNone if the edge is now empty), as a hint for Join.
int32_t CFleet::Leave(int32_t group) {
    Group& g = m_groups[group];
    if (--g.count > 0) {
        return group;
    }
    // A negative `prev` means the group was first, so the list head moves on to its successor.
    // That successor then inherits the mark below, which keeps the edge recoverable from the new
    // first group.
    if (g.prev < 0) {
        m_firstGroup[EdgeOfFirst(g.prev)] = g.next;
    } else {
        m_groups[g.prev].next = g.next;
    }
    if (g.next != kNone) {
        m_groups[g.next].prev = g.prev;
    }
    // The hint must be read before `next` is reused to chain the free list. The predecessor is
    // preferred; without one the successor serves, and it is kNone when the list has run empty.
    const int32_t hint = g.prev >= 0 ? g.prev : g.next;
    g.next = m_freeGroup;
    m_freeGroup = group;
    return hint;
}

// --- Cars -----------------------------------------------------------------------

void CFleet::Link(int i) {
    const CCar& car = m_items[i];
    // Cars off the road graph are in no list, and AnyCarAhead falls back to a scan for them. For
    // the others the search starts at the edge's first group.
    m_groupOf[i] = car.m_edge == OffGraph() ? kNone : Join(car.m_edge, car.m_distance, kNone);
}

void CFleet::Unlink(int i) {
    if (m_groupOf[i] != kNone) {
        Leave(m_groupOf[i]);
        m_groupOf[i] = kNone;
    }
}

void CFleet::Append(const CCar& car) {
    // Ids are handed out in ascending order and Remove does not give them back, so m_ids stays
    // sorted, as NumberOfId needs.
    m_ids.push_back(m_nextId++);
    m_items.push_back(car);
    m_items.back().m_pCars = this;
    m_groupOf.push_back(kNone);
    // All three vectors have grown by now, which Reindex relies on: it fills m_groupOf by car
    // number and takes in the new car with the rest.
    if (!IndexFitsJunctions()) {
        Reindex();
        return;
    }
    m_items.back().m_edge = EdgeOf(car.m_from, car.m_to);
    Link(size() - 1);
}

void CFleet::Remove(int k) {
    // Unlinking comes first, while k still names this car's group. Erasing then shifts the later
    // cars down: with car 2 of 0 to 4 removed, cars 3 and 4 become 2 and 3. The groups need no
    // change for that, as they hold counts and not car numbers.
    Unlink(k);
    m_items.erase(m_items.begin() + k);
    m_groupOf.erase(m_groupOf.begin() + k);
    m_ids.erase(m_ids.begin() + k);
}

void CFleet::Reserve(int count) {
    const auto room = static_cast<std::size_t>(std::max(count, 0));
    m_items.reserve(room);
    m_groupOf.reserve(room);
    m_ids.reserve(room);
}

// The ids go on: a car that joins later is still a new car.
void CFleet::Clear() {
    m_items.clear();
    m_groupOf.clear();
    m_ids.clear();
    Reindex();
}

void CFleet::Assign(const std::vector<CCar>& cars) {
    std::vector<int64_t> ids(cars.size());
    std::iota(ids.begin(), ids.end(), int64_t{0});
    Assign(cars, ids, static_cast<int64_t>(cars.size()));
}

void CFleet::Assign(const std::vector<CCar>& cars, const std::vector<int64_t>& ids,
                    int64_t nextId) {
    // The ids are checked before anything is replaced. The cars come in with the fleet pointer and
    // edge of wherever they were copied from; both are set anew here, the edge by Reindex.
    VELMORA_CHECK(CheckIds(ids, cars.size(), nextId).empty(), "cars given unusable ids");
    m_ids = ids;
    m_nextId = nextId;
    m_items = cars;
    for (CCar& car : m_items) {
        car.m_pCars = this;
    }
    m_groupOf.assign(m_items.size(), kNone);
    Reindex();
}

void CFleet::Swap(CFleet& other) noexcept {
    m_items.swap(other.m_items);
    m_groupOf.swap(other.m_groupOf);
    m_ids.swap(other.m_ids);
    std::swap(m_nextId, other.m_nextId);
    m_edgeTable.swap(other.m_edgeTable);
    m_firstGroup.swap(other.m_firstGroup);
    m_groups.swap(other.m_groups);
    std::swap(m_freeGroup, other.m_freeGroup);
    // The cars have changed owner along with their buffers, so their back pointers must follow.
    // m_pJunctions, m_hearing and m_scanAll are not exchanged; the swapped edge tables therefore
    // fit only if the junction tables behind the two pointers are alike or are swapped as well.
    for (CCar& car : m_items) {
        car.m_pCars = this;
    }
    for (CCar& car : other.m_items) {
        car.m_pCars = &other;
    }
}

void CFleet::TellMoved(const CCar& car) {
    // m_hearing is used without a test for null, because CCar asks Hearing() before it calls this
    // or TellCrossed.
    m_hearing->CarMoved(IndexOf(car));
}

void CFleet::TellCrossed(const CCar& car) {
    m_hearing->CarCrossed(IndexOf(car));
}

void CFleet::Update(const CCar& car) {
    if (!IndexFitsJunctions()) {
        Reindex();
        return;
    }
    const int i = IndexOf(car);
    const int32_t group = m_groupOf[i];
    // Nothing to do for a car off the graph or one that has not moved, which spares waiting cars
    // the list work.
    if (group == kNone || m_groups[group].distance == car.m_distance) {
        return;
    }
    Group& g = m_groups[group];
    // A car alone at its distance that passes no other keeps its entry.
    const bool passesNone = (g.prev < 0 || m_groups[g.prev].distance < car.m_distance) &&
                            (g.next == kNone || m_groups[g.next].distance > car.m_distance);
    // With neighbours at 30 and 60, a lone car going from 40 to 45 just rewrites its group's
    // distance. Going to 60 it would share that distance, so it has to leave and join instead; two
    // groups of an edge never hold the same distance.
    if (g.count == 1 && passesNone) {
        g.distance = car.m_distance;
        return;
    }
    // Leave runs before Join and supplies its hint, so the search starts next to the old place. A
    // group freed by Leave can be taken up again at once by NewGroup.
    m_groupOf[i] = Join(car.m_edge, car.m_distance, Leave(group));
}

void CFleet::Relink(CCar& car) {
    if (!IndexFitsJunctions()) {
        Reindex();
        return;
    }
    // The car must already have its new ends and distance, as CCar::AdvanceEdge sets them before
    // calling. Unlink works from the stored group and so still finds the old edge; Link reads the
    // new m_edge and therefore comes last.
    const int i = IndexOf(car);
    Unlink(i);
    car.m_edge = EdgeOf(car.m_from, car.m_to);
    Link(i);
}

void CFleet::Reindex() {
    BuildEdgeTable();
    m_firstGroup.assign(EdgeCount(), kNone);
    m_groups.clear();
    m_freeGroup = kNone;
    std::vector<int32_t> order(m_items.size());
    std::iota(order.begin(), order.end(), 0);
    // Edges are worked out for all cars before the sort, which compares by them.
    for (CCar& car : m_items) {
        car.m_edge = EdgeOf(car.m_from, car.m_to);
    }
    // Linking in ascending order of distance per edge appends every entry at
    // the end of its list, after the last one linked.
    std::sort(order.begin(), order.end(), [&](int32_t a, int32_t b) {
        const CCar& ca = m_items[a];
        const CCar& cb = m_items[b];
        return ca.m_edge != cb.m_edge ? ca.m_edge < cb.m_edge : ca.m_distance < cb.m_distance;
    });
    int32_t last = kNone;
    int lastEdge = -1;
    for (int32_t i : order) {
        const CCar& car = m_items[i];
        if (car.m_edge == OffGraph()) {
            m_groupOf[i] = kNone;
            continue;
        }
        // The group just linked is the hint while the edge stays the same, so each Join finds its
        // place at the end of the list without walking it. On a new edge that group belongs to
        // another list and must not be used.
        m_groupOf[i] = Join(car.m_edge, car.m_distance, car.m_edge == lastEdge ? last : kNone);
        last = m_groupOf[i];
        lastEdge = car.m_edge;
    }
}

// --- Ids ------------------------------------------------------------------------

bool CFleet::IdsAreNumbers() const {
    // Ascending from 0, the last id below the count: each is its number.
    return m_nextId == size() && (m_ids.empty() || m_ids.back() == size() - 1);
}

int CFleet::NumberOfId(int64_t id) const {
    // Relies on the ids ascending. With ids 0, 2 and 5, id 2 gives car 1, and id 3, whose car is
    // gone, gives -1.
    const auto found = std::lower_bound(m_ids.begin(), m_ids.end(), id);
    return found != m_ids.end() && *found == id ? static_cast<int>(found - m_ids.begin()) : -1;
}

std::string CFleet::CheckIds(const std::vector<int64_t>& ids, std::size_t count, int64_t nextId) {
    if (ids.size() != count) {
        return std::to_string(ids.size()) + " ids for " + std::to_string(count) + " cars";
    }
    // Ids must be non-negative and strictly ascending, which also rules out duplicates; gaps are
    // allowed. The ids 0, 2 and 5 pass with a next id of 6. An empty result means that no problem
    // was found.
    for (std::size_t i = 0; i < ids.size(); ++i) {
        if (ids[i] < 0 || (i > 0 && ids[i] <= ids[i - 1])) {
            return "car " + std::to_string(i) + ": id " + std::to_string(ids[i]) +
                   (ids[i] < 0 ? " is negative" : " does not follow the id before it");
        }
    }
    // As the ids ascend, the last is the highest, and testing it covers the others.
    if (!ids.empty() && ids.back() >= nextId) {
        return "car " + std::to_string(ids.size() - 1) + ": id " + std::to_string(ids.back()) +
               " is not below the next id, " + std::to_string(nextId);
    }
    return {};
}

// --- Look-ahead -------------------------------------------------------------------

bool CFleet::ScanAhead(const CCar& car, int gap) const {
    for (const CCar& other : m_items) {
        const int ahead = other.m_distance - car.m_distance;
        // Cars at the same distance do not block each other, and the gap itself is already enough
        // room: with a gap of 30, a car 29 ahead counts and one 30 ahead does not. The other
        // look-ahead methods must keep the same bounds.
        if (&other != &car && other.m_from == car.m_from && other.m_to == car.m_to && ahead >= 1 &&
            ahead < gap) {
            return true;
        }
    }
    return false;
}

// Explanations only: the index counts cars but does not name them, so the
// nearest one is found by looking at every car.
int CFleet::NearestCarAhead(const CCar& car, int gap) const {
    int nearest = -1;
    for (int i = 0; i < size(); ++i) {
        const CCar& other = m_items[i];
        const int ahead = other.m_distance - car.m_distance;
        if (&other == &car || other.m_from != car.m_from || other.m_to != car.m_to || ahead < 1 ||
            ahead >= gap) {
            continue;
        }
        // The strict comparison keeps the lowest-numbered car when several stand at the nearest
        // distance, the same choice that FindCarsAhead makes for the whole fleet.
        if (nearest == -1 || other.m_distance < m_items[nearest].m_distance) {
            nearest = i;
        }
    }
    return nearest;
}

bool CFleet::AnyCarAhead(const CCar& car, int gap) const {
    if (m_scanAll) {
        return ScanAhead(car, gap);
    }
    const int i = IndexOf(car);
    const int32_t group = m_groupOf[i];
    // A car off the road graph, or one moved by hand since the index last saw
    // it, is answered the slow way, which cannot be wrong.
    if (group == kNone || m_groups[group].distance != car.m_distance) {
        return ScanAhead(car, gap);
    }
    // Groups are in ascending order with one per distance, so the next group is the nearest
    // occupied place ahead. If it is not within the gap, nothing beyond it can be, and one
    // comparison settles the answer.
    const int32_t next = m_groups[group].next;
    return next != kNone && m_groups[next].distance - car.m_distance < gap;
}

// --- Consistency ------------------------------------------------------------------

std::string CFleet::CheckGroups(std::vector<int32_t>& edgeOfGroup) const {
    // Counts the cars per group afresh from m_groupOf, to compare with the stored counts below.
    // The range test comes first, as the group number is used as an index.
    std::vector<int64_t> counted(m_groups.size(), 0);
    for (int i = 0; i < size(); ++i) {
        const int32_t group = m_groupOf[i];
        if (group < kNone || group >= static_cast<int32_t>(m_groups.size())) {
            return "car " + std::to_string(i) + " is indexed under an entry that does not exist";
        }
        if (group != kNone) {
            ++counted[group];
        }
    }
    edgeOfGroup.assign(m_groups.size(), kNone);
    for (std::size_t edge = 0; edge < m_firstGroup.size(); ++edge) {
        int32_t expectedPrev = FirstOf(static_cast<int>(edge));
        for (int32_t g = m_firstGroup[edge]; g != kNone; g = m_groups[g].next) {
            // A group met a second time means a loop or two lists sharing an entry. Stopping there
            // also ensures that the walk ends on a damaged list.
            if (g < 0 || g >= static_cast<int32_t>(m_groups.size()) || edgeOfGroup[g] != kNone) {
                return "the index list of edge " + std::to_string(edge) + " is broken";
            }
            edgeOfGroup[g] = static_cast<int32_t>(edge);
            const Group& entry = m_groups[g];
            if (entry.prev != expectedPrev) {
                return "the index list of edge " + std::to_string(edge) + " links back wrongly";
            }
            if (expectedPrev >= 0 && m_groups[expectedPrev].distance >= entry.distance) {
                return "the index list of edge " + std::to_string(edge) + " is out of order";
            }
            if (entry.count <= 0 || entry.count != counted[g]) {
                return "the index counts " + std::to_string(entry.count) + " cars at distance " +
                       std::to_string(entry.distance) + " of edge " + std::to_string(edge) + ", " +
                       std::to_string(counted[g]) + " stand there";
            }
            expectedPrev = g;
        }
    }
    // Entries on the free list are in no edge's list, which is fine as long as no car still refers
    // to them.
    for (std::size_t g = 0; g < m_groups.size(); ++g) {
        if (counted[g] != 0 && edgeOfGroup[g] == kNone) {
            return "a car is indexed under an entry that no edge lists";
        }
    }
    return {};
}

std::string CFleet::CheckIndex() const {
    // The table sizes are compared first, because the loops below index the edge table by junction
    // and exit.
    if (!IndexFitsJunctions() || m_edgeTable.size() + 1 != EdgeCount()) {
        return "the index was built for another junction table";
    }
    const std::vector<Junction>& junctions = *m_pJunctions;
    for (std::size_t j = 0; j < junctions.size(); ++j) {
        for (int k = 0; k < 4; ++k) {
            const int n = junctions[j].next[k];
            if (n < 0 || n >= static_cast<int>(junctions.size())) {
                continue;
            }
            const Junction& to = junctions[n];
            const int32_t expected =
                PackEdge(LengthBetween(junctions[j], to),
                         HeadingOfDelta(to.x - junctions[j].x, to.y - junctions[j].y));
            if (m_edgeTable[4 * j + k] != expected) {
                return "the edge table disagrees with the road from junction " + std::to_string(j) +
                       " to " + std::to_string(n);
            }
        }
    }
    if (std::string problem = CheckIds(m_ids, m_items.size(), m_nextId); !problem.empty()) {
        return problem;
    }
    std::vector<int32_t> edgeOfGroup;
    // Has to pass before the cars are looked at: it proves their group numbers to be in range and
    // fills edgeOfGroup, which the next loop reads.
    if (std::string problem = CheckGroups(edgeOfGroup); !problem.empty()) {
        return problem;
    }
    for (int i = 0; i < size(); ++i) {
        const CCar& car = m_items[i];
        const std::string name = "car " + std::to_string(i);
        if (car.m_pCars != this) {
            return name + " is linked to another fleet";
        }
        const int32_t group = m_groupOf[i];
        // A car without a group must be off the graph, and a car with one must find it in the list
        // of its own edge. The edge is worked out again from the car's ends, so a stale m_edge
        // shows up too.
        if (car.m_edge != EdgeOf(car.m_from, car.m_to) ||
            (group == kNone ? car.m_edge != OffGraph() : edgeOfGroup[group] != car.m_edge)) {
            return name + " is indexed under the wrong edge";
        }
        if (group != kNone && m_groups[group].distance != car.m_distance) {
            return name + " is indexed at distance " + std::to_string(m_groups[group].distance) +
                   " but stands at " + std::to_string(car.m_distance);
        }
    }
    return {};
}

std::size_t CFleet::BytesPerCar() const {
    const std::size_t perCar = sizeof(CCar) + sizeof(m_groupOf[0]) + sizeof(m_ids[0]);
    // Without cars there is nothing to divide by, so the bare size of one car's entries is given.
    // Otherwise the index and the spare capacity of the vectors are shared out among the cars,
    // rounded down.
    if (m_items.empty()) {
        return perCar;
    }
    const std::size_t total = m_items.capacity() * sizeof(CCar) +
                              m_groupOf.capacity() * sizeof(int32_t) +
                              m_ids.capacity() * sizeof(int64_t) +
                              (m_edgeTable.capacity() + m_firstGroup.capacity()) * sizeof(int32_t) +
                              m_groups.capacity() * sizeof(Group);
    return total / m_items.size();
}

} // namespace velmora
