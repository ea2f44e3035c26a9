/*
 * Turns the results of a check into the text the drivers read. FormatAnswer takes the results in
 * the model's property order and calls FormatTrace for each false one. Both charge the growing
 * text to the table budget, so an answer too large for it ends in a ResourceError.
 */
#include "SmvAnswer.h"

namespace korrin::smvcheck {

std::string FormatTrace(const Model& model, const Trace& trace, int number)
{
    std::string text;
    Reservation held;  // the text as it grows, until the caller takes it
    const std::vector<Variable>& vars = model.Variables();
    for (std::size_t k = 0; k < trace.states.size(); ++k) {
        held.Resize(text.capacity());
        // processes[k - 1] is the process whose step leads from states[k - 1] to states[k], so a
        // trace of three states has two such lines.
        if (k > 0)
            text += "[executing process "
                + model.Processes()[static_cast<std::size_t>(trace.processes[k - 1])].name + "]\n";
        text += "state " + std::to_string(number) + "." + std::to_string(k + 1) + ":\n";
        for (std::size_t v = 0; v < vars.size(); ++v)
            text += "  " + vars[v].name + " = "
                + vars[v].values[static_cast<std::size_t>(trace.states[k][v])].Text() + "\n";
    }
    return text + kTraceEnd + "\n";
}

std::string FormatAnswer(const Model& model, const std::vector<InvariantResult>& results)
{
    std::string text;
    Reservation held;  // the text as it grows, until the caller takes it
    int traces = 0;
    // results[k] belongs to property k; only the false ones advance the trace number.
    for (std::size_t k = 0; k < results.size(); ++k) {
        held.Resize(text.capacity());
        const std::string property = model.Properties()[k].Text();
        if (results[k].holds) {
            text += "-- specification " + property + " is true\n";
            continue;
        }
        text += "-- specification " + property + " is false\n";
        text += "-- as demonstrated by the following execution sequence\n";
        text += FormatTrace(model, results[k].trace, ++traces);
    }
    if (results.empty())
        text += "-- the model holds no SPEC or INVARSPEC to check\n";
    return text;
}

} // namespace korrin::smvcheck
