// An element that gives a chart variable (its target) a value: the result of
// a function term (kind 1), the current value of an object's property (2),
// a literal (3) or the clock's time (4). It spans its participants (up to
// 30 instances, compared by their ID text), may stand inside a construct and
// carries a play-out breakpoint.
//
// Ownership: the function term is the assignment's own; the target (shared
// with the symbol table), the object and property (the application model's)
// are shared references; the participants and the enclosing construct are
// non-owning links to what the chart owns.
//
// References read from a file that name nothing loaded (a variable, object,
// property or function term) never fail the reading: the raw text read is
// kept and written back unchanged until the reference is set again. An
// InstID that names no instance of the chart, and an OwnerSubLSC that names
// no construct of it, are kept as read for the specification's check
// (UnresolvedInstances, UnresolvedConstructs), which refuses or mends them:
// a stale number would later name whatever takes it.
#pragma once

#include "ConstructRefs.h"
#include "IBreakPoint.h"
#include "IContentOwner.h"
#include "ILSCElement.h"
#include "IgrpElem.h"

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repAbsInstance;
class repApplication;
class repFunctionInfo;
class repProperty;

class repAssignment : public ILSCElement,
                      public IgrpElem,
                      public IContentOwner,
                      public IBreakPoint,
                      public std::enable_shared_from_this<repAssignment> {
public:
    // AssignmentKind codes.
    static constexpr int kFunction = 1;
    static constexpr int kProperty = 2;
    static constexpr int kValue = 3;
    static constexpr int kTime = 4;
    static constexpr int kMaxParticipants = 30;

    repAssignment();
    ~repAssignment() override;

    int ID() const override { return m_ID; }
    void SetID(int v) { m_ID = v; }
    // Kind 3: the literal; other kinds: the value last computed.
    QString Value() const { return m_Value; }
    void SetValue(const QString& v) { m_Value = v; }
    int AssignmentKind() const { return m_AssignmentKind; }
    void SetAssignmentKind(int v) { m_AssignmentKind = v; }
    std::shared_ptr<IAppObject> AppObject() const { return m_AppObject; }
    void SetAppObject(const std::shared_ptr<IAppObject>& object);
    std::shared_ptr<repProperty> AppProperty() const { return m_AppProperty; }
    void SetAppProperty(const std::shared_ptr<repProperty>& property);
    // The object's ID as the file names it (a property assignment's object,
    // or the ID read that named none); empty for other kinds.
    QString ObjectIDText() const;
    std::shared_ptr<repFunctionInfo> FuncInfo() const { return m_FuncInfo; }
    void SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term);
    // The target.
    std::shared_ptr<repVariable> Variable() const { return m_Variable; }
    void SetVariable(const std::shared_ptr<repVariable>& variable);
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return m_OwnerSubLSC.lock(); }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& owner) override { m_OwnerSubLSC = owner; }
    int ExecMode() const override { return m_ExecMode; }
    void SetExecMode(int v) override { m_ExecMode = v; }
    bool BreakPoint() const { return m_BreakPoint; }
    void SetBreakPoint(bool v) { m_BreakPoint = v; }
    int Position() const override { return m_Position; }
    void SetPosition(int v) override { m_Position = v; }
    int DisplayOrder() const override { return m_DisplayOrder; }
    void SetDisplayOrder(int v) override { m_DisplayOrder = v; }

    // Participants, 1..Instances() in the order of adding.
    int Instances() const override { return static_cast<int>(m_participants.size()); }
    std::shared_ptr<repInstance> Instance(int index) const override;
    // Appends the instance unless it already takes part; the enclosing
    // construct is not told. A 31st participant is refused with a warning
    // (false).
    bool AddInstance(const std::shared_ptr<repInstance>& instance);
    // The participant with the instance's ID loses its location of this
    // assignment and leaves; later ones move up. Nothing when none has it.
    // The chart calls it for every assignment when it deletes an instance.
    void DeleteInstance(const repInstance& instance);
    bool InstanceParticipates(const repInstance& instance) const override;
    // The entries of the instance list, as the file wrote them, that name
    // no instance of the chart, in file order; empty when each names one,
    // and for an assignment not read from a file. The specification's check refuses
    // them or drops them (DropUnresolvedInstance).
    const QStringList& UnresolvedInstances() const { return m_unresolvedInstances; }
    void DropUnresolvedInstance(const QString& text) { m_unresolvedInstances.removeAll(text); }
    // The construct references read that named no construct of the chart
    // (see ConstructRefs.h); nullptr when each named one. The
    // specification's check refuses them or mends them.
    UnresolvedConstructRefs* UnresolvedConstructs() const { return m_unresolvedConstructs.get(); }
    // The frame contains one of the participants.
    bool AbsInstanceParticipates(const repAbsInstance& absInstance) const;

    // The target's name, " := ", then the source: the function term shown
    // symbolically, Object.Property (the class's name in place of the
    // object's when a symbolic participant stands for it), "Time", or the
    // literal.
    QString Label() const;
    // Refreshes Value from the source (kinds 1, 2 and 4); a literal, or a
    // source that is not set, leaves it unchanged.
    void ReComputeValue() { m_Value = ComputedValue(); }
    // The value ReComputeValue would store, the assignment left as it is.
    QString ComputedValue() const;

    // Reads an Assignment element of `lsc`: ID, DisplayOrder, Position,
    // VarID, strValue and Kind are required; variables come from the
    // specification's symbol table, instances and constructs from `lsc`,
    // the object of a property assignment from `app`.
    // Returns an error text, empty on success; on error nothing changes.
    QString LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    // A new Assignment element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;
    // What SaveXML writes as a property assignment's property: its number,
    // else the text read that named none; empty for other kinds or none.
    // The index's digest of the chart reads it with ObjectIDText.
    QString PropertyText() const;
    // The Property read that named no property of the object; empty once
    // one is set or when none was read.
    const QString& UnresolvedProperty() const { return m_rawProperty; }
    // The FunctionInfo element of a function assignment read without a
    // term, as text, which SaveXML writes back; empty when there is none.
    const QString& UnresolvedFunctionInfo() const { return m_rawFunctionInfo; }

    // ILSCElement.
    int Kind() const override;
    int VerticalSpace() const override { return 1; }
    void AddElemLocations() override;
    void RemoveElemLocations() override;
    bool IsVariableOwner() const override { return true; }
    // A copy referring to the target chart's variable, construct and
    // instances with the same IDs, with a copy of the function term; the
    // breakpoint travels, the execution state does not.
    std::shared_ptr<ILSCElement> Clone(repLSC& target) const override;

    // IgrpElem: kind 8; Delete, Unify Variables and Toggle Breakpoint.
    int GrpKind() const override;
    bool SupportMenuOption(int option) const override;

    // IContentOwner: the target answers 3 (also when it is an argument too);
    // only the function term's arguments are replaced, never the target.
    int UsesVariable(const repVariable& variable) const override;
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement) override;
    int Variables() const override;
    std::shared_ptr<repVariable> Variable(int index) const override;

    // IBreakPoint.
    void ToggleBreakPoint() override { m_BreakPoint = !m_BreakPoint; }
    bool BreakSet() const override { return m_BreakPoint; }

private:
    QString objectName() const;

    int m_ID = 0;
    int m_AssignmentKind = 0;
    std::shared_ptr<repVariable> m_Variable;
    std::shared_ptr<repFunctionInfo> m_FuncInfo;
    std::shared_ptr<IAppObject> m_AppObject;
    std::shared_ptr<repProperty> m_AppProperty;
    QString m_Value;
    std::vector<std::weak_ptr<repInstance>> m_participants;
    int m_Position = 0;
    int m_DisplayOrder = 0;
    std::weak_ptr<repSubLSC> m_OwnerSubLSC;
    int m_ExecMode = 0;
    bool m_BreakPoint = false;

    QStringList m_unresolvedInstances;
    std::shared_ptr<UnresolvedConstructRefs> m_unresolvedConstructs;
    // Texts read that named nothing loaded, written back while unresolved.
    QString m_rawVarID;
    QString m_rawAppObjID;
    QString m_rawProperty;
    QString m_rawFunctionInfo; // the FunctionInfo element as text
};

} // namespace korrin
