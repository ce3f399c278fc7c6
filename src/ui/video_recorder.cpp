/*
 * Records a widget as video. A timer tick grabs the source and hands the image to the encoder,
 * which exists only while a recording runs; a null encoder means idle. Encoder errors come back
 * through the error text of Start and Stop, but a tick has no caller, so there they go out as the
 * Failed signal.
 */
#include "ui/video_recorder.hpp"

#include <QTimerEvent>
#include <QWidget>
#include <stdexcept>

#include "render/video_encoder.hpp"

namespace velmora {

CVideoRecorder::CVideoRecorder(QObject* parent) : QObject(parent) {}

CVideoRecorder::~CVideoRecorder() = default;

bool CVideoRecorder::Start(QWidget& source, const QString& path, QString& error) {
    try {
        m_encoder = std::make_unique<CVideoEncoder>(path, source.size(),
                                                    QString::number(1000 / kFramePeriodMs));
    } catch (const std::runtime_error& failure) {
        error = QString::fromStdString(failure.what());
        return false;
    }
    m_source = &source;
    m_timer.start(kFramePeriodMs, Qt::PreciseTimer, this);
    return true;
}

bool CVideoRecorder::Stop(QString& error) {
    m_timer.stop();
    if (!m_encoder) {
        return true;
    }
    // Moving the encoder out first leaves the recorder idle even when Finish throws.
    const std::unique_ptr<CVideoEncoder> encoder = std::move(m_encoder);
    try {
        encoder->Finish();
    } catch (const std::runtime_error& failure) {
        error = QString::fromStdString(failure.what());
        return false;
    }
    return true;
}

void CVideoRecorder::timerEvent(QTimerEvent* event) {
    if (event->timerId() != m_timer.timerId() || !m_encoder) {
        QObject::timerEvent(event);
        return;
    }
    try {
        m_encoder->AddFrame(m_source->grab().toImage());
    } catch (const std::runtime_error& failure) {
        m_timer.stop();
        // Dropped before the signal, so a slot that calls Stop finds nothing to finish.
        m_encoder.reset();
        emit Failed(QString::fromStdString(failure.what()));
    }
}

} // namespace velmora
