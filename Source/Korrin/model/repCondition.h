// A condition of a chart: a condition expression stated over up to 30 of
// the chart's instances, drawn across them. Hot or cold, exact or symbolic,
// with a breakpoint, optionally evaluated together with the chart's default
// assumption, and possibly forbidden (in the forbidden list, with a level
// and a scope). A condition with a time section is a timed condition.
//
// The condition owns its expression. The instances, the enclosing
// construct, the forbidden subchart and the chart are non-owning links. The
// same class and file element serve as a symbolic instance's binding
// condition.
#pragma once

#include "ChartLink.h"
#include "ConstructRefs.h"
#include "CopyMemory.h"
#include "IBreakPoint.h"
#include "IContentOwner.h"
#include "IForbidden.h"
#include "ILSCElement.h"
#include "ISymbolic.h"
#include "IThermal.h"
#include "IgrpElem.h"
#include "WeakLink.h"

#include <QPointer>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class repAbsInstance;
class repApplication;
class repCondExpression;

class repCondition : public ILSCElement,
                     public IgrpElem,
                     public IContentOwner,
                     public IForbidden,
                     public ISymbolic,
                     public IThermal,
                     public IBreakPoint,
                     public std::enable_shared_from_this<repCondition> {
public:
    static constexpr int kMaxInstances = 30;

    repCondition();
    // A condition whose list of instances takes its room from `blocks` (a
    // chart's copy; the heap when null).
    explicit repCondition(CopyMemory::Blocks* blocks);
    ~repCondition() override;

    int ID() const override { return m_ID; }
    void SetID(int v) { m_ID = v; }
    // The expression's label (sections on a symbolic instance's object show
    // the class's name), followed by " (DEF)" when the condition uses the
    // chart's default assumption and the chart has one.
    QString Label() const;
    int Temperature() const override { return m_Temperature; }
    void SetTemperature(int v) override { m_Temperature = v; }
    bool Forbidden() const { return m_Forbidden; }
    void SetForbidden(bool v) { m_Forbidden = v; }
    int ForbiddenLevel() const override { return m_ForbiddenLevel; }
    void SetForbiddenLevel(int v) override { m_ForbiddenLevel = v; }
    int ForbiddenScope() const override { return m_ForbiddenScope; }
    // Scope 2 (prechart) also makes the condition cold.
    void SetForbiddenScope(int scope) override;
    std::shared_ptr<repSubLSC> ForbiddenSubchart() const override { return m_ForbiddenSubchart.lock(); }
    void SetForbiddenSubchart(const std::shared_ptr<repSubLSC>& v) override { m_ForbiddenSubchart = v; }
    bool Symbolic() const { return m_Symbolic; }
    void SetSymbolic(bool v) { m_Symbolic = v; }
    bool UseAssumption() const { return m_UseAssumption; }
    void SetUseAssumption(bool v) { m_UseAssumption = v; }
    repLSC* RootLSC() const;
    void SetRootLSC(repLSC* chart);
    // Read in place (forbidden conditions are evaluated on every pass).
    const std::shared_ptr<repCondExpression>& Expression() const { return m_Expression; }
    void SetExpression(const std::shared_ptr<repCondExpression>& v) { m_Expression = v; }
    bool BreakPoint() const { return m_BreakPoint; }
    void SetBreakPoint(bool v) { m_BreakPoint = v; }
    int ExecMode() const override { return m_ExecMode; }
    void SetExecMode(int v) override { m_ExecMode = v; }
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return m_OwnerSubLSC.lock(); }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& v) override { m_OwnerSubLSC = v; }
    int Position() const override { return m_Position; }
    void SetPosition(int v) override { m_Position = v; }
    int DisplayOrder() const override { return m_DisplayOrder; }
    void SetDisplayOrder(int v) override { m_DisplayOrder = v; }
    // The row counted from the forbidden header (header row + Position).
    int ForbiddenPosition() const;
    // The row the diagram draws the condition at.
    int DisplayPosition() const;

    // Participating instances, in the order added. AddInstance ignores none
    // and an instance already taking part (same ID text); past 30 it refuses
    // with a warning. Returns whether the instance was added.
    bool AddInstance(const std::shared_ptr<repInstance>& instance);
    // Removes the participant with the instance's ID and the expression's
    // sections on its object.
    void DeleteInstance(const repInstance& instance);
    bool AbsInstanceParticipates(const repAbsInstance& abstractInstance) const;
    // Rebuilds the participants from the expression's objects and, when not
    // forbidden, the locations; inside a construct the construct takes the
    // instances and, with `possibleDelete`, drops those no element uses.
    void RefreshInstances(bool possibleDelete);

    // Labels show function terms and right-hand variables by name: the chart
    // traces symbolically or the condition is symbolic.
    bool SymbolicLabel() const;
    // The expression holds a time section.
    bool IsTimedCondition() const;

    // Reads a Condition element of `lsc`, whose constructs and instances are
    // read already; the objects its sections name are looked up in `app`.
    // Returns an error text, empty on success; on error the condition is
    // unchanged.
    QString LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app);
    // A new Condition element; the caller appends it.
    QDomElement SaveXML(QDomDocument& doc) const;
    // A copy for `target` (its instances, constructs and variables with the
    // same IDs); a forbidden condition of scope 2 comes out cold.
    std::shared_ptr<repCondition> CloneCondition(repLSC& target) const;

    // ILSCElement.
    int Kind() const override;
    int VerticalSpace() const override { return 1; }
    bool InstanceParticipates(const repInstance& instance) const override;
    // The first condition of an if-then puts no locations of its own.
    void AddElemLocations() override;
    void RemoveElemLocations() override;
    bool IsVariableOwner() const override { return true; }
    int Instances() const override { return static_cast<int>(m_instances.size()); }
    std::shared_ptr<repInstance> Instance(int index) const override;
    // The same instance without taking a share of it (null when out of
    // range or gone), for readers on a hot path.
    const repInstance* InstanceAt(int index) const
    {
        if (index < 1 || index > static_cast<int>(m_instances.size()))
            return nullptr;
        return m_instances[static_cast<std::size_t>(index - 1)].get();
    }
    std::shared_ptr<ILSCElement> Clone(repLSC& target) const override;
    // The entries of the instance list, as the file wrote them, that name
    // no instance of the chart, in file order; empty when each names one,
    // and for a condition not read from a file. The specification's check refuses
    // them or drops them (DropUnresolvedInstance).
    const QStringList& UnresolvedInstances() const { return m_unresolvedInstances; }
    void DropUnresolvedInstance(const QString& text) { m_unresolvedInstances.removeAll(text); }
    // The construct references read that named no construct of the chart
    // (see ConstructRefs.h); nullptr when each named one. The
    // specification's check refuses them or mends them.
    UnresolvedConstructRefs* UnresolvedConstructs() const { return m_unresolvedConstructs.get(); }

    // IgrpElem.
    int GrpKind() const override;
    bool SupportMenuOption(int option) const override;

    // IContentOwner: the expression's variables, section by section.
    int UsesVariable(const repVariable& variable) const override;
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement) override;
    int Variables() const override;
    // 1..Variables(); nullptr outside.
    std::shared_ptr<repVariable> Variable(int index) const override;

    // ISymbolic, IBreakPoint.
    bool IsSymbolic() const override { return m_Symbolic; }
    void SetIsSymbolic(bool symbolic) override { m_Symbolic = symbolic; }
    void ToggleBreakPoint() override { m_BreakPoint = !m_BreakPoint; }
    bool BreakSet() const override { return m_BreakPoint; }

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    int m_ID = 0;
    std::shared_ptr<repCondExpression> m_Expression;
    std::vector<WeakLink<repInstance>, CopyMemory::Allocator<WeakLink<repInstance>>> m_instances;
    QStringList m_unresolvedInstances;
    std::shared_ptr<UnresolvedConstructRefs> m_unresolvedConstructs;
    int m_Position = 0;
    int m_Temperature = 0;
    int m_DisplayOrder = 0;
    WeakLink<repSubLSC> m_OwnerSubLSC;
    bool m_Symbolic = false;
    ChartLink m_RootLSC;
    bool m_UseAssumption = false;
    bool m_Forbidden = false;
    int m_ForbiddenLevel = 0;
    int m_ForbiddenScope = 0;
    WeakLink<repSubLSC> m_ForbiddenSubchart;
    int m_ExecMode = 0;
    bool m_BreakPoint = false;
};

} // namespace korrin
