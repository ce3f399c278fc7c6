/*
 * Adds the commands that start a new city and save the current one as a folder. Each menu handler
 * only runs its dialog and hands the answer to NewCity or SaveCity, which do the work and report
 * success as a bool. A new city passes through the document commands first, and the road editor is
 * set up only once that has succeeded.
 */
#include "ui/city_commands.hpp"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileDialog>

#include "app_base/file_folder.hpp"
#include "app_base/modal_runner.hpp"
#include "edit/new_city.hpp"
#include "paint/city_save.hpp"
#include "ui/action_registry.hpp"
#include "ui/document_commands.hpp"
#include "ui/new_city_dialog.hpp"
#include "ui/road_editor.hpp"
#include "ui/sim_controller.hpp"

namespace velmora {

CCityCommands::CCityCommands(CDocumentCommands& documents, CSimulationController& controller,
                             CRoadEditor& editor, CActionRegistry& actions, QWidget& window)
    : QObject(&window), m_documents(documents), m_controller(controller), m_editor(editor),
      m_window(window) {
    connect(actions.Add({.name = "file.newCity",
                         .text = "New &City...",
                         .prompt = "Start an empty city of a chosen size and draw its roads"}),
            &QAction::triggered, this, &CCityCommands::OnNewCity);
    connect(actions.Add({.name = "file.saveCityAs",
                         .text = "Save Cit&y As...",
                         .prompt = "Save the city's roads and map as a world folder"}),
            &QAction::triggered, this, &CCityCommands::OnSaveCityAs);
}

void CCityCommands::OnNewCity() {
    CNewCityDialog dialog(&m_window);
    // The question about unsaved changes comes only after the dialog is accepted, so cancelling
    // the dialog never raises it.
    if (RunModal(dialog) == QDialog::Accepted && m_documents.MayDiscardChanges()) {
        NewCity(dialog.Columns(), dialog.Rows());
    }
}

bool CCityCommands::NewCity(int columns, int rows) {
    const edit::Lattice lattice = edit::NewCityLattice(columns, rows);
    const WorldLoader load = [](CSimulation& simulation) {
        simulation.Load([&](CWorld& world) { edit::FillNewCity(world, simulation.World()); });
    };
    // On failure the editor keeps its present lattice and tool.
    if (!m_documents.StartWorld(load)) {
        return false;
    }
    m_editor.SetLattice(lattice);
    // An empty city has nothing to do but be drawn.
    m_editor.Choose(CRoadEditor::ToolDrawRoad);
    return true;
}

void CCityCommands::OnSaveCityAs() {
    QFileDialog dialog(&m_window, tr("Save City As"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    // AnyFile lets the user type the name of a folder that does not exist yet. Since the overwrite
    // question is turned off, choosing an existing one goes ahead without asking.
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDirectory(LastFolder());
    dialog.setLabelText(QFileDialog::FileName, tr("Folder:"));
    if (RunModal(dialog) == QDialog::Accepted) {
        SaveCity(dialog.selectedFiles().value(0));
    }
}

bool CCityCommands::SaveCity(const QString& folder) {
    const CWorld& world = m_controller.World();
    try {
        // Saving reports failure by throwing. A std::exception is turned into a message and a
        // false result here, and neither the remembered folder nor the notice is reached.
        paint::SaveCity(world, QFile::encodeName(folder).toStdString(),
                        paint::DefaultMapPicture(world));
    } catch (const std::exception& failure) {
        ShowMessage(&m_window,
                    tr("Cannot save the city in %1.\n%2")
                        .arg(QDir::toNativeSeparators(folder), QString::fromUtf8(failure.what())));
        return false;
    }
    // RememberFolder is given a file path, as when a log is exported, so a file name is added to
    // the folder first.
    RememberFolder(QDir(folder).filePath(QStringLiteral("World.txt")));
    emit Notice(tr("City saved in %1").arg(QDir::toNativeSeparators(folder)));
    return true;
}

} // namespace velmora
