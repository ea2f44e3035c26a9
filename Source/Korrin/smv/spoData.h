// The translation scope: the charts that the model of one check covers,
// and the cached list of the model's event names. Whoever runs a check
// makes one scope for it (the translation front of a driver makes a fresh
// one for every check) and keeps it as long as the check's answer is read:
// the drivers map the checker's event names back to chart messages through
// the same scope. Nothing of a check outlives its scope object.
//
// The routines of the translation (spoCharts, spoNames, spoMessages, ...)
// are handed the scope they read (spoScope): the front hands its check's
// scope to every routine it calls, tests hand their own. No routine keeps
// a scope, or anything worked out from one, beyond the call.
//
// Storing an item and setting a count are separate operations, as the
// filling code expects: AddChart and AddEventName write a slot at a given
// index (1-based; the slots grow as needed, so no scope is too large) and
// leave the counts alone. Chart(i) and EventName(i) read slots 1..count.
//
// The charts in scope are chart objects of the execution (running copies
// and the execution's clones of universal and traced charts), held here
// until the next Init or the scope's end.
//
// The event cache holds the list of the first whole-scope event-name
// request after the fill (spoMessages::GetEventNames) until the next Init.
//
// While a Batch is open (the translation of one check: the scope and its
// charts stay as they are), the concrete messages of the scope, the
// properties its charts use and the instances' names are worked out once
// and kept here; they are dropped when the last batch closes or the scope
// changes. Outside a batch every question reads the charts
// afresh (a run's events are looked up while play-out binds variables).
#pragma once

#include "model/ILSCElement.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "spoKeyedList.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class repVariable;

class spoData {
public:
    spoData() = default;
    spoData(const spoData&) = delete;
    spoData& operator=(const spoData&) = delete;

    int Charts() const { return m_charts; }
    void SetCharts(int count);
    // The chart in slot `index` (1..Charts()); null outside.
    std::shared_ptr<repLSC> Chart(int index) const;
    void AddChart(const std::shared_ptr<repLSC>& chart, int index);

    int EventNames() const { return m_eventNames; }
    void SetEventNames(int count);
    // The name in slot `index` (1..EventNames()); empty outside.
    QString EventName(int index) const;
    void AddEventName(const QString& name, int index);
    // The cached event names 1..EventNames(), in the order the translation
    // listed them: the order of the model's events (the simulation script
    // prints a run's events in this order). Empty until the first
    // whole-scope request after Init.
    QStringList CachedEventNames() const;

    // Releases the charts and empties the scope and the event cache.
    void Init();

    // The part of a chart's identifiers that names the chart: its name
    // without ".", "(", ")", blanks and "+". A chart in scope whose name
    // gives the same text as an earlier chart's in scope (two running
    // copies of one universal chart), or that is an earlier one's with
    // "_pre" added or taken away ("Heat" and "Heat_pre", whose precharts'
    // and charts' variables would meet), gets "_" and its chart ID added, so
    // that no two charts in scope share an activity or location variable.
    // A chart that is not in scope gets its plain text.
    QString ChartNamePart(const repLSC& chart) const;

    // Keeps what is worked out from `scope` while it lives.
    class Batch {
    public:
        explicit Batch(spoData& scope);
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

    private:
        spoData& m_scope;
    };
    bool InBatch() const { return m_batches > 0; }
    // The concrete messages kept by the open batch; null when none is kept.
    const spoMessageList* BatchConcreteMessages() const { return m_concrete.get(); }
    // Keeps them while a batch is open; nothing otherwise.
    void KeepBatchConcreteMessages(const spoMessageList& messages) const;
    // The same for the properties the charts use (utlMCUtils::
    // PropUsedInSpec), as keys of their own.
    const QSet<QString>* BatchPropertiesInUse() const { return m_propertiesInUse.get(); }
    void KeepBatchPropertiesInUse(const QSet<QString>& keys) const;
    // The same for the instances' names in the model (spoNames::
    // GetInstName), asked for every location block of every module.
    const QString* BatchInstanceName(const repInstance& instance) const;
    void KeepBatchInstanceName(const repInstance& instance, const QString& name) const;
    // The same for the charts in scope by ID (the last in scope order for
    // an ID several have): made when first asked for inside a batch; null
    // outside a batch, when the caller walks the scope itself.
    const QHash<QString, std::shared_ptr<repLSC>>* BatchChartsByID() const;
    // The same for the value sets of the variables (spoVars::
    // GetVariableValues), by variable.
    const spoKeyedList<std::shared_ptr<repVariable>>* BatchVariableValues(const repVariable& variable) const;
    void KeepBatchVariableValues(const repVariable& variable,
                                 const spoKeyedList<std::shared_ptr<repVariable>>& values) const;
    // The same for the conditions that no event but one happens
    // (spoMessages::OnlyEvent), by that event.
    const QString* BatchOnlyEvent(const QString& eventName) const;
    void KeepBatchOnlyEvent(const QString& eventName, const QString& condition) const;

private:
    // Drops what was worked out from the scope as it stood.
    void scopeChanged()
    {
        m_nameParts.clear();
        m_concrete.reset();
        m_propertiesInUse.reset();
        m_instanceNames.clear();
        m_chartsByID.reset();
        m_onlyEvents.clear();
        m_variableValues.clear();
    }

    std::vector<std::shared_ptr<repLSC>> m_chartSlots; // slot i at index i - 1
    int m_charts = 0;
    std::vector<QString> m_eventSlots;
    int m_eventNames = 0;
    // Chart -> its name part, made when first asked after the scope changed.
    mutable QHash<const repLSC*, QString> m_nameParts;
    int m_batches = 0;
    mutable std::unique_ptr<spoMessageList> m_concrete;
    mutable std::unique_ptr<QSet<QString>> m_propertiesInUse;
    mutable QHash<const repInstance*, QString> m_instanceNames;
    mutable std::unique_ptr<QHash<QString, std::shared_ptr<repLSC>>> m_chartsByID;
    mutable QHash<QString, QString> m_onlyEvents;
    mutable QHash<const repVariable*, spoKeyedList<std::shared_ptr<repVariable>>> m_variableValues;
};

// The base of the translation's routine classes (spoCharts, spoNames,
// spoMessages, ...): each is a small object made with the scope of the
// check it works for, as in spoNames(scope).GetNameLSC(chart, false), and
// its routines read that scope and no other. The object holds nothing but
// the reference, so making one for a single call costs nothing; routines
// that do not read the scope stay static.
class spoScope {
public:
    explicit spoScope(spoData& scope) : m_scope(scope) {}

    // The scope the routines work on.
    spoData& Scope() const { return m_scope; }
    int Charts() const { return m_scope.Charts(); }
    std::shared_ptr<repLSC> Chart(int index) const { return m_scope.Chart(index); }

    // visit(chart, element) for every element of the charts in scope:
    // charts in scope order, elements in display order.
    template <class Visit>
    void ForEachElement(Visit visit) const
    {
        for (int c = 1; c <= Charts(); ++c) {
            const auto chart = Chart(c);
            for (int d = 1; chart && d <= chart->Elements(); ++d) {
                if (const auto element = chart->Element(d))
                    visit(*chart, element);
            }
        }
    }
    // visit(chart, instance) for every instance of the charts in scope, in
    // scope and column order.
    template <class Visit>
    void ForEachInstance(Visit visit) const
    {
        for (int c = 1; c <= Charts(); ++c) {
            const auto chart = Chart(c);
            for (int i = 1; chart && i <= chart->Instances(); ++i) {
                if (const auto instance = chart->Instance(i))
                    visit(*chart, instance);
            }
        }
    }

private:
    spoData& m_scope;
};

} // namespace korrin
