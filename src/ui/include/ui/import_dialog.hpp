#pragma once

#include <QDialog>
#include <QString>
#include <atomic>
#include <functional>
#include <optional>

#include "import/import_options.hpp"
#include "import/import_report.hpp"
#include "import/importer.hpp"
#include "import/street_preview.hpp"

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QThread;

namespace velmora {

class CStreetPreviewWidget;

// File > Import OpenStreetMap: the user picks an OpenStreetMap file, sees its
// streets of the chosen classes (read in the background, again when the
// classes change) with the box over them, which a drag on them draws, picks the
// import's options (a box to clip to, the street classes, the scale, the
// merge distance, the scenery's seed) and the folder to write the world into.
// The import runs on a worker thread, so the window keeps painting, with a
// progress bar and Cancel; then the dialog shows the report, and Open City
// accepts it: the caller opens WorldFolder(). The dialog only gathers options
// and shows results; the importer does the work.
class CImportDialog : public QDialog {
    Q_OBJECT
  public:
    // Imports `file` with `options` into `folder` and returns the report,
    // reporting progress; osm::ImportWorld unless a test puts in another.
    using ImportFunction = std::function<osm::ImportReport(
        const QString& file, const osm::ImportOptions& options, const QString& folder,
        const osm::ProgressCallback& progress)>;

    explicit CImportDialog(QWidget* parent = nullptr, ImportFunction import = {});
    ~CImportDialog() override;

    // Fills in the file, and the folder beside it named after it unless the
    // user chose a folder.
    void SetSourceFile(const QString& file);
    void SetWorldFolder(const QString& folder);
    // Keeps only the streets inside `box`, as drawing it on the preview does.
    void UseBox(const osm::GeoBox& box);
    QString SourceFile() const;
    QString WorldFolder() const;
    // The options as the controls give them.
    osm::ImportOptions Options() const;

    // Starts the import on the worker thread; the Import button does this.
    void StartImport();
    bool IsRunning() const { return m_worker != nullptr && m_job == Job::Import; }
    bool IsPreviewing() const { return m_worker != nullptr && m_job == Job::Preview; }
    // Asks a running import to stop at its next progress report.
    void CancelImport();
    // The report of the import that succeeded, as text, and the folder it
    // wrote (what Open City opens); both empty before.
    QString ReportText() const;
    const QString& ImportedFolder() const { return m_importedFolder; }

    void reject() override;

  signals:
    // The import ended: `succeeded` false when it failed or was cancelled.
    void ImportEnded(bool succeeded);
    // The file's streets were read for the preview, or could not be.
    void PreviewEnded(bool succeeded);

  private:
    enum class Job { Preview, Import };

    QWidget* MakeSourceRow();
    QWidget* MakeFolderRow();
    QGroupBox* MakeBoxGroup();
    QWidget* MakeOptionsForm();
    void ChooseSourceFile();
    void ChooseWorldFolder();
    void ShowProgress(double fraction, const QString& stage);
    void StartPreview();
    // Whether the import may go on: asks first when the folder holds a world.
    bool ConfirmReplace();
    void RunInBackground(Job job, std::function<void(const osm::ProgressCallback&)> work);
    // Stops the worker, if any, and waits for it.
    void StopWorker();
    void OnWorkerFinished();
    void ShowPreview();
    void ShowFailure();
    void ShowState();

    ImportFunction m_import;
    QLineEdit* m_source = nullptr;
    QLineEdit* m_folder = nullptr;
    bool m_folderChosen = false;
    QGroupBox* m_boxGroup = nullptr;
    QDoubleSpinBox* m_west = nullptr;
    QDoubleSpinBox* m_south = nullptr;
    QDoubleSpinBox* m_east = nullptr;
    QDoubleSpinBox* m_north = nullptr;
    QListWidget* m_classes = nullptr;
    QDoubleSpinBox* m_scale = nullptr;
    QDoubleSpinBox* m_merge = nullptr;
    QSpinBox* m_seed = nullptr;
    QWidget* m_inputs = nullptr;
    CStreetPreviewWidget* m_previewWidget = nullptr;
    QProgressBar* m_progress = nullptr;
    QLabel* m_stage = nullptr;
    QPlainTextEdit* m_report = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QPushButton* m_importButton = nullptr;
    QPushButton* m_openButton = nullptr;

    QThread* m_worker = nullptr;
    Job m_job = Job::Preview;
    int m_generation = 0; // counts the workers started
    std::atomic<bool> m_cancel{false};
    // Written by the worker, read once it has finished.
    std::optional<osm::ImportReport> m_result;
    osm::StreetPreview m_preview;
    QString m_error;
    bool m_cancelled = false;
    QString m_importedFolder;
};

} // namespace velmora
