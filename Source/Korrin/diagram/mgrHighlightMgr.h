// The stack of highlighted chart elements, each with its highlight type
// (1 construct under construction, 2 element being traced). Entries are
// told apart by element ID alone, across charts and kinds. At most 20
// entries: a push past that is ignored.
#pragma once

#include "core/Singletons.h"

#include <memory>
#include <utility>
#include <vector>

namespace korrin {

class ILSCElement;
class repLSC;

class mgrHighlightMgr {
public:
    static constexpr int kReleaseOrder = release_order::kHighlightMgr;
    static constexpr int kCapacity = 20;
    static constexpr int kUnderConstruction = 1;
    static constexpr int kTraced = 2;

    // Pushes the element and every enclosing construct with the type, then
    // repaints the chart.
    void HighlightElement(const std::shared_ptr<ILSCElement>& element, int type);
    // Removes the lowest entry with the element's ID, then repaints; nothing
    // at all on an empty stack.
    void ClearElement(const ILSCElement& element);
    void ClearAllElements(bool notify);
    // The type of the lowest entry with the element's ID; 0 without one.
    int IsHighlighted(const ILSCElement& element) const;
    void SetLSC(const std::shared_ptr<repLSC>& chart) { m_lsc = chart; }
    std::shared_ptr<repLSC> LSC() const { return m_lsc; }

    int Count() const { return static_cast<int>(m_entries.size()); }

private:
    void push(const std::shared_ptr<ILSCElement>& element, int type);
    void repaint();

    std::vector<std::pair<std::shared_ptr<ILSCElement>, int>> m_entries;
    std::shared_ptr<repLSC> m_lsc;
};

} // namespace korrin
