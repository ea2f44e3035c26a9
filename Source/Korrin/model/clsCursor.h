// A chart's insertion cursor: where the next recorded element goes, at the
// end of the main or forbidden list or just before one of their elements.
// Owned by its chart; never saved or copied.
#pragma once

#include "IgrpElem.h"

#include <QPointer>

namespace korrin {

class repLSC;

class clsCursor : public IgrpElem {
public:
    // PositionKind codes.
    static constexpr int kMainEnd = 1;        // at the end of the main list
    static constexpr int kMainBefore = 2;     // before the main element at DisplayOrder
    static constexpr int kForbiddenEnd = 3;   // at the end of the forbidden list
    static constexpr int kForbiddenBefore = 4; // before the forbidden element at DisplayOrder

    clsCursor() = default;

    repLSC* LSC() const;
    // Stores the chart and sets PositionKind 1 directly.
    void SetLSC(repLSC* chart);

    int PositionKind() const { return m_PositionKind; }
    // Kinds 2 and 4 move DisplayOrder to the count of their list; a change
    // of area recolours the open diagrams.
    void SetPositionKind(int kind);

    int DisplayOrder() const override { return m_DisplayOrder; }
    // Values of 0 or less are ignored; a value past the end of the main list
    // (before the forbidden header) snaps to the end of the main list, one
    // past the forbidden header and the forbidden list to the end of the
    // forbidden list.
    void SetDisplayOrder(int displayOrder) override;

    // The diagram row of the cursor; the setter ignores its value.
    int Position() const override;
    void SetPosition(int) override {}

    bool IsForbidden() const;

    // The construct that encloses the main element before which the cursor
    // stands (kind 2 only); nullptr otherwise. This is what the chart gives
    // an element inserted at the cursor.
    std::shared_ptr<repSubLSC> InsertOwnerSubLSC() const;

    // As a drawable element: kind 5, ID -1, no menu options; its
    // OwnerSubLSC is that of the main element at DisplayOrder whatever the
    // kind, none in the forbidden area.
    int GrpKind() const override;
    int ID() const override { return -1; }
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override;
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int) const override { return false; }

private:
    QPointer<repLSC> m_LSC;
    int m_PositionKind = kMainEnd;
    int m_DisplayOrder = 0;
};

} // namespace korrin
