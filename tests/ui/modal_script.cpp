/*
 * Takes over the running of modal dialogs from construction to destruction, answering each one
 * from code instead of showing it.
 */
#include "modal_script.hpp"

#include <QMessageBox>

#include "app_base/modal_runner.hpp"

namespace velmora {

ModalScript::ModalScript() {
    SetModalRunner([this](QDialog& dialog) { return Run(dialog); });
}

ModalScript::~ModalScript() {
    SetModalRunner({});
}

int ModalScript::Run(QDialog& dialog) {
    if (const auto* box = qobject_cast<QMessageBox*>(&dialog)) {
        m_messages << box->text();
        if (box->standardButtons() == QMessageBox::Ok) {
            return QMessageBox::Ok;
        }
    }
    if (m_answers.empty()) {
        ++m_unexpected;
        return QDialog::Rejected;
    }
    // The answer leaves the queue before it runs, so a dialog opened from inside it gets the next
    // one.
    const Answer answer = std::move(m_answers.front());
    m_answers.pop_front();
    return answer(dialog);
}

} // namespace velmora
