// Answers the modal dialogs a test expects, in the order they come: every
// dialog shown through DialogRunner::Exec goes to the next answer, which
// fills it and presses its buttons; a dialog that no answer awaits fails
// the test. Installed for the life of the object (link the test with
// korrin_ui).
#pragma once

#include "application/ui/DialogRunner.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QStringList>

#include <deque>
#include <functional>

namespace korrin::test {

class DialogAnswers {
public:
    using Answer = std::function<void(QDialog&)>;

    DialogAnswers()
        : m_scope([this](QDialog& dialog) {
              m_shown << dialog.windowTitle();
              ASSERT_FALSE(m_answers.empty()) << "unexpected dialog " << dialog.windowTitle().toStdString();
              const Answer answer = std::move(m_answers.front());
              m_answers.pop_front();
              answer(dialog);
          })
    {
    }
    DialogAnswers(const DialogAnswers&) = delete;
    DialogAnswers& operator=(const DialogAnswers&) = delete;

    // The answer to the next dialog not yet awaited.
    void Expect(Answer answer) { m_answers.push_back(std::move(answer)); }
    // Whether every expected dialog was shown and answered.
    bool AllGiven() const { return m_answers.empty(); }
    // The titles of the dialogs shown, in order.
    const QStringList& Shown() const { return m_shown; }

private:
    std::deque<Answer> m_answers;
    QStringList m_shown;
    DialogRunner::HandlerScope m_scope;
};

} // namespace korrin::test
