#pragma once

#include <QDeadlineTimer>
#include <QStatusBar>
#include <array>

#include "ui/lock_keys.hpp"

class QLabel;

namespace velmora {

// The frame's status bar: a stretching message pane, then the caps, num and
// scroll lock indicators, each showing its name while its lock is on.
class CStatusBar : public QStatusBar {
    Q_OBJECT
  public:
    explicit CStatusBar(QWidget* parent);

    static constexpr int kNoticeMs = 4000;

    void SetMessageText(const QString& text);
    // A message the user must get to read: for kNoticeMs the pointer's
    // coordinates do not replace it.
    void ShowNotice(const QString& text);
    // Ends the notice at once and, while it is still shown, puts the idle
    // text in its place: for a notice about a city no longer shown.
    void ClearNotice();
    void ShowLockKeys(const LockKeys& keys);
    QLabel* Indicator(int index) const { return m_indicators[index]; }

  protected:
    // Lock keys change with key strokes anywhere in the program and while it
    // is in the background, so the indicators are read again after each key
    // and whenever the program becomes active.
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void RefreshLockKeys();

    std::array<QLabel*, 3> m_indicators{};
    QDeadlineTimer m_notice;
    QString m_noticeText;
};

} // namespace velmora
