/*
 * Paints the roads on square tiles and keeps them in a cache from which views are put together.
 * GraphChanged compares the live junctions with the copy last taken up, rebuilds the road layer
 * and drops the tiles the change touches; it must run after an edit, before Draw, or old tiles are
 * shown. Changed places on the map picture gather in m_repainted, where Paint leaves the picture
 * out and a patch layer paints the roads on plain ground.
 */
#include "render/road_tiles.hpp"

#include "changed_roads.hpp"

#include <algorithm>
#include <cmath>

namespace velmora {

namespace {

constexpr int kSide = paint::CRoadLayer::kTileSide;

uint64_t KeyOf(QPoint tile) {
    // Going through uint32_t keeps a negative y from spreading its sign bits over x: (1, -1)
    // becomes 0x00000001FFFFFFFF.
    return (static_cast<uint64_t>(static_cast<uint32_t>(tile.x())) << 32) |
           static_cast<uint32_t>(tile.y());
}

QRect RectOf(QPoint tile) {
    return QRect(tile.x() * kSide, tile.y() * kSide, kSide, kSide);
}

QPoint TileOf(uint64_t key) {
    return QPoint(static_cast<int32_t>(key >> 32), static_cast<int32_t>(key & 0xffffffffu));
}

int TileIndex(int pixel) {
    // Rounded down, so pixel -1 belongs to tile -1; integer division would put it in tile 0.
    return static_cast<int>(std::floor(pixel / double(kSide)));
}

// The same place and roads: what the road layer paints of a junction.
bool SameRoads(const Junction& a, const Junction& b) {
    return a.x == b.x && a.y == b.y && a.next == b.next;
}

} // namespace

CRoadTiles::CRoadTiles(const std::vector<Junction>& junctions, const QImage& background)
    : m_junctions(&junctions), m_painted(junctions), m_layer(junctions, background.size()),
      m_background(&background) {}

QRegion CRoadTiles::GraphChanged() {
    const std::vector<Junction>& now = *m_junctions;
    if (std::equal(now.begin(), now.end(), m_painted.begin(), m_painted.end(), SameRoads)) {
        return {};
    }
    // Needs the old and the new roads, so it comes before m_painted is overwritten.
    const QRegion touched = ChangedRoadArea(m_painted, now);
    m_painted = now;
    m_layer = paint::CRoadLayer(now, m_background->size());
    m_repainted |= touched & m_background->rect();
    if (!m_repainted.isEmpty()) {
        // Built anew for all places gathered so far, since the patch must show the present graph
        // in them too.
        m_patch.emplace(now, m_repainted);
    }
    std::erase_if(m_cache, [&](const auto& entry) {
        return touched.intersects(RectOf(TileOf(entry.first)));
    });
    return touched;
}

void CRoadTiles::Draw(QPainter& painter, const QRect& area) {
    const QRect reach = area & (m_layer.Extent() | m_repainted.boundingRect());
    if (Empty() || reach.isEmpty()) {
        return;
    }
    const int x0 = TileIndex(reach.left());
    const int x1 = TileIndex(reach.right());
    const int y0 = TileIndex(reach.top());
    const int y1 = TileIndex(reach.bottom());
    const std::size_t needed = static_cast<std::size_t>(x1 - x0 + 1) * (y1 - y0 + 1);
    // Room for two views, so the tiles of one Draw do not push each other out. It is at least 2
    // before Evict first runs.
    m_capacity = std::max(m_capacity, 2 * needed);
    painter.save();
    // Scaled down, the roads' thin lines need filtering to stay lines.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, painter.combinedTransform().m11() < 1);
    for (int ty = y0; ty <= y1; ++ty) {
        for (int tx = x0; tx <= x1; ++tx) {
            const QRect target = RectOf({tx, ty}) & reach;
            painter.drawImage(target, Tile({tx, ty}),
                              target.translated(-RectOf({tx, ty}).topLeft()));
        }
    }
    painter.restore();
}

const QImage& CRoadTiles::Tile(QPoint tile) {
    const uint64_t key = KeyOf(tile);
    auto found = m_cache.find(key);
    if (found == m_cache.end()) {
        // Room is made first, so the new tile cannot be the one thrown out.
        Evict();
        found = m_cache.emplace(key, Entry{Paint(tile), 0}).first;
    }
    found->second.lastUse = ++m_clock;
    return found->second.image;
}

void CRoadTiles::Evict() {
    while (m_cache.size() >= m_capacity) {
        const auto oldest =
            std::min_element(m_cache.begin(), m_cache.end(), [](const auto& a, const auto& b) {
                return a.second.lastUse < b.second.lastUse;
            });
        m_cache.erase(oldest);
    }
}

QImage CRoadTiles::Paint(QPoint tile) const {
    const QRect rect = RectOf(tile);
    QImage image(rect.size(), QImage::Format_RGB32);
    image.fill(paint::CRoadLayer::GroundColour());
    QPainter painter(&image);
    const QRegion stale = m_repainted & rect;
    if (!stale.isEmpty()) {
        // The ground is already filled; the clip keeps the picture and its matching roads off the
        // changed places, which the patch fills last.
        painter.setClipRegion((QRegion(rect) - stale).translated(-rect.topLeft()));
    }
    const QRect map = rect & m_background->rect();
    if (!map.isEmpty()) {
        painter.drawImage(map.topLeft() - rect.topLeft(), *m_background, map);
    }
    m_layer.PaintRoads(painter, rect);
    if (!stale.isEmpty()) {
        painter.setClipRegion(stale.translated(-rect.topLeft()));
        m_patch->PaintRoads(painter, rect);
    }
    return image;
}

} // namespace velmora
