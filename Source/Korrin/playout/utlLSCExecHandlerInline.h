// The members and helpers of the step engine that its sources share and
// inline where they ask them.
#pragma once

#include "utlLSCExecHandler.h"

#include "clsLSCCut.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repVariable.h"

namespace korrin {

// Whether the copy's bound variables tell that no search for a unifiable
// message with the event `msg` finds anything in its chart, the chart
// compiled at `index`, searching as for the kind of event `concerns` (the
// event's) were worked out for, or as for a send with `asSend`; the
// chart's concern must have valuesScreen or sendValuesScreen for it (see
// clsChartKeys::ValuesRuleOut).
[[gnu::noinline]] inline bool valuesRuleOut(const clsChartKeys& keys, const clsChartKeys::Concerns* concerns, int index,
                                            bool asSend, const repLSC& chart, const repMessage& msg)
{
    if (!concerns)
        return false;
    const QString* value = clsChartKeys::KnownEventValueText(msg);
    return value && clsChartKeys::ValuesRuleOut(*concerns, index, asSend, keys.At(index), chart, *value);
}

// Inline: asked for every event tried and every event stepped.
inline bool utlLSCExecHandler::itselfAlone(const clsLSCCopy& copy, const repLSC& chart, const repMessage& msg,
                                           int evnt, const clsLSCCut& cut, int sender, int receiver,
                                           const KeyedEvent::Itself* handedOver, KeyedEvent::Itself* keep)
{
    // FindsItselfAlone reads the chart's lifelines named for the event's
    // objects, the event's own (its ends, kind and shape, which a running
    // chart keeps) and whether its variable is bound, and the cut's
    // locations on the searched lifeline: while the chart's lifelines, the
    // cut's state (no two cuts share a version), the named lifelines and
    // the variable's binding are those it was read from, it answers the
    // same. (The event and its kind are the handed-over keys' own.)
    if (handedOver && handedOver->copy == &copy && handedOver->chart == &chart
        && handedOver->cutVersion == cut.Version() && handedOver->sender == sender
        && handedOver->receiver == receiver && handedOver->lifelines == chart.LifelineChanges()) {
        const repVariable* variable = msg.VariableRef().get();
        if (handedOver->variable == variable && handedOver->bound == (variable && variable->IsBound())) {
            m_foundInPlace += handedOver->alone;
            return handedOver->alone;
        }
    }
    const bool alone = m_execUtils->FindsItselfAlone(chart, msg, evnt, cut, utlExecUtils::KnownLifelines{sender, receiver});
    if (keep) {
        const repVariable* variable = msg.VariableRef().get();
        *keep = KeyedEvent::Itself{&copy, &chart, chart.LifelineChanges(), cut.Version(), sender, receiver,
                                   variable, variable && variable->IsBound(), alone};
    }
    m_foundInPlace += alone;
    return alone;
}

} // namespace korrin
