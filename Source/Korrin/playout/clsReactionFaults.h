// The faults play-out reports while it reacts to an event, each shown once.
//
// A fault met by a step (an internal error: a message the engine cannot
// unify, an event that cannot be built) is mostly met again by every step
// after it, and a reaction may take thousands of steps: each report is a
// modal box. While a Scope stands, the prompt service installed is wrapped
// so that a report of an internal error ("Program Internal Error") whose
// text was shown since the reaction began is answered as its box would be
// (OK) without being shown again; every other prompt goes through as it
// comes (see Unwrapped). The engine opens a scope around each of its calls
// that belong to a reaction and begins a new reaction (Forget) with the
// first of them.
#pragma once

#include <QSet>
#include <QString>

#include <memory>

namespace korrin {

class IPromptService;

class clsReactionFaults {
public:
    clsReactionFaults() = default;
    // The record stays with its owner: a copy starts with no fault shown,
    // and one assigned to keeps its own.
    clsReactionFaults(const clsReactionFaults&) : clsReactionFaults() {}
    clsReactionFaults& operator=(const clsReactionFaults&) { return *this; }

    // A new reaction begins: each fault may be shown once more.
    void Forget() { m_shown->clear(); }

    // Filters the reports while it stands; scopes nest (the outermost one
    // wraps the service and puts it back).
    class Scope {
    public:
        explicit Scope(clsReactionFaults& faults);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        clsReactionFaults& m_faults;
    };

    // The title of the reports that are shown once (ReportInternalError's).
    static QString ReportTitle();
    // The service `service` stands for: while a reaction runs, the prompt
    // service installed is the wrapper, which passes prompts on to the
    // service it wraps; code that looks for a kind of service asks that one.
    static IPromptService& Unwrapped(IPromptService& service);

private:
    class Filter;
    // The texts of the reports shown since the reaction began (shared with
    // the wrapper, which may outlive the scope when another service was
    // installed over it meanwhile).
    std::shared_ptr<QSet<QString>> m_shown = std::make_shared<QSet<QString>>();
    int m_depth = 0;
    // The wrapper the outermost scope installed (null outside scopes).
    Filter* m_filter = nullptr;
};

} // namespace korrin
