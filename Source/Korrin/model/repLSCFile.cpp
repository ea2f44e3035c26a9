// repLSC: writing a chart as its LSC element, reading it back, and copying
// it into a new chart.
#include "repLSC.h"

#include "ChartHooks.h"
#include "ChartXml.h"
#include "CopyMemory.h"
#include "ElementKinds.h"
#include "ILSCElement.h"
#include "OpenConstructsXml.h"
#include "clsLSCAssumption.h"
#include "repAbsInstance.h"
#include "repAssignment.h"
#include "repAssumption.h"
#include "repCondition.h"
#include "repInstLocation.h"
#include "repInstance.h"
#include "repMessage.h"
#include "repNote.h"
#include "repRepository.h"
#include "repSubChartEnd.h"
#include "repSubLSC.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

#include <algorithm>
#include <array>
#include <new>
#include <utility>

namespace korrin {

namespace {

// Turns a chart into a tree of XML elements and back, duplicates a chart in memory, and moves or
// removes precharts that stand below the top. Display order ties these together: messages,
// conditions, assignments and constructs share one slot list numbered from 1, which SaveXML splits
// into lists by type and LoadXML merges again through loadElement and placeLoaded. Reading and
// copying both take the lines first, then the elements, then the lines' locations, because the
// later steps look up what the earlier ones put in place. Reading reports failure by a non-empty
// message.
const QString kModeUniversal = QStringLiteral("Universal");
const QString kModeExistential = QStringLiteral("Existential");
const QString kTraceSymbolicText = QStringLiteral("Symbolic");
const QString kTraceExactText = QStringLiteral("Exact");

// The kinds of list a chart element is read from.
enum ListKind { kMessages, kConditions, kAssignments };

} // namespace

// Makes the prechart it finds the chart's first element and has it take in whatever stood above
// it. Returns how many elements it was moved past, so a prechart found at 4 gives 3; 0 means there
// was none or it was already first.
int repLSC::RaiseBuriedPreChart()
{
    // The first prechart outside every construct, below the top.
    int buried = 0;
    for (int d = 1; d <= m_elements.Count() && buried == 0; ++d) {
        const ILSCElement* element = m_elements.ItemPtr(d);
        if (element && element->ElemKind() == ElementKind::PreChart && !element->OwnerSubLSC())
            buried = d;
    }
    if (buried <= 1)
        return 0;
    // The shared pointer keeps the prechart alive: the first step of the shift below overwrites
    // the slot it is taken from.
    const auto prechart = std::static_pointer_cast<repSubLSC>(m_elements.Item(buried));
    // Runs from the prechart's slot upwards so that each element is read before its own slot is
    // overwritten. With the prechart at 3, the element at 2 goes to 3, then the one at 1 goes to
    // 2, and slot 1 is left for the prechart.
    for (int d = buried; d > 1; --d) {
        auto moved = m_elements.Item(d - 1);
        if (!moved)
            return 0;
        moved->SetDisplayOrder(d);
        m_elements.Set(d, std::move(moved));
    }
    prechart->SetDisplayOrder(1);
    prechart->SetPosition(1);
    m_elements.Set(1, prechart);
    // Slots 2 to buried now hold what used to stand above the prechart. Elements that lie in a
    // construct keep that owner and come along with it; only the unowned ones become the
    // prechart's own. None of these slots is empty, as the shift returns on an empty one.
    for (int d = 2; d <= buried; ++d) {
        ILSCElement& element = *m_elements.ItemPtr(d);
        if (!element.OwnerSubLSC()) {
            element.SetOwnerSubLSC(prechart);
            prechart->AddElemInstances(element);
        }
    }
    // A line's locations follow the element order: the prechart's start
    // goes first on every line it spans (the new ones included).
    for (int c = 1; c <= m_instances.Count(); ++c) {
        if (repInstance* line = m_instances.ItemPtr(c); line && line->ElementLocationRef(*prechart))
            line->DeleteLocation(*prechart);
    }
    prechart->AddElemLocations();
    return buried - 1;
}

// Takes out each closed, unowned prechart from display order 2 on, but leaves its contents in the
// chart. Returns the IDs of the constructs removed, in chart order; an empty list means that
// nothing changed.
std::vector<int> repLSC::DropLowerPreCharts()
{
    std::vector<int> dropped;
    for (int d = 2; d <= m_elements.Count(); ++d) {
        const auto element = m_elements.Item(d);
        if (!element || element->ElemKind() != ElementKind::PreChart || element->OwnerSubLSC())
            continue;
        const auto lower = std::static_pointer_cast<repSubLSC>(element);
        const auto end = lower->ChartEnd();
        const int e = end ? end->DisplayOrder() : 0;
        // Only a prechart whose end marker really sits in its slot further down is removed.
        // Without that slot there is no telling where the contents stop, so the prechart is left
        // as it is.
        if (e <= d || m_elements.ItemPtr(e) != end.get())
            continue;
        // What it held directly stands at the top level, as the program
        // took it: the prechart was the first one alone.
        for (int i = d + 1; i < e; ++i) {
            // Only direct contents lose their owner. An element in a loop inside the prechart
            // still names the loop, and the loop itself moves to the top level.
            ILSCElement* inside = m_elements.ItemPtr(i);
            if (inside && inside->ElemKind() != ElementKind::SubChartEnd && inside->OwnerSubLSC().get() == lower.get())
                inside->SetOwnerSubLSC(nullptr);
        }
        for (int c = 1; c <= m_instances.Count(); ++c) {
            if (repInstance* line = m_instances.ItemPtr(c)) {
                if (line->ElementLocationRef(*lower))
                    line->DeleteLocation(*lower);
                if (line->ElementLocationRef(*end))
                    line->DeleteLocation(*end);
            }
        }
        // Its start and end marker leave the order.
        for (const int slot : {e, d}) {
            // The end goes first because closing the gap at the higher slot leaves the lower
            // number valid. With the prechart at 4, its end at 7 and 9 elements, slots 8 and 9
            // move to 7 and 8, then 5 to 8 move to 4 to 7, leaving 7 elements.
            const int count = m_elements.Count();
            for (int i = slot; i < count; ++i) {
                auto moved = m_elements.Item(i + 1);
                if (moved)
                    moved->SetDisplayOrder(i);
                m_elements.Set(i, std::move(moved));
            }
            // After the shift the last slot still shares the element before it. It has to be
            // emptied as well as uncounted, because the construct lookups by ID read every slot up
            // to the capacity and not just up to the count.
            m_elements.Set(count, nullptr);
            m_elements.SetCount(count - 1);
        }
        dropped.push_back(lower->ID());
        // The element that followed the prechart has slid into slot d, so the loop's increment
        // must land on d again or that element would be skipped.
        --d;
    }
    return dropped;
}

// Checks a read element's display order before adding it, so that a bad number or a duplicate
// becomes a message in error rather than a changed order. The element must already be read, since
// its display order and ID are used here. On false, error is set and the element is not in the
// list.
bool repLSC::placeLoaded(const std::shared_ptr<ILSCElement>& element, bool forbidden, QString* error)
{
    auto& list = forbidden ? m_forbiddens : m_elements;
    const int d = element->DisplayOrder();
    // Only the main list can grow, and only for an order the large size can hold. A higher number
    // leaves the list as it is and is refused by the slot check below, whose message then names
    // the current capacity.
    if (!forbidden && d > list.Capacity() && d <= kMaxElementsLarge)
        MakeLarge();
    const QString area = forbidden ? QStringLiteral("forbidden element") : QStringLiteral("element");
    if (!list.IsSlot(d)) {
        *error = QStringLiteral("The %1 %2 has the display order %3, outside 1 to %4.")
                     .arg(area)
                     .arg(element->ID())
                     .arg(d)
                     .arg(list.Capacity());
        return false;
    }
    if (list.Occupied(d)) {
        *error = QStringLiteral("Two %1s of the LSC have the display order %2.").arg(area).arg(d);
        return false;
    }
    const bool added = forbidden ? AddForbidden(element, true) : AddElement(element, true);
    if (!added) {
        *error = QStringLiteral("The LSC cannot take the %1 %2.").arg(area).arg(element->ID());
        return false;
    }
    return true;
}

// Builds one element of the given kind, lets it read itself against this chart, then places it. An
// element that fails to read never reaches a list. Returns an empty string on success, and also
// for a kind it does not know, which is passed over.
QString repLSC::loadElement(const QDomElement& child, int listKind, bool forbidden, const repApplication& app)
{
    std::shared_ptr<ILSCElement> element;
    QString error;
    switch (listKind) {
    case kMessages: {
        auto message = std::make_shared<repMessage>();
        error = message->LoadXML(child, *this, app);
        element = message;
        break;
    }
    case kConditions: {
        auto condition = std::make_shared<repCondition>();
        error = condition->LoadXML(child, *this, app);
        element = condition;
        break;
    }
    case kAssignments: {
        auto assignment = std::make_shared<repAssignment>();
        error = assignment->LoadXML(child, *this, app);
        element = assignment;
        break;
    }
    default:
        return QString();
    }
    if (!error.isEmpty())
        return error;
    // The result can be ignored because placeLoaded sets error on every path that returns false,
    // and error is empty when it is called.
    placeLoaded(element, forbidden, &error);
    return error;
}

// Fills the chart from its element and stops at the first problem, returning its message. Nothing
// already read is taken back, so a chart whose reading failed is partly filled. The five texts and
// numbers asked for first are required; the remaining settings have defaults and the lists may be
// absent.
QString repLSC::LoadXML(const QDomElement& x, const repApplication& app, const clsAssumptionList& assumptions)
{
    LoadingScope loading(*this);
    const QString what = QStringLiteral("LSC");
    QString error;
    QString name;
    int number = 0;
    QString description;
    QString modeText;
    QString traceText;
    if (!chartxml::RequiredText(x, QStringLiteral("Name"), what, &name, &error)
        || !chartxml::RequiredShort(x, QStringLiteral("ID"), what, &number, &error)
        || !chartxml::RequiredText(x, QStringLiteral("Description"), what, &description, &error)
        || !chartxml::RequiredText(x, QStringLiteral("Mode"), what, &modeText, &error)
        || !chartxml::RequiredText(x, QStringLiteral("TraceKind"), what, &traceText, &error))
        return error;
    // The number is checked before it is built into the chart's ID, which SaveXML later turns back
    // into the same number.
    if (number < 0 || number > kMaxChartNumber)
        return QStringLiteral("The LSC number %1 lies outside 0 to %2.").arg(number).arg(kMaxChartNumber);

    m_Name = name;
    m_ID = repRepository::RepIndex(elem_type::kChart, number);
    m_OrigID = m_ID;
    m_Description = description;
    // Stored directly: reading does not couple ParticipateInExecution to it.
    m_Mode = modeText == kModeUniversal ? kUniversal : kExistential;
    // The settings and lists below stand among the chart's own children; a
    // walk through the chart's descendants for the ones a file leaves out
    // would cross every instance and element of the chart.
    m_ParticipateInExecution = xml::ChildBool(x, QStringLiteral("ParticipateInExecution"), m_Mode == kUniversal);
    // The default is the value just settled for ParticipateInExecution, not the mode. A Universal
    // chart with neither setting gets true for both, while one that says false for taking part is
    // also not shown unless the file says so.
    m_ShowInExecution = xml::ChildBool(x, QStringLiteral("ShowInExecution"), m_ParticipateInExecution);
    m_IsTraced = xml::ChildBool(x, QStringLiteral("IsTraced"), false);
    m_IsStrict = xml::ChildBool(x, QStringLiteral("IsStrict"), true);
    // Any text other than the symbolic one counts as exact, just as any mode text other than the
    // universal one counts as existential; neither is reported as an error.
    m_TraceKind = traceText == kTraceSymbolicText ? kTraceSymbolic : kTraceExact;
    m_ShowForbidden = xml::ChildBool(x, QStringLiteral("ShowForbidden"), true);
    m_DefaultAssumption.reset();
    const QDomElement assumptionID = x.firstChildElement(QStringLiteral("DefaultAssumptionID"));
    if (!assumptionID.isNull()) {
        // A link to an assumption the specification does not hold is
        // dropped: it could not be written back.
        m_DefaultAssumption = clsLSCAssumption::ForID(*this, assumptionID.text(), assumptions);
    }

    // A list the file leaves out reads as an empty one, so each loop below simply does nothing for
    // it.
    const auto children = [&x](const char* list) {
        const QDomElement element = x.firstChildElement(QString::fromLatin1(list));
        return element.isNull() ? std::vector<QDomElement>() : xml::ChildElements(element);
    };

    for (const QDomElement& child : children("Instances")) {
        auto inst = std::make_shared<repInstance>();
        error = inst->LoadXML(child, *this, app);
        if (!error.isEmpty())
            return error;
        if (!AddInstance(inst, 0))
            return QStringLiteral("The LSC cannot take the instance %1.").arg(inst->IDText());
    }
    for (const QDomElement& child : children("AbsInstances")) {
        auto absInstance = std::make_shared<repAbsInstance>();
        error = absInstance->LoadXML(child, *this);
        if (!error.isEmpty())
            return error;
        if (!AddAbsInstance(absInstance))
            return QStringLiteral("The LSC cannot take the abstract instance %1.").arg(absInstance->IDText());
    }
    // Constructs are placed before the other elements because contents look up their construct by
    // ID while being read. Each goes straight to its own display order, so slots between may still
    // be empty at this point; the lookup copes by searching up to the capacity.
    for (const QDomElement& child : children("SubLSCs")) {
        auto construct = repSubLSC::New();
        error = construct->LoadXML(child, *this);
        if (!error.isEmpty())
            return error;
        // The end marker has no entry of its own in the file. It comes with its construct but
        // takes a separate slot in the main order, so it is checked and placed like any other
        // element.
        if (!placeLoaded(construct, false, &error) || !placeLoaded(construct->ChartEnd(), false, &error))
            return error;
    }
    // The order of these lists does not affect the chart, because each element carries its display
    // order: messages at 1 and 3 and a condition at 2 come back interleaved although both messages
    // are read first.
    const std::pair<const char*, int> lists[] = {
        {"Messages", kMessages}, {"Conditions", kConditions}, {"Assignments", kAssignments}};
    for (const auto& [list, kind] : lists) {
        for (const QDomElement& child : children(list)) {
            error = loadElement(child, kind, false, app);
            if (!error.isEmpty())
                return error;
        }
    }
    for (const QDomElement& child : children("Notes")) {
        auto note = std::make_shared<repNote>();
        if (!note->LoadXML(child, &error))
            return error;
        if (!AddNote(note, true))
            return QStringLiteral("The LSC cannot take the note %1.").arg(note->ID());
    }
    // The forbidden list goes by tag: only messages and conditions belong.
    for (const QDomElement& child : children("Forbiddens")) {
        if (child.tagName() == QStringLiteral("Message"))
            error = loadElement(child, kMessages, true, app);
        else if (child.tagName() == QStringLiteral("Condition"))
            error = loadElement(child, kConditions, true, app);
        if (!error.isEmpty())
            return error;
    }
    // Every slot up to the count holds its element: a gap means display
    // orders the file skipped.
    for (int d = 1; d <= m_elements.Count(); ++d) {
        if (!m_elements.Occupied(d))
            return QStringLiteral("The elements of the LSC leave display order %1 empty.").arg(d);
    }
    for (int d = 1; d <= m_forbiddens.Count(); ++d) {
        if (!m_forbiddens.Occupied(d))
            return QStringLiteral("The forbidden elements of the LSC leave display order %1 empty.").arg(d);
    }
    // Built only now, when every element has its slot: the lines were read first, so their
    // locations could not be matched to elements at that time.
    const ElementsByID elements(*this);
    for (int c = 1; c <= m_instances.Count(); ++c) {
        if (repInstance* inst = m_instances.ItemPtr(c))
            inst->CompleteLoadingLocations(elements);
    }
    return QString();
}

// Writes the chart without changing it. Every list element is written even when it stays empty,
// and elements go out in display order within their list.
QDomElement repLSC::SaveXML(QDomDocument& doc) const
{
    QDomElement lsc = doc.createElement(QStringLiteral("LSC"));
    xml::AppendNumber(doc, lsc, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kChart, m_ID));
    xml::AppendText(doc, lsc, QStringLiteral("Name"), m_Name);
    xml::AppendText(doc, lsc, QStringLiteral("Description"), m_Description);
    xml::AppendText(doc, lsc, QStringLiteral("Mode"), m_Mode == kUniversal ? kModeUniversal : kModeExistential);
    xml::AppendBool(doc, lsc, QStringLiteral("ParticipateInExecution"), m_ParticipateInExecution);
    xml::AppendBool(doc, lsc, QStringLiteral("ShowInExecution"), m_ShowInExecution);
    xml::AppendBool(doc, lsc, QStringLiteral("IsTraced"), m_IsTraced);
    xml::AppendBool(doc, lsc, QStringLiteral("IsStrict"), m_IsStrict);
    xml::AppendText(doc, lsc, QStringLiteral("TraceKind"),
                    m_TraceKind == kTraceSymbolic ? kTraceSymbolicText : kTraceExactText);
    xml::AppendBool(doc, lsc, QStringLiteral("ShowForbidden"), m_ShowForbidden);
    // A link that holds no assumption is left out, so the chart reads back with no default.
    if (m_DefaultAssumption && m_DefaultAssumption->Assumption())
        xml::AppendText(doc, lsc, QStringLiteral("DefaultAssumptionID"), m_DefaultAssumption->Assumption()->ID());

    // A construct that play-in is still recording is written as if closed.
    const OpenConstructsXml open(*this);
    QDomElement instances = xml::AppendText(doc, lsc, QStringLiteral("Instances"), QString());
    for (int c = 1; c <= m_instances.Count(); ++c) {
        if (auto inst = m_instances.Item(c)) {
            QDomElement written = inst->SaveXML(doc);
            if (open.Any())
                open.WriteInstance(*inst, written);
            instances.appendChild(written);
        }
    }
    QDomElement absInstances = xml::AppendText(doc, lsc, QStringLiteral("AbsInstances"), QString());
    for (int i = 1; i <= m_absInstances.Count(); ++i) {
        if (auto absInstance = m_absInstances.Item(i))
            absInstances.appendChild(absInstance->SaveXML(doc));
    }
    QDomElement messages = xml::AppendText(doc, lsc, QStringLiteral("Messages"), QString());
    QDomElement conditions = xml::AppendText(doc, lsc, QStringLiteral("Conditions"), QString());
    QDomElement assignments = xml::AppendText(doc, lsc, QStringLiteral("Assignments"), QString());
    QDomElement constructs = xml::AppendText(doc, lsc, QStringLiteral("SubLSCs"), QString());
    QDomElement forbiddens = xml::AppendText(doc, lsc, QStringLiteral("Forbiddens"), QString());
    for (int d = 1; d <= m_elements.Count(); ++d) {
        auto e = m_elements.Item(d);
        if (!e)
            continue;
        // Stays null for an element with no list of its own, such as an end marker, which goes out
        // with its construct. Otherwise it refers to the node already in the tree, as Qt's DOM
        // handles share their node, so what WriteElement changes below ends up in the document.
        QDomElement written;
        if (auto message = std::dynamic_pointer_cast<repMessage>(e))
            written = messages.appendChild(message->SaveXML(doc)).toElement();
        else if (auto condition = std::dynamic_pointer_cast<repCondition>(e))
            written = conditions.appendChild(condition->SaveXML(doc)).toElement();
        else if (auto assignment = std::dynamic_pointer_cast<repAssignment>(e))
            written = assignments.appendChild(assignment->SaveXML(doc)).toElement();
        else if (IsSubLSC(e->Kind())) {
            if (auto construct = std::dynamic_pointer_cast<repSubLSC>(e))
                written = constructs.appendChild(construct->SaveXML(doc)).toElement();
        }
        if (open.Any() && !written.isNull())
            open.WriteElement(*e, written);
    }
    // Forbidden messages and conditions share one list, so reading has to tell them apart by tag.
    for (int d = 1; d <= m_forbiddens.Count(); ++d) {
        auto e = m_forbiddens.Item(d);
        if (auto message = std::dynamic_pointer_cast<repMessage>(e))
            forbiddens.appendChild(message->SaveXML(doc));
        else if (auto condition = std::dynamic_pointer_cast<repCondition>(e))
            forbiddens.appendChild(condition->SaveXML(doc));
    }
    QDomElement notes = xml::AppendText(doc, lsc, QStringLiteral("Notes"), QString());
    for (int i = 1; i <= m_notes.Count(); ++i) {
        if (auto note = m_notes.Item(i))
            notes.appendChild(note->SaveXML(doc));
    }
    return lsc;
}

// During a copy the table is asked for once and remembered, sparing a hook call for each part
// copied. Outside a copy it is asked for every time, so a table that has since been replaced is
// not used.
repSymbolTable& repLSC::copyingSymbolTable() const
{
    if (!m_partBlocks)
        return ChartHooks::Get().SymbolTable();
    if (!m_copyingTable)
        m_copyingTable = &ChartHooks::Get().SymbolTable();
    return *m_copyingTable;
}

// A chart that was not made by Clone has no guard and nothing to give back. Otherwise the chart
// pointer is cleared first, since the guard lies in the blocks and must not be touched once this
// share of them is given up.
repLSC::CopyPartsGuard::~CopyPartsGuard()
{
    if (!guard)
        return;
    guard->chart = nullptr;
    blocks->Give();
}

// Makes an independent chart with the given ID. The steps depend on each other: lines before the
// elements that look them up, elements before end markers are filled in, and all of these before
// the locations. The locals matter too: they are destroyed in reverse order, so the copying state
// is cleared before the blocks are closed.
std::shared_ptr<repLSC> repLSC::Clone(const QString& newID) const
{
    // The copy and its parts are taken from blocks of their own, given back
    // when the last of them goes.
    struct Parts {
        CopyMemory::Blocks* blocks = CopyMemory::Blocks::Open();
        ~Parts() { blocks->Close(); }
    } parts;
    auto t = CopyMemory::Make<repLSC>(parts.blocks, parts.blocks);
    // Clears what is only valid while copying, also when an exception leaves the function early.
    // Afterwards the copy asks for its symbol table afresh and searches lines by ID in the
    // ordinary way, which matters because its lines may then change.
    struct Taking {
        repLSC& chart;
        ~Taking()
        {
            chart.m_partBlocks = nullptr;
            chart.m_copyingTable = nullptr;
            chart.m_copiedLinesOwnIDs = false;
        }
    } taking{*t};
    t->m_partBlocks = parts.blocks;
    // The copy's parts guard, taken from its blocks as its parts are (see
    // ChartLink); given back when the copy goes.
    t->m_partsGuard.guard = new (parts.blocks->Take(sizeof(PartsGuard), alignof(PartsGuard))) PartsGuard{t.get()};
    t->m_partsGuard.blocks = parts.blocks;
    LoadingScope loading(*t);
    // A copy of a large chart is large too, so none of its elements is lost.
    if (m_elements.Capacity() > kMaxElements)
        t->MakeLarge();
    // Set through the setter, unlike in LoadXML; ShowInExecution follows it so that the source's
    // value is the one that remains.
    t->SetMode(m_Mode);
    t->m_ShowInExecution = m_ShowInExecution;
    t->m_ID = newID;
    // The copy gets a new ID but keeps the source's original one, so a copy of a copy still names
    // the chart the first was made from.
    t->m_OrigID = m_OrigID;
    t->m_Name = m_Name;
    t->m_Description = m_Description;
    t->m_TraceKind = m_TraceKind;
    t->m_ShowForbidden = m_ShowForbidden;
    t->m_IsStrict = m_IsStrict;
    // The link object is new and tied to the copy, while the assumption it refers to is the
    // source's.
    if (m_DefaultAssumption)
        t->m_DefaultAssumption = std::make_shared<clsLSCAssumption>(t.get(), m_DefaultAssumption->Assumption());
    // The copy's lists are filled in order, so each is given its room at
    // once.
    t->m_instances.Reserve(m_instances.Count() + 1);
    t->m_elements.Reserve(m_elements.Count() + 1);
    t->m_forbiddens.Reserve(m_forbiddens.Count() + 1);
    for (int c = 1; c <= m_instances.Count(); ++c) {
        if (const repInstance* inst = m_instances.ItemPtr(c))
            t->AddInstance(inst->CloneLine(*t), 0);
    }
    // The elements copied next find their lines by ID: when no two lines
    // share one, each line's copy is looked for in the line's column.
    bool ownIDs = true;
    // Compares each line with those before it and stops at the first repeat. IDs 3, 5, 3 give
    // false at the third line, and CopiedLineRef then falls back to InstanceRefByID, which takes
    // the last match.
    for (int c = 2; c <= t->m_instances.Count() && ownIDs; ++c) {
        const repInstance* line = t->m_instances.ItemPtr(c);
        for (int e = 1; e < c && line && ownIDs; ++e) {
            const repInstance* earlier = t->m_instances.ItemPtr(e);
            ownIDs = !earlier || earlier->ID() != line->ID();
        }
    }
    // Set after the lines are in and before any element is cloned, as it is the elements' lookups
    // that use it.
    t->m_copiedLinesOwnIDs = ownIDs;
    for (int i = 1; i <= m_absInstances.Count(); ++i) {
        if (auto absInstance = m_absInstances.Item(i))
            t->AddAbsInstance(absInstance->Clone(*t));
    }
    for (int d = 1; d <= m_elements.Count(); ++d) {
        if (const ILSCElement* e = m_elements.ItemPtr(d))
            t->placeCopied(t->m_elements, e->Clone(*t), true);
    }
    for (int d = 1; d <= m_forbiddens.Count(); ++d) {
        if (const ILSCElement* e = m_forbiddens.ItemPtr(d))
            t->placeCopied(t->m_forbiddens, e->Clone(*t), false);
    }
    // A construct's clone takes the clone of its end marker; one whose end
    // was not among the elements gets a fresh end.
    for (const auto* list : {&t->m_elements, &t->m_forbiddens}) {
        int seen = 0;
        // Copied elements can leave gaps, so the scan may go past the count but stops once that
        // many were seen. With elements in slots 1 and 4 the count is 2, and the scan ends after
        // slot 4 instead of running through the whole capacity.
        for (int d = 1; d <= list->Capacity() && seen < list->Count(); ++d) {
            ILSCElement* e = list->ItemPtr(d);
            if (!e)
                continue;
            ++seen;
            // Only a construct answers a construct's kind.
            if (IsSubLSC(e->Kind()))
                static_cast<repSubLSC*>(e)->GiveEndIfNone();
        }
    }
    // Each line takes the locations of the line it was copied from, each
    // resolved among the copy's elements at once.
    const ElementsByID elements(*t);
    std::array<repInstance*, kMaxInstances> lines{};
    // Limited to the size of the fixed array above, so the column numbers, shifted down by one,
    // stay within it. An empty column is passed on as a null pointer.
    const int count = std::min(t->m_instances.Count(), kMaxInstances);
    for (int c = 1; c <= count; ++c)
        lines[static_cast<std::size_t>(c - 1)] = t->m_instances.ItemPtr(c);
    repInstance::CompleteCopiedLocations(lines.data(), static_cast<std::size_t>(count), elements);
    for (int i = 1; i <= m_notes.Count(); ++i) {
        if (auto note = m_notes.Item(i))
            t->AddNote(note->Clone(), false);
    }
    return t;
}

} // namespace korrin
