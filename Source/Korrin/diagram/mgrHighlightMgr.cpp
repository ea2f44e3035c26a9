/*
 * Keeps highlights in push order, an element before its enclosing constructs. Lookup and removal
 * stop at the first matching ID, so an older entry hides a newer one until removed. Without a
 * chart set, the list changes but nothing repaints.
 */
#include "mgrHighlightMgr.h"

#include "model/ILSCElement.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"

namespace korrin {

void mgrHighlightMgr::push(const std::shared_ptr<ILSCElement>& element, int type)
{
    if (static_cast<int>(m_entries.size()) >= kCapacity)
        return;
    m_entries.emplace_back(element, type);
}

void mgrHighlightMgr::repaint()
{
    if (m_lsc)
        m_lsc->NotifyLSCUpdated();
}

void mgrHighlightMgr::HighlightElement(const std::shared_ptr<ILSCElement>& element, int type)
{
    if (!element)
        return;
    push(element, type);
    // Innermost owners go first, so the outermost are dropped at capacity: with 18 entries, an
    // element inside three constructs adds only itself and its innermost construct.
    for (std::shared_ptr<repSubLSC> owner = element->OwnerSubLSC(); owner; owner = owner->OwnerSubLSC())
        push(owner, type);
    repaint();
}

void mgrHighlightMgr::ClearElement(const ILSCElement& element)
{
    if (m_entries.empty())
        return;
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
        if (it->first->ID() == element.ID()) {
            m_entries.erase(it);
            break;
        }
    }
    repaint();
}

void mgrHighlightMgr::ClearAllElements(bool notify)
{
    m_entries.clear();
    if (notify)
        repaint();
}

int mgrHighlightMgr::IsHighlighted(const ILSCElement& element) const
{
    for (const auto& [e, type] : m_entries) {
        if (e->ID() == element.ID())
            return type;
    }
    return 0;
}

} // namespace korrin
