#include "ChartHooks.h"

#include "ElementKinds.h"
#include "repMessage.h"
#include "repSymbolTable.h"

namespace korrin {

namespace {

repSymbolTable& FallbackTable()
{
    static repSymbolTable table;
    return table;
}

ChartHooks Defaults()
{
    ChartHooks hooks;
    hooks.EditingTemperature = [] { return Temperature::Cold; };
    hooks.SymbolicMode = [] { return false; };
    hooks.CurrentSubLSC = [] { return std::shared_ptr<repSubLSC>(); };
    hooks.IsSubLSCActive = [](const repSubLSC&) { return false; };
    hooks.AskBeforeAddInstance = [] { return false; };
    hooks.ShowMsgPrefix = [] { return true; };
    hooks.UpdateDiagramsColor = [] {};
    hooks.SymbolizeInstance = [](repInstance&) {};
    hooks.SymbolTable = []() -> repSymbolTable& { return FallbackTable(); };
    hooks.ForbiddenLabel = [](const repMessage& message, bool symbolic) {
        return message.ForbiddenLevel() != ForbiddenLevel::ThisElement ? QStringLiteral("*")
                                                                        : message.PlainLabel(symbolic);
    };
    hooks.ItemUsers = [](const QString&) { return QStringList(); };
    hooks.HighestNumberNamed = [](int) { return 0; };
    hooks.ChartsInPlay = [] { return false; };
    return hooks;
}

ChartHooks& Installed()
{
    static ChartHooks hooks = Defaults();
    return hooks;
}

} // namespace

ChartHooks& ChartHooks::Get()
{
    return Installed();
}

void ChartHooks::Reset()
{
    Installed() = Defaults();
    FallbackTable().CleanSymbolTable();
}

} // namespace korrin
