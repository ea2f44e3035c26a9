/*
 * Keeps a small stack of chart constructs that are open for recording, with a parallel array of
 * assistant windows. Pushing links the new construct to the enclosing one and shows its window;
 * popping places the end marker in the chart and brings the enclosing construct back. Release and
 * ForgetAll drop levels without an end marker. Whichever way the level changes, holdWhileOpen is
 * called afterwards to keep the work registration in step with it.
 */
#include "mgrSubLSCMgr.h"

#include "diagram/mgrHighlightMgr.h"
#include "model/ElementKinds.h"
#include "model/LSCChartSeam.h"
#include "model/OperationHolds.h"
#include "model/clsCursor.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

mgrSubLSCMgr::AssistantFactory& assistantFactory()
{
    static mgrSubLSCMgr::AssistantFactory factory;
    return factory;
}

} // namespace

mgrSubLSCMgr::~mgrSubLSCMgr()
{
    // Only the windows are unloaded here: constructs still open get no end marker. The loop takes
    // each pointer by reference so that the slot itself is cleared.
    for (ISubLSCAssistant*& assistant : m_assistants) {
        if (assistant)
            assistant->Unload();
        assistant = nullptr;
    }
}

void mgrSubLSCMgr::SetAssistantFactory(AssistantFactory factory)
{
    assistantFactory() = std::move(factory);
}

bool mgrSubLSCMgr::PushSubLSC(const std::shared_ptr<repSubLSC>& construct)
{
    if (!construct)
        return false;
    // Tested before anything changes, so a refused push leaves levels, owners and windows as they
    // were. With three constructs open, m_level is 3 and a fourth is turned away.
    if (m_level >= kMaxLevels) {
        Prompts::Warning(QStringLiteral("Only %1 levels of sub charts allowed").arg(kMaxLevels),
                         QCoreApplication::applicationName());
        return false;
    }
    ++m_level;
    m_stack[m_level - 1] = construct;

    if (m_level == 1) {
        // A construct inserted inside one that was closed before belongs to
        // it; one inserted at the chart's end belongs to none (the element
        // the cursor's order names then is the last one, not a neighbour).
        repLSC* chart = construct->RootLSC();
        if (chart && chart->Cursor())
            if (auto owner = chart->Cursor()->InsertOwnerSubLSC())
                construct->SetOwnerSubLSC(owner);
    } else {
        // Levels count from 1 and slots from 0, so after the increment the enclosing construct is
        // in slot m_level - 2. It grows by the new construct's vertical space to make room for it.
        const auto& outer = m_stack[m_level - 2];
        construct->SetOwnerSubLSC(outer);
        outer->EnlargeSubLSC(construct->VerticalSpace());
        if (ISubLSCAssistant* outerWindow = m_assistants[m_level - 2])
            outerWindow->HideAssistant();
    }

    ISubLSCAssistant* assistant = nullptr;
    // A missing factory, or one that returns null, is allowed: the slot stays null and later
    // window calls are skipped.
    if (const AssistantFactory& factory = assistantFactory())
        assistant = factory(construct->Kind());
    m_assistants[m_level - 1] = assistant;
    if (assistant) {
        assistant->UpdateDisplay(construct, m_level);
        assistant->ShowOnTop();
    }
    highlight(construct);
    holdWhileOpen();
    return true;
}

// Ties the registration to m_level. The first open construct registers, deeper ones keep that
// registration, and it is reset when the level is back at 0.
void mgrSubLSCMgr::holdWhileOpen()
{
    if (m_level == 0) {
        m_holder.Reset();
        return;
    }
    if (m_holder)
        return;
    m_holder = WorkHolders::Register({QStringLiteral("play-in's open constructs"), WorkHolders::kWork, {},
                                      [this] {
                                          // Each closed as its assistant's button closes it.
                                          while (m_level > 0)
                                              PopSubLSC();
                                      },
                                      [this] {
                                          // Lists the chart of each open construct, so two levels
                                          // in one chart give two entries. A chart that the
                                          // specification does not find is left out.
                                          WorkHolders::Charts charts;
                                          const auto spec = Singletons::Get<repRepository>().Specification();
                                          for (int i = 0; i < m_level; ++i)
                                              if (m_stack[i])
                                                  if (const auto lsc = spec->GetLSC(m_stack[i]->RootLSC()))
                                                      charts.push_back(LSCChartSeam::For(lsc));
                                          return charts;
                                      }});
}

std::shared_ptr<repSubLSC> mgrSubLSCMgr::CurrentSubLSC() const
{
    return m_level > 0 ? m_stack[m_level - 1] : nullptr;
}

std::shared_ptr<repSubLSC> mgrSubLSCMgr::SubLSCAt(int level) const
{
    return level >= 1 && level <= m_level ? m_stack[level - 1] : nullptr;
}

ISubLSCAssistant* mgrSubLSCMgr::AssistantAt(int level) const
{
    return level >= 1 && level <= m_level ? m_assistants[level - 1] : nullptr;
}

// Drops the innermost level without placing an end marker. The level must be at least 1, since the
// slot index is not checked. The caller runs showInnermost afterwards to bring the enclosing
// window back; Release does so once after dropping several levels.
std::shared_ptr<repSubLSC> mgrSubLSCMgr::takeInnermost()
{
    const std::shared_ptr<repSubLSC> construct = m_stack[m_level - 1];
    ISubLSCAssistant* assistant = m_assistants[m_level - 1];
    m_stack[m_level - 1].reset();
    m_assistants[m_level - 1] = nullptr;
    --m_level;
    if (assistant)
        assistant->Unload();
    holdWhileOpen();
    return construct;
}

void mgrSubLSCMgr::showInnermost() const
{
    if (const auto outer = CurrentSubLSC()) {
        highlight(outer);
        if (ISubLSCAssistant* outerWindow = m_assistants[m_level - 1])
            outerWindow->ShowOnTop();
    }
}

void mgrSubLSCMgr::PopSubLSC()
{
    if (m_level == 0)
        return;
    // Cleared first, because showInnermost highlights again only when an enclosing construct is
    // left.
    Singletons::Get<mgrHighlightMgr>().ClearAllElements(true);

    // The window goes after the end marker is placed: it may be handling
    // its own button (it unloads later).
    const std::shared_ptr<repSubLSC> construct = m_stack[m_level - 1];
    ISubLSCAssistant* assistant = m_assistants[m_level - 1];
    // The level comes off the stack before the chart is changed, so CurrentSubLSC and IsActive no
    // longer report this construct while its marker is added.
    m_stack[m_level - 1].reset();
    m_assistants[m_level - 1] = nullptr;
    --m_level;

    repLSC* chart = construct->RootLSC();
    if (chart && OperationHolds::InChart(*chart, *construct)) {
        // The end marker keeps the row the construct grew to; it takes no
        // rows itself. Its locations are put again once it has its place in
        // the order, so they sort among the participants' locations.
        // It goes after what stands inside the construct; the cursor, moved
        // away meanwhile, comes back to stand after it.
        const auto end = construct->ChartEnd();
        end->SetID(chart->GetNewElemID());
        const int place = chart->PlaceAfterContents(*construct);
        // The cursor is moved only if it stands elsewhere and not in the forbidden list. With 5
        // elements, place 6 puts it at the main end, and place 4 puts it before order 4.
        if (chart->GetNextDisplayOrder() != place && !chart->Cursor()->IsForbidden()) {
            if (place > chart->Elements()) {
                chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
            } else {
                chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
                chart->Cursor()->SetDisplayOrder(place);
            }
        }
        end->SetDisplayOrder(place);
        construct->RemoveElemLocations();
        chart->AddElement(end, true);
        construct->AddElemLocations();
    }
    if (assistant)
        assistant->Unload();
    showInnermost();
    holdWhileOpen();
}

OperationHold::Held mgrSubLSCMgr::HeldIn(const repLSC& chart) const
{
    Held held;
    for (int i = 0; i < m_level; ++i)
        if (m_stack[i] && m_stack[i]->RootLSC() == &chart)
            held.elements.push_back(m_stack[i]);
    return held;
}

QString mgrSubLSCMgr::ConstructName(const repSubLSC& construct)
{
    switch (construct.ElemKind()) {
    case ElementKind::IfThen:
        return QStringLiteral("if-then");
    case ElementKind::Else:
        return QStringLiteral("else part");
    default:
        return construct.IsSubchart() ? QStringLiteral("subchart") : QStringLiteral("loop");
    }
}

QString mgrSubLSCMgr::Release(const repLSC& chart, const Held& lost)
{
    // The outermost open level that went: it and every level inside it end.
    int outermost = 0;
    // Searching upward from level 1 finds the outermost lost construct. If levels 1 to 3 are open
    // and the second is lost, outermost becomes 2, levels 3 and 2 are dropped, and level 1 is
    // shown again.
    for (int level = 1; level <= m_level && outermost == 0; ++level) {
        const auto& open = m_stack[level - 1];
        for (const auto& element : lost.elements)
            if (open && element.get() == open.get() && open->RootLSC() == &chart)
                outermost = level;
    }
    if (outermost == 0)
        return QString();
    // Read before the levels are dropped, because takeInnermost clears the slot.
    const QString name = ConstructName(*m_stack[outermost - 1]);
    Singletons::Get<mgrHighlightMgr>().ClearAllElements(true);
    while (m_level >= outermost)
        takeInnermost();
    showInnermost();
    if (lost.chart)
        return QStringLiteral("The chart play-in was recording into was deleted: play-in stopped recording into its %1.")
            .arg(name);
    return QStringLiteral("The %1 that play-in was recording into was deleted: play-in stopped recording into it.")
        .arg(name);
}

void mgrSubLSCMgr::ForgetAll()
{
    if (m_level == 0)
        return;
    Singletons::Get<mgrHighlightMgr>().ClearAllElements(true);
    // Each slot is emptied before its window unloads, while m_level still has the old count. A
    // call back into CurrentSubLSC, HeldIn or IsActive then meets null, which they accept.
    for (int i = m_level - 1; i >= 0; --i) {
        ISubLSCAssistant* assistant = m_assistants[i];
        m_assistants[i] = nullptr;
        m_stack[i].reset();
        if (assistant)
            assistant->Unload();
    }
    m_level = 0;
    holdWhileOpen();
}

bool mgrSubLSCMgr::IsActive(const repSubLSC& construct) const
{
    for (int i = 0; i < m_level; ++i) {
        const auto& open = m_stack[i];
        // Matches by ID and chart instead of by address, so a different object standing for the
        // same element counts as open, and an equal ID in another chart does not.
        if (open && open->ID() == construct.ID() && open->RootLSC() == construct.RootLSC())
            return true;
    }
    return false;
}

void mgrSubLSCMgr::highlight(const std::shared_ptr<repSubLSC>& construct) const
{
    mgrHighlightMgr& highlights = Singletons::Get<mgrHighlightMgr>();
    highlights.ClearAllElements(true);
    highlights.HighlightElement(construct, 1);
}

} // namespace korrin
