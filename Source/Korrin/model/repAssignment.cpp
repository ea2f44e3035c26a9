/*
 * Gives a chart variable a value from a function term, an object's property, a literal or the
 * clock, and keeps the instances it spans. LoadXML resolves the numbers in an element to live
 * references and, for the variable and the source, holds the text of those that fail. The setters
 * clear that text, while SaveXML and the label fall back on it. Participants and the enclosing
 * construct are weak links, so each use locks them and copes with ones that have gone. LoadXML and
 * Clone look both up in the chart at once, so the chart must hold them beforehand. Adding a
 * participant registers no location; AddElemLocations does that separately.
 */
#include "repAssignment.h"

#include "ChartHooks.h"
#include "ChartXml.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repAbsInstance.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSubLSC.h"
#include "repSymbolTable.h"
#include "repVariable.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repClock.h"
#include "application/repFunctionInfo.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

repAssignment::repAssignment() = default;
repAssignment::~repAssignment() = default;

// Passing null also discards the held text, so afterwards the assignment has no object at all and
// SaveXML writes no AppObjID. The property is left as it was.
void repAssignment::SetAppObject(const std::shared_ptr<IAppObject>& object)
{
    m_AppObject = object;
    m_rawAppObjID.clear();
}

void repAssignment::SetAppProperty(const std::shared_ptr<repProperty>& property)
{
    m_AppProperty = property;
    m_rawProperty.clear();
}

void repAssignment::SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    m_FuncInfo = term;
    m_rawFunctionInfo.clear();
}

// The held text goes even when the new target is null; SaveXML then writes "0" as VarID, not the
// number once read.
void repAssignment::SetVariable(const std::shared_ptr<repVariable>& variable)
{
    m_Variable = variable;
    m_rawVarID.clear();
}

// ---------------------------------------------------------------------------
// Participants

std::shared_ptr<repInstance> repAssignment::Instance(int index) const
{
    // Indexes count from 1, so with three participants 1 to 3 are valid and 3 reads slot 2. A
    // valid index can still give nullptr, when the instance behind the weak link no longer exists.
    if (index < 1 || index > Instances())
        return nullptr;
    return m_participants[static_cast<std::size_t>(index - 1)].lock();
}

bool repAssignment::AddInstance(const std::shared_ptr<repInstance>& instance)
{
    if (!instance)
        return false;
    // Testing for a repeat before the limit lets an instance that already takes part succeed even
    // when the list is full. This also keeps the IDs in the list distinct, which DeleteInstance
    // relies on when it stops at the first match.
    if (InstanceParticipates(*instance))
        return true;
    if (Instances() >= kMaxParticipants) {
        Prompts::Warning(QStringLiteral("An assignment cannot span more than %1 instances.").arg(kMaxParticipants),
                         QStringLiteral("Illegal Operation"));
        return false;
    }
    m_participants.push_back(instance);
    return true;
}

void repAssignment::DeleteInstance(const repInstance& instance)
{
    for (auto it = m_participants.begin(); it != m_participants.end(); ++it) {
        // The lock keeps the instance alive while its location is removed and its entry erased.
        auto participant = it->lock();
        if (participant && participant->IDText() == instance.IDText()) {
            participant->DeleteLocation(*this);
            m_participants.erase(it);
            // Leaving at once matters, because the erase has invalidated the iterator.
            return;
        }
    }
}

bool repAssignment::InstanceParticipates(const repInstance& instance) const
{
    // Compares ID texts, not pointers, so another object with the same ID counts as the same
    // participant. Links whose instance has gone match nothing.
    for (const auto& weak : m_participants) {
        auto participant = weak.lock();
        if (participant && participant->IDText() == instance.IDText())
            return true;
    }
    return false;
}

bool repAssignment::AbsInstanceParticipates(const repAbsInstance& absInstance) const
{
    for (const auto& weak : m_participants) {
        auto participant = weak.lock();
        if (participant && absInstance.ContainsInstance(*participant))
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Label and value

QString repAssignment::objectName() const
{
    // With no object resolved, the label shows the ID text read from the file.
    if (!m_AppObject)
        return m_rawAppObjID;
    // The first participant that stands for the object decides: a symbolic
    // one shows the object's class.
    for (const auto& weak : m_participants) {
        auto participant = weak.lock();
        // Passes over participants that have gone, stand for another object or are not symbolic.
        // If none is left, the object's own name is used.
        if (!participant || participant->AppObjectID() != m_AppObject->ID() || !participant->Symbolic())
            continue;
        if (auto cls = m_AppObject->Class())
            return cls->Name();
        // A symbolic participant whose object has no class ends the search, and the object's name
        // is shown.
        break;
    }
    return m_AppObject->strName();
}

// A target named x with the literal 5 gives "x := 5". Parts that are not set leave gaps: without a
// target the text begins with " := ", and a function assignment without a term ends after it. A
// property assignment whose references both failed to resolve shows the raw texts, such as "x :=
// 4.7" for object 4 and property 7.
QString repAssignment::Label() const
{
    QString label = (m_Variable ? m_Variable->Name() : QString()) + QStringLiteral(" := ");
    switch (m_AssignmentKind) {
    case kFunction:
        return label + (m_FuncInfo ? m_FuncInfo->Label(true) : QString());
    case kProperty:
        return label + objectName() + QLatin1Char('.') + (m_AppProperty ? m_AppProperty->Name() : m_rawProperty);
    case kTime:
        return label + QStringLiteral("Time");
    default:
        return label + m_Value;
    }
}

// Each case returns only when its source can be reached; otherwise control falls out of the switch
// to the stored value. A missing object, property, term or clock therefore keeps the last value
// and does not blank it.
QString repAssignment::ComputedValue() const
{
    switch (m_AssignmentKind) {
    case kFunction:
        if (m_FuncInfo)
            return m_FuncInfo->ApplyFunction();
        break;
    case kProperty:
        if (m_AppObject && m_AppProperty)
            return utlAppMgrUtils().GetObjValue(*m_AppObject, *m_AppProperty);
        break;
    case kTime: {
        auto clock = Singletons::Get<repRepository>().Clock();
        // The time is read as the clock's property number 1, through the same call as any object's
        // property.
        auto time = clock ? clock->GetPropertyByID(1) : nullptr;
        if (time)
            return utlAppMgrUtils().GetObjValue(*clock, *time);
        break;
    }
    default:
        break;
    }
    return m_Value;
}

// ---------------------------------------------------------------------------
// File element

QString repAssignment::LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    const QString what = QStringLiteral("assignment");
    QString error;
    // Everything is read into locals first and reaches the members only at the end, so an early
    // return leaves the assignment untouched.
    int id = 0;
    int displayOrder = 0;
    int position = 0;
    QString varText;
    QString value;
    int kind = 0;
    // The tests stop at the first one that fails, so the error names the first missing or bad
    // field in this order.
    if (!chartxml::RequiredShort(element, QStringLiteral("ID"), what, &id, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("DisplayOrder"), what, &displayOrder, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Position"), what, &position, &error))
        return error;
    std::shared_ptr<repSubLSC> owner;
    if (const auto ownerID = chartxml::OptionalShort(element, QStringLiteral("OwnerSubLSC")))
        owner = lsc.GetSubLSCByID(*ownerID);
    // Records the reference text when the lookup above found no construct. Such a reference does
    // not make the reading fail.
    const std::optional<QString> unresolvedOwner =
        UnresolvedRefText(element, QStringLiteral("OwnerSubLSC"), owner != nullptr);
    if (!chartxml::RequiredText(element, QStringLiteral("VarID"), what, &varText, &error)
        || !chartxml::RequiredText(element, QStringLiteral("strValue"), what, &value, &error)
        || !chartxml::RequiredInt(element, QStringLiteral("Kind"), what, &kind, &error))
        return error;

    std::shared_ptr<repVariable> variable;
    // Text that is not a number is treated like a number without a variable: the target stays null
    // and the text is kept below.
    if (const auto varID = xml::ParseInt(varText))
        variable = ChartHooks::Get().SymbolTable().GetVariableByID(lsc, *varID);

    // The source: only the elements of the kind read are looked at.
    std::shared_ptr<repFunctionInfo> term;
    QString rawTerm;
    std::shared_ptr<IAppObject> object;
    std::shared_ptr<repProperty> property;
    QString objectText;
    QString propertyText;
    if (kind == kFunction) {
        const QDomElement termElement = xml::FirstDescendant(element, QStringLiteral("FunctionInfo"));
        if (!termElement.isNull()) {
            // The term is read into a fresh object, so a failed reading leaves no half-filled term
            // behind; the whole element is kept as text for SaveXML instead.
            auto read = std::make_shared<repFunctionInfo>();
            if (read->LoadXML(lsc, termElement).isEmpty())
                term = read;
            else
                rawTerm = xml::ElementText(termElement);
        }
    } else if (kind == kProperty) {
        const QDomElement objectElement = xml::FirstDescendant(element, QStringLiteral("AppObjID"));
        if (!objectElement.isNull()) {
            objectText = objectElement.text();
            object = app.GetAppObjectByID(objectText);
        }
        const QDomElement propertyElement = xml::FirstDescendant(element, QStringLiteral("Property"));
        if (!propertyElement.isNull()) {
            propertyText = propertyElement.text();
            const auto number = xml::ParseInt(propertyText);
            // A property number has meaning only within its object. When the object is unknown,
            // the property stays unresolved too and its text is kept, so BindTo can try both again
            // later.
            if (object && number)
                property = object->GetPropertyByID(*number);
        }
    }

    std::vector<std::weak_ptr<repInstance>> participants;
    // One the chart lacks is kept for the specification's check.
    QStringList unresolved;
    const QDomElement list = xml::FirstDescendant(element, QStringLiteral("InstanceIDs"));
    if (!list.isNull()) {
        for (const QDomElement& instID : chartxml::DescendantsNamed(list, QStringLiteral("InstID"))) {
            const auto number = xml::ParseInt(instID.text());
            auto instance = number ? lsc.GetInstanceByID(*number) : nullptr;
            if (!instance) {
                // Each unresolved text is recorded once, however often the list repeats it.
                if (!unresolved.contains(instID.text()))
                    unresolved << instID.text();
                continue;
            }
            // Repeats are dropped before the limit is tested: 30 distinct instances plus a second
            // mention of one of them still load, while a 31st distinct one fails the reading.
            // Entries that name no instance do not count towards the limit.
            bool known = false;
            for (const auto& weak : participants)
                known = known || weak.lock()->IDText() == instance->IDText();
            if (known)
                continue;
            if (static_cast<int>(participants.size()) >= kMaxParticipants)
                return QStringLiteral("The assignment %1 spans more than %2 instances.").arg(id).arg(kMaxParticipants);
            participants.push_back(instance);
        }
    }

    // Nothing can fail from here on. The source members are all overwritten, including those the
    // new kind does not use, so nothing of an earlier source survives a second reading. For the
    // target, object and property, either the reference or its text is stored, not both. The
    // execution mode and breakpoint are not touched.
    m_ID = id;
    m_DisplayOrder = displayOrder;
    m_Position = position;
    m_OwnerSubLSC = owner;
    m_Variable = variable;
    m_rawVarID = variable ? QString() : varText;
    m_Value = value;
    m_AssignmentKind = kind;
    m_FuncInfo = term;
    m_rawFunctionInfo = rawTerm;
    m_AppObject = object;
    m_rawAppObjID = object ? QString() : objectText;
    m_AppProperty = property;
    m_rawProperty = property ? QString() : propertyText;
    m_participants = std::move(participants);
    m_unresolvedInstances = std::move(unresolved);
    m_unresolvedConstructs = UnresolvedConstructRefs::Held({unresolvedOwner, {}, {}});
    return QString();
}

void repAssignment::BindTo(const repApplication& app)
{
    if (m_AssignmentKind != kProperty)
        return;
    // Both texts must be taken before the members change, because they are derived from the
    // currently held object and property. Read afterwards, a number that the new application lacks
    // would be lost.
    const QString objectText = ObjectIDText();
    const QString propertyText = PropertyText();
    m_AppObject = objectText.isEmpty() ? nullptr : app.GetAppObjectByID(objectText);
    m_rawAppObjID = m_AppObject ? QString() : objectText;
    const auto number = xml::ParseInt(propertyText);
    // If property 7 was held and the new object has no property 7, the reference becomes null and
    // "7" is kept as text. A later call with an application that has it finds it again.
    m_AppProperty = m_AppObject && number ? m_AppObject->GetPropertyByID(*number) : nullptr;
    m_rawProperty = m_AppProperty ? QString() : propertyText;
}

QString repAssignment::PropertyText() const
{
    if (m_AssignmentKind != kProperty)
        return QString();
    return m_AppProperty ? QString::number(m_AppProperty->ID()) : m_rawProperty;
}

QString repAssignment::ObjectIDText() const
{
    if (m_AssignmentKind != kProperty)
        return QString();
    return m_AppObject ? m_AppObject->ID() : m_rawAppObjID;
}

QDomElement repAssignment::SaveXML(QDomDocument& doc) const
{
    QDomElement assignment = doc.createElement(QStringLiteral("Assignment"));
    xml::AppendNumber(doc, assignment, QStringLiteral("ID"), m_ID);
    xml::AppendNumber(doc, assignment, QStringLiteral("DisplayOrder"), m_DisplayOrder);
    xml::AppendNumber(doc, assignment, QStringLiteral("Position"), m_Position);
    // The element is left out when there is no enclosing construct, or when it no longer exists;
    // LoadXML treats it as optional.
    if (auto owner = OwnerSubLSC())
        xml::AppendNumber(doc, assignment, QStringLiteral("OwnerSubLSC"), owner->ID());
    // Without a target (none ever set) "0", which names no variable.
    const QString varText = m_Variable ? QString::number(m_Variable->ID())
                                       : (m_rawVarID.isEmpty() ? QStringLiteral("0") : m_rawVarID);
    xml::AppendText(doc, assignment, QStringLiteral("VarID"), varText);
    xml::AppendText(doc, assignment, QStringLiteral("strValue"), m_Value);
    xml::AppendNumber(doc, assignment, QStringLiteral("Kind"), m_AssignmentKind);
    if (m_AssignmentKind == kFunction) {
        // A live term takes precedence over the text kept from the file.
        if (m_FuncInfo) {
            assignment.appendChild(m_FuncInfo->SaveXML(doc));
        } else if (!m_rawFunctionInfo.isEmpty()) {
            const auto raw = xml::LoadText(m_rawFunctionInfo);
            // The text is parsed into a document of its own, so its root is imported as a deep
            // copy before it can join this one. Text that does not parse is left out.
            if (raw.ok())
                assignment.appendChild(doc.importNode(raw.document.documentElement(), true));
        }
    } else if (m_AssignmentKind == kProperty) {
        const QString objectText = ObjectIDText();
        if (!objectText.isEmpty())
            xml::AppendText(doc, assignment, QStringLiteral("AppObjID"), objectText);
        const QString propertyText = PropertyText();
        if (!propertyText.isEmpty())
            xml::AppendText(doc, assignment, QStringLiteral("Property"), propertyText);
    }
    // The list element is written even with no participants. Those that no longer exist are
    // skipped.
    QDomElement list = xml::AppendText(doc, assignment, QStringLiteral("InstanceIDs"), QString());
    for (const auto& weak : m_participants) {
        if (auto participant = weak.lock())
            xml::AppendText(doc, list, QStringLiteral("InstID"), participant->IDText());
    }
    return assignment;
}

// ---------------------------------------------------------------------------
// ILSCElement

int repAssignment::Kind() const
{
    return LSCKind::Assignment;
}

void repAssignment::AddElemLocations()
{
    // Needs the assignment to be owned by a shared_ptr already, so this must not be called from a
    // constructor or on a stack object.
    auto self = shared_from_this();
    for (const auto& weak : m_participants) {
        if (auto participant = weak.lock())
            participant->AddLocation(self);
    }
    // After the participants, the enclosing construct registers its own locations again.
    // RemoveElemLocations has no matching step and leaves the construct alone.
    if (auto owner = OwnerSubLSC())
        owner->AddElemLocations();
}

void repAssignment::RemoveElemLocations()
{
    for (const auto& weak : m_participants) {
        if (auto participant = weak.lock())
            participant->DeleteLocation(*this);
    }
}

// The target chart must already hold the counterparts of the construct and participants, since
// links to ones it lacks are dropped from the copy. The copy is not yet known to its instances;
// AddElemLocations has to be called on it for that.
std::shared_ptr<ILSCElement> repAssignment::Clone(repLSC& target) const
{
    auto copy = CopyMemory::Make<repAssignment>(target.PartBlocks());
    copy->m_ID = m_ID;
    copy->m_AssignmentKind = m_AssignmentKind;
    if (m_Variable) {
        copy->m_Variable = m_Variable->Clone(target);
        // A table that refuses the copy's variable leaves its ID to be
        // written back.
        if (!copy->m_Variable)
            copy->m_rawVarID = QString::number(m_Variable->ID());
    } else {
        copy->m_rawVarID = m_rawVarID;
    }
    if (m_FuncInfo)
        copy->m_FuncInfo = m_FuncInfo->Clone(target);
    copy->m_rawFunctionInfo = m_rawFunctionInfo;
    copy->m_AppObject = m_AppObject;
    copy->m_AppProperty = m_AppProperty;
    copy->m_rawAppObjID = m_rawAppObjID;
    copy->m_rawProperty = m_rawProperty;
    copy->m_Value = m_Value;
    copy->m_Position = m_Position;
    copy->m_DisplayOrder = m_DisplayOrder;
    copy->m_BreakPoint = m_BreakPoint;
    if (auto owner = OwnerSubLSC())
        copy->m_OwnerSubLSC = target.GetSubLSCByID(owner->ID());
    for (const auto& weak : m_participants) {
        auto participant = weak.lock();
        // Matched by ID, so the copy points at the target's instances and not at this chart's.
        auto counterpart = participant ? target.GetInstanceByID(participant->ID()) : nullptr;
        if (counterpart)
            copy->AddInstance(counterpart);
    }
    return copy;
}

// ---------------------------------------------------------------------------
// IgrpElem

int repAssignment::GrpKind() const
{
    return korrin::GrpKind::Assignment;
}

bool repAssignment::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete || option == MenuOption::UnifyVariables
        || option == MenuOption::ToggleBreakpoint;
}

// ---------------------------------------------------------------------------
// IContentOwner

int repAssignment::UsesVariable(const repVariable& variable) const
{
    // Variables are compared by ID, and the target is tested first so that it takes precedence
    // over a use as an argument.
    if (m_Variable && m_Variable->ID() == variable.ID())
        return VariableUse::Target;
    if (m_AssignmentKind == kFunction && m_FuncInfo && m_FuncInfo->UsesVariable(variable))
        return VariableUse::Argument;
    return VariableUse::NotUsed;
}

void repAssignment::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    if (m_AssignmentKind == kFunction && m_FuncInfo)
        m_FuncInfo->ReplaceVar(variable, replacement);
}

int repAssignment::Variables() const
{
    // The target is counted even when it is not set, so Variable(1) may be nullptr within the
    // range.
    return m_FuncInfo ? 1 + m_FuncInfo->Params() : 1;
}

std::shared_ptr<repVariable> repAssignment::Variable(int index) const
{
    if (index == 1)
        return m_Variable;
    // Index 1 is the target, which shifts the arguments by one: with two arguments there are three
    // variables, index 2 gives Param(1) and index 3 gives Param(2).
    if (m_FuncInfo && index >= 2 && index <= 1 + m_FuncInfo->Params())
        return m_FuncInfo->Param(index - 1);
    return nullptr;
}

} // namespace korrin
