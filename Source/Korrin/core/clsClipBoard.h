// Holds one chart for copy and paste in the project explorer: the chart
// itself, not a copy, so edits made between copy and paste are pasted and a
// chart deleted after copy can still be pasted.
//
// With the chart it keeps what the chart named when it was copied, each
// application item as the application then named it, and the mark of the
// application's content at that moment (repApplication::ContentChanges):
// a paste after another application was loaded compares what the chart
// names with what the work it goes into names (model/ChartPaste.h).
#pragma once

#include "core/ItemHolders.h"

#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class repLSC;

class clsClipBoard {
public:
    // An item the copied chart named and what it was: "internal object
    // Bell", "property Level" ...
    struct Named {
        AppItemRef ref;
        QString what;
    };

    std::shared_ptr<repLSC> LSC() const { return m_lsc; }
    // The chart alone, nothing known of what it named: a paste then holds
    // every item it names to be named after the Copy.
    void SetLSC(const std::shared_ptr<repLSC>& lsc) { SetLSC(lsc, {}, 0); }
    void SetLSC(const std::shared_ptr<repLSC>& lsc, std::vector<Named> named, unsigned long long application)
    {
        m_lsc = lsc;
        m_named = std::move(named);
        m_application = application;
    }
    const std::vector<Named>& NamedAtCopy() const { return m_named; }
    unsigned long long ApplicationAtCopy() const { return m_application; }
    // Empties the clipboard.
    void Clear() { SetLSC(nullptr, {}, 0); }

private:
    std::shared_ptr<repLSC> m_lsc;
    std::vector<Named> m_named;
    unsigned long long m_application = 0;
};

} // namespace korrin
