// The step engine: the choice of the system's next event.
#include "utlLSCExecHandler.h"

#include "InternalError.h"
#include "clsLSCCopy.h"
#include "clsLSCCut.h"
#include "clsRunningCopies.h"
#include "IModelCheckManager.h"

#include "application/IAppObject.h"
#include "core/Singletons.h"
#include "model/ElementKinds.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "core/mgrOptionsMgr.h"

#include <algorithm>

namespace korrin {

namespace {

utlLSCExecHandler::RunEventBuilder& runEventBuilderSlot()
{
    static utlLSCExecHandler::RunEventBuilder builder;
    return builder;
}

// Asks the cut for the actor of the message of offer `k` of a copy (its
// chart, cut and next elements) and completes that offer and those of the
// same message next to it.
void askOffer(const repLSC& chart, const clsLSCCut& cut, const std::vector<std::shared_ptr<ILSCElement>>& next,
              std::vector<clsLSCCopy::Offer>& offers, std::size_t k)
{
    // Only a message has the kind Message: a construct's kind is one of the
    // construct kinds (a file naming another is refused).
    const ILSCElement* ahead = next[static_cast<std::size_t>(offers[k].instance - 1)].get();
    const auto* m = static_cast<const repMessage*>(ahead);
    // Both ends of a message often stand before it, one after the other in
    // the order of the trials: the cut is asked once for them.
    const clsLSCCut::Actor actor = cut.MessageActor(*m);
    const repInstance* who = actor.actor == 1 ? actor.from : actor.actor == 2 ? actor.to : nullptr;
    const repInstance* from = m->FromInstPtr();
    for (std::size_t j = k; j < offers.size() && next[static_cast<std::size_t>(offers[j].instance - 1)].get() == ahead;
         ++j) {
        clsLSCCopy::Offer& offer = offers[j];
        const repInstance* inst = chart.InstancePtr(offer.instance);
        // The instance's next element is this message: it is offered for
        // the instance when the instance is the end that can act on it at
        // the cut.
        offer.asked = true;
        offer.actor = actor;
        offer.acts = who && who->SameIDText(*inst);
        // When the sender is the end that acts, whether it is the
        // instance's is the answer just found.
        offer.send = offer.acts && from && (from == who || from->SameIDText(*inst));
    }
}

} // namespace

void utlLSCExecHandler::SetRunEventBuilder(RunEventBuilder builder)
{
    runEventBuilderSlot() = std::move(builder);
}

void utlLSCExecHandler::ChooseStep(std::shared_ptr<repMessage>& msg, int& evnt, int allowedViolation)
{
    msg = nullptr;
    evnt = 0;
    // The keys of the last choice are dropped: until an event is chosen, the
    // keys of the last event tried are not handed to a step.
    m_triedChosen = false;
    // Smart play-out: the events come from the model checker's run, one per
    // call, until it is used up; the live copies are not consulted. A run
    // whose super-step has ended chooses nothing more.
    // The model checker is asked first: without one the options are not
    // looked up (each question only reads).
    if (m_mcManager && m_mcSuperStep == m_superSteps && m_mcManager->HasRun()
        && Singletons::Get<mgrOptionsMgr>().Options().PlayOutModelCheck()) {
        if (m_mcEventIndex >= m_mcManager->MCEvents())
            return;
        ++m_mcEventIndex;
        // The run's event is looked up in the check's charts, which the
        // live copies' own charts are: nothing of a step is held here.
        if (const auto& build = runEventBuilderSlot()) {
            const clsRunningCopies::BetweenSteps between;
            msg = build(*m_mcManager, m_mcEventIndex, evnt);
        }
        if (!msg) {
            evnt = 0;
            // One report for the run: the events after it are still tried.
            if (!m_mcReported)
                ReportInternalError(QStringLiteral("ChooseStep"), QStringLiteral("utlLSCExecHandler"),
                                    QStringLiteral("Error in creating Event #%1.").arg(m_mcEventIndex)
                                        + QStringLiteral("\r\n")
                                        + QStringLiteral("Possible cause: Trying to satisfy an LSC with wrong "
                                                         "initial application configuration"));
            m_mcReported = true;
        }
        return;
    }
    clsRunningCopies* registry = copies();
    if (!registry)
        return;
    // The answer the trial below most likely reads is asked for ahead, to
    // come in while the copies are walked (a hint only), when the chart
    // keys it lies in are those of the last trial.
    if (m_tried.registry == registry && m_tried.generation == registry->ListsGeneration())
        registry->ChartKeys().ExpectNext();
    // The event chosen is the enabled message of the first copy that offers
    // one violating no copy, the lowest in display order among those (the
    // first listed on a tie). So each copy's enabled messages are tried on
    // the copies in that order, and the first that violates none is the
    // one: the rest need not be tried (a trial changes nothing).
    const int count = registry->Copies();
    const unsigned long long messageAhead = clsLSCCopy::KindBit(LSCKind::Message);
    for (int i = 1; i <= count; ++i) {
        // A copy none of whose instances stands before a message offers
        // nothing: passed over through its address alone.
        const clsLSCCopy* copy = registry->CopyAt(i);
        if (!copy)
            break;
        // A copy whose kept offers were all found unable to be chosen, in
        // any phase, offers nothing again while they are kept and the
        // chart's lifelines stand (see passOver below): the walk over them
        // would end without a candidate, having only read. (Kept offers
        // were laid out on next elements worked out for the same cut state,
        // which are still the kept ones: nothing is left unread that the
        // walk would have worked out.)
        if (copy->OffersPassedOver())
            continue;
        const std::vector<std::shared_ptr<ILSCElement>>* ahead = copy->NextElementsWith(messageAhead);
        if (!ahead)
            continue;
        // Read in place while the candidates are gathered and tried: nothing
        // below changes the copy, its chart, cut or next elements (a trial
        // changes nothing; the candidate holds its message for its trial).
        const repLSC* chart = copy->ChartOf();
        const clsLSCCut* cut = copy->CutOf();
        const auto& next = *ahead;
        std::vector<clsLSCCopy::Offer>* offers = copy->KeptOffers();
        if (!offers)
            offers = &keepOffers(*copy, next);
        // The kept offers are in the order of the trials; what the cut does
        // not tell (bound ends and variables, the copy's phase, external
        // senders) is asked of each now, which leaves that order as it is.
        // Since a trial changes nothing, the offers are gathered one
        // enabled message at a time and each is tried as it is found: the
        // first that violates no copy is the one, and the cut is not asked
        // for the actors of the messages after it.
        std::size_t k = 0;
        // Whether every offer met so far is one that cannot be chosen in any
        // phase of the copy while the cut and the chart's lifelines stand:
        // one whose instance does not act on its message (the cut's answer,
        // kept with the offer), or one sent by a lifeline of a fixed object
        // (the User, the environment, the clock) that is not symbolic, which
        // is external (repInstance::IsExternal) whatever the phase. Only
        // setting a lifeline's object or symbolic flag, or another lifeline
        // in its place, changes that, and each changes LifelineChanges.
        bool passOver = true;
        // The next elements read here hold no share of them: they are read
        // only while no element left a chart since.
        const unsigned long long removals = ElementRemovals::Count();
        while (true) {
            // The next enabled offer from k on, with a share of its message
            // held while it is tried.
            std::shared_ptr<repMessage> candidate;
            int kind = 0;
            // Asking an offer completes offers in place and adds none.
            const std::size_t offered = offers->size();
            for (; k < offered; ++k) {
                if (!(*offers)[k].asked)
                    askOffer(*chart, *cut, next, *offers, k);
                const clsLSCCopy::Offer& offer = (*offers)[k];
                if (!offer.acts)
                    continue;
                const auto& element = next[static_cast<std::size_t>(offer.instance - 1)];
                // Only a message has the kind Message (see keepOffers).
                const auto* m = static_cast<const repMessage*>(element.get());
                // The cheaper questions first: each only reads, and an offer
                // must pass them all.
                if (offer.send) {
                    const repInstance* sender = chart->InstancePtr(offer.instance);
                    if (copy->Mode() == clsLSCCopy::kInPreChart || sender->IsExternal()) {
                        passOver = passOver && sender->FixedAppObject() != FixedObject::None && !sender->Symbolic();
                        continue;
                    }
                }
                passOver = false;
                if (!cut->MayAct(*m, offer.actor))
                    continue;
                // The next elements hold no share: the candidate takes
                // one of its message.
                candidate = const_cast<repMessage*>(m)->shared_from_this();
                kind = offer.send ? kSend : kReceive;
                ++k;
                break;
            }
            if (!candidate) {
                // Every offer was met (none is left from k on).
                if (passOver)
                    copy->SetOffersPassedOver();
                break;
            }
            if (!IsViolatingEvent(allowedViolation, *candidate, kind, *copy)) {
                // The keys are handed over where the trial wrote them: no
                // trial runs before the step that follows reads them.
                m_triedChosen = true;
                msg = std::move(candidate);
                evnt = kind;
                return;
            }
            // Should a trial's prompt ever let the copies change (the copy
            // left the list, or stands elsewhere, or an element left a
            // chart), the copy is not read again: its kept offers are no
            // longer those of its cut, or its next elements not those read.
            if (registry->CopyAt(i) != copy || copy->ChartOf() != chart || copy->CutOf() != cut
                || copy->KeptOffers() != offers || ElementRemovals::Count() != removals)
                break;
        }
    }
}

std::vector<clsLSCCopy::Offer>& utlLSCExecHandler::keepOffers(const clsLSCCopy& copy,
                                                              const std::vector<std::shared_ptr<ILSCElement>>& next)
{
    std::vector<clsLSCCopy::Offer>& offers = copy.RenewOffers();
    const repLSC* chart = copy.ChartOf();
    const clsLSCCut* cut = copy.CutOf();
    if (!chart || !cut)
        return offers;
    // Laying out the offers changes neither the chart's lifelines nor the
    // next elements: their counts are read once.
    const int instances = std::min(chart->Instances(), static_cast<int>(next.size()));
    // A new copy's list takes room for an offer per lifeline at once
    // rather than growing offer by offer (the room a copy gone left, when
    // there is such).
    if (offers.capacity() == 0 && instances > 0)
        copy.ReserveOffers(static_cast<std::size_t>(instances));
    // Every instance whose next element is a message may offer it; whether
    // it does (it is the end that can act on it at the cut) is asked when
    // the chooser reaches it (askOffer).
    // Tried lowest display order first, the first listed on a tie: each
    // offer is inserted at its place as it is laid out, after every offer
    // of the same order or lower (a stable insertion sort, without the
    // buffer a stable sort takes: a copy offers a few messages at most).
    // Leaving out the instances that do not act on their messages
    // afterwards leaves the others in this order. Only the two numbers
    // are moved along: every other member of a new offer is at its
    // default, as emplace_back made it, so moving whole offers would
    // only read back what was just written.
    // When every element next is a message, none is asked its kind; when
    // every instance was read from its own slot on the lifelines as they
    // are, the chart has each instance with an element next.
    const bool onlyMessages = copy.HeldNextKinds() == clsLSCCopy::KindBit(LSCKind::Message);
    const bool everyLine = copy.HeldNextFromSlots();
    for (int n = 1; n <= instances; ++n) {
        const auto& ahead = next[static_cast<std::size_t>(n - 1)];
        if (!ahead || (!onlyMessages && ahead->Kind() != LSCKind::Message) || (!everyLine && !chart->InstancePtr(n)))
            continue;
        const int order = ahead->DisplayOrder();
        // Walked by address: the list's length is not worked out again.
        clsLSCCopy::Offer* at = &offers.emplace_back();
        for (const clsLSCCopy::Offer* first = offers.data(); at != first && at[-1].order > order; --at) {
            at->instance = at[-1].instance;
            at->order = at[-1].order;
        }
        at->instance = n;
        at->order = order;
    }
    return offers;
}

} // namespace korrin
