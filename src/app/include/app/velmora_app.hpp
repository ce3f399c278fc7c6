#pragma once

#include <QStringList>
#include <memory>

#include "app/world_location.hpp"
#include "app_base/velmora_doc.hpp"
#include "ui/main_frame.hpp"

namespace velmora {

// The application: one document, one main frame with its one view, for the
// whole run.
class CVelmoraApp {
  public:
    // Names the settings, makes the document, which loads the world, and the
    // frame, opens a file named on the command line and shows the window.
    // False when the program must end; the reason has been shown by then.
    bool InitInstance(const QStringList& arguments,
                      const WorldLoader& loadWorld = LoadStartSimulation);

    CMainFrame* MainWindow() const { return m_mainFrame.get(); }

  private:
    // The frame goes first, since its view draws the document's world.
    std::unique_ptr<CVelmoraDoc> m_document;
    std::unique_ptr<CMainFrame> m_mainFrame;
};

} // namespace velmora
