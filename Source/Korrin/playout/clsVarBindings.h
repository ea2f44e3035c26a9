// The unifier of play-out: matches an event with chart messages and keeps,
// tentatively, the values that free variables take (bindings) and the groups
// of free variables that must end up equal (connections).
//
// The step unifies an event with every chart message it advances, asks the
// user for what is still free in the event (AssignFreeVariables), commits
// (ApplyUnifierOnSymTab) and empties the unifier (Clean). Searches try
// candidates on a Clone, so a failed candidate leaves no trace.
//
// Variables are identified by (chart ID, variable ID), never by object, so a
// chart copy's variables are variables of their own. The known value of a
// variable is its Value while it is bound, else the first binding the
// unifier holds for it; otherwise it is free.
//
// Policies: 1 bind (known values must agree, a free variable takes the
// other side's value, two free variables are connected), 2 compare only
// (both sides known and equal; a Clock event never matches), 3 structure
// only (values are not compared; a Clock event matches).
//
// The lists grow as needed; there is no fixed capacity.
#pragma once

#include <QString>

#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace korrin {

class ILSCElement;
class clsVarConnection;
class repFunctionInfo;
class repInstance;
class repMessage;
class repMethodInfo;
class repVariable;

class clsVarBindings {
public:
    static constexpr int kBind = 1;
    static constexpr int kCompareOnly = 2;
    static constexpr int kStructureOnly = 3;

    clsVarBindings();
    ~clsVarBindings();
    clsVarBindings(const clsVarBindings&) = delete;
    clsVarBindings& operator=(const clsVarBindings&) = delete;
    // Moved, it takes what the other held (the other is left empty).
    clsVarBindings(clsVarBindings&&) noexcept = default;
    clsVarBindings& operator=(clsVarBindings&&) noexcept = default;

    // Appends a binding; an earlier binding of the variable stays.
    void AddBinding(const std::shared_ptr<repVariable>& variable, const QString& value);
    // Binds the variable, and every variable connected to it, to the value.
    void SetVarValue(const std::shared_ptr<repVariable>& variable, const QString& value);
    bool IsBoundInUnifier(const repVariable& variable) const;
    // The first binding's value; the empty text when there is none.
    QString ValueOfVar(const repVariable& variable) const;
    // An independent unifier with the same bindings and copies of the
    // connections (numbered 1, 2, 3 ...); the variables are shared.
    std::unique_ptr<clsVarBindings> Clone() const;
    // Makes this unifier what Clone of `other` would be, keeping the room
    // its lists already have (`other` must be another unifier).
    void AssignFrom(const clsVarBindings& other);
    // Exchanges what the two unifiers hold.
    void Swap(clsVarBindings& other) noexcept
    {
        m_bindings.swap(other.m_bindings);
        m_connections.swap(other.m_connections);
    }
    // Asks the user a value for every variable of the element that is still
    // free (bound neither in the symbol table nor here), except the
    // variable an assignment assigns to.
    void AssignFreeVariables(const ILSCElement& element);
    // Unifies the event `msg1` with the chart message `msg2`.
    bool UnifyMessages(const repMessage* msg1, const repMessage* msg2, int unificationPolicy);
    // Writes every binding into its variable, which becomes bound; of two
    // bindings of one variable the later stays.
    void ApplyUnifierOnSymTab();
    void Clean();
    // Whether the event matches the forbidden message; reads known values
    // and binds nothing.
    bool UnifyWithForbidden(const repMessage* msg, const repMessage* fmsg);

    // Whether two instances can stand for the same object: equal object IDs
    // for two concrete instances; when either is symbolic, equal classes,
    // where a symbolic instance's class is its own object ID and a concrete
    // one's is its object's class (the User, the Env and the Clock have
    // none, so they never match a symbolic instance).
    static bool UnifyInstances(const repInstance* inst1, const repInstance* inst2);

    // What the unifier holds, in order.
    int Bindings() const { return static_cast<int>(m_bindings.size()); }
    int Connections() const { return static_cast<int>(m_connections.size()); }
    // 1..Connections(); nullptr outside.
    std::shared_ptr<clsVarConnection> Connection(int index) const;

private:
    using Binding = std::pair<std::shared_ptr<repVariable>, QString>;

    std::optional<QString> KnownValue(const repVariable& variable) const;
    // The same read in place (null when free): valid until the variable's
    // value or the bindings change.
    const QString* knownValueText(const repVariable& variable) const;
    std::shared_ptr<clsVarConnection> ConnectionOf(const repVariable& variable) const;
    void AddConnection(const std::shared_ptr<clsVarConnection>& connection);
    int NextConnectionID() const;
    void ConnectVariables(const std::shared_ptr<repVariable>& a, const std::shared_ptr<repVariable>& b);
    void RemoveConnection(const clsVarConnection& connection);
    void BindConnection(const clsVarConnection& connection, const QString& value);
    void MergeConnections(clsVarConnection& into, const clsVarConnection& from);
    QString AskVariableValue(const repVariable& variable);
    bool UnifyVariables(const std::shared_ptr<repVariable>& a, const std::shared_ptr<repVariable>& b, int policy);
    bool UnifyVariableWithFunction(const std::shared_ptr<repVariable>& v, const repFunctionInfo& term, int policy);
    bool UnifyFunctions(const repFunctionInfo& term1, const repFunctionInfo& term2);
    bool UnifyMethodParams(const repMethodInfo& call1, const repMethodInfo& call2, int policy);
    bool UnifyForbiddenVariables(const std::shared_ptr<repVariable>& v, const std::shared_ptr<repVariable>& fv,
                                 const repMessage& fmsg) const;
    bool UnifyForbiddenFunction(const std::shared_ptr<repVariable>& v, const repFunctionInfo& term,
                                const repMessage& fmsg) const;
    bool UnifyForbiddenMethodParams(const repMethodInfo& call1, const repMethodInfo& call2,
                                    const repMessage& fmsg) const;
    // Writes the unifier's values into the terms' parameters; false when a
    // parameter is neither bound nor bound here.
    bool FillParameters(const repFunctionInfo& term) const;

    std::vector<Binding> m_bindings;
    std::vector<std::shared_ptr<clsVarConnection>> m_connections;
};

} // namespace korrin
