/*
 * Holds the selection as a list without duplicate IDs and tells listeners of it through one
 * signal. A click may empty the list, then toggles the clicked element through the same select and
 * clear calls that other code can use directly. The optional unifier lives outside the object, one
 * for the program, and works on the manager it is handed.
 */
#include "mgrMultiSelectMgr.h"

#include "IBoard.h"
#include "model/IgrpElem.h"

#include <algorithm>

namespace korrin {

namespace {

mgrMultiSelectMgr::Unifier& installedUnifier()
{
    static mgrMultiSelectMgr::Unifier unifier;
    return unifier;
}

} // namespace

std::shared_ptr<IgrpElem> mgrMultiSelectMgr::Element(int index) const
{
    if (index < 1 || index > SelectedElements())
        return nullptr;
    return m_selected[static_cast<std::size_t>(index - 1)];
}

void mgrMultiSelectMgr::SelectElement(const std::shared_ptr<IgrpElem>& element, bool notify)
{
    if (element && !IsSelected(*element) && SelectedElements() < kCapacity)
        m_selected.push_back(element);
    if (notify)
        emit SelectionUpdated();
}

void mgrMultiSelectMgr::ClearElement(const IgrpElem& element, bool notify)
{
    // The element may be kept alive by the list alone, so it is not touched once erased.
    const int id = element.ID();
    auto it = std::find_if(m_selected.begin(), m_selected.end(), [id](const auto& e) { return e->ID() == id; });
    if (it != m_selected.end())
        m_selected.erase(it);
    if (notify)
        emit SelectionUpdated();
}

void mgrMultiSelectMgr::ClearAllElements(bool notify)
{
    m_selected.clear();
    if (notify)
        emit SelectionUpdated();
}

bool mgrMultiSelectMgr::IsSelected(const IgrpElem& element) const
{
    const int id = element.ID();
    return std::any_of(m_selected.begin(), m_selected.end(), [id](const auto& e) { return e->ID() == id; });
}

void mgrMultiSelectMgr::ElementClicked(const std::shared_ptr<IgrpElem>& element, int shift)
{
    // Shift with Ctrl (1 + 2 = 3) matches neither value and empties the list like a plain click.
    // The element then is no longer selected, so the toggle below selects it.
    if (shift != kShift && shift != kCtrl)
        m_selected.clear();
    if (element) {
        if (IsSelected(*element))
            ClearElement(*element, true);
        else
            SelectElement(element, true);
    }
    // Needed for a click on nothing, where the toggle raises no signal.
    emit SelectionUpdated();
}

bool mgrMultiSelectMgr::IsSelectedItself(const IgrpElem& element) const
{
    return std::any_of(m_selected.begin(), m_selected.end(), [&element](const auto& e) { return e.get() == &element; });
}

bool mgrMultiSelectMgr::SelectionSupportMenuOption(int option) const
{
    return std::all_of(m_selected.begin(), m_selected.end(),
                       [option](const auto& e) { return e->SupportMenuOption(option); });
}

void mgrMultiSelectMgr::UnifySelectionVariables()
{
    if (installedUnifier())
        installedUnifier()(*this);
}

void mgrMultiSelectMgr::SetUnifier(Unifier unifier)
{
    installedUnifier() = std::move(unifier);
}

void mgrMultiSelectMgr::DrawSelectSign(IBoard& board, int x, int y)
{
    board.Box(x - 2.5, y - 2.5, x + 2.5, y + 2.5, 0x000000, true);
}

} // namespace korrin
