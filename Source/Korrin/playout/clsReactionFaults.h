// The faults play-out reports while it reacts to an event, each shown once.
//
// A fault met by a step (an internal error: a message the engine cannot
// unify, an event that cannot be built) is mostly met again by every step
// after it, and a reaction may take thousands of steps: each report is a
// modal box. While a Scope stands, the record is the one
// ReportInternalError consults (SetInternalErrorsShown), so a report whose
// text was shown since the reaction began is not shown again; every other
// prompt goes through as it comes. The engine opens a scope around each
// of its calls that belong to a reaction and begins a new reaction
// (Forget) with the first of them.
#pragma once

#include <QSet>
#include <QString>

namespace korrin {

class clsReactionFaults {
public:
    clsReactionFaults() = default;
    // The record stays with its owner: a copy starts with no fault shown,
    // and one assigned to keeps its own.
    clsReactionFaults(const clsReactionFaults&) : clsReactionFaults() {}
    clsReactionFaults& operator=(const clsReactionFaults&) { return *this; }

    // A new reaction begins: each fault may be shown once more.
    void Forget() { m_shown.clear(); }

    // Holds the reports back while it stands; scopes nest (the outermost
    // one sets the record and puts back the one it replaced).
    class Scope {
    public:
        explicit Scope(clsReactionFaults& faults);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        clsReactionFaults& m_faults;
    };

private:
    // The texts of the reports shown since the reaction began.
    QSet<QString> m_shown;
    int m_depth = 0;
    // The record the outermost scope replaced.
    QSet<QString>* m_replaced = nullptr;
};

} // namespace korrin
