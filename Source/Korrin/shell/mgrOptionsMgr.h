// Owner of the user's options: one clsOptions for the life of the manager,
// set to the defaults when the manager is created.
#pragma once

#include "Singletons.h"
#include "clsOptions.h"

namespace korrin {

class mgrOptionsMgr {
public:
    static constexpr int kReleaseOrder = release_order::kOptionsMgr;

    mgrOptionsMgr() { m_options.SetDefaults(); }

    // Always the same object.
    clsOptions& Options() { return m_options; }

    // The tab with which the options dialog opens (0 = the first); kept in
    // memory only.
    qint16 CurrentTab() const { return m_currentTab; }
    void SetCurrentTab(qint16 v) { m_currentTab = v; }

private:
    clsOptions m_options;
    qint16 m_currentTab = 0;
};

} // namespace korrin
