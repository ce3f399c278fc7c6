/*
 * Sends dialogs, the message box included, through one replaceable function.
 */
#include "app_base/modal_runner.hpp"

#include <QDialog>
#include <QMessageBox>
#include <utility>

#include "app_base/resource_ids.hpp"
#include "app_base/string_table.hpp"

namespace velmora {

namespace {

ModalRunner& CurrentRunner() {
    // Built at the first call, so it is ready even for a caller that runs during static
    // initialisation.
    static ModalRunner runner;
    return runner;
}

} // namespace

int RunModal(QDialog& dialog) {
    return CurrentRunner() ? CurrentRunner()(dialog) : dialog.exec();
}

ModalRunner SetModalRunner(ModalRunner runner) {
    // Handing back the old runner lets a caller put it back afterwards.
    return std::exchange(CurrentRunner(), std::move(runner));
}

void ShowMessage(QWidget* parent, const QString& text) {
    QMessageBox box(QMessageBox::Warning, LoadStringResource(AFX_IDS_APP_TITLE), text,
                    QMessageBox::Ok, parent);
    RunModal(box);
}

} // namespace velmora
