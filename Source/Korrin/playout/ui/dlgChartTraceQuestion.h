// The "User Call" dialog: puts one yes/no or number question to the user
// (a small tool window without minimise and maximise buttons). Its logic is
// the clsUserCallQuestion it shows: the caller prepares that question, the
// dialog shows the one set of controls the question needs, and the user's
// answer goes back into it. Closing the dialog by its frame, or Escape,
// answers as the question's Close does.
#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace korrin {

class clsUserCallQuestion;

class dlgChartTraceQuestion : public QDialog {
    Q_OBJECT
public:
    explicit dlgChartTraceQuestion(clsUserCallQuestion& question, QWidget* parent = nullptr);

    // Prepare the dialog (and its question).
    void PopupBooleanQuestion(const QString& question);
    void PopupQuantitiveQuestion(const QString& question);
    void SetLoopInfo(bool askAgain, int iterations);
    // Moves the dialog there (twips).
    void Locate(int top, int left);

    // Shows the question's dialog modally through the dialog runner.
    static void Present(clsUserCallQuestion& question);
    // Makes the dialog the presenter of every User Call question.
    static void Install();

public slots:
    void reject() override;

protected:
    // A question that was not located (play-out's, at a place of its own)
    // opens clear of the Chart Trace window, whose buttons the next click
    // is meant for.
    void showEvent(QShowEvent* event) override;

private:
    // Shows the controls and texts of the question's current state.
    void refresh();
    void fitToTexts();
    void ok();

    clsUserCallQuestion& m_question;
    QLabel* m_lblQuestion;
    QLineEdit* m_txtAnswer;
    QPushButton* m_cmdYes;
    QPushButton* m_cmdNo;
    QGroupBox* m_frame1;
    QRadioButton* m_optLimit;
    QRadioButton* m_optPrompt;
    QPushButton* m_cmdOK;
};

} // namespace korrin
