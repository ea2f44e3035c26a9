// Stand-in for the play-in recorder, reduced to what start-up and the work
// state need: creating it subscribes it to the events of the GUI,
// object-map and clock managers (creating them), and it holds the current
// chart. Recording comes with play-in.
#pragma once

#include "Singletons.h"

#include <QObject>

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

    // How many GUI, object-map and clock events reached the recorder.
    int EventsReceived() const { return m_events; }

private:
    void onEvent() { ++m_events; }

    std::shared_ptr<IChartSeam> m_currentLSC;
    int m_events = 0;
};

} // namespace korrin
