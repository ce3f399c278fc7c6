#include "sim/fleet.hpp"

namespace velmora {

int CFleet::Bucket(int from, int to) const {
    const int junctionCount = static_cast<int>(m_pJunctions->size());
    if (from >= 0 && from < junctionCount && to != -1) {
        const Junction& start = (*m_pJunctions)[from];
        for (int k = 0; k < 4; ++k) {
            if (start.next[k] == to) {
                return 4 * from + k;
            }
        }
    }
    return 4 * junctionCount;
}

void CFleet::Link(int i) {
    const int bucket = Bucket(m_items[i].m_from, m_items[i].m_to);
    const int first = m_head[bucket];
    m_prevOnEdge[i] = -1;
    m_nextOnEdge[i] = first;
    if (first != -1) {
        m_prevOnEdge[first] = i;
    }
    m_head[bucket] = i;
}

void CFleet::Unlink(int i, int bucket) {
    const int prev = m_prevOnEdge[i];
    const int next = m_nextOnEdge[i];
    if (prev != -1) {
        m_nextOnEdge[prev] = next;
    } else {
        m_head[bucket] = next;
    }
    if (next != -1) {
        m_prevOnEdge[next] = prev;
    }
}

void CFleet::Append(const CCar& car) {
    m_items.push_back(car);
    m_nextOnEdge.push_back(-1);
    m_prevOnEdge.push_back(-1);
    if (IndexFitsJunctions()) {
        Link(size() - 1);
    } else {
        Reindex();
    }
}

void CFleet::Remove(int k) {
    m_items.erase(m_items.begin() + k);
    m_nextOnEdge.pop_back();
    m_prevOnEdge.pop_back();
    Reindex();
}

void CFleet::Clear() {
    m_items.clear();
    m_nextOnEdge.clear();
    m_prevOnEdge.clear();
    Reindex();
}

void CFleet::Swap(CFleet& other) noexcept {
    m_items.swap(other.m_items);
    m_head.swap(other.m_head);
    m_nextOnEdge.swap(other.m_nextOnEdge);
    m_prevOnEdge.swap(other.m_prevOnEdge);
}

void CFleet::Relink(int i, int oldFrom, int oldTo) {
    Unlink(i, Bucket(oldFrom, oldTo));
    Link(i);
}

void CFleet::Reindex() {
    m_head.assign(BucketCount(), -1);
    // Linking from the last car to the first keeps each edge's list in fleet
    // order, which makes walks over it cache-friendlier; the answer of
    // AnyCarAhead does not depend on the order.
    for (int i = size() - 1; i >= 0; --i) {
        Link(i);
    }
}

bool CFleet::IsAhead(const CCar& car, const CCar& other, int gap) {
    const int ahead = other.m_distance - car.m_distance;
    return &other != &car && other.m_from == car.m_from && other.m_to == car.m_to && ahead >= 1 &&
           ahead < gap;
}

bool CFleet::AnyCarAhead(const CCar& car, int gap) const {
    if (m_scanAll) {
        for (const CCar& other : m_items) {
            if (IsAhead(car, other, gap)) {
                return true;
            }
        }
        return false;
    }
    for (int i = m_head[Bucket(car.m_from, car.m_to)]; i != -1; i = m_nextOnEdge[i]) {
        if (IsAhead(car, m_items[i], gap)) {
            return true;
        }
    }
    return false;
}

int CFleet::NearestCarAhead(const CCar& car, int gap) const {
    int nearest = -1;
    auto consider = [&](int i) {
        if (!IsAhead(car, m_items[i], gap)) {
            return;
        }
        const int distance = m_items[i].m_distance;
        if (nearest == -1 || distance < m_items[nearest].m_distance ||
            (distance == m_items[nearest].m_distance && i < nearest)) {
            nearest = i;
        }
    };
    if (m_scanAll || !IndexFitsJunctions()) {
        for (int i = 0; i < size(); ++i) {
            consider(i);
        }
    } else {
        for (int i = m_head[Bucket(car.m_from, car.m_to)]; i != -1; i = m_nextOnEdge[i]) {
            consider(i);
        }
    }
    return nearest;
}

std::size_t CFleet::BytesPerCar() const {
    const std::size_t perCar = sizeof(CCar) + sizeof(m_nextOnEdge[0]) + sizeof(m_prevOnEdge[0]);
    if (m_items.empty()) {
        return perCar;
    }
    const std::size_t total =
        m_items.capacity() * sizeof(CCar) +
        (m_nextOnEdge.capacity() + m_prevOnEdge.capacity()) * sizeof(int32_t) +
        m_head.capacity() * sizeof(int32_t);
    return total / m_items.size();
}

} // namespace velmora
