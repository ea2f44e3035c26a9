/*
 * Implements a chart condition: its participating instances, its row and forbidden state, its
 * label, its copy for another chart and its XML form. The participants follow from the expression:
 * RefreshInstances rebuilds them from the objects the sections name, then puts the condition's
 * locations on them and hands them to the enclosing construct. Participants and constructs are
 * held by weak links, so a link whose target has gone is skipped wherever the list is walked.
 * LoadXML and CloneCondition fill the list through AddInstance, which keeps it free of duplicates
 * and within its limit.
 */
#include "repCondition.h"

#include "clsForbiddenHeader.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repAbsInstance.h"
#include "repCondExpression.h"
#include "repCondSection.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubLSC.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/IAppObject.h"

#include <QDomDocument>
#include <QDomElement>

#include <optional>

namespace korrin {

namespace {

// A required whole number of the Condition element.
bool requiredInt(const QDomElement& element, const QString& name, int* value, QString* error)
{
    const QDomElement found = xml::FirstDescendant(element, name);
    // A missing element and an unreadable one both end as nullopt; the error text tells them apart
    // by testing the element again. *value is written only on success.
    const std::optional<int> read = found.isNull() ? std::nullopt : xml::ParseInt(found.text());
    if (!read) {
        *error = found.isNull() ? QStringLiteral("A condition lacks its %1.").arg(name)
                                : QStringLiteral("A condition has an unreadable %1: \"%2\".").arg(name, found.text());
        return false;
    }
    *value = *read;
    return true;
}

// An optional whole number; false (with *error set) only when present and
// unreadable.
bool optionalInt(const QDomElement& element, const QString& name, int* value, QString* error)
{
    // When the element is absent, *value keeps what the caller put there, so the caller's initial
    // value is the default.
    const QDomElement found = xml::FirstDescendant(element, name);
    if (found.isNull())
        return true;
    const std::optional<int> read = xml::ParseInt(found.text());
    if (!read) {
        *error = QStringLiteral("A condition has an unreadable %1: \"%2\".").arg(name, found.text());
        return false;
    }
    *value = *read;
    return true;
}

// The same contract as optionalInt, for a boolean: absent leaves *value alone, present but
// unreadable fails.
bool optionalBool(const QDomElement& element, const QString& name, bool* value, QString* error)
{
    const QDomElement found = xml::FirstDescendant(element, name);
    if (found.isNull())
        return true;
    const std::optional<bool> read = xml::ParseBool(found.text());
    if (!read) {
        *error = QStringLiteral("A condition has an unreadable %1: \"%2\".").arg(name, found.text());
        return false;
    }
    *value = *read;
    return true;
}

} // namespace

repCondition::repCondition() = default;
repCondition::repCondition(CopyMemory::Blocks* blocks)
    : m_instances(CopyMemory::Allocator<WeakLink<repInstance>>(blocks))
{
}
repCondition::~repCondition() = default;

repLSC* repCondition::RootLSC() const
{
    return m_RootLSC;
}

void repCondition::SetRootLSC(repLSC* chart)
{
    m_RootLSC = chart;
}

void repCondition::SetForbiddenScope(int scope)
{
    m_ForbiddenScope = scope;
    // One-way: a later change to another scope leaves the condition cold, since the earlier
    // temperature is not kept.
    if (scope == korrin::ForbiddenScope::PreChart)
        m_Temperature = korrin::Temperature::Cold;
}

int repCondition::ForbiddenPosition() const
{
    // A header at row 12 and a Position of 3 give row 15. Without a chart the header counts as row
    // 0, leaving the bare Position.
    const int header = m_RootLSC ? m_RootLSC->ForbiddenHeader()->Position() : 0;
    return header + m_Position;
}

int repCondition::DisplayPosition() const
{
    // Position means two things: an offset from the forbidden header for a forbidden condition, a
    // row of the chart itself for the others.
    return m_Forbidden ? ForbiddenPosition() : m_Position;
}

bool repCondition::SymbolicLabel() const
{
    return (m_RootLSC && m_RootLSC->TraceKind() == repLSC::kTraceSymbolic) || m_Symbolic;
}

QString repCondition::Label() const
{
    QString text;
    if (m_Expression) {
        for (int s = 1; s <= m_Expression->Sections(); ++s) {
            const auto section = m_Expression->Section(s);
            // The flag stays on the section between calls, so it is cleared first; otherwise a
            // section would go on showing the class name after its instance had turned exact.
            // Label is const, yet it changes the sections in this way.
            section->SetShowClassName(false);
            const auto object = section->AppObject();
            if (!object)
                continue;
            for (int i = 1; i <= Instances(); ++i) {
                const auto inst = Instance(i);
                if (inst && inst->Symbolic() && inst->AppObjectID() == object->ID())
                    section->SetShowClassName(true);
            }
        }
        // Built only after the loop, because the sections' class name flags have to be settled
        // before the expression puts its text together.
        text = m_Expression->Label(SymbolicLabel());
    }
    if (m_UseAssumption && m_RootLSC && m_RootLSC->DefaultAssumption())
        text += QStringLiteral(" (DEF)");
    return text;
}

bool repCondition::IsTimedCondition() const
{
    if (!m_Expression)
        return false;
    // One time section is enough, whatever the other sections are.
    for (int s = 1; s <= m_Expression->Sections(); ++s) {
        if (m_Expression->Section(s)->SectionKind() == repCondSection::kTime)
            return true;
    }
    return false;
}

// ---------------------------------------------------------------------------
// Instances

bool repCondition::AddInstance(const std::shared_ptr<repInstance>& instance)
{
    // Duplicates are refused before the limit is looked at, so adding a participant again to a
    // full condition fails quietly, with no warning.
    if (!instance || InstanceParticipates(*instance))
        return false;
    // With 29 entries the thirtieth still goes in; with 30 the next is refused. Entries whose
    // instance has gone count too, since Instances() is the size of the list.
    if (Instances() >= kMaxInstances) {
        Prompts::Warning(QStringLiteral("A condition cannot span more than %1 instances.").arg(kMaxInstances),
                         QStringLiteral("Illegal Operation"));
        return false;
    }
    m_instances.emplace_back() = instance;
    return true;
}

void repCondition::DeleteInstance(const repInstance& instance)
{
    for (auto it = m_instances.begin(); it != m_instances.end(); ++it) {
        const auto inst = it->lock();
        if (inst && inst->IDText() == instance.IDText()) {
            // Erasing invalidates the iterator, so the loop must end here. One match is enough, as
            // AddInstance lets each ID text in once. The expression is touched only when the
            // instance really took part.
            m_instances.erase(it);
            if (m_Expression)
                m_Expression->DeleteInstance(instance);
            return;
        }
    }
}

bool repCondition::InstanceParticipates(const repInstance& instance) const
{
    for (const auto& link : m_instances) {
        // Read in place, without taking a share. A link whose instance has gone matches nothing.
        const repInstance* inst = link.get();
        if (inst && inst->SameIDText(instance))
            return true;
    }
    return false;
}

bool repCondition::AbsInstanceParticipates(const repAbsInstance& abstractInstance) const
{
    for (const auto& weak : m_instances) {
        const auto inst = weak.lock();
        if (inst && abstractInstance.ContainsInstance(*inst))
            return true;
    }
    return false;
}

std::shared_ptr<repInstance> repCondition::Instance(int index) const
{
    // Indexes run from 1. Null comes back outside the range and also for an entry whose instance
    // has gone, so callers looping over 1..Instances() still have to test the result.
    if (index < 1 || index > Instances())
        return nullptr;
    return m_instances[static_cast<std::size_t>(index - 1)].lock();
}

void repCondition::RefreshInstances(bool possibleDelete)
{
    // Must come before the list is cleared: RemoveElemLocations walks the present participants,
    // and those dropped from the list could no longer be reached to take their locations away.
    if (!m_Forbidden)
        RemoveElemLocations();
    m_instances.clear();
    if (m_Expression && m_RootLSC) {
        for (int s = 1; s <= m_Expression->Sections(); ++s) {
            // The object's ID also when the object did not resolve: its
            // instance stands in the chart all the same.
            const QString objectID = m_Expression->Section(s)->ObjectID();
            // AddInstance turns away a null lookup and a repeated instance, so sections on objects
            // A, B and A give the participants A, B, in order of first mention.
            if (!objectID.isEmpty())
                AddInstance(m_RootLSC->GetInstanceByAppObjID(objectID));
        }
    }
    // A forbidden condition gets its participants rebuilt but puts no locations and passes nothing
    // to a construct.
    if (m_Forbidden)
        return;
    AddElemLocations();
    if (const auto owner = OwnerSubLSC()) {
        // The construct takes this condition's instances first and drops unused ones only
        // afterwards, when the rebuilt list shows what the condition still needs.
        owner->AddElemInstances(*this);
        if (possibleDelete)
            owner->DeleteUselessInstances();
    }
}

// ---------------------------------------------------------------------------
// ILSCElement

int repCondition::Kind() const
{
    return LSCKind::Condition;
}

void repCondition::AddElemLocations()
{
    const auto owner = OwnerSubLSC();
    // The first condition is recognised by standing directly after its construct: with the if-then
    // at display order 4, the condition at 5 puts no locations, while one at 6 puts its own.
    const bool firstOfIfThen = owner && owner->ElemKind() == ElementKind::IfThen
        && owner->DisplayOrder() == m_DisplayOrder - 1;
    if (!firstOfIfThen) {
        // Needs the condition to be owned by a shared_ptr already; on a plain object
        // shared_from_this throws std::bad_weak_ptr.
        const auto self = shared_from_this();
        for (const auto& weak : m_instances) {
            if (const auto inst = weak.lock())
                inst->AddLocation(self);
        }
    }
    // Runs for the first condition of an if-then as well, which has put no locations itself.
    if (owner)
        owner->AddElemLocations();
}

void repCondition::RemoveElemLocations()
{
    // Makes no exception for the first condition of an if-then, and leaves the construct's own
    // locations alone.
    for (const auto& weak : m_instances) {
        if (const auto inst = weak.lock())
            inst->DeleteLocation(*this);
    }
}

std::shared_ptr<ILSCElement> repCondition::Clone(repLSC& target) const
{
    return CloneCondition(target);
}

std::shared_ptr<repCondition> repCondition::CloneCondition(repLSC& target) const
{
    // The blocks are given twice: once for the condition itself, once for its constructor, which
    // hands them to the instance list. The execution mode and the unresolved references are not
    // copied.
    auto copy = CopyMemory::Make<repCondition>(target.PartBlocks(), target.PartBlocks());
    copy->m_ID = m_ID;
    copy->m_Temperature = m_Temperature;
    copy->m_Position = m_Position;
    copy->m_DisplayOrder = m_DisplayOrder;
    copy->m_Symbolic = m_Symbolic;
    copy->m_UseAssumption = m_UseAssumption;
    target.LinkPart(copy->m_RootLSC);
    if (m_Expression)
        copy->m_Expression = m_Expression->Clone(target);
    copy->m_BreakPoint = m_BreakPoint;
    // The constructs are read in place and linked in the target without
    // taking shares.
    if (const repSubLSC* owner = m_OwnerSubLSC.get())
        target.LinkCopiedSubLSC(copy->m_OwnerSubLSC, owner->ID());
    // Each live participant is replaced by its counterpart in the target. Links that have gone are
    // left out, so the copy's list can be shorter and its indexes can differ from the source's.
    for (const auto& link : m_instances) {
        if (const repInstance* inst = link.get())
            copy->AddInstance(target.CopiedLineRef(*inst));
    }
    copy->SetForbidden(m_Forbidden);
    copy->SetForbiddenLevel(m_ForbiddenLevel);
    // Goes through the setter, after the temperature was copied, so that a prechart condition
    // turns cold here even if it was read from a file as hot. Assigning the field would keep it
    // hot.
    copy->SetForbiddenScope(m_ForbiddenScope);
    if (const repSubLSC* sub = m_ForbiddenSubchart.get())
        target.LinkCopiedSubLSC(copy->m_ForbiddenSubchart, sub->ID());
    return copy;
}

// ---------------------------------------------------------------------------
// IgrpElem

int repCondition::GrpKind() const
{
    return korrin::GrpKind::Condition;
}

bool repCondition::SupportMenuOption(int option) const
{
    switch (option) {
    case MenuOption::Delete:
    case MenuOption::SymbolicAndExact:
        return true;
    // The temperature is fixed for a condition lying in the prechart and for a forbidden one whose
    // scope is the prechart; elsewhere it can be switched.
    case MenuOption::ColdAndHot: {
        const bool inPreChart = m_RootLSC && m_RootLSC->IsInPreChart(m_DisplayOrder);
        if (!m_Forbidden && inPreChart)
            return false;
        if (m_Forbidden && m_ForbiddenScope == korrin::ForbiddenScope::PreChart)
            return false;
        return true;
    }
    case MenuOption::ToggleBreakpoint:
        // Breakpoint and forbidden scope exclude each other: the first is offered only when the
        // condition is not forbidden, the second only when it is.
        return !m_Forbidden;
    case MenuOption::ForbiddenScope:
        return m_Forbidden;
    default:
        return false;
    }
}

// ---------------------------------------------------------------------------
// IContentOwner

int repCondition::UsesVariable(const repVariable& variable) const
{
    return m_Expression ? m_Expression->UsesVariable(variable) : VariableUse::NotUsed;
}

void repCondition::ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement)
{
    if (m_Expression)
        m_Expression->ReplaceVar(variable, replacement);
}

// The sections are read in place: play-out counts a condition's variables
// on every step it looks at the condition.
int repCondition::Variables() const
{
    int count = 0;
    if (m_Expression) {
        for (const auto& section : m_Expression->SectionList())
            count += section->Variables();
    }
    return count;
}

std::shared_ptr<repVariable> repCondition::Variable(int index) const
{
    if (!m_Expression || index < 1)
        return nullptr;
    // n counts down through the sections. With sections of 2, 0 and 3 variables, index 4 becomes 2
    // after the first, stays 2 after the second and picks the third section's second variable.
    // Index 6 runs past the end and gives nullptr.
    int n = index;
    for (const auto& section : m_Expression->SectionList()) {
        const int count = section->Variables();
        if (n <= count)
            return section->Variable(n);
        n -= count;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// XML

QString repCondition::LoadXML(const QDomElement& element, repLSC& lsc, const repApplication& app)
{
    // Its many values are found below it through one index.
    const xml::DescendantIndex fields(element);
    // Everything is read into locals first, and no member is assigned until the last check has
    // passed; a new field should be read up here too, so that a failed load leaves the condition
    // as it was.
    QString error;
    int id = 0;
    int displayOrder = 0;
    int position = 0;
    int temperature = 0;
    // Stops at the first failure, so the error names the first bad field in this order.
    if (!requiredInt(element, QStringLiteral("ID"), &id, &error)
        || !requiredInt(element, QStringLiteral("DisplayOrder"), &displayOrder, &error)
        || !requiredInt(element, QStringLiteral("Position"), &position, &error)
        || !requiredInt(element, QStringLiteral("Temperature"), &temperature, &error))
        return error;
    const QDomElement symbolicElement = xml::FirstDescendant(element, QStringLiteral("Symbolic"));
    const std::optional<bool> symbolic =
        symbolicElement.isNull() ? std::nullopt : xml::ParseBool(symbolicElement.text());
    if (!symbolic)
        return QStringLiteral("A condition lacks a readable Symbolic.");
    bool useAssumption = false;
    if (!optionalBool(element, QStringLiteral("UseDefaultAssumption"), &useAssumption, &error))
        return error;

    std::shared_ptr<repSubLSC> owner;
    int ownerID = 0;
    // Presence is noted apart from the value, because an ownerID of 0 alone would not tell an
    // absent reference from a written 0.
    const bool hasOwner = xml::HasDescendant(element, QStringLiteral("OwnerSubLSC"));
    if (!optionalInt(element, QStringLiteral("OwnerSubLSC"), &ownerID, &error))
        return error;
    // A construct the chart lacks is no error here: owner stays null and the reference is recorded
    // at the end.
    if (hasOwner)
        owner = lsc.GetSubLSCByID(ownerID);

    std::vector<std::shared_ptr<repInstance>> instances;
    // One the chart lacks is kept for the specification's check.
    QStringList unresolved;
    const QDomElement instanceIDs = xml::FirstDescendant(element, QStringLiteral("InstanceIDs"));
    for (const QDomElement& item : xml::ChildElements(instanceIDs)) {
        // Text that is no number is treated like an unknown ID. With only instance 3 in the chart,
        // the entries 3, 9, x, 9 give instance 3 and the unresolved texts "9" and "x".
        const std::optional<int> instanceID = xml::ParseInt(item.text());
        if (const auto inst = instanceID ? lsc.GetInstanceByID(*instanceID) : nullptr)
            instances.push_back(inst);
        else if (!unresolved.contains(item.text()))
            unresolved << item.text();
    }

    const QDomElement expressionElement = xml::FirstDescendant(element, QStringLiteral("Expression"));
    if (expressionElement.isNull())
        return QStringLiteral("A condition lacks its Expression.");
    // Read into a new object, so the present expression survives a failure.
    auto expression = std::make_shared<repCondExpression>();
    error = expression->LoadXML(expressionElement, &lsc, app);
    if (!error.isEmpty())
        return error;

    bool forbidden = false;
    int level = 0;
    int scope = 0;
    int subchartID = 0;
    const bool hasSubchart = xml::HasDescendant(element, QStringLiteral("ForbiddenSubchartID"));
    // Level, scope and subchart are read even when Forbidden is false or absent; each defaults to
    // 0 or to no subchart.
    if (!optionalBool(element, QStringLiteral("Forbidden"), &forbidden, &error)
        || !optionalInt(element, QStringLiteral("ForbiddenLevel"), &level, &error)
        || !optionalInt(element, QStringLiteral("ForbiddenScope"), &scope, &error)
        || !optionalInt(element, QStringLiteral("ForbiddenSubchartID"), &subchartID, &error))
        return error;

    m_ID = id;
    m_DisplayOrder = displayOrder;
    m_Position = position;
    m_Temperature = temperature;
    m_Symbolic = *symbolic;
    m_UseAssumption = useAssumption;
    m_OwnerSubLSC = owner;
    // Cleared before adding, as old participants would otherwise turn away the same instances as
    // duplicates and use up the limit. Instances past the thirtieth are refused by AddInstance
    // with a warning, and the load still succeeds.
    m_instances.clear();
    for (const auto& inst : instances)
        AddInstance(inst);
    m_unresolvedInstances = std::move(unresolved);
    m_Expression = expression;
    m_Forbidden = forbidden;
    m_ForbiddenLevel = level;
    // As read: a scope-2 condition stored hot stays hot.
    m_ForbiddenScope = scope;
    m_ForbiddenSubchart = hasSubchart ? lsc.GetSubLSCByID(subchartID) : nullptr;
    // A reference counts as resolved when it is absent or its construct was found. The subchart's
    // test reads the link assigned just above, so this has to follow that assignment.
    m_unresolvedConstructs = UnresolvedConstructRefs::Held(
        {UnresolvedRefText(element, QStringLiteral("OwnerSubLSC"), !hasOwner || owner), {},
         UnresolvedRefText(element, QStringLiteral("ForbiddenSubchartID"), !hasSubchart || ForbiddenSubchart())});
    m_RootLSC = &lsc;
    return QString();
}

// The breakpoint and the execution mode are not written, and LoadXML does not read them.
QDomElement repCondition::SaveXML(QDomDocument& doc) const
{
    QDomElement condition = doc.createElement(QStringLiteral("Condition"));
    xml::AppendNumber(doc, condition, QStringLiteral("ID"), m_ID);
    xml::AppendNumber(doc, condition, QStringLiteral("DisplayOrder"), m_DisplayOrder);
    xml::AppendNumber(doc, condition, QStringLiteral("Position"), m_Position);
    xml::AppendNumber(doc, condition, QStringLiteral("Temperature"), m_Temperature);
    xml::AppendBool(doc, condition, QStringLiteral("Symbolic"), m_Symbolic);
    xml::AppendBool(doc, condition, QStringLiteral("UseDefaultAssumption"), m_UseAssumption);
    // Left out when there is no live construct; LoadXML takes the missing element as a condition
    // without an owner.
    if (const auto owner = OwnerSubLSC())
        xml::AppendNumber(doc, condition, QStringLiteral("OwnerSubLSC"), owner->ID());
    QDomElement instanceIDs = xml::AppendText(doc, condition, QStringLiteral("InstanceIDs"), QString());
    // Written in list order, so that reading back gives the participants the same indexes.
    for (const auto& weak : m_instances) {
        if (const auto inst = weak.lock())
            xml::AppendText(doc, instanceIDs, QStringLiteral("InstID"), inst->IDText());
    }
    // A condition without an expression is written with an empty one, so
    // that the file reads back.
    condition.appendChild(m_Expression ? m_Expression->SaveXML(doc) : repCondExpression().SaveXML(doc));
    xml::AppendBool(doc, condition, QStringLiteral("Forbidden"), m_Forbidden);
    // Only a forbidden condition writes these. One that is not forbidden but still holds a level
    // of 2 reads back with level 0, the default in LoadXML.
    if (m_Forbidden) {
        xml::AppendNumber(doc, condition, QStringLiteral("ForbiddenLevel"), m_ForbiddenLevel);
        xml::AppendNumber(doc, condition, QStringLiteral("ForbiddenScope"), m_ForbiddenScope);
        if (const auto sub = ForbiddenSubchart())
            xml::AppendNumber(doc, condition, QStringLiteral("ForbiddenSubchartID"), sub->ID());
    }
    return condition;
}

} // namespace korrin
