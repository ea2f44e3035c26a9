#include "utlLoopExecHandler.h"

#include "CopyShow.h"
#include "model/NumberTexts.h"
#include "model/TextKeys.h"
#include "clsCopyLoops.h"
#include "clsUserCallQuestion.h"
#include "utlExecUtils.h"
#include "utlLSCHandler.h"

#include "model/ChartHooks.h"
#include "model/ElementKinds.h"
#include "model/repLSC.h"
#include "model/repMessage.h"
#include "model/repSubLSC.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include <algorithm>
#include <cstddef>
#include <optional>

namespace korrin {

namespace {

// A loop bound read from a text: a number rounded to a whole one and kept
// within 0..32767; nullopt when the text is not a number.
std::optional<int> loopBoundOf(const QString& text)
{
    const std::optional<double> value = numbers::WholeNumberOf(text);
    if (!value)
        return std::nullopt;
    return static_cast<int>(std::clamp(*value, 0.0, static_cast<double>(utlLoopExecHandler::kMaxBound)));
}

// What a loop's count text says, read once while the text stands: its
// trimmed form and the bound it gives as a number.
struct LoopTextReading {
    QString trimmed;
    std::optional<int> bound;
};

// The last texts read. Each entry holds a share of the text it was read
// from, so that text's characters stay where they are and cannot change
// (a text shared with the entry is copied before it is written): a text at
// the same characters with the same length is the same text, and reads the
// same. The clones of a chart share their loops' texts, so one entry serves
// every copy of a loop.
struct LoopTextsRead {
    static constexpr std::size_t kKept = 8;
    QString text[kKept];
    LoopTextReading reading[kKept];
    std::size_t next = 0;

    const LoopTextReading& Read(const QString& times)
    {
        for (std::size_t i = 0; i < kKept; ++i) {
            if (SameHeldText(text[i], times) && text[i].isNull() == times.isNull())
                return reading[i];
        }
        const std::size_t at = next;
        next = (next + 1) % kKept;
        text[at] = times;
        reading[at].trimmed = times.trimmed();
        reading[at].bound = loopBoundOf(reading[at].trimmed);
        return reading[at];
    }
};

const LoopTextReading& readLoopText(const QString& times)
{
    thread_local LoopTextsRead read;
    return read.Read(times);
}

// The variable a loop's count names: the chart's own (a copy's chart holds
// the variables its elements use, set by an assignment or bound by a
// message), else the one of the chart the user drew, whose ID the copy's
// chart keeps as its OrigID: a count variable that no element uses is not
// copied with the chart.
std::shared_ptr<repVariable> countVariable(const repSubLSC& loop, const QString& name)
{
    const repLSC* chart = loop.RootLSC();
    if (!chart)
        return nullptr;
    const repSymbolTable& table = ChartHooks::Get().SymbolTable();
    if (auto own = table.GetVariableByName(*chart, name))
        return own;
    if (chart->OrigID().isEmpty() || chart->OrigID() == chart->IDText())
        return nullptr;
    return table.GetVariableByName(chart->OrigID(), name);
}

} // namespace

bool utlLoopExecHandler::CountFromTextAlone(const repSubLSC& loop)
{
    const LoopTextReading& reading = readLoopText(loop.LoopTimesText());
    return reading.bound || reading.trimmed == QStringLiteral("*");
}

QString utlLoopExecHandler::LoopQuestion()
{
    return QStringLiteral("How many times should the loop run ?");
}

void utlLoopExecHandler::GetLoopIterations(repSubLSC& loop, int& maxIterations, bool& askAtEnd, int iterations,
                                           bool traceMode, clsCopyLoops* loops)
{
    // The count text is read (trimmed and as a number) once while it stands;
    // it is read in place, as the loop keeps it (the reading keeps a share
    // of its own).
    const LoopTextReading& reading = readLoopText(loop.LoopTimesText());
    if (const std::optional<int> bound = reading.bound) {
        maxIterations = *bound;
        return;
    }
    // Taken out of the kept reading: a question asked below may read
    // other texts in its place.
    const QString times = reading.trimmed;
    if (times == QStringLiteral("*")) {
        askAtEnd = false;
        maxIterations = kUnboundedIterations;
        return;
    }
    if (times == QStringLiteral("?") && !traceMode) {
        // A copy's loop.
        repLSC* chart = loop.RootLSC();
        const CopyShow show(m_execUtils, chart);
        show.Highlight(loop, 2);
        if (chart) {
            if (m_execUtils)
                m_execUtils->CenterElement(*chart, loop);
            show.Updated();
        }
        clsUserCallQuestion question;
        question.PopupQuantitiveQuestion(LoopQuestion());
        if (iterations <= 0)
            question.SetLoopInfo(false, 1);
        else
            question.SetLoopInfo(askAtEnd, iterations);
        question.Show();
        show.Highlight(loop, 0);
        show.Updated();
        maxIterations = loopBoundOf(question.GetQuantitiveResult()).value_or(0);
        askAtEnd = question.ShouldAskAgain();
        return;
    }
    if (times != QStringLiteral("?")) {
        if (const auto variable = countVariable(loop, times)) {
            if (const std::optional<int> bound = loopBoundOf(variable->Value())) {
                maxIterations = *bound;
                return;
            }
        }
    }
    // One iteration at a time, asked about again at the loop's end.
    maxIterations = 1;
    askAtEnd = true;
    clsCopyLoops::State scratch;
    clsCopyLoops::State& state = clsCopyLoops::ToChange(loops, loop, scratch);
    state.isActive = true;
    state.curIteration = 1;
    clsCopyLoops::Changed(loops, loop, state);
    utlLSCHandler::FreeLoopVariables(loop, loops);
}

void utlLoopExecHandler::FillSurroundingLoops(const repMessage& msg, bool& violated, bool traceMode,
                                              clsCopyLoops* loops)
{
    violated = false;
    // The constructs are read in place: the message's chart holds them, and
    // the callers hold the copy (and the message) whose chart it is; a
    // construct whose owner is gone has none.
    for (repSubLSC* construct = msg.OwnerSubLSCPtr(); construct; construct = construct->OwnerSubLSCPtr()) {
        if (construct->Kind() != LSCKind::SubChart)
            continue;
        const int offered = loops ? loops->Of(*construct).maxIterations : construct->MaxIterations();
        int maxIterations = offered;
        bool askAtEnd = false;
        GetLoopIterations(*construct, maxIterations, askAtEnd, offered, traceMode, loops);
        if (maxIterations <= 0) {
            violated = true;
            return;
        }
        clsCopyLoops::State scratch;
        clsCopyLoops::State& state = clsCopyLoops::ToChange(loops, *construct, scratch);
        state.maxIterations = maxIterations;
        state.askAtEnd = askAtEnd;
        state.isActive = true;
        state.curIteration = 1;
        clsCopyLoops::Changed(loops, *construct, state);
    }
}

} // namespace korrin
