// Holds one chart for copy and paste in the project explorer: the chart
// itself, not a copy, so edits made between copy and paste are pasted and a
// chart deleted after copy can still be pasted.
#pragma once

#include <memory>

namespace korrin {

class repLSC;

class clsClipBoard {
public:
    std::shared_ptr<repLSC> LSC() const { return m_lsc; }
    void SetLSC(const std::shared_ptr<repLSC>& lsc) { m_lsc = lsc; }

private:
    std::shared_ptr<repLSC> m_lsc;
};

} // namespace korrin
