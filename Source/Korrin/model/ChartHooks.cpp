/*
 * Keeps one set of hooks for the process, filled with defaults the first time it is asked for. Get
 * hands that set out by reference, so an owner replaces single answers in place, and Reset assigns
 * fresh defaults to the same object, leaving references to it valid.
 */
#include "ChartHooks.h"

#include "ElementKinds.h"
#include "ItemIndex.h"
#include "repMessage.h"
#include "repRepository.h"
#include "repSymbolTable.h"

#include <algorithm>

namespace korrin {

namespace {

repSymbolTable& FallbackTable()
{
    // Static, because the SymbolTable hook returns a reference that must outlive the call.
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
    hooks.ItemUses = [] { return ItemIndex::Uses(); };
    hooks.ItemUsers = [](const QString& itemID) {
        QStringList users;
        // Asks through the installed hook and not ItemIndex directly, so replacing ItemUses alone
        // also changes this answer and the one of HighestNumberNamed.
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.ref.item == itemID && !users.contains(use.user))
                users << use.user;
        return users;
    };
    hooks.HighestNumberNamed = [](int elemType) {
        // Stays 0 when no ID of that type is named; with numbers 3 and 7 in use the answer is 7.
        int highest = 0;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.ref.kind == AppItemKind::Item)
                if (const auto n = repRepository::ParseID(elemType, use.ref.item))
                    highest = std::max(highest, *n);
        return highest;
    };
    hooks.ChartsInPlay = [] { return false; };
    hooks.TracerInDesign = [] { return ChartHooks::Tracer{}; };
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
    // This also drops every entry added to ChartSources, since the defaults have none. The
    // fallback table is a separate static that the assignment does not reach, so it is emptied on
    // its own.
    Installed() = Defaults();
    FallbackTable().CleanSymbolTable();
}

} // namespace korrin
