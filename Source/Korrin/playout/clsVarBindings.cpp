/*
 * Matches messages with each other and collects the variable values a match needs. UnifyMessages
 * and UnifyWithForbidden compare lifelines first, then the messages' shapes, and values last. A
 * value found goes into the list of bindings; two variables that both lack one are joined in a
 * connection, whose members are later bound together. Variables keep their own values until
 * ApplyUnifierOnSymTab writes the bindings, apart from function parameters, which are filled for a
 * calculation and then restored. AssignFreeVariables asks the user for what is still open.
 */
#include "clsVarBindings.h"

#include "clsVarConnection.h"
#include "utlLSCHandler.h"

#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/IAppObject.h"
#include "application/repClass.h"
#include "model/ElementCasts.h"
#include "model/ElementKinds.h"
#include "model/IContentOwner.h"
#include "model/ILSCElement.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repMethodInfo.h"
#include "model/repRepository.h"
#include "model/TextKeys.h"
#include "model/repVariable.h"

#include "InternalError.h"
#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin {

namespace {

// Remembers the values of function-term parameters and writes them back
// when it goes, in reverse order, so a parameter listed twice gets its
// first value back.
class ParameterValues {
public:
    // Has to be made before FillParameters runs, as it saves what the parameters hold at that
    // moment. A parameter holding "3" that is filled with "7" for a calculation holds "3" again on
    // every way out of the block. Null terms and null parameters are passed over. The bound flag
    // is not saved, because filling leaves it alone.
    explicit ParameterValues(std::initializer_list<const repFunctionInfo*> terms)
    {
        for (const repFunctionInfo* term : terms) {
            for (int i = 1; term && i <= term->Params(); ++i) {
                if (auto p = term->Param(i))
                    m_saved.emplace_back(p, p->Value());
            }
        }
    }
    ~ParameterValues()
    {
        for (auto it = m_saved.rbegin(); it != m_saved.rend(); ++it)
            it->first->SetValue(it->second);
    }
    ParameterValues(const ParameterValues&) = delete;
    ParameterValues& operator=(const ParameterValues&) = delete;

private:
    // Holds a share of each parameter, so that it still exists when its value is written back.
    std::vector<std::pair<std::shared_ptr<repVariable>, QString>> m_saved;
};

// The class a symbolic instance stands for is its own object ID; a concrete
// instance's is its object's class, none for the User, the Env, the Clock
// and objects without a class.
QString classOf(const repInstance& inst)
{
    if (inst.Symbolic())
        return inst.AppObjectID();
    const auto object = inst.AppObject();
    const auto cls = object ? object->Class() : nullptr;
    return cls ? cls->ID() : QString();
}

// Two terms that can be compared by their values: the same kind calling the
// same function (the same implemented function, or the same function text).
bool sameFunction(const repFunctionInfo& a, const repFunctionInfo& b)
{
    if (a.FuncKind() != b.FuncKind())
        return false;
    switch (a.FuncKind()) {
    case repFunctionInfo::kImpFunc: {
        const auto fa = a.ImpFunc();
        const auto fb = b.ImpFunc();
        // A term whose implemented function is not found equals no other, not even one that lacks
        // its function too.
        return fa && fb && fa->ID() == fb->ID();
    }
    case repFunctionInfo::kStringFunc:
        return a.StringFunc() == b.StringFunc();
    case repFunctionInfo::kIdentity:
        return true;
    default:
        return false;
    }
}

// The count comes from the called method, not from the call; a call without a method counts as
// having no parameters.
int calledParams(const repMethodInfo& call)
{
    const auto method = call.Method();
    return method ? method->Params() : 0;
}

bool isClock(const repInstance& inst)
{
    return inst.FixedAppObject() == FixedObject::Clock;
}

// Steps 1 to 6 of matching an event with a chart or forbidden message that
// do not read values: the message kinds, labels, properties and methods.
enum class Shape { Differs, LabelsEqual, Property, Method };

// Sorts a pair of messages by what remains to be compared. LabelsEqual settles the match, while
// Property and Method leave the values to the caller. A property is looked at before a method
// call, so a message with both is compared by its property.
Shape compareShapes(const repMessage& a, const repMessage& b)
{
    // Each part is read once: this is asked for every candidate of a search.
    const repProperty* propertyA = a.ToPropertyPtr();
    const repProperty* propertyB = b.ToPropertyPtr();
    const repMethodInfo* callA = a.MethodInfoPtr();
    const repMethodInfo* callB = b.MethodInfoPtr();
    // Both messages must have a property or both none, and the same for the call. From here on a
    // test of the first message's pointer answers for the second as well, which is why only one
    // side is tested below.
    if ((propertyA != nullptr) != (propertyB != nullptr) || (callA != nullptr) != (callB != nullptr))
        return Shape::Differs;
    if (!propertyA && !callA)
        return a.Label() == b.Label() ? Shape::LabelsEqual : Shape::Differs;
    if (propertyA)
        return propertyA->ID() == propertyB->ID() ? Shape::Property : Shape::Differs;
    const auto ma = callA->Method();
    const auto mb = callB->Method();
    return ma && mb && ma->ID() == mb->ID() ? Shape::Method : Shape::Differs;
}

} // namespace

clsVarBindings::clsVarBindings() = default;
clsVarBindings::~clsVarBindings() = default;

// Appends without looking for an earlier binding of the variable; lookups take the first one
// found. Null variables are kept out here, so the loops over the bindings use the variable without
// a check.
void clsVarBindings::AddBinding(const std::shared_ptr<repVariable>& variable, const QString& value)
{
    if (variable)
        m_bindings.emplace_back(variable, value);
}

// A value given to one member of a connection goes to all of them: with x and y connected, binding
// x to "5" adds a binding of "5" for each. The connection itself stays in the list.
void clsVarBindings::SetVarValue(const std::shared_ptr<repVariable>& variable, const QString& value)
{
    if (!variable)
        return;
    if (const auto connection = ConnectionOf(*variable))
        BindConnection(*connection, value);
    else
        AddBinding(variable, value);
}

bool clsVarBindings::IsBoundInUnifier(const repVariable& variable) const
{
    return std::any_of(m_bindings.begin(), m_bindings.end(), [&variable](const Binding& b) {
        return clsVarConnection::SameVariable(*b.first, variable);
    });
}

// An empty result may be a binding to an empty text or no binding at all. Where the difference
// matters, ask IsBoundInUnifier first or use KnownValue.
QString clsVarBindings::ValueOfVar(const repVariable& variable) const
{
    for (const Binding& b : m_bindings) {
        if (clsVarConnection::SameVariable(*b.first, variable))
            return b.second;
    }
    return QString();
}

std::optional<QString> clsVarBindings::KnownValue(const repVariable& variable) const
{
    if (const QString* value = knownValueText(variable))
        return *value;
    return std::nullopt;
}

// The variable's own value comes before a binding. The result points into the variable or into the
// list of bindings, so it must not be used once a binding has been added or the lists cleared;
// KnownValue gives a copy instead.
const QString* clsVarBindings::knownValueText(const repVariable& variable) const
{
    if (variable.IsBound())
        return &variable.ValueText();
    // The first binding of the variable (ValueOfVar's).
    for (const Binding& b : m_bindings) {
        if (clsVarConnection::SameVariable(*b.first, variable))
            return &b.second;
    }
    return nullptr;
}

// The variables are shared with the copy, but the connections are cloned: ConnectVariables adds to
// a connection in place, and a trial on the copy must not change this unifier's groups.
// AddConnection numbers the clones afresh from 1.
std::unique_ptr<clsVarBindings> clsVarBindings::Clone() const
{
    auto copy = std::make_unique<clsVarBindings>();
    for (const Binding& b : m_bindings)
        copy->AddBinding(b.first, b.second);
    for (const auto& connection : m_connections)
        copy->AddConnection(connection->Clone());
    return copy;
}

// The own lists are cleared before the other's are read, so the other must be a different object.
void clsVarBindings::AssignFrom(const clsVarBindings& other)
{
    m_bindings.clear();
    m_connections.clear();
    for (const Binding& b : other.m_bindings)
        AddBinding(b.first, b.second);
    for (const auto& connection : other.m_connections)
        AddConnection(connection->Clone());
}

// Counts from 1; an index outside the list gives null.
std::shared_ptr<clsVarConnection> clsVarBindings::Connection(int index) const
{
    if (index < 1 || index > Connections())
        return nullptr;
    return m_connections[static_cast<std::size_t>(index - 1)];
}

std::shared_ptr<clsVarConnection> clsVarBindings::ConnectionOf(const repVariable& variable) const
{
    for (const auto& connection : m_connections) {
        if (connection->IsConnected(variable))
            return connection;
    }
    return nullptr;
}

// One above the highest ID in use, so no two connections in the list share one: IDs 1 and 3 give
// 4, an empty list gives 1.
int clsVarBindings::NextConnectionID() const
{
    int highest = 0;
    for (const auto& connection : m_connections)
        highest = std::max(highest, connection->ID());
    return highest + 1;
}

void clsVarBindings::AddConnection(const std::shared_ptr<clsVarConnection>& connection)
{
    // Numbered before it enters the list, or the ID it brings along would count towards the
    // highest. A clone that carries ID 5 into an empty list becomes 1.
    connection->SetID(NextConnectionID());
    m_connections.push_back(connection);
}

// Finds the connection by its ID, not its address, which relies on the IDs AddConnection gives out
// being unique.
void clsVarBindings::RemoveConnection(const clsVarConnection& connection)
{
    const int id = connection.ID();
    auto it = std::find_if(m_connections.begin(), m_connections.end(),
                           [id](const auto& c) { return c->ID() == id; });
    if (it != m_connections.end())
        m_connections.erase(it);
}

void clsVarBindings::BindConnection(const clsVarConnection& connection, const QString& value)
{
    for (int i = 1; i <= connection.Variables(); ++i)
        AddBinding(connection.Variable(i), value);
}

void clsVarBindings::MergeConnections(clsVarConnection& into, const clsVarConnection& from)
{
    // The variables are taken over before the removal, which may give up the list's share of the
    // connection being read.
    for (int i = 1; i <= from.Variables(); ++i)
        into.AddVariable(from.Variable(i));
    RemoveConnection(from);
}

// Both variables must be non-null. UnifyVariables calls this when neither has a known value, and
// the two then wait for one together.
void clsVarBindings::ConnectVariables(const std::shared_ptr<repVariable>& a, const std::shared_ptr<repVariable>& b)
{
    // The last connection holding each side.
    std::shared_ptr<clsVarConnection> ofA;
    // These shares also keep a connection alive while MergeConnections takes it out of the list.
    std::shared_ptr<clsVarConnection> ofB;
    for (const auto& connection : m_connections) {
        if (connection->IsConnected(*a))
            ofA = connection;
        if (connection->IsConnected(*b))
            ofB = connection;
    }
    if (ofA && !ofB) {
        ofA->AddVariable(b);
    } else if (ofB && !ofA) {
        ofB->AddVariable(a);
    } else if (!ofA && !ofB) {
        auto connection = std::make_shared<clsVarConnection>();
        connection->AddVariable(a);
        connection->AddVariable(b);
        AddConnection(connection);
    } else if (ofA != ofB) {
        // Two separate groups become one: {x, y} and {z, w}, joined through y and z, leave {x, y,
        // z, w}. When both variables are already in the same connection there is nothing to do.
        MergeConnections(*ofA, *ofB);
    }
}

// The text named caption is the question put to the user; the application's name is the box's
// caption. The variable's present value is offered as the preset and is also the result when the
// user cancels.
QString clsVarBindings::AskVariableValue(const repVariable& variable)
{
    const QString caption =
        QStringLiteral("Variable ") + variable.Name() + QStringLiteral(" is unbound. Enter a value ...");
    const std::optional<QString> answer =
        Prompts::Get().InputBox(caption, QCoreApplication::applicationName(), variable.Value());
    return answer ? *answer : variable.Value();
}

void clsVarBindings::AssignFreeVariables(const ILSCElement& element)
{
    // Asked for every step's event: a message with a variable of its own
    // has that one alone, read in place without taking a share of it. When
    // it is bound there is nothing to ask, whatever the message's contents:
    // told before they are looked up.
    const std::shared_ptr<repVariable>* own = nullptr;
    if (element.Kind() == LSCKind::Message) {
        own = &static_cast<const repMessage&>(element).VariableRef();
        if (*own && (*own)->IsBound())
            return;
    }
    if (!element.IsVariableOwner())
        return;
    const IContentOwner* owner = ContentOf(element);
    if (!owner)
        return;
    auto assign = [&](const std::shared_ptr<repVariable>& variable) {
        if (!variable || variable->IsBound() || IsBoundInUnifier(*variable)
            || owner->UsesVariable(*variable) == VariableUse::Target)
            return;
        // Held while its value is asked: the prompt lets other events run.
        const std::shared_ptr<repVariable> held = variable;
        // Goes through SetVarValue so that the answer reaches connected variables. With x and y
        // connected, answering "4" for x binds y as well, and the check above then passes over y
        // instead of asking again.
        SetVarValue(held, AskVariableValue(*held));
    };
    // For a message without a variable of its own, the pointer is set but what it refers to is
    // null; such a message goes on to the variables of its contents, as other elements do.
    if (own && *own) {
        assign(*own);
        return;
    }
    for (int i = 1; i <= owner->Variables(); ++i)
        assign(owner->Variable(i));
}

// The step that makes a match take effect: until now the values were known to this unifier alone.
// The bindings stay in the list afterwards; Clean removes them.
void clsVarBindings::ApplyUnifierOnSymTab()
{
    for (const Binding& b : m_bindings) {
        b.first->SetValue(b.second);
        b.first->SetIsBound(true);
    }
}

void clsVarBindings::Clean()
{
    m_bindings.clear();
    m_connections.clear();
}

// Two concrete lifelines match when they stand for the same object. If either is symbolic their
// classes decide, so a symbolic lifeline of class C matches any object of C, while two different
// concrete objects of C do not match.
bool clsVarBindings::UnifyInstances(const repInstance* inst1, const repInstance* inst2)
{
    if (!inst1 || !inst2)
        return false;
    if (inst1->Symbolic() || inst2->Symbolic()) {
        const QString class1 = classOf(*inst1);
        // Without this check for an empty class, two lifelines that both have no class would pass
        // as equal.
        return !class1.isEmpty() && class1 == classOf(*inst2);
    }
    return SameText(inst1->AppObjectIDText(), inst2->AppObjectIDText());
}

// With kBind a match may add bindings and connections; with kCompareOnly free variables stay free
// and do not match; with kStructureOnly variables are not compared by value. The lifelines and the
// shape come first, as they rule out a pair without reading values.
bool clsVarBindings::UnifyMessages(const repMessage* msg1, const repMessage* msg2, int unificationPolicy)
{
    if (!msg1 || !msg2)
        return false;
    // The messages' charts hold their lifelines and calls while they are
    // unified: read without taking shares.
    const repInstance* from1 = msg1->FromInstPtr();
    if (!UnifyInstances(from1, msg2->FromInstPtr()) || !UnifyInstances(msg1->ToInstPtr(), msg2->ToInstPtr()))
        return false;
    switch (compareShapes(*msg1, *msg2)) {
    case Shape::Differs:
        return false;
    case Shape::LabelsEqual:
        return true;
    case Shape::Method:
        return UnifyMethodParams(*msg1->MethodInfoPtr(), *msg2->MethodInfoPtr(), unificationPolicy);
    case Shape::Property:
        break;
    }
    // The lifeline is non-null here, since UnifyInstances refuses null. For a property message
    // from the Clock no values are compared: the policy alone decides.
    if (isClock(*from1))
        return unificationPolicy != kCompareOnly;

    const std::shared_ptr<repVariable>& var1 = msg1->VariableRef();
    const std::shared_ptr<repVariable>& var2 = msg2->VariableRef();
    const repFunctionInfo* term1 = msg1->FuncInfoPtr();
    const repFunctionInfo* term2 = msg2->FuncInfoPtr();
    // The texts of a report are made only when one is made.
    if (!var1 && !term1) {
        ReportInternalError(QStringLiteral("UnifyMessages"), QStringLiteral("clsVarBinding"),
                            QStringLiteral("Trying to unify Msg1 without a variable or a function!"));
        return false;
    }
    if (!var2 && !term2) {
        ReportInternalError(QStringLiteral("UnifyMessages"), QStringLiteral("clsVarBinding"),
                            QStringLiteral("Trying to unify Msg2 without a variable or a function!"));
        return false;
    }
    // Each message has a variable or a term by now, so when one side lacks its variable its term
    // can be used unchecked. A message with both is compared by its variable.
    if (var1 && var2)
        return UnifyVariables(var1, var2, unificationPolicy);
    if (var1)
        return UnifyVariableWithFunction(var1, *term2, unificationPolicy);
    if (var2)
        return UnifyVariableWithFunction(var2, *term1, unificationPolicy);
    return UnifyFunctions(*term1, *term2);
}

bool clsVarBindings::UnifyVariables(const std::shared_ptr<repVariable>& a, const std::shared_ptr<repVariable>& b,
                                    int policy)
{
    // Comes before the null check, so that a comparison of structure accepts missing variables
    // too.
    if (policy == kStructureOnly)
        return true;
    if (!a || !b)
        return false;
    // Asked for every candidate of every search: the values are compared
    // in place, and copied only to be bound (binding changes the lists they
    // are read from).
    const QString* va = knownValueText(*a);
    const QString* vb = knownValueText(*b);
    if (va && vb)
        return SameText(*va, *vb);
    // Without kBind a free variable matches nothing, not even another free one.
    if (policy != kBind)
        return false;
    if (va)
        SetVarValue(b, QString(*va));
    else if (vb)
        SetVarValue(a, QString(*vb));
    else
        ConnectVariables(a, b);
    return true;
}

// Writes into the parameters themselves, so the caller must hold a ParameterValues over the term.
// On false the parameters before the failing one are already overwritten. A binding in the unifier
// takes precedence over the parameter's own value, and a parameter with neither makes the term
// impossible to calculate.
bool clsVarBindings::FillParameters(const repFunctionInfo& term) const
{
    for (int i = 1; i <= term.Params(); ++i) {
        const auto param = term.Param(i);
        if (!param)
            return false;
        if (IsBoundInUnifier(*param))
            param->SetValue(ValueOfVar(*param));
        else if (!param->IsBound())
            return false;
    }
    return true;
}

bool clsVarBindings::UnifyVariableWithFunction(const std::shared_ptr<repVariable>& v, const repFunctionInfo& term,
                                               int policy)
{
    if (policy == kStructureOnly)
        return true;
    const ParameterValues saved{&term};
    // Copied before the parameters are filled, as the variable may be one of them and would then
    // show the filled value.
    const std::optional<QString> known = v ? KnownValue(*v) : std::nullopt;
    if (!FillParameters(term))
        return false;
    const QString value = term.ApplyFunction();
    if (known)
        return value == *known;
    // With a term that gives "8", a variable known as "8" has matched above; a free one is bound
    // to "8" here, under kBind alone.
    if (v && policy == kBind) {
        SetVarValue(v, value);
        return true;
    }
    return false;
}

bool clsVarBindings::UnifyFunctions(const repFunctionInfo& term1, const repFunctionInfo& term2)
{
    if (!sameFunction(term1, term2))
        return false;
    // Covers both terms at once, because both are filled before either is calculated.
    const ParameterValues saved{&term1, &term2};
    if (!FillParameters(term1) || !FillParameters(term2))
        return false;
    const QString value1 = term1.ApplyFunction();
    return value1 == term2.ApplyFunction();
}

bool clsVarBindings::UnifyMethodParams(const repMethodInfo& call1, const repMethodInfo& call2, int policy)
{
    if (policy == kStructureOnly)
        return true;
    const int params = calledParams(call1);
    // A trial on a copy first: a call that fails on a later parameter leaves
    // no binding of an earlier one behind.
    const auto trial = Clone();
    // All parameters run on the same copy, so that each sees the bindings of those before it. For
    // a call with (x, x) against one with ("1", "2"), the first pair binds x to "1" and the second
    // then fails; without the trial x would stay bound here.
    for (int i = 1; i <= params; ++i) {
        if (!trial->UnifyVariables(call1.Param(i), call2.Param(i), policy))
            return false;
    }
    // Starts as true so that a method without parameters matches. The loop repeats on this unifier
    // what the trial has just done from the same state, so keeping only the last result loses no
    // failure.
    bool result = true;
    for (int i = 1; i <= params; ++i)
        result = UnifyVariables(call1.Param(i), call2.Param(i), policy);
    return result;
}

// Matches as UnifyMessages does, with two differences: the forbidden message's level can settle
// the answer early, and no binding is ever added, as a forbidden message is only recognised. At
// level AllMessages not even the lifelines are compared; at BetweenObjects they alone decide.
bool clsVarBindings::UnifyWithForbidden(const repMessage* msg, const repMessage* fmsg)
{
    if (!msg || !fmsg)
        return false;
    if (fmsg->ForbiddenLevel() == ForbiddenLevel::AllMessages)
        return true;
    if (!UnifyInstances(msg->FromInst().get(), fmsg->FromInst().get())
        || !UnifyInstances(msg->ToInst().get(), fmsg->ToInst().get()))
        return false;
    if (fmsg->ForbiddenLevel() == ForbiddenLevel::BetweenObjects)
        return true;
    switch (compareShapes(*msg, *fmsg)) {
    case Shape::Differs:
        return false;
    case Shape::LabelsEqual:
        return true;
    case Shape::Method:
        return UnifyForbiddenMethodParams(*msg->MethodInfo(), *fmsg->MethodInfo(), *fmsg);
    case Shape::Property:
        break;
    }
    // A property message from the Clock is forbidden whatever its value.
    if (isClock(*msg->FromInst()))
        return true;

    const auto var = msg->Variable();
    const auto fvar = fmsg->Variable();
    const auto term = msg->FuncInfo();
    const auto fterm = fmsg->FuncInfo();
    const QString file = QStringLiteral("utlForbiddenHandler");
    const QString function = QStringLiteral("UnifyForbidden");
    if (!var && !term) {
        ReportInternalError(function, file, QStringLiteral("Trying to unify Msg without a variable or a function!"));
        return false;
    }
    if (!fvar && !fterm) {
        ReportInternalError(function, file, QStringLiteral("Trying to unify FMsg without a variable or a function!"));
        return false;
    }
    if (var && fvar)
        return UnifyForbiddenVariables(var, fvar, *fmsg);
    if (var)
        return UnifyForbiddenFunction(var, *fterm, *fmsg);
    // Here the variable is the forbidden message's and the term the event's, the reverse of the
    // call above; the comparison works the same either way.
    if (fvar)
        return UnifyForbiddenFunction(fvar, *term, *fmsg);
    return UnifyFunctions(*term, *fterm);
}

bool clsVarBindings::UnifyForbiddenVariables(const std::shared_ptr<repVariable>& v,
                                             const std::shared_ptr<repVariable>& fv, const repMessage& fmsg) const
{
    if (!v || !fv)
        return false;
    // A forbidden message with a fresh variable forbids every value.
    if (!fv->IsBound() && utlLSCHandler::IntroducesVariable(fmsg, *fv))
        return true;
    const std::optional<QString> value = KnownValue(*v);
    const std::optional<QString> forbidden = KnownValue(*fv);
    // A value unknown on either side is no match, so a forbidden message does not take effect on a
    // guess.
    return value && forbidden && *value == *forbidden;
}

bool clsVarBindings::UnifyForbiddenFunction(const std::shared_ptr<repVariable>& v, const repFunctionInfo& term,
                                            const repMessage& fmsg) const
{
    if (!v)
        return false;
    if (utlLSCHandler::IntroducesVariable(fmsg, *v))
        return true;
    const ParameterValues saved{&term};
    // Read before FillParameters, for the same reason as in UnifyVariableWithFunction.
    const std::optional<QString> known = KnownValue(*v);
    if (!FillParameters(term) || !known)
        return false;
    return term.ApplyFunction() == *known;
}

// Needs no trial copy, as comparing forbidden variables binds nothing; it can stop at the first
// parameter that differs. A method without parameters matches at once.
bool clsVarBindings::UnifyForbiddenMethodParams(const repMethodInfo& call1, const repMethodInfo& call2,
                                                const repMessage& fmsg) const
{
    bool result = true;
    for (int i = 1; i <= calledParams(call1) && result; ++i)
        result = UnifyForbiddenVariables(call1.Param(i), call2.Param(i), fmsg);
    return result;
}

} // namespace korrin
