/*
 * Turns one statement of a condition into label text and into XML and back, and keeps its links to
 * the object, property, variables and function term it speaks about. A link has two forms, the
 * resolved pointer and the text read when nothing resolved; the setters, LoadXML and BindTo leave
 * at most one of them filled, and SaveXML writes the one that is there. The section kind decides
 * which fields count. m_Value holds the last known right-hand value: ReComputeValue refreshes it
 * from the term or variable, while labels, saving and ValueWholeNumber use it as it stands.
 */
#include "repCondSection.h"

#include "ChartHooks.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSymbolTable.h"
#include "repVariable.h"

#include "InternalError.h"
#include "NumberTexts.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"

#include <QDomDocument>
#include <QDomElement>

#include <optional>

namespace korrin {

namespace {

const QString kElement = QStringLiteral("CondSection");

// A required whole number below `element`; std::nullopt (with *error set)
// when it is missing or unreadable.
std::optional<int> requiredInt(const QDomElement& element, const QString& name, QString* error)
{
    // On success *error is left untouched, so a caller can pass one string through several reads
    // and test it afterwards.
    const QDomElement found = xml::FirstDescendant(element, name);
    if (found.isNull()) {
        *error = QStringLiteral("A condition section lacks its %1.").arg(name);
        return std::nullopt;
    }
    const std::optional<int> value = xml::ParseInt(found.text());
    if (!value)
        *error = QStringLiteral("A condition section has an unreadable %1: \"%2\".").arg(name, found.text());
    return value;
}

// An optional whole number; `fallback` when missing, *error set when
// present but unreadable.
int optionalInt(const QDomElement& element, const QString& name, int fallback, QString* error)
{
    // A missing element is no error and yields the fallback. An unreadable one yields the fallback
    // too, so only *error tells the two apart.
    const QDomElement found = xml::FirstDescendant(element, name);
    if (found.isNull())
        return fallback;
    const std::optional<int> value = xml::ParseInt(found.text());
    if (!value) {
        *error = QStringLiteral("A condition section has an unreadable %1: \"%2\".").arg(name, found.text());
        return fallback;
    }
    return *value;
}

} // namespace

repCondSection::repCondSection() = default;
repCondSection::~repCondSection() = default;
repCondSection::repCondSection(const repCondSection&) = default;
repCondSection& repCondSection::operator=(const repCondSection&) = default;

void repCondSection::SetAppObject(const std::shared_ptr<IAppObject>& object)
{
    // The text of an unresolved reference must go when the reference is set, or ObjectID and
    // SaveXML would bring the old object back after a call with null. After such a call the
    // section names no object at all. The other setters below follow the same rule.
    m_AppObject = object;
    m_rawObjID.clear();
}

QString repCondSection::ObjectID() const
{
    return m_AppObject ? m_AppObject->ID() : m_rawObjID;
}

void repCondSection::SetAppProperty(const std::shared_ptr<repProperty>& property)
{
    m_AppProperty = property;
    m_rawPropID.clear();
}

void repCondSection::SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    m_FunctionInfo = term;
    // Drops the element kept from reading without a chart; otherwise, with a null term, SaveXML
    // would still write the old one.
    m_rawFunctionInfo.reset();
}

void repCondSection::SetLHSVariable(const std::shared_ptr<repVariable>& variable)
{
    m_LHSVariable = variable;
    m_rawLHSVarID.clear();
}

void repCondSection::SetRHSVariable(const std::shared_ptr<repVariable>& variable)
{
    m_RHSVariable = variable;
    m_rawRHSVarID.clear();
}

// ---------------------------------------------------------------------------
// Labels

QString repCondSection::Oper2String(int op)
{
    switch (op) {
    case kOpEqual:
        return QStringLiteral("=");
    case kOpGreater:
        return QStringLiteral(">");
    case kOpGreaterEqual:
        return QStringLiteral(">=");
    case kOpLess:
        return QStringLiteral("<");
    case kOpLessEqual:
        return QStringLiteral("<=");
    case kOpNotEqual:
        return QStringLiteral("<>");
    case kOpIs:
        // The word needs its own spaces because Label joins the parts without any: "Door" and
        // "open" become "Door is open", whereas the signs give "Door=open".
        return QStringLiteral(" is ");
    default:
        // kOpNone and unknown codes give no text, so the two sides of a label then stand directly
        // next to each other.
        return QString();
    }
}

QString repCondSection::objectName() const
{
    // An object that did not resolve has no name to show.
    if (!m_AppObject)
        return QString();
    // The class name is shown only when the object has a class; otherwise the object's own name
    // below is used.
    if (m_ShowClassName) {
        if (const std::shared_ptr<repClass> cls = m_AppObject->Class())
            return cls->Name();
    }
    return m_AppObject->strName();
}

QString repCondSection::Label(bool symbolic) const
{
    QString text;
    switch (m_SectionKind) {
    case kProperty:
        if (m_ShowObjectName)
            text = objectName();
        // A default property is not spelled out. With object "Lamp", property "Color", operator
        // kOpEqual and value "red" the label is "Lamp.Color=red", or "Lamp=red" when the property
        // is the default one.
        if (m_AppProperty && !m_AppProperty->IsDefault())
            text += QLatin1Char('.') + m_AppProperty->Name();
        break;
    case kVariable:
        text = m_LHSVariable ? m_LHSVariable->Name() : QString();
        break;
    case kSynchronization:
        text = (m_AppObject ? m_AppObject->strName() : QString()) + QStringLiteral(" synchronized");
        break;
    case kTime:
        text = QStringLiteral("Time");
        break;
    case kRandomChoice:
        // The stored number is the first share in percent and the second is what remains to 100:
        // 30 gives "SELECT(30:70)".
        text = QStringLiteral("SELECT(%1:%2)").arg(m_SelectProbability).arg(100 - m_SelectProbability);
        break;
    default:
        break;
    }
    if (m_SectionKind == kProperty || m_SectionKind == kVariable || m_SectionKind == kTime)
        text += Oper2String(m_Operator);
    // The time label is built from the left variable plus a delay, and a delay of "0" is left out:
    // with kOpGreaterEqual, variable "t" and value "3" it reads "Time>=t + 3", with value "0" just
    // "Time>=t".
    if (m_SectionKind == kTime) {
        text += m_LHSVariable ? m_LHSVariable->Name() : QString();
        if (m_Value != QLatin1String("0"))
            text += QStringLiteral(" + ") + RHSLabel(symbolic);
    }
    // Free text comes out here too: its switch case adds nothing, so its whole label is the
    // right-hand side. Time has already added its delay above, and a random choice has no
    // right-hand side to show.
    if (m_SectionKind != kTime && m_SectionKind != kRandomChoice)
        text += RHSLabel(symbolic);
    return text;
}

QString repCondSection::RHSLabel(bool symbolic) const
{
    // Without `symbolic`, function terms and variables show m_Value, which is their value as of
    // the last ReComputeValue and not a fresh one.
    switch (m_RHSKind) {
    case kRHSValue:
        return m_Value;
    case kRHSFunction:
        // Without a term (one that did not resolve) the last value shows.
        return symbolic && m_FunctionInfo ? m_FunctionInfo->Label(true) : m_Value;
    case kRHSVariable:
        return symbolic && m_RHSVariable ? m_RHSVariable->Name() : m_Value;
    default:
        return QString();
    }
}

// ---------------------------------------------------------------------------
// XML

QString repCondSection::LoadXML(const QDomElement& element, const repLSC* chart, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    QString error;
    // The fields are gathered in this local section, so that an error return leaves the current
    // one unchanged. The final assignment replaces every member, including the class name flag and
    // the kept evaluation result, which return to their defaults.
    repCondSection read;
    const std::optional<int> id = requiredInt(element, QStringLiteral("ID"), &error);
    if (!id)
        return error;
    read.m_ID = *id;
    const std::optional<int> kind = requiredInt(element, QStringLiteral("SectionKind"), &error);
    if (!kind)
        return error;
    read.m_SectionKind = *kind;

    const QDomElement objID = xml::FirstDescendant(element, QStringLiteral("ObjID"));
    if (!objID.isNull()) {
        // An object the application lacks does not make the reading fail; its ID is kept as text,
        // so it can be saved again or resolved later by BindTo.
        read.m_AppObject = app.GetAppObjectByID(objID.text());
        if (!read.m_AppObject)
            read.m_rawObjID = objID.text();
    }
    // A synchronization section names its object only.
    if (*kind == kSynchronization) {
        *this = read;
        return QString();
    }

    // SaveXML writes Operator and SelectProbability only for the kinds that use them, so their
    // absence is normal. Both calls share one error string, which is tested once after the second.
    read.m_Operator = optionalInt(element, QStringLiteral("Operator"), kOpEqual, &error);
    read.m_SelectProbability = optionalInt(element, QStringLiteral("SelectProbability"), 0, &error);
    if (!error.isEmpty())
        return error;
    const QDomElement value = xml::FirstDescendant(element, QStringLiteral("strValue"));
    if (value.isNull())
        return QStringLiteral("A condition section lacks its strValue.");
    read.SetValue(value.text());
    // Required even for free text, which is why SaveXML writes strValue and RHSKind for every kind
    // except synchronization.
    const std::optional<int> rhsKind = requiredInt(element, QStringLiteral("RHSKind"), &error);
    if (!rhsKind)
        return error;
    read.m_RHSKind = *rhsKind;
    // A free section holds its text only.
    if (*kind == kFreeText) {
        *this = read;
        return QString();
    }

    const QDomElement propID = xml::FirstDescendant(element, QStringLiteral("PropID"));
    if (!propID.isNull()) {
        const std::optional<int> number = xml::ParseInt(propID.text());
        // A property can only be looked up through its object. When the object did not resolve,
        // the number is unreadable or the object has no such property, the text is kept instead.
        if (read.m_AppObject && number)
            read.m_AppProperty = read.m_AppObject->GetPropertyByID(*number);
        if (!read.m_AppProperty)
            read.m_rawPropID = propID.text();
        const QDomElement show = xml::FirstDescendant(element, QStringLiteral("ShowObjectName"));
        const std::optional<bool> shown = show.isNull() ? std::nullopt : xml::ParseBool(show.text());
        // Once a PropID is present the flag is mandatory, and a missing and an unreadable one give
        // the same error.
        if (!shown)
            return QStringLiteral("A condition section lacks a readable ShowObjectName.");
        read.m_ShowObjectName = *shown;
    }

    // Shared by both variable references. Without a chart, or when the number names none of its
    // variables, the text goes to `raw`; a missing element leaves both outputs empty.
    const auto readVariable = [chart, &element](const QString& name, std::shared_ptr<repVariable>* variable,
                                                QString* raw) {
        const QDomElement found = xml::FirstDescendant(element, name);
        if (found.isNull())
            return;
        const std::optional<int> number = xml::ParseInt(found.text());
        if (chart && number)
            *variable = ChartHooks::Get().SymbolTable().GetVariableByID(*chart, *number);
        if (!*variable)
            *raw = found.text();
    };
    readVariable(QStringLiteral("LHSVarID"), &read.m_LHSVariable, &read.m_rawLHSVarID);
    readVariable(QStringLiteral("RHSVarID"), &read.m_RHSVariable, &read.m_rawRHSVarID);

    const QDomElement function = xml::FirstDescendant(element, QStringLiteral("FunctionInfo"));
    if (!function.isNull()) {
        if (chart) {
            auto term = std::make_shared<repFunctionInfo>();
            // Unlike an unresolved object, property or variable, a term that fails to load makes
            // the whole section fail.
            const QString termError = term->LoadXML(*chart, function);
            if (!termError.isEmpty())
                return termError;
            read.m_FunctionInfo = term;
        } else {
            // The element belongs to the document being read, so a deep copy is imported into a
            // document of its own, which the section can hold after the source is gone.
            auto raw = std::make_shared<QDomDocument>();
            raw->appendChild(raw->importNode(function, true));
            read.m_rawFunctionInfo = raw;
        }
    }
    *this = read;
    return QString();
}

void repCondSection::BindTo(const repApplication& app)
{
    // Both identifiers are taken before any member changes, since they come from the items about
    // to be replaced. If the new application lacks object "A" with property 7, the section then
    // holds the texts "A" and "7", and a later call with an application that has them resolves
    // both again.
    const QString objectID = ObjectID();
    const QString propertyText = m_AppProperty ? QString::number(m_AppProperty->ID()) : m_rawPropID;
    m_AppObject = objectID.isEmpty() ? nullptr : app.GetAppObjectByID(objectID);
    m_rawObjID = m_AppObject ? QString() : objectID;
    const auto number = xml::ParseInt(propertyText);
    // The property is looked up on the newly bound object; keeping the old pointer would leave it
    // tied to the previous application's model. Variables and the function term are not touched
    // here.
    m_AppProperty = m_AppObject && number ? m_AppObject->GetPropertyByID(*number) : nullptr;
    m_rawPropID = m_AppProperty ? QString() : propertyText;
    // What the last evaluation found was read from the items held before.
    m_kept = KeptRead{};
}

QString repCondSection::PropIDText() const
{
    if (m_SectionKind != kProperty)
        return QString();
    return m_AppProperty ? xml::NumberText(m_AppProperty->ID()) : m_rawPropID;
}

QDomElement repCondSection::SaveXML(QDomDocument& doc) const
{
    QDomElement section = doc.createElement(kElement);
    xml::AppendNumber(doc, section, QStringLiteral("ID"), m_ID);
    xml::AppendNumber(doc, section, QStringLiteral("SectionKind"), m_SectionKind);
    // ObjectID covers both forms, so an object that did not resolve is written with the ID that
    // was read.
    if (!ObjectID().isEmpty())
        xml::AppendText(doc, section, QStringLiteral("ObjID"), ObjectID());
    if (m_SectionKind == kProperty || m_SectionKind == kVariable || m_SectionKind == kTime)
        xml::AppendNumber(doc, section, QStringLiteral("Operator"), m_Operator);
    if (m_SectionKind == kRandomChoice)
        xml::AppendNumber(doc, section, QStringLiteral("SelectProbability"), m_SelectProbability);
    // LoadXML stops after the object for a synchronization section and would not look at these.
    if (m_SectionKind != kSynchronization) {
        xml::AppendText(doc, section, QStringLiteral("strValue"), m_Value);
        xml::AppendNumber(doc, section, QStringLiteral("RHSKind"), m_RHSKind);
    }
    if (m_SectionKind == kProperty) {
        if (const QString property = PropIDText(); !property.isEmpty())
            xml::AppendText(doc, section, QStringLiteral("PropID"), property);
        // Written alongside PropID because LoadXML refuses a PropID without it.
        xml::AppendBool(doc, section, QStringLiteral("ShowObjectName"), m_ShowObjectName);
    }
    // The variable's current ID wins; the text read earlier is written only while no variable is
    // set.
    if (m_LHSVariable)
        xml::AppendNumber(doc, section, QStringLiteral("LHSVarID"), m_LHSVariable->ID());
    else if (!m_rawLHSVarID.isEmpty())
        xml::AppendText(doc, section, QStringLiteral("LHSVarID"), m_rawLHSVarID);
    if (m_RHSVariable)
        xml::AppendNumber(doc, section, QStringLiteral("RHSVarID"), m_RHSVariable->ID());
    else if (!m_rawRHSVarID.isEmpty())
        xml::AppendText(doc, section, QStringLiteral("RHSVarID"), m_rawRHSVarID);
    // The kept element belongs to another document, and importNode makes a deep copy for this one.
    // The original stays in place, so the section can be saved any number of times.
    if (m_FunctionInfo)
        section.appendChild(m_FunctionInfo->SaveXML(doc));
    else if (m_rawFunctionInfo)
        section.appendChild(doc.importNode(m_rawFunctionInfo->documentElement(), true));
    return section;
}

// ---------------------------------------------------------------------------
// Values and variables

void repCondSection::ReComputeValue()
{
    // Free text must be left out explicitly: its m_Value is the text itself, not the result of a
    // term or variable.
    if (m_SectionKind == kFreeText || m_SectionKind == kSynchronization || m_SectionKind == kRandomChoice)
        return;
    // When the term or variable is missing, neither branch applies and the last value stays.
    if (m_RHSKind == kRHSFunction && m_FunctionInfo)
        SetValue(m_FunctionInfo->ApplyFunction());
    else if (m_RHSKind == kRHSVariable && m_RHSVariable)
        SetValue(m_RHSVariable->Value());
}

std::optional<double> repCondSection::ValueWholeNumber() const
{
    // The outer optional tells whether m_Value has been examined, the inner one whether it is a
    // number. A text such as "red" is therefore also examined only once, until SetValue resets the
    // outer one.
    if (!m_valueNumber)
        m_valueNumber = numbers::WholeNumberOf(m_Value);
    return *m_valueNumber;
}

void repCondSection::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    if (m_SectionKind == kFreeText || m_SectionKind == kSynchronization || m_SectionKind == kRandomChoice)
        return;
    const int id = variable.ID();
    // The left variable counts only for the variable and time kinds. Going through the setter also
    // clears the leftover ID text, and a null replacement removes the reference altogether.
    if ((m_SectionKind == kVariable || m_SectionKind == kTime) && m_LHSVariable && m_LHSVariable->ID() == id)
        SetLHSVariable(replacement);
    // Not an alternative to the test above: a section with the same variable on both sides gets
    // both replaced.
    if (m_RHSKind == kRHSVariable && m_RHSVariable && m_RHSVariable->ID() == id)
        SetRHSVariable(replacement);
    if (m_RHSKind == kRHSFunction && m_FunctionInfo)
        m_FunctionInfo->ReplaceVar(variable, replacement);
}

int repCondSection::UsesVariable(const repVariable& variable) const
{
    const int id = variable.ID();
    // Asked first because use in a function term outranks direct use: a section with the variable
    // on the left and in its term reports Argument.
    if (m_RHSKind == kRHSFunction && m_FunctionInfo && m_FunctionInfo->UsesVariable(variable))
        return VariableUse::Argument;
    if ((m_SectionKind == kVariable || m_SectionKind == kTime) && m_LHSVariable && m_LHSVariable->ID() == id)
        return VariableUse::Direct;
    if (m_RHSKind == kRHSVariable && m_RHSVariable && m_RHSVariable->ID() == id)
        return VariableUse::Direct;
    return VariableUse::NotUsed;
}

int repCondSection::Variables() const
{
    // Must count in step with Variable, which walks the same three sources in the same order.
    // Neither looks at the section kind, and unresolved references are not counted.
    int count = 0;
    if (m_LHSVariable)
        ++count;
    if (m_RHSVariable)
        ++count;
    if (m_FunctionInfo)
        count += m_FunctionInfo->Params();
    return count;
}

std::shared_ptr<repVariable> repCondSection::Variable(int index) const
{
    // The index is lowered by one for each variable passed over. With a left and a right variable
    // and a term of two parameters, Variables gives 4, and index 3 arrives at the term as
    // parameter 1.
    int n = index;
    if (m_LHSVariable) {
        if (n == 1)
            return m_LHSVariable;
        --n;
    }
    if (m_RHSVariable) {
        if (n == 1)
            return m_RHSVariable;
        --n;
    }
    // Reached without a term only when the index matches neither variable, so it counts as a
    // caller's error, is reported and yields nullptr.
    if (!m_FunctionInfo) {
        ReportInternalError(QStringLiteral("Variable"), QStringLiteral("repCondSection"),
                            QStringLiteral("Trying to get a variable from a section without variables!"));
        return nullptr;
    }
    return m_FunctionInfo->Param(n);
}

std::shared_ptr<repCondSection> repCondSection::Clone(const repLSC& target) const
{
    auto copy = CopyMemory::Make<repCondSection>(target.PartBlocks());
    copy->m_ID = m_ID;
    copy->m_AppObject = m_AppObject;
    copy->m_SectionKind = m_SectionKind;
    copy->m_Operator = m_Operator;
    copy->m_SelectProbability = m_SelectProbability;
    copy->m_RHSKind = m_RHSKind;
    // SetValue rather than a plain assignment, so the number derived from the value is worked out
    // anew for the copy.
    copy->SetValue(m_Value);
    copy->m_AppProperty = m_AppProperty;
    copy->m_ShowObjectName = m_ShowObjectName;
    // The term gets its own copy, since ReplaceVar on one section would otherwise change the other
    // one's term as well.
    if (m_FunctionInfo)
        copy->m_FunctionInfo = m_FunctionInfo->Clone(target);
    // A variable the table refuses to make in the target keeps its ID.
    const auto cloneVariable = [&target](const std::shared_ptr<repVariable>& variable,
                                         const QString& raw, std::shared_ptr<repVariable>* to, QString* toRaw) {
        // An empty reference passes on the text it holds, so an unresolved ID survives copying.
        if (!variable) {
            *toRaw = raw;
            return;
        }
        *to = variable->Clone(target);
        if (!*to)
            *toRaw = QString::number(variable->ID());
    };
    cloneVariable(m_LHSVariable, m_rawLHSVarID, &copy->m_LHSVariable, &copy->m_rawLHSVarID);
    cloneVariable(m_RHSVariable, m_rawRHSVarID, &copy->m_RHSVariable, &copy->m_rawRHSVarID);
    copy->m_rawObjID = m_rawObjID;
    copy->m_rawPropID = m_rawPropID;
    // This document is shared instead of copied, which works because it is held as const and
    // SaveXML only takes copies from it.
    copy->m_rawFunctionInfo = m_rawFunctionInfo;
    return copy;
}

} // namespace korrin
