// A chart's link to the default assumption it uses, drawn as the
// default-assumption box (drawable kind 13) joined to the chart's conditions
// that use it. The chart owns the link; the link owns neither the chart (a
// back-link cleared when the chart goes) nor the assumption (shared with the
// specification's list).
//
// A link always has its assumption: ForID gives no link for an ID that names
// no assumption of the specification.
#pragma once

#include "IgrpElem.h"

#include <QPointer>
#include <QString>

#include <memory>
#include <vector>

namespace korrin {

class clsAssumptionList;
class repAssumption;
class repCondition;
class repLSC;

class clsLSCAssumption : public IgrpElem {
public:
    clsLSCAssumption();
    clsLSCAssumption(repLSC* chart, const std::shared_ptr<repAssumption>& assumption);
    ~clsLSCAssumption() override;

    repLSC* LSC() const;
    void SetLSC(repLSC* chart);
    std::shared_ptr<repAssumption> Assumption() const { return m_Assumption; }
    void SetAssumption(const std::shared_ptr<repAssumption>& v) { m_Assumption = v; }

    // The chart's conditions of the main element order (forbidden ones not
    // included) that use the assumption, in display order; empty when none.
    std::vector<std::shared_ptr<repCondition>> GetAffectedConditions() const;

    // A new link of `chart` to the assumption with the ID among the given
    // ones (the last one with it; the list of the specification being read);
    // nullptr when none has that ID. The chart is not changed.
    static std::shared_ptr<clsLSCAssumption> ForID(repLSC& chart, const QString& assumptionID,
                                                   const clsAssumptionList& assumptions);

    // As a drawable element: kind 13, ID 0, no row, order or owner; Delete
    // only.
    int GrpKind() const override;
    int ID() const override { return 0; }
    int Position() const override { return 0; }
    void SetPosition(int) override {}
    int DisplayOrder() const override { return 0; }
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

private:
    QPointer<repLSC> m_LSC;
    std::shared_ptr<repAssumption> m_Assumption;
};

} // namespace korrin
