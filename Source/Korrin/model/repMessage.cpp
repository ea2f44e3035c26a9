/*
 * Holds one chart message: its sender and receiver lines, its kind, and a text value that may come
 * from a variable, a function term or a method call. InitSelf, LoadXML or Clone fills the fields,
 * and the label, value, variable and menu queries then read them. The value is kept as stored
 * text, so setting a new variable, term or call leaves it as it was until ReComputeValue runs;
 * ReplaceVar runs it itself. Lines and constructs are weak links that can be null at any time, so
 * they are tested at each use. ID texts that resolve to nothing are kept beside the links so that
 * SaveXML can write them back.
 */
#include "repMessage.h"

#include "ChartHooks.h"
#include "clsCursor.h"
#include "clsForbiddenHeader.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repMethodInfo.h"
#include "repRepository.h"
#include "repSubLSC.h"
#include "repSymbolTable.h"
#include "repVariable.h"

#include "ChartXml.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repFunctionInfo.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"

namespace korrin {

repLSC* repMessage::RootLSC() const
{
    return m_RootLSC;
}

bool repMessage::targetTypeIsSymbolic() const
{
    // The message holds its property while it is read: no share is taken of
    // it. Asked only of symbolic messages.
    const repProperty* property = m_ToProperty.get();
    const std::shared_ptr<repType> type = property ? property->AppType() : nullptr;
    // A message without a property, or whose property has no type, counts as not symbolic, so
    // ValueMayBeFree is false for it.
    return type && type->IsSymbolic();
}

void repMessage::SetRootLSC(repLSC* chart)
{
    m_RootLSC = chart;
}

repMessage::repMessage() = default;
repMessage::~repMessage() = default;

// Takes a new ID, display order and position from the chart, so each call uses up numbers there
// even if the message is never added. The rest of the starting state comes from the arguments, the
// chart's cursor and the editing state in ChartHooks.
void repMessage::InitSelf(repLSC& chart, int kind, const std::shared_ptr<repInstance>& from,
                          const std::shared_ptr<repInstance>& to, const std::shared_ptr<repProperty>& property,
                          const QString& value)
{
    const ChartHooks& hooks = ChartHooks::Get();
    m_ID = chart.GetNewElemID();
    m_RootLSC = &chart;
    m_DisplayOrder = chart.GetNextDisplayOrder();
    m_Position = chart.GetNextPosition(LSCKind::Message);
    m_FromInst = from;
    m_ToInst = to;
    m_ToProperty = property;
    m_Value = value;
    m_MessageKind = kind;
    // The display order must already be set, because the chart decides by it whether the message
    // lies in the prechart. There the message is cold whatever temperature is being edited with.
    m_Temperature = chart.IsInPreChart(m_DisplayOrder) ? korrin::Temperature::Cold : hooks.EditingTemperature();
    m_Symbolic = hooks.SymbolicMode();
    m_Forbidden = chart.Cursor()->IsForbidden();
    // Level and scope get starting values even when the message is not forbidden, since
    // SetForbidden later changes the flag alone.
    m_ForbiddenLevel = korrin::ForbiddenLevel::ThisElement;
    m_ForbiddenScope = korrin::ForbiddenScope::Chart;
    m_OwnerSubLSC = hooks.CurrentSubLSC();
    // Clears contents left from earlier use. A variable, term or call that stayed here would
    // replace the given value text at the next ReComputeValue.
    m_Variable.reset();
    m_MethodInfo.reset();
    m_FuncInfo.reset();
}

// Without a chart the header counts as row 0. With the header at row 4 and a position of 3 the
// result is 7.
int repMessage::ForbiddenPosition() const
{
    const int header = m_RootLSC ? m_RootLSC->ForbiddenHeader()->Position() : 0;
    return header + m_Position;
}

// The position of a forbidden message counts from the forbidden header, so the header's row has to
// be added before drawing; other positions are used as they are.
int repMessage::DisplayPosition() const
{
    return m_Forbidden ? ForbiddenPosition() : m_Position;
}

// Works one way: leaving the prechart scope later does not bring back the earlier temperature.
void repMessage::SetForbiddenScope(int scope)
{
    m_ForbiddenScope = scope;
    if (scope == korrin::ForbiddenScope::PreChart)
        m_Temperature = korrin::Temperature::Cold;
}

bool repMessage::IsSelfMessage() const
{
    const repInstance* from = FromInstPtr();
    const repInstance* to = ToInstPtr();
    // Two separate instance objects with the same ID text also count as one line. A message with a
    // missing end is not a self message.
    return from && to && (from == to || from->SameIDText(*to));
}

bool repMessage::IsSynchronous() const
{
    return IsSelfMessage() || DeclaredSynchronous();
}

bool repMessage::DeclaredSynchronous() const
{
    // The property decides alone when there is one: if it is not synchronous, the answer is false
    // and the method is not asked.
    if (m_ToProperty)
        return m_ToProperty->Synchronous();
    if (m_MethodInfo && m_MethodInfo->Method())
        return m_MethodInfo->Method()->Synchronous();
    return false;
}

bool repMessage::SymbolicLabel(bool symbolic) const
{
    // Either condition is enough, so passing false does not give a plain label while the chart
    // traces symbolically.
    return (m_RootLSC && m_RootLSC->TraceKind() == repLSC::kTraceSymbolic) || symbolic;
}

QString repMessage::Label(bool symbolic) const
{
    if (m_Forbidden)
        return ChartHooks::Get().ForbiddenLabel(*this, symbolic);
    return PlainLabel(symbolic);
}

QString repMessage::PlainLabel(bool symbolic) const
{
    // A label is its text alone: no prefix is read for it (play-out keys
    // every label message it meets by this text).
    if (m_MessageKind == kLabel)
        return m_Value;
    QString start = m_ToProperty ? m_ToProperty->Prefix() : QString();
    // Having no property counts as default, which also keeps the name lookup below from reading a
    // null property.
    const bool isDefault = m_ToProperty ? m_ToProperty->IsDefault() : true;
    // Clearing the prefix does not drop the property name: a property that is not the default
    // still adds its name below, for method calls too.
    if (!ChartHooks::Get().ShowMsgPrefix() || m_MessageKind != kPropertyChange)
        start.clear();
    if (!isDefault)
        start = start + QLatin1Char(' ') + m_ToProperty->Name();
    // Brackets are written only when something stands before the value. With prefix "set", a
    // property "Color" that is not the default and value "Red", the label is "set Color(Red)"; for
    // a default property with prefixes hidden it is just "Red".
    const QString open = start.isEmpty() ? QString() : QStringLiteral("(");
    const QString close = start.isEmpty() ? QString() : QStringLiteral(")");

    switch (m_MessageKind) {
    case kPropertyChange: {
        QString shown = m_Value;
        auto type = m_ToProperty ? m_ToProperty->AppType() : nullptr;
        // The stored text is replaced only if the property's type is symbolic as well. The
        // function term goes before the variable, and with neither the stored text stays.
        if (SymbolicLabel(symbolic) && type && type->IsSymbolic()) {
            if (m_FuncInfo)
                shown = m_FuncInfo->Label(true);
            else if (m_Variable)
                shown = m_Variable->Name();
        }
        return start + open + shown + close;
    }
    case kMethodCall:
        // A method call takes no brackets here; the text from its method info follows the start
        // directly.
        return start + (m_MethodInfo ? m_MethodInfo->Label(SymbolicLabel(symbolic)) : QString());
    case kLabel:
        return m_Value;
    // A kind outside the three codes, such as the initial 0, shows no value at all.
    default:
        return start;
    }
}

// Looks at the function term first, then the method call, then the variable, while ReComputeValue
// starts with the variable. The order matters when a message holds more than one of them. Unlike
// the symbolic label, this gives the term's result and the variable's value, not their names.
QString repMessage::MessageValue(bool symbolic) const
{
    if (!SymbolicLabel(symbolic))
        return m_Value;
    if (m_FuncInfo)
        return m_FuncInfo->ApplyFunction();
    if (m_MethodInfo)
        return m_MethodInfo->Label(true);
    if (m_Variable)
        return m_Variable->Value();
    return m_Value;
}

// With no variable, term or call the stored text is left alone, which is how a label or a typed
// value survives a call. The symbolic flag is not consulted, so callers such as Clone test it
// themselves.
void repMessage::ReComputeValue()
{
    if (m_Variable)
        m_Value = m_Variable->Value();
    else if (m_FuncInfo)
        m_Value = m_FuncInfo->ApplyFunction();
    else if (m_MethodInfo)
        m_Value = m_MethodInfo->Label(false);
}

bool repMessage::UsesVariableAnywhere(const repVariable& variable) const
{
    // IDs are compared, not objects, so a variable's copy in another chart with the same ID counts
    // as the same variable.
    const bool own = m_Variable && m_Variable->ID() == variable.ID();
    const bool term = m_FuncInfo && m_FuncInfo->UsesVariable(variable);
    const bool call = m_MethodInfo && m_MethodInfo->UsesVariable(variable);
    return own || term || call;
}

// ---------------------------------------------------------------------------
// ILSCElement

int repMessage::Kind() const
{
    return LSCKind::Message;
}

// Compares ID texts, so an instance object from another copy of the chart matches as well.
bool repMessage::InstanceParticipates(const repInstance& instance) const
{
    auto from = FromInst();
    auto to = ToInst();
    return (from && from->IDText() == instance.IDText()) || (to && to->IDText() == instance.IDText());
}

// The message must already be owned by a shared_ptr, or shared_from_this throws std::bad_weak_ptr.
// Sender, receiver and owner must be linked beforehand, since a null link is passed over silently.
// When sender and receiver are the same object, that line is called twice.
void repMessage::AddElemLocations()
{
    // Taken once as the element the lines keep; the lines and the construct
    // are read in place, as the chart holds them while locations are added.
    const std::shared_ptr<ILSCElement> self = shared_from_this();
    if (repInstance* from = FromInstPtr())
        from->AddLocation(self);
    if (repInstance* to = ToInstPtr())
        to->AddLocation(self);
    if (repSubLSC* owner = m_OwnerSubLSC.get())
        owner->AddElemLocations();
}

// Touches the two lines only. The enclosing construct, which AddElemLocations also calls, is not
// told.
void repMessage::RemoveElemLocations()
{
    if (auto from = FromInst())
        from->DeleteLocation(*this);
    if (auto to = ToInst())
        to->DeleteLocation(*this);
}

// Counts from 1, in step with Instances(): 1 is the sender, 2 the receiver, and other numbers give
// null.
std::shared_ptr<repInstance> repMessage::Instance(int index) const
{
    if (index == 1)
        return FromInst();
    if (index == 2)
        return ToInst();
    return nullptr;
}

std::shared_ptr<ILSCElement> repMessage::Clone(repLSC& target) const
{
    auto copy = CopyMemory::Make<repMessage>(target.PartBlocks());
    copy->m_ID = m_ID;
    // The lines are read in place and found in the target without taking
    // shares: the copy keeps weak links only.
    if (const repInstance* from = FromInstPtr())
        copy->m_FromInst = target.CopiedLineRef(*from);
    if (const repInstance* to = ToInstPtr())
        copy->m_ToInst = target.CopiedLineRef(*to);
    // The property is shared with the original, as it belongs to the application and not to a
    // chart; variable, term and call below are cloned for the target.
    copy->m_ToProperty = m_ToProperty;
    copy->m_MessageKind = m_MessageKind;
    copy->m_Position = m_Position;
    copy->m_Temperature = m_Temperature;
    copy->m_BreakPoint = m_BreakPoint;
    copy->m_DisplayOrder = m_DisplayOrder;
    // The constructs are read in place and linked in the target without
    // taking shares.
    if (const repSubLSC* owner = m_OwnerSubLSC.get())
        target.LinkCopiedSubLSC(copy->m_OwnerSubLSC, owner->ID());
    target.LinkPart(copy->m_RootLSC);
    if (m_Variable)
        copy->m_Variable = m_Variable->Clone(target);
    if (m_FuncInfo)
        copy->m_FuncInfo = m_FuncInfo->Clone(target);
    if (m_MethodInfo)
        copy->m_MethodInfo = m_MethodInfo->Clone(target);
    // The texts of unresolved IDs are mostly null, as the copy's are.
    const auto copyRaw = [](const QString& raw, QString& copied) {
        if (!raw.isNull())
            copied = raw;
    };
    copyRaw(m_rawFromInst, copy->m_rawFromInst);
    copyRaw(m_rawToInst, copy->m_rawToInst);
    copyRaw(m_rawToProperty, copy->m_rawToProperty);
    copyRaw(m_rawVarID, copy->m_rawVarID);
    copy->m_Symbolic = m_Symbolic;
    copy->m_Forbidden = m_Forbidden;
    copy->m_ForbiddenLevel = m_ForbiddenLevel;
    // Must come after the temperature is copied, because the setter may turn it cold and a later
    // copy would undo that. A message loaded as hot with prechart scope therefore gives a cold
    // copy.
    copy->SetForbiddenScope(m_ForbiddenScope);
    if (const repSubLSC* sub = m_ForbiddenSubchart.get())
        target.LinkCopiedSubLSC(copy->m_ForbiddenSubchart, sub->ID());
    // A plain message with a variable takes the variable's value, as
    // ReComputeValue gives it first, whatever text it held: the stored text
    // need not be copied only to be replaced.
    if (!copy->m_Symbolic && copy->m_Variable) {
        copy->m_Value = copy->m_Variable->Value();
        return copy;
    }
    // The stored text travels with the copy (a label message has nothing
    // else to recompute it from).
    copy->m_Value = m_Value;
    // A term or call is evaluated again from its cloned parts. A symbolic copy skips this and
    // keeps the stored text as it was.
    if (!copy->m_Symbolic)
        copy->ReComputeValue();
    return copy;
}

// ---------------------------------------------------------------------------
// File element

namespace {

// These words are the file form of the three kind codes. LoadXML and SaveXML share them, and
// changing one would make messages in existing files read without a kind.
const QString kChanged = QStringLiteral("Changed");
const QString kCall = QStringLiteral("Call");
const QString kLabelText = QStringLiteral("Label");

} // namespace

// Works in two stages: everything that can fail is read into local variables first, and the fields
// are assigned only after the last check. Keep new checks above the first assignment, or a failed
// read would leave the message half changed.
QString repMessage::LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    const QString what = QStringLiteral("message");
    QString error;
    int id = 0;
    QString fromText;
    QString toText;
    QString kindText;
    QString value;
    int displayOrder = 0;
    int position = 0;
    int temperature = 0;
    bool symbolic = false;
    // The ID is read first so that later errors can name the message. Errors from this group go
    // back without that prefix; those below read like "Message 12: ...".
    if (!chartxml::RequiredShort(element, QStringLiteral("ID"), what, &id, &error)
        || !chartxml::RequiredText(element, QStringLiteral("FromInst"), what, &fromText, &error)
        || !chartxml::RequiredText(element, QStringLiteral("ToInst"), what, &toText, &error))
        return error;
    const QDomElement propertyElement = xml::FirstDescendant(element, QStringLiteral("ToProperty"));
    if (!chartxml::RequiredText(element, QStringLiteral("MessageKind"), what, &kindText, &error)
        || !chartxml::RequiredText(element, QStringLiteral("Value"), what, &value, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("DisplayOrder"), what, &displayOrder, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Position"), what, &position, &error)
        || !chartxml::RequiredInt(element, QStringLiteral("Temperature"), what, &temperature, &error))
        return QStringLiteral("Message %1: %2").arg(id).arg(error);

    auto instanceOf = [&lsc](const QString& text) -> std::shared_ptr<repInstance> {
        // Text that is not a number ends in null just like an ID the chart does not know, and both
        // keep their text below.
        const auto number = xml::ParseInt(text);
        return number ? lsc.GetInstanceByID(*number) : nullptr;
    };
    auto from = instanceOf(fromText);
    auto to = instanceOf(toText);

    // The property belongs to the receiver's object when the User or Env
    // sends, else to the sender's object.
    std::shared_ptr<repProperty> property;
    QString rawProperty;
    if (!propertyElement.isNull()) {
        rawProperty = propertyElement.text();
        auto owner = from && repRepository::IsUserOrEnv(from->FixedAppObject()) ? to : from;
        auto object = owner ? owner->AppObject() : nullptr;
        const auto number = xml::ParseInt(rawProperty);
        // If the owner, its object or the number is missing, the property stays null and the text
        // read is kept in its place.
        if (object && number)
            property = object->GetPropertyByID(*number);
    }

    int kind = 0;
    if (kindText == kChanged)
        kind = kPropertyChange;
    else if (kindText == kCall)
        kind = kMethodCall;
    else if (kindText == kLabelText)
        kind = kLabel;

    std::shared_ptr<repSubLSC> owner;
    if (const auto ownerID = chartxml::OptionalShort(element, QStringLiteral("OwnerSubLSC")))
        owner = lsc.GetSubLSCByID(*ownerID);

    std::shared_ptr<repVariable> variable;
    QString rawVariable;
    const QDomElement variableElement = xml::FirstDescendant(element, QStringLiteral("VarID"));
    if (!variableElement.isNull()) {
        rawVariable = variableElement.text();
        if (const auto number = xml::ParseInt(rawVariable))
            variable = ChartHooks::Get().SymbolTable().GetVariableByID(lsc, *number);
    }

    std::shared_ptr<repFunctionInfo> function;
    const QDomElement functionElement = xml::FirstDescendant(element, QStringLiteral("FunctionInfo"));
    if (!functionElement.isNull()) {
        function = std::make_shared<repFunctionInfo>();
        error = function->LoadXML(lsc, functionElement);
        if (!error.isEmpty())
            return QStringLiteral("Message %1: %2").arg(id).arg(error);
    }
    std::shared_ptr<repMethodInfo> method;
    const QDomElement methodElement = xml::FirstDescendant(element, QStringLiteral("MethodInfo"));
    if (!methodElement.isNull()) {
        method = std::make_shared<repMethodInfo>();
        error = method->LoadXML(lsc, methodElement, app);
        if (!error.isEmpty())
            return QStringLiteral("Message %1: %2").arg(id).arg(error);
    }
    // The last step that can fail; from here on the fields may be changed.
    if (!chartxml::RequiredBool(element, QStringLiteral("Symbolic"), what, &symbolic, &error))
        return QStringLiteral("Message %1: %2").arg(id).arg(error);

    m_ID = id;
    m_FromInst = from;
    m_ToInst = to;
    // The text is kept only while the link is missing. If "17" names no instance, the link stays
    // null and SaveXML writes "17" again; once resolved, the live ID is used instead.
    m_rawFromInst = from ? QString() : fromText;
    m_rawToInst = to ? QString() : toText;
    m_ToProperty = property;
    m_rawToProperty = property ? QString() : rawProperty;
    // An unknown kind word leaves the kind as it was, which is 0 for a new message.
    if (kind != 0)
        m_MessageKind = kind;
    m_Value = value;
    m_DisplayOrder = displayOrder;
    m_Position = position;
    m_Temperature = temperature;
    m_OwnerSubLSC = owner;
    m_Variable = variable;
    m_rawVarID = variable ? QString() : rawVariable;
    m_FuncInfo = function;
    m_MethodInfo = method;
    m_Symbolic = symbolic;
    m_RootLSC = &lsc;
    // A missing element keeps the present value. This fits SaveXML, which leaves out level and
    // scope for a message that is not forbidden; a new message then keeps its zeros.
    m_Forbidden = xml::DescendantBool(element, QStringLiteral("Forbidden"), m_Forbidden);
    m_ForbiddenLevel = xml::DescendantInt(element, QStringLiteral("ForbiddenLevel"), m_ForbiddenLevel);
    // Stored as read: the cold rule of the scope setter does not apply.
    m_ForbiddenScope = xml::DescendantInt(element, QStringLiteral("ForbiddenScope"), m_ForbiddenScope);
    if (const auto subchartID = chartxml::OptionalShort(element, QStringLiteral("ForbiddenSubchartID")))
        m_ForbiddenSubchart = lsc.GetSubLSCByID(*subchartID);
    // Has to follow the link set just above, since the forbidden subchart is tested through the
    // member and not through a local.
    m_unresolvedConstructs = UnresolvedConstructRefs::Held(
        {UnresolvedRefText(element, QStringLiteral("OwnerSubLSC"), owner != nullptr), {},
         UnresolvedRefText(element, QStringLiteral("ForbiddenSubchartID"), ForbiddenSubchart() != nullptr)});
    return QString();
}

// The property is looked up through the lines' own objects and not in `app`, so the lines must be
// bound first; otherwise the property would come from the objects they had before.
void repMessage::BindTo(const repApplication& app)
{
    // The property is the one of that number of the sender's object, or of
    // the receiver's when the User or Env sends, as the reader finds it.
    if (const QString number = ToPropertyText(); !number.isEmpty()) {
        const auto from = FromInst();
        const auto to = ToInst();
        const auto owner = from && repRepository::IsUserOrEnv(from->FixedAppObject()) ? to : from;
        const auto object = owner ? owner->AppObject() : nullptr;
        const auto parsed = xml::ParseInt(number);
        m_ToProperty = object && parsed ? object->GetPropertyByID(*parsed) : nullptr;
        // A number the object lacks is kept as text, so a later call can still resolve it.
        m_rawToProperty = m_ToProperty ? QString() : number;
    }
    if (m_MethodInfo)
        m_MethodInfo->BindTo(app);
}

QString repMessage::FromInstText() const
{
    const repInstance* from = FromInstPtr();
    return from ? from->IDText() : m_rawFromInst;
}

QString repMessage::ToInstText() const
{
    const repInstance* to = ToInstPtr();
    return to ? to->IDText() : m_rawToInst;
}

// A held property gives its current number; the text kept from reading serves only while there is
// none.
QString repMessage::ToPropertyText() const
{
    return m_ToProperty ? xml::NumberText(m_ToProperty->ID()) : m_rawToProperty;
}

QDomElement repMessage::SaveXML(QDomDocument& doc) const
{
    QDomElement message = doc.createElement(QStringLiteral("Message"));
    xml::AppendNumber(doc, message, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, message, QStringLiteral("FromInst"), FromInstText());
    xml::AppendText(doc, message, QStringLiteral("ToInst"), ToInstText());
    if (const QString property = ToPropertyText(); !property.isEmpty())
        xml::AppendText(doc, message, QStringLiteral("ToProperty"), property);
    QString kind;
    if (m_MessageKind == kPropertyChange)
        kind = kChanged;
    else if (m_MessageKind == kMethodCall)
        kind = kCall;
    else if (m_MessageKind == kLabel)
        kind = kLabelText;
    // A kind outside the three codes is written as an empty text.
    xml::AppendText(doc, message, QStringLiteral("MessageKind"), kind);
    xml::AppendText(doc, message, QStringLiteral("Value"), m_Value);
    xml::AppendNumber(doc, message, QStringLiteral("DisplayOrder"), m_DisplayOrder);
    xml::AppendNumber(doc, message, QStringLiteral("Position"), m_Position);
    xml::AppendNumber(doc, message, QStringLiteral("Temperature"), m_Temperature);
    if (auto owner = OwnerSubLSC())
        xml::AppendNumber(doc, message, QStringLiteral("OwnerSubLSC"), owner->ID());
    // LoadXML takes the first descendant with this name, so the message's own VarID has to stand
    // before the nested term and call elements. An unresolved ID is written back so that saving
    // does not lose it.
    if (m_Variable)
        xml::AppendNumber(doc, message, QStringLiteral("VarID"), m_Variable->ID());
    else if (!m_rawVarID.isEmpty())
        xml::AppendText(doc, message, QStringLiteral("VarID"), m_rawVarID);
    if (m_FuncInfo)
        message.appendChild(m_FuncInfo->SaveXML(doc));
    if (m_MethodInfo)
        message.appendChild(m_MethodInfo->SaveXML(doc));
    xml::AppendBool(doc, message, QStringLiteral("Symbolic"), m_Symbolic);
    xml::AppendBool(doc, message, QStringLiteral("Forbidden"), m_Forbidden);
    // Level, scope and subchart are saved only for a forbidden message, so values set on any other
    // message do not survive a save and reload into a new one.
    if (m_Forbidden) {
        xml::AppendNumber(doc, message, QStringLiteral("ForbiddenLevel"), m_ForbiddenLevel);
        xml::AppendNumber(doc, message, QStringLiteral("ForbiddenScope"), m_ForbiddenScope);
        if (auto subchart = ForbiddenSubchart())
            xml::AppendNumber(doc, message, QStringLiteral("ForbiddenSubchartID"), subchart->ID());
    }
    return message;
}

// ---------------------------------------------------------------------------
// IgrpElem

int repMessage::GrpKind() const
{
    return korrin::GrpKind::Message;
}

bool repMessage::SupportMenuOption(int option) const
{
    switch (option) {
    case MenuOption::Delete:
    case MenuOption::UnifyVariables:
    case MenuOption::SymbolicAndExact:
        return true;
    // The choice is withheld where the message is held cold: a plain message in the prechart, as
    // InitSelf sets it, and a forbidden one with prechart scope, as SetForbiddenScope sets it. A
    // forbidden message drawn in the prechart but with another scope still offers it.
    case MenuOption::ColdAndHot: {
        const bool inPreChart = m_RootLSC && m_RootLSC->IsInPreChart(m_DisplayOrder);
        if (!m_Forbidden && inPreChart)
            return false;
        if (m_Forbidden && m_ForbiddenScope == korrin::ForbiddenScope::PreChart)
            return false;
        return true;
    }
    case MenuOption::ToggleBreakpoint:
        return !m_Forbidden;
    case MenuOption::Forbid:
    case MenuOption::ForbiddenScope:
        return m_Forbidden;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// IContentOwner

int repMessage::UsesVariable(const repVariable& variable) const
{
    if (m_Variable)
        return m_Variable->ID() == variable.ID() ? VariableUse::Direct : VariableUse::NotUsed;
    if (m_FuncInfo)
        return m_FuncInfo->UsesVariable(variable) ? VariableUse::Argument : VariableUse::NotUsed;
    if (m_MethodInfo && m_MethodInfo->UsesVariable(variable))
        return VariableUse::Argument;
    return VariableUse::NotUsed;
}

void repMessage::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    // A match on the message's own variable ends the search, so a term or call beside it keeps the
    // old variable.
    if (m_Variable && m_Variable->ID() == variable.ID())
        m_Variable = replacement;
    else if (m_FuncInfo)
        m_FuncInfo->ReplaceVar(variable, replacement);
    else if (m_MethodInfo)
        m_MethodInfo->ReplaceVar(variable, replacement);
    // Runs even when nothing was replaced, and for symbolic messages too. After a null replacement
    // the value comes from the term or call, or stays as stored if there is neither.
    ReComputeValue();
}

// Uses the same order as UsesVariable, so an own variable counts as 1 however many parameters a
// term or call has.
int repMessage::Variables() const
{
    if (m_Variable)
        return 1;
    if (m_FuncInfo)
        return m_FuncInfo->Params();
    if (m_MethodInfo)
        return m_MethodInfo->Params();
    return 0;
}

// Counts from 1, and callers should stay within Variables(). A term with 2 parameters answers for
// 1 and 2 and gives null for 3.
std::shared_ptr<repVariable> repMessage::Variable(int index) const
{
    if (m_Variable && index == 1)
        return m_Variable;
    if (m_FuncInfo)
        return index <= m_FuncInfo->Params() ? m_FuncInfo->Param(index) : nullptr;
    if (m_MethodInfo)
        return index <= m_MethodInfo->Params() ? m_MethodInfo->Param(index) : nullptr;
    return nullptr;
}

} // namespace korrin
