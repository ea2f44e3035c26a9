// Owner of the user's options: one clsOptions for the life of the manager,
// set to the defaults when the manager is created.
#pragma once

#include "core/Singletons.h"
#include "clsOptions.h"

#include <functional>
#include <utility>

namespace korrin {

class mgrOptionsMgr {
public:
    static constexpr int kReleaseOrder = release_order::kOptionsMgr;

    mgrOptionsMgr() { m_options.SetDefaults(); }

    // Always the same object.
    clsOptions& Options() { return m_options; }

    // Opens the options dialog modally on the live options object and
    // returns when it has closed. The user interface installs the dialog
    // with SetOptionsDialog; without one nothing happens.
    void SetOptions()
    {
        if (const OptionsDialog& dialog = optionsDialog())
            dialog(m_options);
    }

    // Shows the options dialog on the given options; kept for the life of
    // the process, across releases of the managers.
    using OptionsDialog = std::function<void(clsOptions&)>;
    static void SetOptionsDialog(OptionsDialog dialog) { optionsDialog() = std::move(dialog); }

    // The tab with which the options dialog opens (0 = the first); kept in
    // memory only.
    qint16 CurrentTab() const { return m_currentTab; }
    void SetCurrentTab(qint16 v) { m_currentTab = v; }

private:
    static OptionsDialog& optionsDialog()
    {
        static OptionsDialog dialog;
        return dialog;
    }

    clsOptions m_options;
    qint16 m_currentTab = 0;
};

} // namespace korrin
