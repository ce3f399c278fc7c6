#pragma once

#include <QPainter>
#include <QRect>
#include <QSize>

#include "render/overview_marks.hpp"
#include "render/road_tiles.hpp"
#include "render/scene_frame.hpp"
#include "render/sprite_images.hpp"
#include "sim/world.hpp"

namespace velmora {

// Draws the world in map pixels: the map, the junction backgrounds, the cars
// and, on top of everything, the traffic lights. Only what touches the area
// being repainted is drawn; the picture is the same as drawing everything.
class CSceneRenderer {
  public:
    // Wraps the world's pictures; the world must stay loaded while this lives.
    explicit CSceneRenderer(const CWorld& world);

    // Wraps the world's pictures again, and starts the roads the map lacks
    // anew, after the world's content has been replaced.
    void ReloadPictures();
    // Takes up the road graph as it stands now. Returns the map pixels that
    // show it differently now (see CRoadTiles::GraphChanged).
    QRegion RoadsChanged() { return m_roads.GraphChanged(); }

    // Below this scale a sprite is too small to read: the scene is drawn as
    // an overview of roads, lights and cars as small coloured marks.
    static constexpr double kOverviewScale = 0.35;

    // Draws `area` (map pixels) of the scene; `painter` maps map pixels onto
    // its device, at any scale. Takes the frame first, so it records every
    // car's drawn position, drawn or culled.
    void DrawScene(QPainter& painter, const QRect& area);
    // Takes the frame of the world as it stands: places every car, on several
    // threads when there are many, and records its drawn position in it.
    void TakeFrame();
    // Draws `area` of the scene with the cars and lights of the last frame;
    // the world's road graph and pictures are read, its cars and lights not.
    void DrawFrame(QPainter& painter, const QRect& area);
    const SceneFrame& Frame() const { return m_frame; }

    void DrawBackground(QPainter& painter, const QRect& area);
    // The roads that the map picture lacks: a graph-only city's streets,
    // painted tile by tile where the view is.
    void DrawRoadLayer(QPainter& painter, const QRect& area) { m_roads.Draw(painter, area); }
    void DrawJunctions(QPainter& painter, const QRect& area);
    void DrawCars(QPainter& painter, const QRect& area);
    void DrawLights(QPainter& painter, const QRect& area);

    // A 1:1 copy of the whole sprite with its top-left corner at (x, y):
    // opaque pixels replace what is below, transparent ones leave it.
    static void DrawSprite(QPainter& painter, const QImage& sprite, int x, int y);

    // The scene reaches at least over `size` map pixels, all ground where
    // the map picture does not reach: a new city's canvas. Empty for none.
    void SetCanvas(const QSize& size) { m_canvas = size; }

    QSize MapSize() const { return m_images.background.size(); }
    // What there is to see: the map picture, grown where junctions lie beyond
    // it (a large city may come with a small plain map), so that every car can
    // be scrolled to, and to the canvas.
    QSize SceneSize() const;

  private:
    void DrawOverview(QPainter& painter, const QRect& area);
    // The sprite if it is loaded and would touch `area` at (x, y).
    static const QImage* Visible(const QImage& sprite, int x, int y, const QRect& area);
    const QImage* LightFor(int kind, int phase) const;
    // The phase of junction j's light in the frame.
    int PhaseOf(int j) const;

    const CWorld& m_world;
    CSpriteImages m_images;
    CRoadTiles m_roads;
    QSize m_canvas;
    SceneFrame m_frame;
    COverviewMarks::SortedMarks m_sortedMarks;
};

} // namespace velmora
