// The step-list progress dialog over Qt, installed by the program: one row
// per step (its state and its caption) and a Cancel button. The window is
// made when the dialog is first started and is modeless; every change
// repaints it at once and lets pending paint events through (user input
// waits for the caller's next yield to the event loop, where Cancel is
// taken), so the list stays current while the work runs on this thread.
// Closing the window counts as Cancel.
#pragma once

#include "StepsProgress.h"

#include <QDialog>
#include <QPointer>

#include <vector>

class QLabel;
class QGridLayout;
class QPushButton;

namespace korrin {

class QtStepsProgress;

class frmStepsProgress : public QDialog {
    Q_OBJECT
public:
    frmStepsProgress(QtStepsProgress& owner, QWidget* parent);

    void AddRow(const QString& caption);
    // The row's state: "" waiting, "Running", "Done" or "Failed".
    void SetState(int row, const QString& state);
    QString State(int row) const;
    int Rows() const { return static_cast<int>(m_states.size()); }
    // What the Cancel button does.
    void PressCancel();

protected:
    void reject() override;

private:
    QtStepsProgress& m_owner;
    QGridLayout* m_rows = nullptr;
    QPushButton* m_cancel = nullptr;
    std::vector<QLabel*> m_states;
    std::vector<QLabel*> m_captions;
};

class QtStepsProgress : public IStepsProgress {
public:
    static QString RunningText() { return QStringLiteral("Running"); }
    static QString SucceededText() { return QStringLiteral("Done"); }
    static QString FailedText() { return QStringLiteral("Failed"); }

    QtStepsProgress(QWidget* parent, const QString& title);
    ~QtStepsProgress() override;
    QtStepsProgress(const QtStepsProgress&) = delete;
    QtStepsProgress& operator=(const QtStepsProgress&) = delete;

    void AddStep(const QString& caption) override;
    void Start() override;
    void FinishStep(int status) override;
    void End() override;
    bool Cancelled() const override { return m_cancelled; }
    void Cancel() override;

    // The window while the dialog is shown; null before Start and after End.
    frmStepsProgress* Window() const { return m_window.data(); }

private:
    friend class frmStepsProgress;
    void cancel() { m_cancelled = true; }
    void refresh();

    QPointer<QWidget> m_parent;
    QString m_title;
    QStringList m_captions;
    // The step running now (0-based); Captions().size() when all finished.
    int m_current = 0;
    bool m_cancelled = false;
    QPointer<frmStepsProgress> m_window;
};

} // namespace korrin
