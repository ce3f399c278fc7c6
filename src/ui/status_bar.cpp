/*
 * Shows messages beside three lock key indicators. A notice holds its place against ordinary
 * messages until its time runs out or it is cleared. An event filter on the whole application
 * keeps the indicators in step with the keyboard, whichever widget has the focus.
 */
#include "ui/status_bar.hpp"

#include <QApplication>
#include <QEvent>
#include <QLabel>

#include "app_base/resource_ids.hpp"
#include "app_base/string_table.hpp"

namespace velmora {

namespace {

// In the order of `on` in ShowLockKeys, as both are read by the same index.
constexpr int kIndicatorIds[] = {ID_INDICATOR_CAPS, ID_INDICATOR_NUM, ID_INDICATOR_SCRL};

QLabel* MakeIndicator(QWidget* parent, const QString& name) {
    auto* pane = new QLabel(parent);
    pane->setFrameShape(QFrame::Panel);
    pane->setFrameShadow(QFrame::Sunken);
    pane->setAlignment(Qt::AlignCenter);
    // Wide enough for the name, so the bar does not shift when a lock changes.
    pane->setMinimumWidth(pane->fontMetrics().horizontalAdvance(name) + 12);
    return pane;
}

} // namespace

CStatusBar::CStatusBar(QWidget* parent) : QStatusBar(parent) {
    setSizeGripEnabled(true);
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        m_indicators[i] = MakeIndicator(this, LoadStringResource(kIndicatorIds[i]));
        addPermanentWidget(m_indicators[i]);
    }
    SetMessageText(LoadStringResource(AFX_IDS_IDLEMESSAGE));
    RefreshLockKeys();
    qApp->installEventFilter(this);
}

// A message that comes while a notice runs is dropped, not queued.
void CStatusBar::SetMessageText(const QString& text) {
    if (m_notice.hasExpired()) {
        showMessage(text);
    }
}

void CStatusBar::ShowNotice(const QString& text) {
    m_notice.setRemainingTime(kNoticeMs);
    m_noticeText = text;
    showMessage(text);
}

void CStatusBar::ClearNotice() {
    m_notice.setRemainingTime(0);
    // A message shown since the notice stays; only the notice's own text gives way to the idle
    // message.
    if (!m_noticeText.isEmpty() && currentMessage() == m_noticeText) {
        showMessage(LoadStringResource(AFX_IDS_IDLEMESSAGE));
    }
    m_noticeText.clear();
}

void CStatusBar::ShowLockKeys(const LockKeys& keys) {
    const bool on[] = {keys.caps, keys.num, keys.scroll};
    for (std::size_t i = 0; i < m_indicators.size(); ++i) {
        m_indicators[i]->setText(on[i] ? LoadStringResource(kIndicatorIds[i]) : QString());
    }
}

bool CStatusBar::eventFilter(QObject* watched, QEvent* event) {
    const QEvent::Type type = event->type();
    // A lock may have changed while another application had the keyboard, hence the check on
    // activation too.
    if (type == QEvent::KeyRelease || type == QEvent::ApplicationActivate) {
        RefreshLockKeys();
    }
    return QStatusBar::eventFilter(watched, event);
}

void CStatusBar::RefreshLockKeys() {
    // Without an answer the indicators stay as they are.
    if (const auto keys = QueryLockKeys()) {
        ShowLockKeys(*keys);
    }
}

} // namespace velmora
