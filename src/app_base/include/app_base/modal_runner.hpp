#pragma once

#include <QString>
#include <functional>

class QDialog;
class QWidget;

namespace velmora {

// Every modal dialog of the program runs through RunModal, so that the way
// dialogs are run can be replaced: tests answer them without entering a
// nested event loop that could wait for ever.
using ModalRunner = std::function<int(QDialog&)>;

// Runs `dialog` modally and returns its result (QDialog::DialogCode).
int RunModal(QDialog& dialog);

// Replaces the runner; an empty one restores QDialog::exec. Returns the
// runner that was in place.
ModalRunner SetModalRunner(ModalRunner runner);

// The program's message box: a warning with an OK button, captioned with the
// application title.
void ShowMessage(QWidget* parent, const QString& text);

} // namespace velmora
