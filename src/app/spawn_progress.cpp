/*
 * Places extra cars through SpawnNow while a modal dialog counts them, after a warning when the
 * roads cannot hold the number asked for.
 */
#include "spawn_progress.hpp"

#include <QLocale>
#include <QMessageBox>
#include <QProgressDialog>

#include "sim/simulation.hpp"

namespace velmora {

namespace {

constexpr int kShowAfterMs = 500;

} // namespace

void SpawnCarsShowingProgress(CSimulation& simulation, int total) {
    if (total <= 0) {
        return;
    }
    const QString title = QStringLiteral("Velmora");
    if (const std::string warning = SpawnCapacityWarning(simulation.World(), total);
        !warning.empty()) {
        QString text = QString::fromStdString(warning);
        // The first character exists, since an empty warning never gets here.
        text[0] = text[0].toUpper();
        QMessageBox::warning(nullptr, title,
                             QStringLiteral("--spawn %1: %2.").arg(total).arg(text));
    }
    const QLocale locale;
    QProgressDialog dialog(
        QStringLiteral("Placing %1 cars on the road…").arg(locale.toString(total)),
        QStringLiteral("Start Now"), 0, total);
    dialog.setWindowTitle(title);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.setMinimumDuration(kShowAfterMs);
    // On a modal dialog setValue also handles pending events, which is how a click on the button
    // gets through. Returning false then ends the placing early.
    simulation.SpawnNow(total, [&dialog](int placed) {
        dialog.setValue(placed);
        return !dialog.wasCanceled();
    });
}

} // namespace velmora
