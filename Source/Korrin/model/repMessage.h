// A message between two instances: a property change (kind 1), a method
// call (kind 2) or a label (kind 3). Its value is a stored text, or, when
// shown symbolically, its variable or method call.
//
// IContentOwner::UsesVariable answers with a use code and asks the method
// call only when the message has no variable of its own;
// UsesVariableAnywhere asks both. The sender, the receiver, the enclosing
// construct and the chart are non-owning links; the method call is owned;
// the variable is shared with the symbol table.
#pragma once

#include "ChartLink.h"
#include "ConstructRefs.h"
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

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class repApplication;
class repFunctionInfo;
class repInstLocation;
class repMethodInfo;
class repProperty;

class repMessage : public ILSCElement,
                   public IgrpElem,
                   public IContentOwner,
                   public IForbidden,
                   public ISymbolic,
                   public IThermal,
                   public IBreakPoint,
                   public std::enable_shared_from_this<repMessage> {
public:
    // MessageKind codes.
    static constexpr int kPropertyChange = 1;
    static constexpr int kMethodCall = 2;
    static constexpr int kLabel = 3;

    repMessage();
    ~repMessage() override;

    // A message at the chart's cursor (not yet added to the chart).
    void InitSelf(repLSC& chart, int kind, const std::shared_ptr<repInstance>& from,
                  const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                  const QString& value);

    std::shared_ptr<repInstance> FromInst() const { return m_FromInst.lock(); }
    void SetFromInst(const std::shared_ptr<repInstance>& v) { m_FromInst = v; }
    std::shared_ptr<repInstance> ToInst() const { return m_ToInst.lock(); }
    void SetToInst(const std::shared_ptr<repInstance>& v) { m_ToInst = v; }
    // The sender and receiver without taking a share, for readers that use
    // them while their chart holds them; nullptr once the lifeline is gone.
    repInstance* FromInstPtr() const { return m_FromInst.get(); }
    repInstance* ToInstPtr() const { return m_ToInst.get(); }
    // Where a reader found the message on one of its lines
    // (repInstance::ElementLocationRef for the ID `id`) and that line's
    // LocationsStamp then; empty until found. The cuts keep one for the
    // sender's line (end 0) and one for the receiver's (end 1): nothing
    // else of the message reads or writes them.
    struct LineLocation {
        unsigned long long stamp = 0;
        const repInstLocation* location = nullptr;
        int id = 0;
    };
    LineLocation& KeptLocation(int end) const { return m_keptLocations[end]; }
    std::shared_ptr<repProperty> ToProperty() const { return m_ToProperty; }
    repProperty* ToPropertyPtr() const { return m_ToProperty.get(); }
    void SetToProperty(const std::shared_ptr<repProperty>& v) { m_ToProperty = v; }
    int DisplayOrder() const override { return m_DisplayOrder; }
    void SetDisplayOrder(int v) override { m_DisplayOrder = v; }
    int Position() const override { return m_Position; }
    void SetPosition(int v) override { m_Position = v; }
    // The row counted from the forbidden header (header row + Position).
    int ForbiddenPosition() const;
    // The row the diagram draws the message at.
    int DisplayPosition() const;
    bool Symbolic() const { return m_Symbolic; }
    void SetSymbolic(bool v) { m_Symbolic = v; }
    // Whether the value the message carries may be left free (unbound) for
    // play-out to unify: the message is symbolic and the type of its target
    // property is symbolic. Every other message's variable starts a copy
    // bound.
    bool ValueMayBeFree() const { return m_Symbolic && targetTypeIsSymbolic(); }
    bool Forbidden() const { return m_Forbidden; }
    void SetForbidden(bool v) { m_Forbidden = v; }
    int ForbiddenLevel() const override { return m_ForbiddenLevel; }
    void SetForbiddenLevel(int v) override { m_ForbiddenLevel = v; }
    int ForbiddenScope() const override { return m_ForbiddenScope; }
    // Scope 2 (prechart) also makes the message cold.
    void SetForbiddenScope(int scope) override;
    std::shared_ptr<repSubLSC> ForbiddenSubchart() const override { return m_ForbiddenSubchart.lock(); }
    void SetForbiddenSubchart(const std::shared_ptr<repSubLSC>& v) override { m_ForbiddenSubchart = v; }
    // A self message, or one whose property or method is synchronous.
    bool IsSynchronous() const;
    // Whether the message's property or method is synchronous, leaving
    // aside whether it is a self message.
    bool DeclaredSynchronous() const;
    // Final, so that a reader holding a message reads the ID in place (the
    // cuts ask it for every message whose actor they work out).
    int ID() const final { return m_ID; }
    void SetID(int v) { m_ID = v; }
    int ExecMode() const override { return m_ExecMode; }
    void SetExecMode(int v) override { m_ExecMode = v; }
    bool BreakPoint() const { return m_BreakPoint; }
    void SetBreakPoint(bool v) { m_BreakPoint = v; }
    bool IsSelfMessage() const;
    // The text the diagram writes on the message.
    QString Label() const { return Label(m_Symbolic); }
    // The same text as it reads with the message's symbolic flag taken as
    // `symbolic` (the message is left as it is).
    QString Label(bool symbolic) const;
    // Stores the value text.
    void SetLabel(const QString& text) { m_Value = text; }
    // The stored value text as it stands.
    QString StoredValue() const { return m_Value; }
    int MessageKind() const { return m_MessageKind; }
    void SetMessageKind(int v) { m_MessageKind = v; }
    QString MessageValue() const { return MessageValue(m_Symbolic); }
    // The value with the message's symbolic flag taken as `symbolic`.
    QString MessageValue(bool symbolic) const;
    int Temperature() const override { return m_Temperature; }
    void SetTemperature(int v) override { m_Temperature = v; }
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return m_OwnerSubLSC.lock(); }
    // The same without a share: nullptr once the construct is gone.
    repSubLSC* OwnerSubLSCPtr() const { return m_OwnerSubLSC.get(); }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>& v) override { m_OwnerSubLSC = v; }
    repLSC* RootLSC() const;
    void SetRootLSC(repLSC* chart);
    // The function term whose result is the value; owned.
    std::shared_ptr<repFunctionInfo> FuncInfo() const { return m_FuncInfo; }
    const repFunctionInfo* FuncInfoPtr() const { return m_FuncInfo.get(); }
    void SetFuncInfo(const std::shared_ptr<repFunctionInfo>& v) { m_FuncInfo = v; }
    std::shared_ptr<repMethodInfo> MethodInfo() const { return m_MethodInfo; }
    repMethodInfo* MethodInfoPtr() const { return m_MethodInfo.get(); }
    void SetMethodInfo(const std::shared_ptr<repMethodInfo>& v) { m_MethodInfo = v; }
    std::shared_ptr<repVariable> Variable() const { return m_Variable; }
    // The message's own share, for readers that pass it on to be kept.
    const std::shared_ptr<repVariable>& VariableRef() const { return m_Variable; }
    void SetVariable(const std::shared_ptr<repVariable>& v) { m_Variable = v; }
    // Labels and values show variables by name: the chart traces
    // symbolically or the message is symbolic.
    bool SymbolicLabel() const { return SymbolicLabel(m_Symbolic); }
    // The same with the message's symbolic flag taken as `symbolic`.
    bool SymbolicLabel(bool symbolic) const;
    // Refreshes the stored value text from the variable or the method call.
    void ReComputeValue();
    // The variable, the function term or the method call uses the variable
    // (IDs compared).
    bool UsesVariableAnywhere(const repVariable& variable) const;

    // Reads a Message element for the chart `lsc`. Instances, enclosing and
    // forbidden subcharts are found in `lsc`, the variable in the
    // specification's symbol table, the property in `app`. An
    // instance, property or variable that does not resolve keeps the ID
    // text read, and SaveXML writes it back unchanged. Returns an error
    // text, empty on success; on error the message is unchanged.
    QString LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    // A new Message element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;
    // What SaveXML writes for the sender's and the receiver's lifeline
    // (the lifeline's ID, else the text read that named none) and for the
    // property changed (its number, else the text read; empty: none
    // written). The index's digest of the chart reads the same.
    QString FromInstText() const;
    QString ToInstText() const;
    QString ToPropertyText() const;
    // The ID texts read for the sender, the receiver, the property and the
    // variable that named nothing when the message was read; empty once
    // resolved or when the file named none.
    const QString& UnresolvedFromInst() const { return m_rawFromInst; }
    const QString& UnresolvedToInst() const { return m_rawToInst; }
    const QString& UnresolvedToProperty() const { return m_rawToProperty; }
    const QString& UnresolvedVarID() const { return m_rawVarID; }
    // The construct references read that named no construct of the chart
    // (see ConstructRefs.h); nullptr when each named one. The
    // specification's check refuses them or mends them.
    UnresolvedConstructRefs* UnresolvedConstructs() const { return m_unresolvedConstructs.get(); }

    // ILSCElement.
    int Kind() const override;
    int VerticalSpace() const override { return 1; }
    bool InstanceParticipates(const repInstance& instance) const override;
    void AddElemLocations() override;
    void RemoveElemLocations() override;
    bool IsVariableOwner() const override { return true; }
    int Instances() const override { return 2; }
    std::shared_ptr<repInstance> Instance(int index) const override;
    // A copy referring to the target chart's instances, constructs and
    // variables with the same IDs; it keeps the stored value text and, when
    // not symbolic, recomputes it.
    std::shared_ptr<ILSCElement> Clone(repLSC& target) const override;

    // IgrpElem.
    int GrpKind() const override;
    bool SupportMenuOption(int option) const override;

    // IContentOwner.
    int UsesVariable(const repVariable& variable) const override;
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement) override;
    int Variables() const override;
    std::shared_ptr<repVariable> Variable(int index) const override;

    // ISymbolic, IBreakPoint.
    bool IsSymbolic() const override { return m_Symbolic; }
    void SetIsSymbolic(bool symbolic) override { m_Symbolic = symbolic; }
    void ToggleBreakPoint() override { m_BreakPoint = !m_BreakPoint; }
    bool BreakSet() const override { return m_BreakPoint; }

    // The label of a message that is not forbidden (steps after the
    // forbidden-label rule).
    QString PlainLabel() const { return PlainLabel(m_Symbolic); }
    QString PlainLabel(bool symbolic) const;

private:
    // Whether the message's target property has a symbolic type.
    bool targetTypeIsSymbolic() const;

    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;

    int m_ID = 0;
    WeakLink<repInstance> m_FromInst;
    WeakLink<repInstance> m_ToInst;
    std::shared_ptr<repProperty> m_ToProperty;
    int m_MessageKind = 0;
    QString m_Value;
    int m_Position = 0;
    int m_Temperature = 0;
    int m_DisplayOrder = 0;
    WeakLink<repSubLSC> m_OwnerSubLSC;
    ChartLink m_RootLSC;
    std::shared_ptr<repVariable> m_Variable;
    std::shared_ptr<repMethodInfo> m_MethodInfo;
    std::shared_ptr<repFunctionInfo> m_FuncInfo;
    // ID texts read that named nothing (written back while unresolved).
    QString m_rawFromInst;
    QString m_rawToInst;
    QString m_rawToProperty;
    QString m_rawVarID;
    std::shared_ptr<UnresolvedConstructRefs> m_unresolvedConstructs;
    bool m_Symbolic = false;
    bool m_Forbidden = false;
    int m_ForbiddenLevel = 0;
    int m_ForbiddenScope = 0;
    WeakLink<repSubLSC> m_ForbiddenSubchart;
    int m_ExecMode = 0;
    bool m_BreakPoint = false;
    mutable LineLocation m_keptLocations[2];
};

} // namespace korrin
