// The box that opens a chart's forbidden area on its diagram. It holds only
// its chart and computes every value from the chart's element list.
#pragma once

#include "IgrpElem.h"

#include <QPointer>
#include <QString>

namespace korrin {

class repLSC;

class clsForbiddenHeader : public IgrpElem {
public:
    // 1 + the display order of the last main element, 1 without elements.
    int DisplayOrder() const override;
    // 3 + the row of the last main element, 3 without elements.
    int Position() const override;
    repLSC* LSC() const;
    void SetLSC(repLSC* chart);
    // "Forbidden Elements" or "No Forbidden Elements".
    QString Label() const;

    int GrpKind() const override;
    int ID() const override { return -1; }
    void SetPosition(int) override {}
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

private:
    QPointer<repLSC> m_LSC;
};

} // namespace korrin
