// The "Chart Trace" tool window: shown without blocking the main window and
// kept above the other windows. Its buttons go back to the chart's start,
// trace from the cursor, trace the next step, set the cursor before the
// step traced last, and close. While a question is asked the window grows
// to show its lower frame, over which the "User Call" question is placed,
// and the buttons that would step on are disabled.
//
// Back to Start, Trace from Cursor, Trace Next Step and Close (also by the
// frame, and Set Cursor, which closes too) hold the engine-busy guard while
// they run and are refused with the engine's warning while it is set.
#pragma once

#include "tracing/IChartTraceWindow.h"

#include <QDialog>
#include <QPointer>

class QFrame;
class QPushButton;

namespace korrin {

class mgrChartTraceMgr;

class dlgChartTrace : public QDialog, public IChartTraceWindow {
    Q_OBJECT
public:
    // Heights of the client area (twips): folded, and with the question's
    // frame shown.
    static constexpr int kFoldedHeight = 696;
    static constexpr int kQuestionHeight = 3216;

    explicit dlgChartTrace(mgrChartTraceMgr& manager, QWidget* parent = nullptr);

    // IChartTraceWindow.
    void ShowWindow() override;
    void HideWindow() override;
    void SetTopMost(bool topMost) override;
    void SetQuestionState(bool asking) override;
    int QLeft() const override;
    int QTop() const override;

    bool QuestionState() const { return m_asking; }

    // The main window, which start-up hands over: the window is first placed
    // at its upper right, and setting the cursor switches it to play-in.
    // Without one the window stays where it is made and the mode is kept.
    void SetMainWindow(QWidget* mainWindow) { m_mainWindow = mainWindow; }

    // Makes the window the trace's tool window, with `mainWindow` as above.
    static void Install(QWidget* mainWindow = nullptr);

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void EnableTraceButtons(bool enabled);
    // Runs a command of the trace under the engine-busy guard; false when
    // the engine is busy and the command was refused.
    bool guarded(void (mgrChartTraceMgr::*command)());
    void setCursorClicked();

    mgrChartTraceMgr& m_manager;
    QPushButton* m_cmdBack;
    QPushButton* m_cmdFromCursor;
    QPushButton* m_cmdPlay;
    QPushButton* m_cmdSetCursor;
    QPushButton* m_cmdClose;
    QFrame* m_frame2;
    QFrame* m_frame1;
    bool m_asking = false;
    bool m_placed = false;
    QPointer<QWidget> m_mainWindow;
};

} // namespace korrin
