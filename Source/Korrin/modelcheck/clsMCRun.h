// The run a model checker found: up to 1000 events (clsMCRunEvent) in the
// order the checker printed them, the configuration the run starts from
// when the check could start anywhere, and whether loading its file failed.
//
// The run file: a root MCRun holding one MCRunEvents whose child elements
// are the events, in order. The run owns its events; the configuration is
// shared with whoever built it.
#pragma once

#include "XmlUtil.h"

#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsMCRunEvent;
class repConfiguration;

class clsMCRun {
public:
    static constexpr int kCapacity = 1000;
    // The largest run file read: room for a run of the most events a run
    // holds, each of them long.
    static constexpr xml::FileLimit kFileLimit{"model-check run", qint64(64) * 1024 * 1024};

    // Appends the event after the last one; false (nothing changed) when
    // the run is full or there is no event.
    bool AddMCEvnt(const std::shared_ptr<clsMCRunEvent>& evnt);
    int MCEvents() const { return static_cast<int>(m_events.size()); }
    // The event at 1..MCEvents(); nullptr outside.
    std::shared_ptr<clsMCRunEvent> MCEvent(int index) const;

    // Writes one line per event to the event log: the name, " (", the kind
    // as a number and ")". The caller checks LogEvents.
    void LogRun() const;
    // The same with each line made by `line` from the event.
    void LogRun(const std::function<QString(const clsMCRunEvent&)>& line) const;

    // The configuration the counter-example starts from; null by default.
    std::shared_ptr<repConfiguration> InitialConfig() const { return m_initialConfig; }
    void SetInitialConfig(const std::shared_ptr<repConfiguration>& conf) { m_initialConfig = conf; }
    bool Fail() const { return m_fail; }
    void SetFail(bool fail) { m_fail = fail; }

    // Appends the events of a run file: every child element of the first
    // MCRunEvents inside the first MCRun, whatever its tag. A document
    // without either element adds nothing. An event that does not read, or
    // more events than the run can still take, refuses the whole file:
    // error text, run unchanged.
    QString LoadXML(const QDomDocument& doc);
    // A new MCRun element, not attached, holding MCRunEvents with every
    // event in order.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    std::vector<std::shared_ptr<clsMCRunEvent>> m_events;
    std::shared_ptr<repConfiguration> m_initialConfig;
    bool m_fail = false;
};

} // namespace korrin
