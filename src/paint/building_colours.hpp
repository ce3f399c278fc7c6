/*
 * Holds the fixed colour tables for walls, roofs and windows, and draws one entry of a table with
 * the caller's random stream.
 */
#pragma once

#include <QColor>
#include <cstddef>

#include "random_stream.hpp"

namespace velmora::paint {

// The colours of the city's buildings, by kind.
namespace BuildingColours {
inline const QColor kHouseWalls[] = {
    {238, 228, 204}, {244, 240, 230}, {228, 204, 158}, {232, 208, 196}, {214, 222, 214}};
inline const QColor kHouseRoofs[] = {
    {178, 88, 66}, {150, 74, 58}, {104, 108, 122}, {142, 100, 72}, {190, 110, 76}};
inline const QColor kFlatWalls[] = {
    {226, 220, 206}, {214, 206, 192}, {236, 232, 222}, {206, 196, 180}};
inline const QColor kTowerWalls[] = {{176, 196, 210}, {196, 206, 214}, {164, 184, 196}};
inline const QColor kWindow{96, 118, 140};
inline const QColor kTowerWindow{70, 98, 124};
inline const QColor kFlatRoof{176, 174, 168};
} // namespace BuildingColours

// N comes from the array's type, so a table can grow without a change at the callers. The draw
// advances the shared stream, so an added or reordered call changes the choices made after it.
template <typename T, std::size_t N> const T& Pick(const T (&items)[N], CRandomStream& random) {
    return items[random.Below(static_cast<int>(N))];
}

} // namespace velmora::paint
