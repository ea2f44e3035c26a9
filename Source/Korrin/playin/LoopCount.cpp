/*
 * Decides whether a loop's count can stand and gives it its value. The reading functions share one
 * conversion, numbers::WholeNumberOf on the trimmed text, so they agree on what is a number.
 * AcceptFixedCount ties the checks together: range first, then the variable behind a name.
 */
#include "LoopCount.h"

#include "model/ChartHooks.h"
#include "model/NumberTexts.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "PromptService.h"

#include <QCoreApplication>

#include <algorithm>

namespace korrin::loop_count {

std::optional<int> CountOf(const QString& count)
{
    const std::optional<double> value = numbers::WholeNumberOf(count.trimmed());
    if (!value)
        return std::nullopt;
    // The clamp works on the double, before the cast, because casting a double that int cannot
    // hold is undefined. "40000" gives 32767 and "-3" gives 0.
    return static_cast<int>(std::clamp(*value, 0.0, static_cast<double>(kMaxCount)));
}

bool ReadsAsNumber(const QString& count)
{
    return numbers::WholeNumberOf(count.trimmed()).has_value();
}

bool InRange(const QString& count)
{
    // Rounded as play-out rounds it: "32767.4" runs 32767 times, "-0.2"
    // none.
    const std::optional<double> value = numbers::WholeNumberOf(count.trimmed());
    return !value || (*value >= 0 && *value <= kMaxCount);
}

QString OutOfRangeText(const QString& count)
{
    return QStringLiteral("A loop runs 0 to %1 times: \"%2\" cannot be its number of iterations.")
        .arg(QString::number(kMaxCount), count.trimmed());
}

bool EnsureCountVariable(repLSC& chart, const QString& count)
{
    if (count.isEmpty() || ReadsAsNumber(count))
        return true;
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    if (table.GetVariableByName(chart, count))
        return true;
    // The length is tested only for a name not found in the chart, so an existing longer name is
    // still accepted. "counter1" has 8 characters and passes; "counter10" has 9 and is refused.
    if (count.size() > 8) {
        Prompts::Warning(QStringLiteral("Variable names are limited to 8 characters!"),
                         QCoreApplication::applicationName());
        return false;
    }
    const auto variable = table.GetNewVariable(chart);
    if (!variable)
        return false;
    variable->SetName(count);
    variable->SetValue(QStringLiteral("1"));
    return true;
}

bool AcceptFixedCount(repLSC* chart, const QString& count)
{
    // The range has to be tested here, since EnsureCountVariable accepts whatever reads as a
    // number, "40000" included.
    if (!InRange(count)) {
        Prompts::Warning(OutOfRangeText(count), QCoreApplication::applicationName());
        return false;
    }
    return !chart || EnsureCountVariable(*chart, count);
}

} // namespace korrin::loop_count
