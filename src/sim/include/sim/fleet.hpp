#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "sim/car.hpp"
#include "sim/junction.hpp"

namespace velmora {

// The world's cars, in car-number order, with an index of which cars stand on
// each directed edge, so that a car looks only at the cars of its own edge for
// a car standing ahead. The index is kept up to date by Append, Remove and
// Relink; code that moves cars by hand calls Reindex afterwards.
class CFleet {
  public:
    explicit CFleet(const std::vector<Junction>& junctions) : m_pJunctions(&junctions) {}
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

    void Append(const CCar& car);
    // Removes car k; every car behind it moves down one number.
    void Remove(int k);
    void Clear();
    // Exchanges the cars and their index with `other`; each fleet keeps its
    // own junction table, so the caller swaps the tables too.
    void Swap(CFleet& other) noexcept;
    // Moves car i in the index from the edge (oldFrom, oldTo) to its own edge.
    void Relink(int i, int oldFrom, int oldTo);
    // Rebuilds the index from the cars' positions and the junction table.
    void Reindex();
    // Whether the index still fits the junction table it was built for.
    bool IndexFitsJunctions() const { return m_head.size() == BucketCount(); }

    // x0: some other car on the same edge stands at least 1 and less than
    // `gap` pixels ahead of `car`.
    bool AnyCarAhead(const CCar& car, int gap) const;
    // The car that AnyCarAhead would find nearest to `car`, the lowest number
    // among equally near ones; -1 for none.
    int NearestCarAhead(const CCar& car, int gap) const;
    // Answers AnyCarAhead by looking at every car, as a reference for the index.
    void SetScanAllCars(bool scanAll) { m_scanAll = scanAll; }

    // Bytes of memory that the fleet holds per car, index included.
    std::size_t BytesPerCar() const;

  private:
    std::size_t BucketCount() const { return 4 * m_pJunctions->size() + 1; }
    int Bucket(int from, int to) const;
    void Link(int i);
    void Unlink(int i, int bucket);
    static bool IsAhead(const CCar& car, const CCar& other, int gap);

    const std::vector<Junction>* m_pJunctions;
    std::vector<CCar> m_items;
    // Per bucket (directed edge 4 * from + slot, then one for cars that stand
    // on no edge of the graph) the first car; per car the next and previous.
    std::vector<int32_t> m_head;
    std::vector<int32_t> m_nextOnEdge;
    std::vector<int32_t> m_prevOnEdge;
    bool m_scanAll = false;
};

} // namespace velmora
