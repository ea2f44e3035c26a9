// Stand-in for the manager of the exchange of events with a peer; ShowExternalManager opens the external-event window.
// Until that subsystem exists the command is only counted.
#pragma once

#include "core/Singletons.h"

namespace korrin {

class mgrExternalEventMgr {
public:
    static constexpr int kReleaseOrder = release_order::kExternalEventMgr;

    void ShowExternalManager() { ++m_calls; }
    int ShowExternalManagerCount() const { return m_calls; }

private:
    int m_calls = 0;
};

} // namespace korrin
