// The "Events Tracer" window: a child window of the main window whose
// read-only text shows the event log, one line appended per event. It
// opens with the first line written (clsEventLog) and is closed like any
// child window; the next line opens a new one with an empty log. It keeps
// its own size when the chart area activates it after a maximised chart
// window went; only the user maximises it. It shows the events of the work
// open now: while it shows any it holds the work (WorkHolders), and a
// command that replaces the work empties it and leaves it open.
#pragma once

#include "core/WorkHolders.h"

#include <QMdiSubWindow>

class QMdiArea;
class QPlainTextEdit;

namespace korrin {

class frmEventTracer : public QMdiSubWindow {
    Q_OBJECT
public:
    explicit frmEventTracer(QWidget* parent = nullptr);

    // Appends a line (the log's text starts with an empty line).
    void AddLine(const QString& line);
    // Empties the log: the work whose events it showed was replaced.
    void ClearLines();
    QString Text() const;

    // Lines of the log go to the one window in the main window's chart
    // area (start-up hands it over), opened when there is none; nullptr
    // stops it.
    static void Install(QMdiArea* chartArea);
    // The open window, or nullptr.
    static frmEventTracer* Current();

protected:
    void changeEvent(QEvent* event) override;

private:
    QPlainTextEdit* m_events;
    // The chart area maximised it as it made it active (the maximised chart
    // window before it went), not the user: it goes back to its own size.
    bool m_maximisedByArea = false;
    // Held while the log shows lines of the work open now.
    WorkHolders::Registration m_holder;
};

} // namespace korrin
