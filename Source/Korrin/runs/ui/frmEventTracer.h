// The "Events Tracer" window: a child window of the main window whose
// read-only text shows the event log, one line appended per event. It
// opens with the first line written (clsEventLog) and is closed like any
// child window; the next line opens a new one with an empty log. It keeps
// its own size when the chart area activates it after a maximised chart
// window went; only the user maximises it.
#pragma once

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
};

} // namespace korrin
