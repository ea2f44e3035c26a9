// The Qt form of play-out's questions: the play-out message window
// ("Play-In Scenario Message": the text and OK, shown without blocking the
// main window while the caller waits for OK) and the "User Call" question
// for a loop's number of iterations.
#pragma once

#include "playout/IPlayoutQuestions.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korrin {

// The play-out message window. ShowMsg returns when OK is pressed (or the
// window is closed); modeless, window events go on meanwhile.
class frmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit frmMsgBox(QWidget* parent = nullptr);

    void ShowMsg(const QString& msg, bool modal);
    bool Finished() const { return m_finished; }
    QLabel* MessageLabel() const { return m_lblMsg; }
    QPushButton* OkButton() const { return m_cmdOK; }
    // The narrowest the window may be with its whole title showing.
    int MinimumWidthForTitle() const;

signals:
    void finishedShowing();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void finish();

    QLabel* m_lblMsg;
    QPushButton* m_cmdOK;
    bool m_finished = false;
};

// The "User Call" question for a number of loop iterations.
class dlgLoopQuestion : public QDialog {
    Q_OBJECT
public:
    explicit dlgLoopQuestion(QWidget* parent = nullptr);

    void PopupQuantitiveQuestion(const QString& question);
    void SetLoopInfo(bool askAgain, int iterations);
    QString GetQuantitiveResult() const { return m_result; }
    bool ShouldAskAgain() const { return m_askAgain; }

    QLineEdit* AnswerBox() const { return m_txtAnswer; }
    QRadioButton* PromptOption() const { return m_optPrompt; }
    QPushButton* OkButton() const { return m_cmdOK; }

private:
    void okClicked();

    QLabel* m_lblQuestion;
    QLineEdit* m_txtAnswer;
    QRadioButton* m_optLimit;
    QRadioButton* m_optPrompt;
    QPushButton* m_cmdOK;
    QString m_result = QStringLiteral("0");
    bool m_askAgain = false;
};

class QtPlayoutQuestions : public IPlayoutQuestions {
public:
    explicit QtPlayoutQuestions(QWidget* owner) : m_owner(owner) {}

    void ShowMessage(const QString& text) override;
    void CloseMessage() override;
    void BringMessageForward() override;
    LoopAnswer AskLoopIterations(const QString& question, const LoopAnswer& preset) override;

private:
    QWidget* m_owner; // the main window, parent of the windows
    std::vector<QPointer<frmMsgBox>> m_shown; // the messages waiting now, innermost last
};

} // namespace korrin
