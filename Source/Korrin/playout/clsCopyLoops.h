// A live copy's loop state: for each construct of its chart, how many
// iterations the loop runs (MaxIterations), whether it asks again at its end
// (AskAtEnd), whether it is running (IsActive), the iteration it is in
// (CurIteration) and how many it completed (ActualIterations). The copy
// keeps it, not its chart: play-out reads it here alone.
//
// A construct never written has all of them 0 (false), as a chart's clone
// starts its constructs. A construct is found by its place in memory, in the
// chart the copy runs on: the state is emptied whenever the copy takes a
// chart, and a copy split off another takes the other's, moved onto its own
// chart's constructs.
//
// The chart's window draws the state from the constructs' own fields: for a
// copy whose chart play-out shows (Shown), every change is also written on
// the construct.
#pragma once

#include "model/repSubLSC.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace korrin {

// One construct's loop state. Without initializers: the record's room is
// not filled until a construct takes it.
struct CopyLoopState {
    int maxIterations;
    int curIteration;
    int actualIterations;
    bool askAtEnd;
    bool isActive;
};

class clsCopyLoops {
public:
    using State = CopyLoopState;
    static constexpr State kAtRest{0, 0, 0, false, false};

    clsCopyLoops() = default;
    clsCopyLoops(const clsCopyLoops&) = delete;
    clsCopyLoops& operator=(const clsCopyLoops&) = delete;

    // The construct's state; kAtRest for one never written.
    [[gnu::always_inline]] const State& Of(const repSubLSC& construct) const
    {
        // Mostly the chart has one loop, the first written.
        if (m_count != 0 && m_keys[0] == &construct)
            return m_states[0];
        return find(construct);
    }

    // The construct's state to change, made at rest when it has none. The
    // reference holds until another construct is first written.
    [[gnu::always_inline]] State& Slot(const repSubLSC& construct)
    {
        if (m_count == 0) {
            m_count = 1;
            m_keys[0] = &construct;
            m_states[0] = kAtRest;
            return m_states[0];
        }
        if (m_keys[0] == &construct)
            return m_states[0];
        return slot(construct);
    }

    // Every construct back at rest (the copy takes a chart). The room of
    // constructs past those kept in place is emptied as it is taken again.
    void Clear() { m_count = 0; }

    // Every construct written moves to the construct `map` gives for it
    // (`map(construct)`: the same construct of another chart of the same
    // shape, or null), keeping its state; one mapped to null goes back to
    // rest. For a copy that goes on on a clone of the chart it ran on.
    template <class Map>
    void Rekey(Map map)
    {
        std::vector<Entry> moved;
        moved.reserve(m_count);
        for (unsigned k = 0; k < m_count; ++k) {
            const Entry entry = k < kInPlace ? Entry{m_keys[k], m_states[k]} : (*m_more)[k - kInPlace];
            if (const repSubLSC* to = map(*entry.construct))
                moved.push_back(Entry{to, entry.state});
        }
        m_count = 0;
        for (const Entry& entry : moved)
            Slot(*entry.construct) = entry.state;
    }

    // This state becomes `from`'s, each construct `from` wrote moved to the
    // construct `map` gives for it (as Rekey maps); one mapped to null is
    // left out. Written on the constructs where this state is shown. For a
    // copy split off another: it goes on from where the other stands, in
    // the same iterations of the same loops.
    template <class Map>
    void CopyFrom(const clsCopyLoops& from, Map map)
    {
        m_count = 0;
        for (unsigned k = 0; k < from.m_count; ++k) {
            const Entry entry = k < kInPlace ? Entry{from.m_keys[k], from.m_states[k]} : (*from.m_more)[k - kInPlace];
            if (const repSubLSC* to = map(*entry.construct)) {
                Slot(*to) = entry.state;
                if (m_shown)
                    WriteOn(const_cast<repSubLSC&>(*to), entry.state);
            }
        }
    }

    // Whether play-out shows the copy's chart: its constructs then show the
    // state. Set as the copy opens; a copy split off takes its parent's.
    bool Shown() const { return m_shown; }
    void SetShown(bool shown) { m_shown = shown; }

    // For code that changes a construct's state with or without a copy
    // (`loops` null: the construct's own fields, as a caller without a copy
    // has them): the state to change, `loops`' own or `scratch` read from
    // the construct; Changed then writes it on the construct when there is
    // no copy or the copy is shown.
    static State& ToChange(clsCopyLoops* loops, const repSubLSC& construct, State& scratch)
    {
        if (loops)
            return loops->Slot(construct);
        scratch = State{construct.MaxIterations(), construct.CurIteration(), construct.ActualIterations(),
                        construct.AskAtEnd(), construct.IsActive()};
        return scratch;
    }
    static void Changed(const clsCopyLoops* loops, repSubLSC& construct, const State& state)
    {
        if (!loops || loops->m_shown)
            WriteOn(construct, state);
    }
    // The state written on the construct's own fields.
    static void WriteOn(repSubLSC& construct, const State& state)
    {
        construct.SetMaxIterations(state.maxIterations);
        construct.SetCurIteration(state.curIteration);
        construct.SetActualIterations(state.actualIterations);
        construct.SetAskAtEnd(state.askAtEnd);
        construct.SetIsActive(state.isActive);
    }

private:
    // A chart's few loops are kept in place; more go to `m_more`, whose
    // first m_count - kInPlace entries are the state's.
    static constexpr unsigned kInPlace = 2;
    struct Entry {
        const repSubLSC* construct;
        State state;
    };

    // The constructs past the first.
    const State& find(const repSubLSC& construct) const
    {
        for (unsigned k = 1; k < m_count && k < kInPlace; ++k) {
            if (m_keys[k] == &construct)
                return m_states[k];
        }
        for (unsigned k = kInPlace; k < m_count; ++k) {
            const Entry& entry = (*m_more)[k - kInPlace];
            if (entry.construct == &construct)
                return entry.state;
        }
        return kAtRest;
    }
    // Slot past the first construct.
    State& slot(const repSubLSC& construct)
    {
        if (const State& found = find(construct); &found != &kAtRest)
            return const_cast<State&>(found);
        if (m_count < kInPlace) {
            m_keys[m_count] = &construct;
            m_states[m_count] = kAtRest;
            return m_states[m_count++];
        }
        if (!m_more)
            m_more = std::make_unique<std::vector<Entry>>();
        m_more->resize(m_count - kInPlace);
        ++m_count;
        return m_more->emplace_back(Entry{&construct, kAtRest}).state;
    }

    unsigned m_count = 0;
    bool m_shown = false;
    const repSubLSC* m_keys[kInPlace];
    State m_states[kInPlace];
    std::unique_ptr<std::vector<Entry>> m_more;
};

} // namespace korrin
