#pragma once

#include <QBasicTimer>
#include <QObject>
#include <QString>
#include <memory>

class QWidget;

namespace velmora {

class CVideoEncoder;

// Records what a widget shows into a video file, 20 pictures a second, so the
// video plays back at the pace the user saw, whatever the simulation's speed.
class CVideoRecorder : public QObject {
    Q_OBJECT

  public:
    static constexpr int kFramePeriodMs = 50;

    explicit CVideoRecorder(QObject* parent = nullptr);
    ~CVideoRecorder() override;

    // Starts recording `source` into `path`; false, with the reason in
    // `error`, when ffmpeg cannot be started.
    bool Start(QWidget& source, const QString& path, QString& error);
    // Completes the file; false, with the reason, when it could not be written.
    bool Stop(QString& error);
    bool IsRecording() const { return m_encoder != nullptr; }

  signals:
    // Recording broke off (ffmpeg quit, the disk is full); the file is lost.
    void Failed(const QString& error);

  protected:
    void timerEvent(QTimerEvent* event) override;

  private:
    std::unique_ptr<CVideoEncoder> m_encoder;
    QWidget* m_source = nullptr;
    QBasicTimer m_timer;
};

} // namespace velmora
