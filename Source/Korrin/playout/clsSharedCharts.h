// Hidden copies of plain charts run on one chart.
//
// While play-out shows no charts (utlExecUtils::ShowCharts false), a copy
// reads its chart and never writes it, provided the chart is plain: no
// symbolic lifeline, no assignment, no function, method or symbolic
// message, every variable bound as the copy opens (every one constant where the chart has loops, which free a loop's
// variables at each iteration) and no loop counted by a variable's value
// (which is looked up in the symbol table under the copy's chart ID). Every
// hidden copy of a plain listed chart then runs on one clone of it, made
// and bound once for the play-out; each copy keeps its own cut, loop state,
// chart ID and name (clsLSCCopy::TakeShared). That spares each such copy
// the clone of its own (or setting a spare back), its variables in the
// symbol table and the shares its cut takes of a new chart's locations.
//
// Play-out's utilities own one clsSharedCharts for the play-out; it goes
// with the play-out (Drop), and a shared chart outlives every copy on it.
#pragma once

#include <QString>

#include <memory>
#include <unordered_map>
#include <vector>

namespace korrin {

class clsLSCCut;
class repLSC;
class repVariable;

class clsSharedChart {
public:
    clsSharedChart(const clsSharedChart&) = delete;
    clsSharedChart& operator=(const clsSharedChart&) = delete;
    ~clsSharedChart();

    // Whether hidden copies of the listed chart may run on the clone.
    bool Plain() const { return m_plain; }
    // The listed chart the clone was made from (the registry's).
    const repLSC* Listed() const { return m_listed.get(); }
    // The clone: the listed chart's ID followed by "s" (no copy chart
    // number reads as one), its constants bound; never written while copies
    // run on it.
    repLSC& Chart() const { return *m_chart; }
    // The clone behind a pointer without an owner, which takes no share: a
    // start search's record and the copies on the clone hold it so. It
    // lives while any copy on it does (see Enter) and while the play-out
    // runs, which every record of a step's start search lies within.
    std::shared_ptr<repLSC> Unowned() const { return std::shared_ptr<repLSC>(std::shared_ptr<repLSC>(), m_chart.get()); }
    // The clone's variables, made with it and kept out of the symbol table.
    const std::vector<std::shared_ptr<repVariable>>& Variables() const { return m_variables; }

    // A copy opens on the clone: counted in, so that the shared chart is
    // not let go of before the copy (a play-out ended while a copy is still
    // held keeps it until the last one leaves).
    void Enter() { ++m_copies; }
    // A copy on the clone goes or takes another chart: counted out. Its cut
    // (handed over; the copy's share), when nothing else holds or watches
    // it, is kept for a start search of the chart to carry again, rather
    // than a new cut taking shares of every location of the clone; at most
    // kCutsKept are kept. The last copy of a chart let go of lets it go.
    void Leave(std::shared_ptr<clsLSCCut>&& cut);
    // A kept cut of a copy gone, null when none is kept.
    std::shared_ptr<clsLSCCut> TakeCut();
    // The clone's initial cut, made when first asked (every copy on the
    // clone asks it of the same chart).
    const clsLSCCut& InitialCut();

    // The symbol table's part: a copy on the clone keeps the rows of its
    // variables deferred (repSymbolTable::AddDeferredVariables) from its
    // opening (EnterVariables) until it goes (LeaveVariables). The clone's
    // variables stand for them, which outlive every copy on the clone.
    void EnterVariables(const QString& copyChartID) const;
    void LeaveVariables(const QString& copyChartID) const;

    // Copies on the clone (for tests).
    int Copies() const { return m_copies; }
    static constexpr std::size_t kCutsKept = 256;

private:
    friend class clsSharedCharts;
    clsSharedChart() = default;

    std::shared_ptr<repLSC> m_listed;
    std::shared_ptr<repLSC> m_chart;
    std::vector<std::shared_ptr<repVariable>> m_variables;
    std::vector<std::shared_ptr<clsLSCCut>> m_cuts;
    std::shared_ptr<clsLSCCut> m_initialCut;
    int m_copies = 0;
    bool m_plain = false;
    // Let go of by its owner while copies were on it: it deletes itself as
    // the last one leaves.
    bool m_orphan = false;
};

class clsSharedCharts {
public:
    clsSharedCharts() = default;
    ~clsSharedCharts();
    clsSharedCharts(const clsSharedCharts&) = delete;
    clsSharedCharts& operator=(const clsSharedCharts&) = delete;

    // Whether hidden copies share charts (on unless a test turned it off;
    // read when a start search begins).
    static bool Enabled() { return s_enabled; }
    static void SetEnabled(bool on) { s_enabled = on; }

    // The shared chart of `listed` (the registry's chart, whose share is
    // kept with it, so that no other chart takes its address while the
    // entry stands), made the first time it is asked for; whether hidden
    // copies may run on it is worked out then (clsSharedChart::Plain). Null
    // when the clone could not be made.
    clsSharedChart* Of(const std::shared_ptr<repLSC>& listed);
    // Lets go of every shared chart: at the play-out's end or restart. One
    // that copies still run on goes as its last copy leaves.
    void Drop();
    // Called with each shared chart as it is made, before any copy runs on
    // it (for tests, which keep what it was then; null: none).
    using MadeObserver = void (*)(const clsSharedChart& shared);
    static void SetMadeObserver(MadeObserver observer) { s_made = observer; }
    // The shared charts made (for tests).
    std::size_t Charts() const { return m_charts.size(); }
    // Calls `each` for every shared chart made (for tests).
    template <class Each>
    void ForEach(const Each& each) const
    {
        for (const auto& [listed, shared] : m_charts)
            each(*shared);
    }

private:
    std::unordered_map<const repLSC*, std::unique_ptr<clsSharedChart>> m_charts;
    inline static bool s_enabled = true;
    inline static MadeObserver s_made = nullptr;
};

} // namespace korrin
