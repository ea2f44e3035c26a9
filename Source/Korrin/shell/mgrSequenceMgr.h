// Stand-in for the play-in recorder, reduced to what start-up, the work
// state and the main window's menus need: creating it subscribes it to the
// events of the GUI, object-map and clock managers (creating them), it holds
// the current chart and whether the chart cursor is shown, and it takes the
// Specification menu's element commands, which it records until play-in
// recording exists.
#pragma once

#include "core/Singletons.h"

#include <QObject>
#include <QString>

#include <memory>

namespace korrin {

class IChartSeam;

class mgrSequenceMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kSequenceMgr;

    mgrSequenceMgr();

    // Called once at start-up so that the recorder exists; does nothing
    // by itself.
    void Start() {}

    // The chart that play-in records into, or none.
    std::shared_ptr<IChartSeam> CurrentLSC() const { return m_currentLSC; }
    void SetCurrentLSC(std::shared_ptr<IChartSeam> lsc) { m_currentLSC = std::move(lsc); }

    // Whether the chart cursor is drawn (False at start); setting it
    // redraws the current chart, if any.
    bool ShowCursor() const { return m_showCursor; }
    void SetShowCursor(bool show);

    // The element commands of the Specification menu; each needs a current
    // chart. Until play-in exists they are recorded (LastCommand) only.
    void InsertPreChart() { record(QStringLiteral("InsertPreChart")); }
    void MoveToMainChart() { record(QStringLiteral("MoveToMainChart")); }
    void MoveToForbidden() { record(QStringLiteral("MoveToForbidden")); }
    void InsertAssertion() { record(QStringLiteral("InsertAssertion")); }
    void InsertIfThen() { record(QStringLiteral("InsertIfThen")); }
    // A subchart when `asSubchart`, else a loop.
    void InsertLoop(bool asSubchart)
    {
        record(asSubchart ? QStringLiteral("InsertLoop(True)") : QStringLiteral("InsertLoop(False)"));
    }
    void InsertAssignment() { record(QStringLiteral("InsertAssignment")); }
    QString LastCommand() const { return m_lastCommand; }

    // How many GUI, object-map and clock events reached the recorder.
    int EventsReceived() const { return m_events; }

private:
    void onEvent() { ++m_events; }
    void record(const QString& command) { m_lastCommand = command; }

    std::shared_ptr<IChartSeam> m_currentLSC;
    int m_events = 0;
    bool m_showCursor = false;
    QString m_lastCommand;
};

} // namespace korrin
