#pragma once

#include <QDialog>
#include <QStringList>
#include <deque>
#include <functional>

namespace velmora {

// Answers the program's modal dialogs while it is installed, without entering
// a nested event loop: a test can never hang on a dialog. Message boxes with
// only an OK button are answered with OK; questions and other dialogs take
// the queued answers in order, and a dialog with no answer left is rejected
// and counted. The texts of all message boxes are kept.
class ModalScript {
  public:
    using Answer = std::function<int(QDialog&)>;

    ModalScript();
    ~ModalScript();
    ModalScript(const ModalScript&) = delete;
    ModalScript& operator=(const ModalScript&) = delete;

    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }

    const QStringList& Messages() const { return m_messages; }
    int Unexpected() const { return m_unexpected; }
    int Pending() const { return static_cast<int>(m_answers.size()); }

  private:
    int Run(QDialog& dialog);

    std::deque<Answer> m_answers;
    QStringList m_messages;
    int m_unexpected = 0;
};

} // namespace velmora
