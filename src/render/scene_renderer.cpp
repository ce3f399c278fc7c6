/*
 * Draws the world in two stages: TakeFrame works out where each car is and copies the light phases
 * into m_frame, then DrawFrame paints from that. The layers go from the ground up, each covering
 * the one before; below the overview scale, small marks replace all layers but the background.
 * Cars and phases come from the frame, while junction positions and kinds are read from the world
 * at drawing time, so an edit between the stages can leave the two with different junction counts.
 */
#include "render/scene_renderer.hpp"

#include <vector>

#include "paint/sprite_anchors.hpp"
#include "parallel_chunks.hpp"
#include "render/car_placement.hpp"
#include "render/overview_marks.hpp"
#include "sim/directions.hpp"

namespace velmora {

namespace {

// Taken off a car's centre to get its picture's top-left corner.
constexpr int kCarHalf = 16;
// Room around a junction centre for its pictures and the cars crossing it.
constexpr int kJunctionReach = 80;

} // namespace

// The road tiles keep the address of the background, so m_images must be declared, and thus built,
// before m_roads.
CSceneRenderer::CSceneRenderer(const CWorld& world)
    : m_world(world), m_images(world), m_roads(world.m_junctions, m_images.background) {}

void CSceneRenderer::ReloadPictures() {
    // Assigned in place, so the background keeps its address. The tiles are then made anew,
    // because their cache was painted from the old picture.
    m_images = CSpriteImages(m_world);
    m_roads = CRoadTiles(m_world.m_junctions, m_images.background);
}

QSize CSceneRenderer::SceneSize() const {
    const QRect map(QPoint(0, 0), MapSize());
    QRect extent = map;
    // Junctions on the map are drawn within it; only those beyond it widen
    // the scene, by the room their pictures and cars need.
    for (const Junction& j : m_world.m_junctions) {
        if (map.contains(j.x, j.y)) {
            continue;
        }
        // For a map 800 wide, a junction at x = 1000 spans 920 to 1079 and makes the scene 1080
        // wide.
        extent |= QRect(j.x - kJunctionReach, j.y - kJunctionReach, 2 * kJunctionReach,
                        2 * kJunctionReach);
    }
    // QRect's right and bottom are the last pixels inside, hence the 1. Room left of or above the
    // origin adds nothing to the size.
    return QSize(extent.right() + 1, extent.bottom() + 1)
        .expandedTo(MapSize())
        .expandedTo(m_canvas);
}

void CSceneRenderer::DrawScene(QPainter& painter, const QRect& area) {
    TakeFrame();
    DrawFrame(painter, area);
}

void CSceneRenderer::TakeFrame() {
    const CFleet& cars = m_world.m_cars;
    // Sized before the threads start, so each fills its own entries without a lock and none are
    // moved meanwhile.
    m_frame.cars.resize(static_cast<std::size_t>(cars.size()));
    ForEachChunk(m_frame.cars.size(), kCarsPerDrawingThread, DrawingThreads(),
                 [&](std::size_t begin, std::size_t end, std::size_t /*chunk*/) {
                     for (std::size_t i = begin; i < end; ++i) {
                         const CCar& car = cars[static_cast<int>(i)];
                         const CarPlacement place = PlacementOf(car, m_world.m_junctions);
                         car.m_drawX = place.cx;
                         car.m_drawY = place.cy;
                         m_frame.cars[i] = {place.cx, place.cy, place.slot, car.m_state};
                     }
                 });
    m_frame.phases.resize(m_world.m_junctions.size());
    // Phases are stored by junction index, which is how PhaseOf finds them again.
    for (std::size_t j = 0; j < m_frame.phases.size(); ++j) {
        m_frame.phases[j] = m_world.m_junctions[j].phase;
    }
}

void CSceneRenderer::DrawFrame(QPainter& painter, const QRect& area) {
    DrawBackground(painter, area);
    // The horizontal scale decides. The background is already down in both cases; in the overview,
    // lines stand in for the road tiles.
    if (painter.combinedTransform().m11() < kOverviewScale) {
        DrawOverview(painter, area);
        return;
    }
    DrawRoadLayer(painter, area);
    DrawJunctions(painter, area);
    DrawCars(painter, area);
    DrawLights(painter, area);
}

int CSceneRenderer::PhaseOf(int j) const {
    // A junction that an edit added since the frame was taken has no light
    // shown yet.
    return j < static_cast<int>(m_frame.phases.size()) ? m_frame.phases[j] : -1;
}

void CSceneRenderer::DrawOverview(QPainter& painter, const QRect& area) {
    // Wider than the area, so junctions a little outside it still add the roads that lead in.
    const QRect reach =
        area.adjusted(-kJunctionReach, -kJunctionReach, kJunctionReach, kJunctionReach);
    const std::vector<Junction>& junctions = m_world.m_junctions;
    // The sorting buffers belong to the renderer, so their memory is reused by the next frame.
    velmora::COverviewMarks marks(painter, &m_sortedMarks);
    for (const Junction& j : junctions) {
        if (reach.contains(j.x, j.y)) {
            marks.AddRoads(j, junctions);
        }
    }
    // Roads come first and junctions last, so that a light stays visible under a queue of cars.
    marks.DrawRoads();
    marks.MarkCars(m_frame.cars, area);
    for (int j = 0; j < static_cast<int>(junctions.size()); ++j) {
        if (area.contains(junctions[j].x, junctions[j].y)) {
            marks.MarkJunction(junctions[j], PhaseOf(j));
        }
    }
}

void CSceneRenderer::DrawSprite(QPainter& painter, const QImage& sprite, int x, int y) {
    if (!sprite.isNull()) {
        painter.drawImage(x, y, sprite);
    }
}

const QImage* CSceneRenderer::Visible(const QImage& sprite, int x, int y, const QRect& area) {
    // The whole picture's rectangle is tested, so one that only reaches into the area from outside
    // is still drawn.
    if (sprite.isNull() || !area.intersects(QRect(x, y, sprite.width(), sprite.height()))) {
        return nullptr;
    }
    return &sprite;
}

void CSceneRenderer::DrawBackground(QPainter& painter, const QRect& area) {
    const QColor ground = paint::CRoadLayer::GroundColour();
    if (!m_canvas.isEmpty()) {
        // The canvas goes down before the map, which then covers the part they share.
        painter.fillRect(area & QRect(QPoint(0, 0), m_canvas), ground);
    }
    // The map is copied as it is; its black pixels are not transparent.
    const QRect source = area & m_images.background.rect();
    if (source.isEmpty()) {
        return;
    }
    // Where edits changed the roads the picture shows, it shows ground (the
    // road tiles paint the roads there, or the overview its marks).
    const QRegion stale = m_roads.Repainted() & source;
    if (stale.isEmpty()) {
        painter.drawImage(source.topLeft(), m_images.background, source);
        return;
    }
    painter.save();
    // Intersecting keeps a clip the caller has set; replacing it would let the map spill outside.
    painter.setClipRegion(QRegion(source) - stale, Qt::IntersectClip);
    painter.drawImage(source.topLeft(), m_images.background, source);
    painter.restore();
    for (const QRect& rect : stale) {
        painter.fillRect(rect, ground);
    }
}

void CSceneRenderer::DrawJunctions(QPainter& painter, const QRect& area) {
    for (const Junction& j : m_world.m_junctions) {
        // A kind without an anchor has no picture. One with an anchor must also be a valid index
        // into the junction pictures.
        if (const std::optional<paint::SpriteAnchor> anchor = paint::JunctionAnchor(j.kind)) {
            const int x = j.x - anchor->x;
            const int y = j.y - anchor->y;
            if (const QImage* sprite = Visible(m_images.junctions[j.kind], x, y, area)) {
                DrawSprite(painter, *sprite, x, y);
            }
        }
    }
}

void CSceneRenderer::DrawCars(QPainter& painter, const QRect& area) {
    for (const FrameCar& car : m_frame.cars) {
        // The slot is the index of the picture, so a car with one outside the array is left out.
        if (car.slot < 0 || car.slot >= static_cast<int>(m_images.cars.size())) {
            continue;
        }
        const int x = car.cx - kCarHalf;
        const int y = car.cy - kCarHalf;
        if (const QImage* sprite = Visible(m_images.cars[car.slot], x, y, area)) {
            DrawSprite(painter, *sprite, x, y);
        }
    }
}

const QImage* CSceneRenderer::LightFor(int kind, int phase) const {
    // The kind indexes the five pictures of each colour; others, such as -1 for no lights, show
    // none.
    if (kind < 0 || kind > 4) {
        return nullptr;
    }
    // As in the overview, green for east–west is shown by the red picture. An unknown phase,
    // including PhaseOf's -1, shows no light.
    switch (phase) {
    case LightPhase::GreenNorthSouth:
        return &m_images.greenLights[kind];
    case LightPhase::GreenEastWest:
        return &m_images.redLights[kind];
    case LightPhase::YellowNorthSouth:
    case LightPhase::YellowEastWest:
        return &m_images.yellowLights[kind];
    default:
        return nullptr;
    }
}

void CSceneRenderer::DrawLights(QPainter& painter, const QRect& area) {
    const std::vector<Junction>& junctions = m_world.m_junctions;
    for (int index = 0; index < static_cast<int>(junctions.size()); ++index) {
        const Junction& j = junctions[index];
        const QImage* light = LightFor(j.kind, PhaseOf(index));
        const int x = j.x - paint::kLightAnchor.x;
        const int y = j.y - paint::kLightAnchor.y;
        // The null check must come first, since LightFor gives no picture for junctions without a
        // light.
        if (light != nullptr && Visible(*light, x, y, area)) {
            DrawSprite(painter, *light, x, y);
        }
    }
}

} // namespace velmora
