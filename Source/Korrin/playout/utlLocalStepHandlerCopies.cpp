// The copies an event opens and advances, how a closed copy is shown, and
// what the step asks of copies and their elements.
#include "utlLocalStepHandler.h"

#include "CopyShow.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "clsSharedCharts.h"
#include "utlLSCExecHandler.h"

#include "application/IAppObject.h"
#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

namespace korrin {

int utlLocalStepHandler::NextLivePlace(const clsRunningCopies& registry, int place,
                                       const std::shared_ptr<clsLSCCopy>& copy)
{
    // Compared by address, without taking a share of each copy.
    const clsLSCCopy* wanted = copy.get();
    if (registry.CopyAt(place) == wanted)
        return place + 1;
    // Removed: the copy that took its place comes next. Moved further on:
    // go on after it.
    for (int j = place + 1; j <= registry.Copies(); ++j) {
        if (registry.CopyAt(j) == wanted)
            return j + 1;
    }
    return place;
}

std::shared_ptr<ILSCElement> utlLocalStepHandler::NextElement(const clsLSCCut& cut, const repInstance& inst)
{
    const repInstLocation* loc = cut.NextLocationOf(inst);
    return loc ? loc->LSCElem() : nullptr;
}

std::shared_ptr<IAppObject> utlLocalStepHandler::ObjectOf(const std::shared_ptr<repInstance>& inst)
{
    return inst ? inst->AppObject() : nullptr;
}

bool utlLocalStepHandler::ExcludesEventObjects(const repMessage& m, const repMessage& event)
{
    // An instance excludes objects only once some were recorded for it:
    // the event's objects are looked up only then.
    const repInstance* from = m.FromInstPtr();
    const repInstance* to = m.ToInstPtr();
    if (from && from->ForbiddenObjects() > 0) {
        const auto eventFrom = ObjectOf(event.FromInst());
        if (eventFrom && from->IsForbiddenObject(*eventFrom))
            return true;
    }
    if (!to || to->ForbiddenObjects() == 0)
        return false;
    const auto eventTo = ObjectOf(event.ToInst());
    return eventTo && to->IsForbiddenObject(*eventTo);
}

void utlLocalStepHandler::PassMatchedMessage(const std::shared_ptr<clsLSCCopy>& copy, repMessage& msg)
{
    // A running copy is looked for by the registry at the place it notes;
    // a traced copy is searched for in the traced list.
    bool listed = false;
    if (traced()) {
        for (int place = 1; place <= copyCount() && !listed; ++place)
            listed = m_registry->TracedCopyAt(place) == copy.get();
    } else {
        listed = m_registry->ListsCopy(*copy);
    }
    // The message comes to rest. A listed copy with a cut moves past it,
    // which marks it so (nothing else happens to a message there, out of
    // step mode); any other copy leaves it as it is, and only the mark is
    // set here.
    if (!listed || !copy->CutPtr()) {
        CopyShow(m_utils, copy->ChartPtr()).Mark(msg, ExecMark::Rest);
        return;
    }
    m_utils->AdvanceCopyPastMessage(*copy, msg);
}

utlLocalStepHandler::StartedCopy utlLocalStepHandler::StartCopy(std::unique_ptr<clsMinMessageData>& record,
                                                                clsRunningCopies& registry, bool handMessage)
{
    StartedCopy started;
    if (!record)
        return started;
    std::shared_ptr<clsLSCCopy> copy;
    bool made = false;
    {
        // The record's chart, message and cut are read where the record
        // holds them, until it is let go below; a copy that takes the chart
        // over is handed the record's share of it.
        repLSC* const lsc = record->LSCPtr();
        const ILSCElement* const message = record->MessagePtr();
        if (!lsc || !message)
            return started;
        // Read in place: nothing below asks the registry again, so its
        // kept text stands until the copy is made.
        const QString& id = registry.NewCopyLSCID();
        if (id.isEmpty()) {
            started.exhausted = true;
            return started;
        }
        started.messageID = message->ID();
        copy = std::make_shared<clsLSCCopy>();
        repSymbolTable& table = ChartHooks::Get().SymbolTable();
        if (clsSharedChart* shared = record->SharedChart()) {
            // A hidden copy of a plain chart runs on the chart's shared
            // chart, which the record points to without a share; the copy
            // holds it so too (see clsLSCCopy::TakeShared) and is told the
            // chart it was made from, as a copy taking a search's clone
            // over is. Its message is the shared chart's, handed on as the
            // record holds it.
            made = copy->TakeShared(*shared, id, record->TakeCut(), record->CutInPlaceAt());
            copy->KeysMemo().source = shared->Listed();
            if (handMessage && made && message->Kind() == LSCKind::Message)
                started.message = std::static_pointer_cast<repMessage>(record->TakeMessage());
            shared->EnterVariables(copy->ChartID());
        } else if (record->OwnsAllVariables() && !table.HasLSCVariables(id)) {
            // The search's clone is nobody else's and its variables are out
            // of the table: the copy takes it over under its own ID instead
            // of cloning it again, and its variables enter the table under
            // that ID, in the order and with the values a second clone would
            // give them (a clone makes its variables afresh when the table
            // has none of its ID).
            // The record's chart and cut go with the record: the copy is
            // given them.
            auto variables = record->TakeVariables();
            made = copy->TakeOver(record->TakeLSC(), id, record->TakeCut(), record->CutInPlaceAt());
            // The chart stands as the search made it: the registry knows its
            // compiled chart from the one it was made from.
            copy->KeysMemo().source = record->Source();
            // The record's message is its chart's first element of its ID
            // (the search took it by that ID, and nothing since added,
            // removed or renumbered an element of the chart): now the copy's,
            // it goes with the copy rather than being looked up again.
            if (handMessage && made && message->Kind() == LSCKind::Message)
                started.message = std::static_pointer_cast<repMessage>(record->TakeMessage());
            // Mostly each variable was made, or set back, under this very
            // ID text: the same storage is the same text, and assigning it
            // again would change nothing.
            for (const auto& variable : variables) {
                const QString& held = variable->LSCIDText();
                if (!(held.isSharedWith(id) && SameHeldText(held, id)))
                    variable->SetLSCID(id);
            }
            // The table takes the shares over: nothing here reads the list
            // again, and its room serves the next record.
            table.AddVariables(std::move(variables));
            clsMinMessageData::GiveBack(std::move(variables));
        } else {
            made = copy->InitSelf(*lsc, id, record->CutPtr());
        }
    }
    clsMinMessageData::Recycle(record);
    if (made && copy->ChartOf())
        started.copy = std::move(copy);
    return started;
}

bool utlLocalStepHandler::AdvanceOne(clsLSCCopy& copy, const ILSCElement& elem, const bool& manual)
{
    bool stepMode = manual;
    bool finished = false;
    m_utils->AdvanceCopyElem(copy, elem, stepMode, finished);
    return finished;
}

void utlLocalStepHandler::ShowClosedCopy(const clsLSCCopy& copy, int state, const QString& text, ILSCElement* mark,
                                         ExecMark markMode, int centreEvnt)
{
    const auto chart = copy.LSC();
    if (!m_utils->ShowCharts() || !chart)
        return;
    const CopyShow show(m_utils, chart.get());
    if (mark) {
        show.Mark(*mark, markMode);
        auto* asMessage = dynamic_cast<repMessage*>(mark);
        if (asMessage && centreEvnt)
            m_utils->CenterMessage(*asMessage, centreEvnt);
        else
            m_utils->CenterElement(*chart, *mark);
    }
    show.State(state);
    show.Updated();
    m_utils->CloseChart(chart, text);
}

} // namespace korrin
