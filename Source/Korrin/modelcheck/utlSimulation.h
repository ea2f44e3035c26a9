// Turns an SMV checker's counter-example into a run in two phases.
// CreateTraceFromFile reads the verdict and cuts the counter-example into
// one text per step (the trace); BuildSimulationProof writes the script
// with which the simulator replays the trace on the simulation model and
// prints the run's events as a run file (root MCRun).
//
// The trace has the slots 0 to 500. Slot 0 holds the first state's
// assignments to properties the model uses, joined by " & ", and is filled
// only for a check from any configuration; slots 1 to n hold the steps,
// each the lines of one state joined by " & ", as the checker printed them.
// The first state (where play-out stands) yields no step; every following
// state becomes one once its end is marked by the next state header or a
// closing line (a line that is "-- ### end of the execution sequence ###",
// as the bundled checker closes it, or "###" alone; a state line that holds
// "###" in a name is a state line). A
// counter-example that a checker leaves without a closing line (NuSMV)
// ends with its last state at the end of the file or at the checker's next
// comment line ("-- specification ... is true"); the mark before a lasso's
// loop ("-- Loop starts here") lies between two of its states and is read
// past.
#pragma once

#include <QString>
#include <QStringList>

#include <array>
#include <memory>

namespace korrin {

class ISMVTranslation;
class utlConfigHandler;

class utlSimulation {
public:
    static constexpr int kMaxSteps = 500;
    // Results of CreateTraceFromFile besides a number of steps.
    static constexpr int kNoRunExists = -1;
    static constexpr int kNoVerdict = -2;
    // A counter-example of a checker that closes it, ended without its
    // closing line: a part of the answer, never played.
    static constexpr int kUnclosed = -3;

    using Trace = std::array<QString, kMaxSteps + 1>;

    utlSimulation();
    ~utlSimulation();
    utlSimulation(const utlSimulation&) = delete;
    utlSimulation& operator=(const utlSimulation&) = delete;

    // Fills the trace from the checker's answer and gives the number of
    // steps, kNoRunExists when the answer holds a true verdict and no false
    // one, or kNoVerdict when it holds neither, cannot be read, holds no
    // state besides the first in its counter-example, or has more than
    // kMaxSteps steps. An empty file gives 0. The trace is cleared first
    // and stays empty unless steps are given. With `random` slot 0 holds
    // the first state's lines that assign a property the model uses
    // (matched by the exact model name) and the first step begins with them.
    // With `closed` the checker closes its counter-example (CMU SMV, the
    // bundled checker in CMU's form): one without its closing line gives
    // kUnclosed.
    int CreateTraceFromFile(Trace& trace, const QString& fileName, bool random, const ISMVTranslation& translation,
                            bool closed = false);

    // Writes the simulation script for the first `length` steps of the
    // trace, with one event block per model event name in `eventNames`
    // (the translation's order, the clock tick included), lines ended by
    // CR LF. Every name and value written into the script must be a word of
    // the model (letters, digits and "_$#-.[]"): a counter-example that
    // holds anything else, like a length outside 0 to kMaxSteps, writes
    // nothing. Returns an error text, empty on success.
    QString BuildSimulationProof(const QString& fileName, const Trace& trace, int length,
                                 const QStringList& eventNames);

private:
    utlConfigHandler& configHandler();

    std::unique_ptr<utlConfigHandler> m_configHandler;
};

} // namespace korrin
