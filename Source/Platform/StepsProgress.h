// The step-list progress dialog of a long operation (a model check): the
// caller adds the captions of its steps, starts the dialog, finishes the
// current step with a status (each finish moves on to the next step) and
// ends it. The dialog is modeless and offers Cancel; the operation asks
// Cancelled() between its waits and ends when it is set.
//
// The program installs the Qt dialog at start-up; until then, and in tests,
// the built-in recording dialog keeps the calls it receives as text lines
// and lets a test press Cancel.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

namespace korrin {

class IStepsProgress {
public:
    // Statuses of a finished step.
    static constexpr int kSucceeded = 1;
    static constexpr int kFailed = 2;

    virtual ~IStepsProgress() = default;

    virtual void AddStep(const QString& caption) = 0;
    // Shows the dialog with the first step running.
    virtual void Start() = 0;
    // Marks the current step with the status and starts the next one; a
    // finish past the last step changes nothing.
    virtual void FinishStep(int status) = 0;
    // Closes the dialog; a later Start shows it again.
    virtual void End() = 0;
    // The user pressed Cancel (or closed the dialog) since it was started.
    virtual bool Cancelled() const = 0;
    // What the user's Cancel does.
    virtual void Cancel() = 0;

protected:
    // The implementations say when they are shown (Start) and no longer
    // (End, or gone), for StepsProgressDialogs::CancelShown.
    static void Shown(IStepsProgress& dialog, bool shown);
};

// The headless dialog: records "AddStep <caption>", "Start",
// "FinishStep <status>" and "End", in order.
class RecordingStepsProgress : public IStepsProgress {
public:
    ~RecordingStepsProgress() override;
    void AddStep(const QString& caption) override;
    void Start() override;
    void FinishStep(int status) override;
    void End() override;
    bool Cancelled() const override { return m_cancelled; }
    void Cancel() override { m_cancelled = true; }

    const QStringList& Calls() const { return m_calls; }
    // What the user's Cancel does.
    void PressCancel() { Cancel(); }

private:
    QStringList m_calls;
    bool m_cancelled = false;
};

class StepsProgressDialogs {
public:
    using Factory = std::function<std::unique_ptr<IStepsProgress>()>;
    // A new dialog from the installed factory (a recording one when none is
    // installed). The dialog shows nothing before its Start.
    static std::unique_ptr<IStepsProgress> Create();
    // Installs a factory (null: the recording dialog) and returns the one
    // it replaces.
    static Factory Install(Factory factory);
    // Cancels every dialog shown now, as its Cancel does: the program's
    // Stop ends a running check through the check's own way out.
    static void CancelShown();
};

} // namespace korrin
