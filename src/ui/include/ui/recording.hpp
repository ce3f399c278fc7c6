#pragma once

#include <QObject>

class QAction;
class QLabel;
class QWidget;

namespace velmora {

class CActionRegistry;
class CVideoRecorder;

// Record Video: records what `source` shows into a video file through
// ffmpeg, from one choice of the command to the next; a status bar mark
// ("record.mark") shows while it records.
class CRecording : public QObject {
    Q_OBJECT

  public:
    CRecording(QWidget& source, CActionRegistry& actions, QWidget& window);

    QLabel* Mark() const { return m_mark; }
    // Completes a recording in progress; the window calls it as it closes.
    void Stop();

  private:
    void OnRecord(bool on);
    void Ended(const QString& error);
    void ShowStopped();

    QWidget& m_source;
    QWidget& m_window;
    QAction* m_action = nullptr;
    CVideoRecorder* m_recorder = nullptr;
    QLabel* m_mark = nullptr;
};

} // namespace velmora
