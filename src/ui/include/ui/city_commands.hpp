#pragma once

#include <QObject>
#include <QString>

class QWidget;

namespace velmora {

class CActionRegistry;
class CDocumentCommands;
class CRoadEditor;
class CSimulationController;

// The File menu's commands for cities of one's own: New City (an empty city
// of a chosen size, whose roads are then drawn with the Edit tools) and Save
// City As (the city shown, as a world folder that the window, the runner and
// the Python module load).
class CCityCommands : public QObject {
    Q_OBJECT

  public:
    CCityCommands(CDocumentCommands& documents, CSimulationController& controller,
                  CRoadEditor& editor, CActionRegistry& actions, QWidget& window);

    // Makes an empty city of `columns` × `rows` lattice points the document;
    // the caller has asked whether to lose the one shown.
    bool NewCity(int columns, int rows);
    // Writes the city shown into the folder `folder` (made if missing);
    // shows why when it cannot, and leaves no half-written folder.
    bool SaveCity(const QString& folder);

  signals:
    // What was done, for the status bar.
    void Notice(const QString& text);

  private:
    void OnNewCity();
    void OnSaveCityAs();

    CDocumentCommands& m_documents;
    CSimulationController& m_controller;
    CRoadEditor& m_editor;
    QWidget& m_window;
};

} // namespace velmora
