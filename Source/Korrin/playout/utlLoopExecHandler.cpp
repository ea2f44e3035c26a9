#include "utlLoopExecHandler.h"

#include "model/NumberTexts.h"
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

} // namespace

QString utlLoopExecHandler::LoopQuestion()
{
    return QStringLiteral("How many times should the loop run ?");
}

void utlLoopExecHandler::GetLoopIterations(repSubLSC& loop, int& maxIterations, bool& askAtEnd, int iterations,
                                           bool traceMode)
{
    const QString times = loop.LoopTimes().trimmed();
    if (const std::optional<int> bound = loopBoundOf(times)) {
        maxIterations = *bound;
        return;
    }
    if (times == QStringLiteral("*")) {
        askAtEnd = false;
        maxIterations = kUnboundedIterations;
        return;
    }
    if (times == QStringLiteral("?") && !traceMode) {
        repLSC* chart = loop.RootLSC();
        loop.SetHighlighted(2);
        if (chart) {
            if (m_execUtils)
                m_execUtils->CenterElement(*chart, loop);
            chart->NotifyLSCUpdated();
        }
        clsUserCallQuestion question;
        question.PopupQuantitiveQuestion(LoopQuestion());
        if (iterations <= 0)
            question.SetLoopInfo(false, 1);
        else
            question.SetLoopInfo(askAtEnd, iterations);
        question.Show();
        loop.SetHighlighted(0);
        if (chart)
            chart->NotifyLSCUpdated();
        maxIterations = loopBoundOf(question.GetQuantitiveResult()).value_or(0);
        askAtEnd = question.ShouldAskAgain();
        return;
    }
    if (times != QStringLiteral("?") && loop.RootLSC()) {
        if (const auto variable = ChartHooks::Get().SymbolTable().GetVariableByName(*loop.RootLSC(), times)) {
            if (const std::optional<int> bound = loopBoundOf(variable->Value())) {
                maxIterations = *bound;
                return;
            }
        }
    }
    // One iteration at a time, asked about again at the loop's end.
    maxIterations = 1;
    askAtEnd = true;
    loop.SetIsActive(true);
    loop.SetCurIteration(1);
    utlLSCHandler::FreeLoopVariables(loop);
}

void utlLoopExecHandler::FillSurroundingLoops(const repMessage& msg, bool& violated, bool traceMode)
{
    violated = false;
    for (auto construct = msg.OwnerSubLSC(); construct; construct = construct->OwnerSubLSC()) {
        if (construct->Kind() != LSCKind::SubChart)
            continue;
        int maxIterations = construct->MaxIterations();
        bool askAtEnd = false;
        GetLoopIterations(*construct, maxIterations, askAtEnd, construct->MaxIterations(), traceMode);
        if (maxIterations <= 0) {
            violated = true;
            return;
        }
        construct->SetMaxIterations(maxIterations);
        construct->SetAskAtEnd(askAtEnd);
        construct->SetIsActive(true);
        construct->SetCurIteration(1);
    }
}

} // namespace korrin
