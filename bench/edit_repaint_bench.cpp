// How long the window takes to show an edit of the roads: a road near the
// middle of the view deleted with the editor, then put back with Undo, each
// timed from the edit through the repaint it asks for, on a 100 × 100
// graph-only city at 100 % in a 1280 × 800 window, stopped. For comparison,
// a repaint of the whole view (its road tiles already painted).
//
//   QT_QPA_PLATFORM=offscreen edit_repaint_bench [world folder] [edits]
#include <QApplication>
#include <QElapsedTimer>
#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/world_location.hpp"
#include "app_base/velmora_doc.hpp"
#include "edit/graph_queries.hpp"
#include "ui/main_frame.hpp"
#include "ui/road_editor.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {
namespace {

double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Milliseconds from `change` until the repaint it asked for is done.
template <typename Change> double TimeToShow(CVelmoraView& view, Change change) {
    QElapsedTimer clock;
    clock.start();
    change();
    QApplication::processEvents();
    view.viewport()->repaint(QRect()); // nothing more: flushes what processEvents left
    return static_cast<double>(clock.nsecsElapsed()) / 1e6;
}

int Run(const QString& folder, int edits) {
    const WorldLoader load = [&](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) { LoadWorldFolder(world, folder); });
    };
    CVelmoraDoc document;
    document.OnLoad(load);
    CMainFrame frame(document, load);
    frame.resize(1280, 800);
    frame.show();
    CVelmoraView& view = frame.View();
    view.SetZoom(1.0);
    view.CentreOnCity();
    QApplication::processEvents();

    const QPoint middle = view.ToMap(view.viewport()->rect().center());
    const auto road = edit::RoadNear(view.World().m_junctions, {middle.x(), middle.y()}, 400.0);
    if (!road) {
        std::fprintf(stderr, "edit_repaint_bench: no road near the middle of the view\n");
        return 1;
    }
    CRoadEditor& editor = frame.Editor();
    const CWorld& world = view.World();
    std::vector<double> deletes;
    std::vector<double> undos;
    for (int i = 0; i < edits; ++i) {
        deletes.push_back(TimeToShow(view, [&] {
            editor.Make(edit::DeleteRoad{road->a, road->b});
        }));
        undos.push_back(TimeToShow(view, [&] { editor.UndoStack().undo(); }));
    }
    // The edit alone, shown by nothing: what the core and the undo stack take.
    std::vector<double> alone;
    for (int i = 0; i < edits; ++i) {
        QElapsedTimer clock;
        clock.start();
        editor.Make(edit::DeleteRoad{road->a, road->b});
        alone.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
        editor.UndoStack().undo();
        QApplication::processEvents();
    }
    std::vector<double> whole;
    for (int i = 0; i < edits; ++i) {
        whole.push_back(TimeToShow(view, [&] { view.viewport()->update(); }));
    }
    std::printf("%zu junctions, %d edits each\n", world.m_junctions.size(), edits);
    std::printf("delete a road, shown    median %7.2f ms  max %7.2f ms\n", Median(deletes),
                *std::max_element(deletes.begin(), deletes.end()));
    std::printf("undo it, shown          median %7.2f ms  max %7.2f ms\n", Median(undos),
                *std::max_element(undos.begin(), undos.end()));
    std::printf("the deletion alone      median %7.2f ms\n", Median(alone));
    std::printf("whole view repainted    median %7.2f ms\n", Median(whole));
    return 0;
}

} // namespace
} // namespace velmora

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setOrganizationName(QStringLiteral("velmora-edit-bench"));
    const QStringList args = QApplication::arguments();
    const QString folder = args.size() > 1 ? args[1] : QStringLiteral(VELMORA_BIG_CITY);
    const int edits = args.size() > 2 ? std::max(1, args[2].toInt()) : 40;
    return velmora::Run(folder, edits);
}
