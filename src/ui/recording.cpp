/*
 * Runs video recording from one checkable command. Checking it asks for a file and starts the
 * recorder on the source widget; unchecking it, by a click or through Stop, ends the recording. A
 * cancelled dialog, a failed start and a failure midway all go through ShowStopped, which resets
 * the command and the mark.
 */
#include "ui/recording.hpp"

#include <QAction>
#include <QFileDialog>
#include <QLabel>
#include <QPainter>

#include "app_base/file_folder.hpp"
#include "app_base/modal_runner.hpp"
#include "ui/action_registry.hpp"
#include "ui/video_recorder.hpp"

namespace velmora {

namespace {

QIcon RecordIcon() {
    QPixmap picture(24, 24);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QColor(0x80, 0x10, 0x10));
    painter.setBrush(QColor(0xd0, 0x1c, 0x1c));
    painter.drawEllipse(QRectF(5, 5, 14, 14));
    return QIcon(picture);
}

} // namespace

CRecording::CRecording(QWidget& source, CActionRegistry& actions, QWidget& window)
    : QObject(&window), m_source(source), m_window(window), m_recorder(new CVideoRecorder(this)) {
    m_action = actions.Add({.name = "record.video",
                            .text = "Record &Video...",
                            .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)},
                            .prompt = "Record what the map shows into a video file; again to stop",
                            .icon = RecordIcon,
                            .checkable = true});
    connect(m_action, &QAction::toggled, this, &CRecording::OnRecord);
    connect(m_recorder, &CVideoRecorder::Failed, this, &CRecording::Ended);

    m_mark = new QLabel(tr("● REC"), &window);
    m_mark->setStyleSheet(QStringLiteral("color: #d01c1c; font-weight: bold;"));
    m_mark->setToolTip(tr("A video is being recorded"));
    m_mark->hide();
    actions.AddWidget("record.mark", m_mark);
}

// Unchecking emits toggled, so OnRecord does the work as for a click. With nothing being recorded
// the command is already unchecked, and nothing happens.
void CRecording::Stop() {
    m_action->setChecked(false);
}

void CRecording::OnRecord(bool on) {
    QString error;
    if (!on) {
        if (!m_recorder->Stop(error)) {
            ShowMessage(&m_window, tr("The video could not be completed.\n%1").arg(error));
        }
        m_mark->hide();
        return;
    }
    QFileDialog dialog(&m_window, tr("Record Video"));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setNameFilter(tr("Videos (*.mp4 *.mkv *.webm)"));
    dialog.setDefaultSuffix(QStringLiteral("mp4"));
    dialog.setDirectory(LastFolder());
    dialog.selectFile(QStringLiteral("velmora.mp4"));
    // A cancelled dialog never reaches Start, so error stays empty and no message appears.
    if (RunModal(dialog) != QDialog::Accepted ||
        !m_recorder->Start(m_source, dialog.selectedFiles().value(0), error)) {
        if (!error.isEmpty()) {
            ShowMessage(&m_window, tr("Cannot record a video.\n%1").arg(error));
        }
        ShowStopped();
        return;
    }
    // The folder is remembered only once recording has started, not for a file that could not be
    // used.
    RememberFolder(dialog.selectedFiles().value(0));
    m_mark->show();
}

void CRecording::Ended(const QString& error) {
    ShowStopped();
    ShowMessage(&m_window, tr("Recording stopped.\n%1").arg(error));
}

// Unchecks the command without running it again.
void CRecording::ShowStopped() {
    // Unblocked, toggled would call OnRecord(false) and stop a recorder that never started or has
    // already failed.
    const QSignalBlocker quiet(m_action);
    m_action->setChecked(false);
    m_mark->hide();
}

} // namespace velmora
