/*
 * Lets the user pick a map file, an output folder and options, previews the file's streets, and
 * runs the import on a worker thread. Choosing a file or changing the road classes starts a
 * preview job; pressing Import starts an import job. Both go through RunInBackground and share one
 * worker slot, one cancel flag and one error text, so the earlier job is stopped with StopWorker
 * before the next begins. The job writes its outcome into members, and OnWorkerFinished, back on
 * the dialog's thread, turns them into text, buttons and a signal. Widgets are read before a job
 * starts and handed to it as copies.
 */
#include "ui/import_dialog.hpp"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QThread>
#include <QVBoxLayout>
#include <algorithm>
#include <climits>
#include <exception>
#include <utility>

#include "app_base/file_folder.hpp"
#include "app_base/modal_runner.hpp"
#include "import/street_preview.hpp"
#include "import_world/world_folder.hpp"
#include "ui/street_preview_widget.hpp"

namespace velmora {

namespace {

const QString kOsmFiles = QStringLiteral("OpenStreetMap data (*.osm *.osm.pbf *.osm.bz2 *.osm.gz)");
const QString kAllFiles = QStringLiteral("All Files (*)");
// One unit of the seventh decimal, the last one that the degree boxes keep. Rounding moves a value
// by at most half a unit, so a full unit outwards outweighs it.
constexpr double kBoxMargin = 1e-7;

// The import used when the constructor is given no function of its own. It has the signature of
// ImportFunction, so a caller can put another in its place.
osm::ImportReport ImportIntoFolder(const QString& file, const osm::ImportOptions& options,
                                   const QString& folder, const osm::ProgressCallback& progress) {
    return osm::ImportWorld(QFile::encodeName(file).toStdString(), options,
                            QFile::encodeName(folder).toStdString(), progress);
}

// "town" for town.osm, town.osm.pbf, town.osm.bz2 and town.osm.gz.
QString WorldName(const QFileInfo& file) {
    QString name = file.fileName();
    // The first match ends the loop, so the longer suffixes must come first: with ".pbf" ahead of
    // ".osm.pbf", town.osm.pbf would give "town.osm". Only the suffix goes, so town.v2.osm keeps
    // its inner dot and gives "town.v2".
    for (const char* suffix : {".osm.pbf", ".osm.bz2", ".osm.gz", ".osm", ".pbf"}) {
        if (name.endsWith(QLatin1String(suffix), Qt::CaseInsensitive)) {
            name.chop(static_cast<int>(qstrlen(suffix)));
            break;
        }
    }
    // A file called just ".osm" leaves nothing, and an empty name would make the suggested world
    // folder the file's own folder.
    return name.isEmpty() ? QStringLiteral("imported") : name;
}

QDoubleSpinBox* DegreeBox(double limit, QWidget* parent) {
    auto* box = new QDoubleSpinBox(parent);
    box->setRange(-limit, limit);
    box->setDecimals(7); // OpenStreetMap's own precision
    box->setSingleStep(0.001);
    box->setSuffix(QStringLiteral("°"));
    return box;
}

// The layout moves field and button under the new row widget, whatever parent they were made with,
// and gives the spare width to the field.
QWidget* Row(QWidget* field, QPushButton* button, QWidget* parent) {
    auto* row = new QWidget(parent);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(field, 1);
    layout->addWidget(button);
    return row;
}

} // namespace

// The order matters: the source and folder fields, the preview, the box and the options are made
// first, then the buttons, and ShowState comes last because it uses the fields and both buttons.
CImportDialog::CImportDialog(QWidget* parent, ImportFunction import)
    : QDialog(parent), m_import(import ? std::move(import) : ImportFunction(ImportIntoFolder)) {
    setWindowTitle(tr("Import OpenStreetMap"));
    m_inputs = new QWidget(this);
    auto* inputs = new QVBoxLayout(m_inputs);
    inputs->setContentsMargins(0, 0, 0, 0);
    auto* files = new QFormLayout;
    files->addRow(tr("OpenStreetMap &file:"), MakeSourceRow());
    files->addRow(tr("World fol&der:"), MakeFolderRow());
    inputs->addLayout(files);
    m_previewWidget = new CStreetPreviewWidget(m_inputs);
    connect(m_previewWidget, &CStreetPreviewWidget::BoxDrawn, this, &CImportDialog::UseBox);
    inputs->addWidget(m_previewWidget, 1);
    inputs->addWidget(MakeBoxGroup());
    inputs->addWidget(MakeOptionsForm());

    m_progress = new QProgressBar(this);
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_stage = new QLabel(tr("Choose a file and press Import."), this);
    m_stage->setObjectName(QStringLiteral("stage"));
    m_report = new QPlainTextEdit(this);
    m_report->setReadOnly(true);
    m_report->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    m_report->setPlaceholderText(tr("The import's report: what was read, kept, merged, "
                                    "moved and dropped."));
    m_report->setMinimumHeight(110);

    m_buttons = new QDialogButtonBox(this);
    // ActionRole keeps a click from closing the dialog, which must stay open to show progress and
    // the report. Open City has AcceptRole and so ends the dialog as accepted.
    m_importButton = m_buttons->addButton(tr("&Import"), QDialogButtonBox::ActionRole);
    m_openButton = m_buttons->addButton(tr("&Open City"), QDialogButtonBox::AcceptRole);
    m_buttons->addButton(QDialogButtonBox::Cancel);
    connect(m_importButton, &QPushButton::clicked, this, &CImportDialog::StartImport);
    connect(m_buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(m_buttons, &QDialogButtonBox::rejected, this, &CImportDialog::reject);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_inputs);
    layout->addWidget(m_progress);
    layout->addWidget(m_stage);
    layout->addWidget(m_report, 1);
    layout->addWidget(m_buttons);
    resize(620, 700);
    ShowState();
}

// A running import or preview is stopped before its dialog goes.
CImportDialog::~CImportDialog() {
    StopWorker();
}

QWidget* CImportDialog::MakeSourceRow() {
    m_source = new QLineEdit(this);
    m_source->setPlaceholderText(tr(".osm, .osm.pbf or .osm.bz2"));
    // textEdited comes from typing only, not from setText, so SetSourceFile can write to this
    // field without calling itself again.
    connect(m_source, &QLineEdit::textEdited, this, &CImportDialog::SetSourceFile);
    auto* browse = new QPushButton(tr("&Browse..."), this);
    connect(browse, &QPushButton::clicked, this, &CImportDialog::ChooseSourceFile);
    return Row(m_source, browse, this);
}

QWidget* CImportDialog::MakeFolderRow() {
    m_folder = new QLineEdit(this);
    m_folder->setPlaceholderText(tr("created if missing"));
    // Typing here marks the folder as the user's choice. The name SetSourceFile suggests arrives
    // by setText, which does not emit textEdited, so a suggestion never counts as a choice.
    connect(m_folder, &QLineEdit::textEdited, this, [this] {
        m_folderChosen = true;
        ShowState();
    });
    auto* browse = new QPushButton(tr("B&rowse..."), this);
    connect(browse, &QPushButton::clicked, this, &CImportDialog::ChooseWorldFolder);
    return Row(m_folder, browse, this);
}

QGroupBox* CImportDialog::MakeBoxGroup() {
    m_boxGroup =
        new QGroupBox(tr("Only the streets inside a bo&x (the whole file otherwise)"), this);
    m_boxGroup->setCheckable(true);
    m_boxGroup->setChecked(false);
    m_west = DegreeBox(180, m_boxGroup);
    m_south = DegreeBox(90, m_boxGroup);
    m_east = DegreeBox(180, m_boxGroup);
    m_north = DegreeBox(90, m_boxGroup);
    auto* grid = new QFormLayout(m_boxGroup);
    auto* longitudes = new QHBoxLayout;
    longitudes->addWidget(m_west);
    longitudes->addWidget(new QLabel(tr("to"), m_boxGroup));
    longitudes->addWidget(m_east);
    auto* latitudes = new QHBoxLayout;
    latitudes->addWidget(m_south);
    latitudes->addWidget(new QLabel(tr("to"), m_boxGroup));
    latitudes->addWidget(m_north);
    grid->addRow(tr("Longitude, west to east:"), longitudes);
    grid->addRow(tr("Latitude, south to north:"), latitudes);
    // Options reads the road class list too, which is made after this group. Nothing may therefore
    // change the group or its edges between these connections and the end of MakeOptionsForm.
    const auto showBox = [this] { m_previewWidget->SetBox(Options().box); };
    connect(m_boxGroup, &QGroupBox::toggled, this, showBox);
    for (QDoubleSpinBox* edge : {m_west, m_south, m_east, m_north}) {
        connect(edge, &QDoubleSpinBox::valueChanged, this, showBox);
    }
    return m_boxGroup;
}

QWidget* CImportDialog::MakeOptionsForm() {
    auto* options = new QWidget(this);
    auto* form = new QFormLayout(options);
    form->setContentsMargins(0, 0, 0, 0);

    m_classes = new QListWidget(options);
    const std::vector<std::string> chosen = osm::DefaultRoadClasses();
    for (const std::string& name : osm::KnownRoadClasses()) {
        auto* item = new QListWidgetItem(QString::fromStdString(name), m_classes);
        const bool kept = std::find(chosen.begin(), chosen.end(), name) != chosen.end();
        item->setCheckState(kept ? Qt::Checked : Qt::Unchecked);
    }
    m_classes->setFlow(QListView::TopToBottom);
    m_classes->setWrapping(true);
    m_classes->setResizeMode(QListView::Adjust);
    // Six rows high; further classes wrap into columns beside them. With rows of 20 pixels the
    // list is 20 * 6 + 8 = 128 pixels high.
    m_classes->setFixedHeight(m_classes->sizeHintForRow(0) * 6 + 8);
    // The preview shows the streets that the import would read.
    connect(m_classes, &QListWidget::itemChanged, this, [this] {
        if (QFileInfo(SourceFile()).isFile()) {
            StartPreview();
        }
        ShowState();
    });
    form->addRow(tr("&Streets (highway=*):"), m_classes);

    m_scale = new QDoubleSpinBox(options);
    m_scale->setRange(0.5, 50);
    m_scale->setDecimals(2);
    m_scale->setValue(osm::kDefaultPixelsPerMetre);
    m_scale->setSuffix(tr(" pixels per metre"));
    m_scale->setToolTip(tr("At 5, the 40 pixels a car keeps behind another are 8 m, a car "
                           "and the space behind it, and its 3 pixels a step are 43 km/h."));
    form->addRow(tr("S&cale:"), m_scale);

    m_merge = new QDoubleSpinBox(options);
    m_merge->setRange(0, 200);
    m_merge->setDecimals(1);
    m_merge->setValue(osm::kDefaultMergeMetres);
    m_merge->setSuffix(tr(" m"));
    m_merge->setToolTip(tr("Nodes of one crossing this close along a street become one "
                           "junction: two carriageways, a small roundabout, a short link."));
    form->addRow(tr("&Merge crossings within:"), m_merge);

    m_seed = new QSpinBox(options);
    // A spin box holds an int, so seeds run from 0 to INT_MAX. With no negative values, the cast
    // to uint64_t in Options keeps the number as shown.
    m_seed->setRange(0, INT_MAX);
    m_seed->setValue(static_cast<int>(osm::ImportOptions{}.sceneSeed));
    form->addRow(tr("Scenery s&eed:"), m_seed);
    return options;
}

void CImportDialog::SetSourceFile(const QString& file) {
    // While the user types, the field already holds this text. Setting it again would throw the
    // cursor to the end in the middle of an edit.
    if (m_source->text() != file) {
        m_source->setText(file);
    }
    const QFileInfo info(file);
    // Until the user chooses a folder, the suggestion follows the file: /maps/town.osm.pbf gives
    // /maps/town. An emptied file field leaves the last suggestion standing.
    if (!m_folderChosen && !file.isEmpty()) {
        m_folder->setText(QDir(info.absolutePath()).filePath(WorldName(info)));
    }
    // This runs at every keystroke, so a half-typed path that names no file starts no preview.
    if (info.isFile()) {
        StartPreview();
    }
    ShowState();
}

// The edges change together, so that the preview shows the new box once.
void CImportDialog::UseBox(const osm::GeoBox& box) {
    // Blocks the group's own toggled signal; the edges are separate objects and need blockers of
    // their own.
    const QSignalBlocker blockGroup(m_boxGroup);
    for (auto [edge, value] : {std::pair{m_west, box.west}, std::pair{m_south, box.south},
                               std::pair{m_east, box.east}, std::pair{m_north, box.north}}) {
        const QSignalBlocker blockEdge(edge);
        edge->setValue(value);
    }
    m_boxGroup->setChecked(true);
    // The box is read back from the fields rather than passed on as drawn, so the preview shows
    // what the import will use: seven decimals, within 180 and 90 degrees.
    m_previewWidget->SetBox(Options().box);
}

void CImportDialog::SetWorldFolder(const QString& folder) {
    m_folder->setText(folder);
    m_folderChosen = true;
    ShowState();
}

QString CImportDialog::SourceFile() const {
    return m_source->text();
}

QString CImportDialog::WorldFolder() const {
    return m_folder->text();
}

osm::ImportOptions CImportDialog::Options() const {
    osm::ImportOptions options;
    if (m_boxGroup->isChecked()) {
        options.box =
            osm::GeoBox{m_west->value(), m_south->value(), m_east->value(), m_north->value()};
    }
    // The list alone decides the classes, whatever a fresh ImportOptions holds. With nothing
    // checked the result is empty.
    options.roadClasses.clear();
    for (int row = 0; row < m_classes->count(); ++row) {
        if (m_classes->item(row)->checkState() == Qt::Checked) {
            options.roadClasses.push_back(m_classes->item(row)->text().toStdString());
        }
    }
    options.pixelsPerMetre = m_scale->value();
    options.mergeMetres = m_merge->value();
    options.sceneSeed = static_cast<uint64_t>(m_seed->value());
    return options;
}

void CImportDialog::ChooseSourceFile() {
    QFileDialog dialog(this, tr("OpenStreetMap File"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setNameFilters({kOsmFiles, kAllFiles});
    dialog.setDirectory(LastFolder());
    if (RunModal(dialog) == QDialog::Accepted) {
        const QString file = dialog.selectedFiles().value(0);
        RememberFolder(file);
        SetSourceFile(file);
    }
}

void CImportDialog::ChooseWorldFolder() {
    QFileDialog dialog(this, tr("World Folder"));
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Opens in the parent of the folder entered, /maps for /maps/town, which also works while the
    // world folder itself is still to be created.
    dialog.setDirectory(m_folder->text().isEmpty() ? LastFolder()
                                                   : QFileInfo(m_folder->text()).absolutePath());
    if (RunModal(dialog) == QDialog::Accepted) {
        SetWorldFolder(dialog.selectedFiles().value(0));
    }
}

// The import writes the world's files in one go over those already in the
// folder: a city someone built or imported there is lost unless they agree.
bool CImportDialog::ConfirmReplace() {
    const QString folder = WorldFolder();
    // World.txt is the sign of an existing world. A folder that is missing or holds other files
    // only is accepted without a question.
    if (!QFileInfo::exists(QDir(folder).filePath(QStringLiteral("World.txt")))) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, windowTitle(),
                    tr("%1 already holds a world.\nDo you want to replace it with the imported "
                       "city?")
                        .arg(QDir::toNativeSeparators(folder)),
                    QMessageBox::Yes | QMessageBox::No, this);
    box.setDefaultButton(QMessageBox::No);
    return RunModal(box) == QMessageBox::Yes;
}

void CImportDialog::StartImport() {
    if (m_worker && m_job == Job::Import) {
        return;
    }
    const osm::ImportOptions options = Options();
    // Checked before the question about replacing, so nobody agrees to lose a world for an import
    // that cannot start.
    if (const std::string fault = osm::CheckOptions(options); !fault.empty()) {
        m_stage->setText(tr("Cannot import: %1.").arg(QString::fromStdString(fault)));
        return;
    }
    if (!ConfirmReplace()) {
        return;
    }
    StopWorker(); // a preview still loading is not needed now
    // OnWorkerFinished takes a filled m_result as success, so the result of an earlier import must
    // not survive into this one.
    m_result.reset();
    m_importedFolder.clear();
    m_report->clear();
    // File, folder and options are copied now, on the dialog's thread, because the worker must not
    // touch widgets.
    RunInBackground(Job::Import, [this, file = SourceFile(), folder = WorldFolder(),
                                  options](const osm::ProgressCallback& progress) {
        m_result = m_import(file, options, folder, progress);
    });
}

void CImportDialog::StartPreview() {
    // Each change of file or classes replaces the preview still loading, whose streets would no
    // longer fit the choice.
    StopWorker();
    m_previewWidget->SetStreets({});
    RunInBackground(Job::Preview, [this, file = SourceFile(), classes = Options().roadClasses](
                                      const osm::ProgressCallback& progress) {
        m_preview = osm::PreviewStreets(QFile::encodeName(file).toStdString(), classes, progress);
    });
}

// The job's progress comes from the worker and is shown by the dialog's own
// thread; the job's outcome is read once the worker has finished.
void CImportDialog::RunInBackground(Job job,
                                    std::function<void(const osm::ProgressCallback&)> work) {
    // The earlier worker must be gone by now. The job reads or writes these members from its
    // thread, clearing m_cancel would take back a stop already asked for, and m_worker is
    // overwritten below.
    m_job = job;
    m_error.clear();
    m_cancelled = false;
    m_cancel = false;
    ShowProgress(0, job == Job::Import ? tr("reading the streets") : tr("reading the file"));
    const osm::ProgressCallback progress = [this](const osm::ImportProgress& step) {
        // Copied out because step is a reference for this call only, while the queued lambda runs
        // later. The return value is how the job learns of a cancel: false means stop.
        const double fraction = step.fraction;
        const QString stage = QString::fromUtf8(step.stage);
        QMetaObject::invokeMethod(
            this, [this, fraction, stage] { ShowProgress(fraction, stage); }, Qt::QueuedConnection);
        return !m_cancel.load();
    };
    m_worker = QThread::create([this, work = std::move(work), progress] {
        // An exception leaving the thread's function would end the program, so the outcome is
        // stored for OnWorkerFinished. A cancel is kept apart from an error, as it is shown
        // differently.
        try {
            work(progress);
        } catch (const osm::ImportCancelled&) {
            m_cancelled = true;
        } catch (const std::exception& error) {
            m_error = QString::fromUtf8(error.what());
        }
    });
    // A worker stopped (and perhaps replaced) may still have its end queued:
    // only the current one's counts.
    const int generation = ++m_generation;
    connect(m_worker, &QThread::finished, this, [this, generation] {
        if (m_worker && generation == m_generation) {
            OnWorkerFinished();
        }
    });
    m_worker->start();
    ShowState();
}

void CImportDialog::StopWorker() {
    if (m_worker) {
        // The flag comes before the wait, or the wait would last for the whole job. It blocks the
        // dialog's thread until the job has returned. The stopped job's outcome is dropped: no
        // PreviewEnded or ImportEnded follows.
        m_cancel = true;
        m_worker->wait();
        delete m_worker;
        m_worker = nullptr;
    }
}

void CImportDialog::CancelImport() {
    if (m_worker && m_job == Job::Import) {
        // Only asks, without waiting, so the dialog stays responsive. The worker remains in place
        // and its end arrives through OnWorkerFinished as usual.
        m_cancel = true;
        m_stage->setText(tr("Cancelling..."));
    }
}

QString CImportDialog::ReportText() const {
    return m_result ? QString::fromStdString(osm::ReportText(*m_result)) : QString();
}

// Cancel stops a running import and keeps the dialog open to say so; else it
// closes the dialog, a preview still loading too.
void CImportDialog::reject() {
    if (m_worker && m_job == Job::Import) {
        CancelImport();
        return;
    }
    StopWorker();
    QDialog::reject();
}

void CImportDialog::ShowProgress(double fraction, const QString& stage) {
    // Progress may still be queued after a cancel or after StopWorker has removed the worker; it
    // must not write over "Cancelling..." or a final message.
    if (!m_worker || m_cancel) {
        return;
    }
    // A fraction of 0.42 shows as 42, and the stage "reading the file" as "Reading the file...".
    m_progress->setValue(qRound(fraction * 100));
    m_stage->setText(stage.left(1).toUpper() + stage.mid(1) + QStringLiteral("..."));
}

void CImportDialog::OnWorkerFinished() {
    // The finished signal is sent just before the thread has fully ended, and deleting a QThread
    // that still runs aborts the program.
    m_worker->wait();
    delete m_worker;
    // Cleared before ShowState, which takes a worker with an import job to mean that the import is
    // still running.
    m_worker = nullptr;
    if (m_job == Job::Preview) {
        ShowPreview();
        ShowState();
        emit PreviewEnded(m_error.isEmpty() && !m_cancelled);
        return;
    }
    // The result is looked at before the cancel flag: a cancel that came too late to stop the
    // import still leaves a finished world, which is reported as such.
    if (m_result) {
        m_importedFolder = WorldFolder();
        m_progress->setValue(100);
        m_stage->setText(tr("Imported into %1.").arg(QDir::toNativeSeparators(m_importedFolder)));
        m_report->setPlainText(ReportText());
    } else if (m_cancelled) {
        m_progress->setValue(0);
        m_stage->setText(tr("Cancelled: the world folder is as it was."));
    } else {
        ShowFailure();
    }
    ShowState();
    // Sent last, when the worker is gone and the buttons are up to date, so that a receiver finds
    // the dialog in its final state.
    emit ImportEnded(m_result.has_value());
}

void CImportDialog::ShowFailure() {
    m_progress->setValue(0);
    m_stage->setText(tr("Cannot import %1.").arg(QFileInfo(SourceFile()).fileName()));
    m_report->setPlainText(m_error);
}

// The streets appear; the box, not chosen yet, starts around all of them, so
// that the user only has to shrink it.
void CImportDialog::ShowPreview() {
    m_progress->setValue(0);
    if (!m_error.isEmpty()) {
        ShowFailure();
        return;
    }
    if (m_cancelled) {
        return;
    }
    const std::size_t streets = m_preview.streets.size();
    if (streets == 0) {
        m_stage->setText(
            tr("No streets of the chosen classes in %1.").arg(QFileInfo(SourceFile()).fileName()));
    } else {
        m_stage->setText(
            (streets == 1
                 ? tr("1 street in the file.")
                 : tr("%1 streets in the file.").arg(QLocale().toString(qulonglong(streets)))) +
            tr(" Press Import to make a city of them, or choose a box first."));
    }
    // A box the user has switched on is kept when another file or other classes are loaded.
    if (!m_boxGroup->isChecked() && streets > 0) {
        // One unit of the last decimal outwards, so that rounding to the
        // spin boxes' decimals cuts off no street at the edge.
        const osm::GeoBox& extent = m_preview.extent;
        // A west edge of 9.12345678 would round to 9.1234568 and cut the street off; less the
        // margin it rounds to 9.1234567, just outside. The group is unchecked here, so these
        // values do not yet limit the import.
        m_west->setValue(extent.west - kBoxMargin);
        m_south->setValue(extent.south - kBoxMargin);
        m_east->setValue(extent.east + kBoxMargin);
        m_north->setValue(extent.north + kBoxMargin);
    }
    // The count and the extent above are read from m_preview, so it can be moved away only now.
    m_previewWidget->SetStreets(std::move(m_preview));
    m_preview = {};
}

void CImportDialog::ShowState() {
    // A loading preview does not count as running: the inputs stay usable and Import may be
    // pressed, which stops the preview.
    const bool running = m_worker != nullptr && m_job == Job::Import;
    m_inputs->setEnabled(!running);
    m_importButton->setEnabled(!running && !SourceFile().isEmpty() && !WorldFolder().isEmpty());
    m_openButton->setVisible(m_result.has_value() && !running);
    // After a successful import the Enter key's default passes from Import to Open City;
    // StartImport clears the result and so gives it back.
    m_openButton->setDefault(m_result.has_value());
    m_importButton->setDefault(!m_result.has_value());
}

} // namespace velmora
