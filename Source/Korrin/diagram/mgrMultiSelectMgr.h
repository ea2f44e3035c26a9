// The one multi-selection of diagram elements and object-map objects of the
// whole program, in the order of selecting. Entries are told apart by
// IgrpElem::ID alone. At most 50: a further element is not taken.
#pragma once

#include "core/Singletons.h"

#include <QObject>

#include <functional>
#include <memory>
#include <vector>

namespace korrin {

class IBoard;
class IgrpElem;

class mgrMultiSelectMgr : public QObject {
    Q_OBJECT
public:
    static constexpr int kReleaseOrder = release_order::kMultiSelectMgr;
    static constexpr int kCapacity = 50;
    // Shift states of ElementClicked, added together.
    static constexpr int kShift = 1;
    static constexpr int kCtrl = 2;
    static constexpr int kAlt = 4;

    // 1-based; null outside 1..SelectedElements().
    std::shared_ptr<IgrpElem> Element(int index) const;
    void SelectElement(const std::shared_ptr<IgrpElem>& element, bool notify);
    void ClearElement(const IgrpElem& element, bool notify);
    void ClearAllElements(bool notify);
    bool IsSelected(const IgrpElem& element) const;
    // Whether this very element (not merely one with its ID, which elements
    // of different charts and internal objects share) is selected.
    bool IsSelectedItself(const IgrpElem& element) const;
    // One click: without exactly Shift or exactly Ctrl the selection is
    // emptied first; a clicked element is toggled; SelectionUpdated is
    // always raised.
    void ElementClicked(const std::shared_ptr<IgrpElem>& element, int shift);
    int SelectedElements() const { return static_cast<int>(m_selected.size()); }
    // True when every selected element supports the menu option (true for an
    // empty selection).
    bool SelectionSupportMenuOption(int option) const;
    // Unifies the variables of the selected elements through the installed
    // unifier; nothing without one. The caller repaints.
    void UnifySelectionVariables();
    using Unifier = std::function<void(mgrMultiSelectMgr&)>;
    static void SetUnifier(Unifier unifier);
    // The selection mark: a filled black 5 x 5 square centred on (x, y).
    static void DrawSelectSign(IBoard& board, int x, int y);

signals:
    void SelectionUpdated();

private:
    std::vector<std::shared_ptr<IgrpElem>> m_selected;
};

} // namespace korrin
