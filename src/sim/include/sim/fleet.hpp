#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "sim/car.hpp"
#include "sim/junction.hpp"
#include "sim/random.hpp"

namespace velmora {

class CTrafficMonitor;

// The world's cars, in car-number order, with what they share: the junction
// table, the random generator, the length and heading of every directed edge,
// and an index of where the cars stand on each edge.
//
// The index keeps, per directed edge, the distinct distances at which cars
// stand, in ascending order, each with the number of cars there. A car's look
// ahead (x0) then asks only for the next distance above its own, however long
// the queue; a pile of cars at one distance is a single entry. The entries do
// not name cars, so removing a car renumbers nothing. The index follows the
// cars through Append, Remove, Update and Relink (which the car's automaton
// calls); code that moves cars or changes the road graph by hand calls
// Reindex afterwards.
//
// Beside its number, which changes when a car before it leaves, every car has
// an id that never changes: the cars are counted from 0 as they join, and a
// number once given is never given again, so ids ascend in fleet order. The
// ids live apart from the cars, which the step walks, since no step reads them.
class CFleet {
  public:
    CFleet(std::vector<Junction>& junctions, CRandom& random)
        : m_pJunctions(&junctions), m_pRandom(&random) {}
    CFleet(const CFleet&) = delete;
    CFleet& operator=(const CFleet&) = delete;

    int size() const { return static_cast<int>(m_items.size()); }
    bool empty() const { return m_items.empty(); }
    CCar& operator[](int i) { return m_items[i]; }
    const CCar& operator[](int i) const { return m_items[i]; }
    auto begin() { return m_items.begin(); }
    auto end() { return m_items.end(); }
    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    std::vector<Junction>& Junctions() { return *m_pJunctions; }
    const std::vector<Junction>& Junctions() const { return *m_pJunctions; }
    CRandom& Random() { return *m_pRandom; }
    // The monitor that hears the cars of the step being run, or nullptr: the
    // cars tell it themselves as they move and change state.
    CTrafficMonitor* Hearing() const { return m_hearing; }
    void SetHearing(CTrafficMonitor* monitor) { m_hearing = monitor; }
    // Tell the hearing monitor that `car` moved, or crossed its junction.
    [[gnu::noinline]] void TellMoved(const CCar& car);
    [[gnu::noinline]] void TellCrossed(const CCar& car);
    // The number of a car of this fleet.
    int IndexOf(const CCar& car) const;

    // Appends a copy of `car`, linked to this fleet, with the next id: the one
    // place where a car joins a world.
    void Append(const CCar& car);
    // Removes car k; every car behind it moves down one number.
    void Remove(int k);
    // Makes room for `count` cars at once, so that a fleet placed in one go
    // holds no spare capacity from growing step by step.
    void Reserve(int count);
    void Clear();
    // Replaces the cars by copies of `cars`, linked to this fleet, and
    // rebuilds the index once for all of them. Without ids the cars take
    // 0, 1, ... in fleet order, and the next car the id after the last;
    // `ids` must ascend, each below `nextId` (CheckIds tells).
    void Assign(const std::vector<CCar>& cars);
    void Assign(const std::vector<CCar>& cars, const std::vector<int64_t>& ids, int64_t nextId);
    // The id of car i, and the id that the next car to join will get.
    int64_t IdOf(int i) const { return m_ids[i]; }
    const std::vector<int64_t>& Ids() const { return m_ids; }
    int64_t NextId() const { return m_nextId; }
    // Whether every car's id is its number and the next id the car count, as
    // in a fleet that no car has left: the ids then go without saying.
    bool IdsAreNumbers() const;
    // The number of the car with id `id`, or -1 when no car has it.
    int NumberOfId(int64_t id) const;
    // Why `ids` cannot be the ids of `count` cars with `nextId` to come: not
    // as many, not ascending, or not below `nextId`. Empty when they can.
    static std::string CheckIds(const std::vector<int64_t>& ids, std::size_t count, int64_t nextId);

    // Exchanges the cars and their index with `other`, linking each car to the
    // fleet it now lives in; each fleet keeps its own junction table and
    // random generator, so the caller swaps those too.
    void Swap(CFleet& other) noexcept;
    // Asks the memory early for what the steps of the cars a few places after
    // car `i` will read from the index and the junction table: a large city
    // scatters those reads far beyond the caches.
    void Prefetch(int i) const {
        // Two distances: the index entry of a car far ahead, then, once that
        // has arrived, the entry ahead of it for a car nearer, and the
        // junction and edge entry that car reads. A prefetch never faults, so
        // the addresses are formed as numbers and only the entry actually read
        // is checked.
        if (i + kPrefetchFar < size()) {
            const int far = i + kPrefetchFar;
            PrefetchAt(m_groups.data(), m_groupOf[far]);
            const uintptr_t junction = PrefetchAt(m_pJunctions->data(), m_items[far].m_to);
            PrefetchAt(reinterpret_cast<const char*>(junction), sizeof(Junction) - 1);
        }
        if (i + kPrefetchNear < size()) {
            const int near = i + kPrefetchNear;
            if (const auto group = static_cast<std::size_t>(m_groupOf[near]);
                group < m_groups.size()) {
                PrefetchAt(m_groups.data(), m_groups[group].next);
            }
            PrefetchAt(m_edgeTable.data(), m_items[near].m_edge);
        }
    }
    // Whether the cars take more memory than the caches near a core commonly
    // hold (from about 50,000 cars), so that Prefetch pays for itself.
    bool OutgrowsCaches() const { return m_items.size() * sizeof(CCar) > kCachedBytes; }
    // Brings the index up to date with the distance of `car` on its edge.
    void Update(const CCar& car);
    // Moves `car` in the index onto the edge of its m_from and m_to.
    void Relink(CCar& car);
    // Rebuilds the edge table and the index from the junctions and the cars.
    void Reindex();
    // Whether the index still fits the junction table it was built for.
    bool IndexFitsJunctions() const { return m_firstGroup.size() == EdgeCount(); }

    // The directed edge from junction `from` to junction `to` (4 * from + the
    // first slot holding `to`), or OffGraph() when there is no such edge.
    int EdgeOf(int from, int to) const;
    int OffGraph() const { return static_cast<int>(EdgeCount()) - 1; }
    // Length and heading of the edge a car stands on.
    int EdgeLength(const CCar& car) const;
    int EdgeHeading(const CCar& car) const;

    // x0: some other car on the same edge stands at least 1 and less than
    // `gap` pixels ahead of `car`.
    bool AnyCarAhead(const CCar& car, int gap) const;
    // The car that AnyCarAhead would find nearest to `car`, the lowest number
    // among equally near ones; -1 for none.
    int NearestCarAhead(const CCar& car, int gap) const;
    // Answers AnyCarAhead by looking at every car, as a reference for the index.
    void SetScanAllCars(bool scanAll) { m_scanAll = scanAll; }

    // A description of the first place where the edge table or the index
    // disagrees with the junctions and the cars; empty when they agree.
    std::string CheckIndex() const;

    // Bytes of memory that the fleet holds per car, index included.
    std::size_t BytesPerCar() const;

  private:
    // One distance on one edge at which `count` cars stand. The entries of an
    // edge form a list in ascending distance; `prev` of the first entry holds
    // FirstOf(edge) instead of an entry number.
    struct Group {
        int32_t distance;
        int32_t next;
        int32_t prev;
        int32_t count;
    };
    static constexpr int32_t kNone = -1;
    static constexpr int kPrefetchFar = 32;
    static constexpr int kPrefetchNear = 16;
    static constexpr std::size_t kCachedBytes = std::size_t{8} << 20;
    static int32_t FirstOf(int edge) { return -2 - edge; }
    static int EdgeOfFirst(int32_t prev) { return -2 - prev; }

    // Prefetches element `index` of the array at `first`; returns its address.
    // The empty asm keeps the compiler from dropping the hint, which GCC does
    // once the hint is inlined into the step's loop.
    template <typename T> static uintptr_t PrefetchAt(const T* first, int64_t index) {
        const uintptr_t at =
            reinterpret_cast<uintptr_t>(first) + static_cast<uintptr_t>(index) * sizeof(T);
        const void* address = reinterpret_cast<const void*>(at);
        asm volatile("" : : "r"(address));
        __builtin_prefetch(address);
        return at;
    }
    std::size_t EdgeCount() const { return 4 * m_pJunctions->size() + 1; }
    bool InTable(int edge) const;
    int MeasuredLength(const CCar& car) const;
    void BuildEdgeTable();
    void Link(int i);
    void Unlink(int i);
    int Join(int edge, int distance, int32_t hint);
    int32_t Leave(int32_t group);
    int32_t NewGroup(int distance);
    void Insert(int32_t group, int edge, int32_t after);
    bool ScanAhead(const CCar& car, int gap) const;
    std::string CheckGroups(std::vector<int32_t>& edgeOfGroup) const;

    std::vector<Junction>* m_pJunctions;
    CRandom* m_pRandom;
    CTrafficMonitor* m_hearing = nullptr;
    std::vector<CCar> m_items;
    // Per car, its id; and the id of the next car to join.
    std::vector<int64_t> m_ids;
    int64_t m_nextId = 0;
    // Per car: the group on its edge m_edge under which the index counts it.
    std::vector<int32_t> m_groupOf;
    // Per directed edge: length << 2 | heading, and its first group.
    std::vector<int32_t> m_edgeTable;
    std::vector<int32_t> m_firstGroup;
    std::vector<Group> m_groups;
    int32_t m_freeGroup = kNone;
    bool m_scanAll = false;
};

} // namespace velmora
