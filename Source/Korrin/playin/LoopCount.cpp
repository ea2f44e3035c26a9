#include "LoopCount.h"

#include "model/ChartHooks.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin::loop_count {

bool IsNumber(const QString& text)
{
    if (text.isEmpty() || text.size() > 9)
        return false;
    for (const QChar c : text) {
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    }
    return true;
}

bool EnsureCountVariable(repLSC& chart, const QString& count)
{
    if (count.isEmpty() || IsNumber(count))
        return true;
    repSymbolTable& table = ChartHooks::Get().SymbolTable();
    if (table.GetVariableByName(chart, count))
        return true;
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

} // namespace korrin::loop_count
