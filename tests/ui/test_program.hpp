#pragma once

#include <QToolButton>

#include "app_base/velmora_doc.hpp"
#include "test_city.hpp"
#include "ui/main_frame.hpp"
#include "ui/selection.hpp"
#include "ui/sim_controller.hpp"
#include "ui/velmora_view.hpp"

namespace velmora {

// The window program: one document and its main frame, on the test city
// unless told otherwise.
struct TestProgram {
    explicit TestProgram(const WorldLoader& loadWorld = LoadTestCity)
        : frame(Started(document, loadWorld), loadWorld) {}
    static CVelmoraDoc& Started(CVelmoraDoc& document, const WorldLoader& loadWorld) {
        document.OnLoad(loadWorld);
        return document;
    }
    CVelmoraDoc document;
    CMainFrame frame;
};

// The tool bar button of `command`.
QToolButton* ToolButton(CMainFrame& frame, int command);

// The title as the window shows it: Qt's "[*]" becomes "*" while the window
// has unsaved changes and disappears otherwise.
QString ShownTitle(const QWidget& window);

} // namespace velmora
