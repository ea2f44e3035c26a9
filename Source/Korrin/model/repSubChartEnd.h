// The end marker of a construct: an entry of its own in the chart's element
// order, after the construct's contents. It has no participants of its own:
// it answers with its construct's, and InstanceParticipates is always false.
// Its construct owns it; OwnerSubLSC is a non-owning back-link.
#pragma once

#include "ILSCElement.h"
#include "IgrpElem.h"
#include "WeakLink.h"

#include <QString>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class repSubChartEnd : public ILSCElement, public IgrpElem, public std::enable_shared_from_this<repSubChartEnd> {
public:
    int Kind() const override;
    int ID() const override { return m_ID; }
    void SetID(int v) { m_ID = v; }
    int Position() const override { return m_Position; }
    void SetPosition(int v) override { m_Position = v; }
    int DisplayOrder() const override { return m_DisplayOrder; }
    void SetDisplayOrder(int v) override { m_DisplayOrder = v; }
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return m_OwnerSubLSC.lock(); }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& owner) override { m_OwnerSubLSC = owner; }
    // The construct without taking a share of it (nullptr once it is gone),
    // for readers on a hot path.
    const repSubLSC* OwnerPtr() const { return m_OwnerSubLSC.get(); }
    int ExecMode() const override { return m_ExecMode; }
    void SetExecMode(int v) override { m_ExecMode = v; }

    int VerticalSpace() const override { return 0; }
    bool InstanceParticipates(const repInstance&) const override { return false; }
    void AddElemLocations() override;
    void RemoveElemLocations() override;
    bool IsVariableOwner() const override { return false; }
    int Instances() const override;
    std::shared_ptr<repInstance> Instance(int index) const override;
    // Reads a SubChartEnd element (ID, DisplayOrder and Position, all
    // required) as the end of `construct`. Returns an error text, empty on
    // success; on error the marker is unchanged.
    QString LoadXML(const QDomElement& element, const std::shared_ptr<repSubLSC>& construct);
    // A new SubChartEnd element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;
    // A copy that becomes the ChartEnd of the target chart's construct with
    // the same ID.
    std::shared_ptr<ILSCElement> Clone(repLSC& target) const override;

    int GrpKind() const override;
    bool SupportMenuOption(int option) const override;

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    int m_ID = 0;
    int m_DisplayOrder = 0;
    int m_Position = 0;
    WeakLink<repSubLSC> m_OwnerSubLSC;
    int m_ExecMode = 0;
};

} // namespace korrin
