// A part's link to the chart it belongs to: the chart while it lives, null
// from its destruction on, as a guarded pointer to it answers.
//
// A part linked to a chart by address is guarded as any QObject is. A part
// of a chart's copy, taken from the copy's blocks, is linked through the
// copy's parts guard instead: a note in the same blocks of the chart's
// address, cleared as the chart goes. The blocks stay while any part taken
// from them is held, so the note outlives every part that reads it, and
// neither linking such a part nor dropping it counts a reference (a copy
// links dozens of parts, and play-out makes a copy for every copy it
// opens).
#pragma once

#include <QObject>
#include <QPointer>

namespace korrin {

class repLSC;

// The note a copy's parts read their chart from (see ChartLink).
struct PartsGuard {
    repLSC* chart;
};

class ChartLink {
public:
    ChartLink() = default;
    // A part is not copied with its link: a copied link could outlive the
    // blocks of the note it reads.
    ChartLink(const ChartLink&) = delete;
    ChartLink& operator=(const ChartLink&) = delete;

    // Links to `chart` by address (guarded), or to none.
    template <class Chart>
    ChartLink& operator=(Chart* chart)
    {
        m_guard = nullptr;
        m_object = chart;
        m_address = chart;
        return *this;
    }
    // Links through a copy's parts guard, which the caller's blocks hold
    // for as long as the part is held.
    void LinkTo(const PartsGuard& guard)
    {
        m_object.clear();
        m_address = nullptr;
        m_guard = &guard;
    }

    // Whether the part reads its chart through a copy's parts guard.
    bool ThroughGuard() const { return m_guard != nullptr; }

    repLSC* get() const
    {
        if (m_guard)
            return m_guard->chart;
        return m_object.isNull() ? nullptr : m_address;
    }
    operator repLSC*() const { return get(); }
    repLSC* operator->() const { return get(); }

private:
    const PartsGuard* m_guard = nullptr;
    QPointer<QObject> m_object;
    repLSC* m_address = nullptr;
};

} // namespace korrin
