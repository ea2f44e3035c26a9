// What the chart model asks of the editing state that play-in, the options
// and the main window keep: the current editing temperature and symbolic
// mode, the construct being recorded, two options, and the main window's
// recolouring when the cursor changes area; and what the application model
// and the removal of charts ask of the specification and of play-out.
//
// The chart model links no manager: each manager, when it exists, installs
// its answer here at start-up. Until then (and in tests) the answers are the
// managers' start values: cold, exact, no construct under construction,
// nothing recorded, no question before adding an instance, prefixes shown,
// no symbolic-instance wizard, a symbol table of its own, the work's index of
// what names an application item and nothing in play.
// Tests change the answers for their scope and call Reset() afterwards.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include <QString>
#include <QStringList>

#include "core/ItemHolders.h"

namespace korrin {

class repSubLSC;
class repInstance;
class repSymbolTable;
class repMessage;
class repLSC;

struct ChartHooks {
    // The temperature given to new elements (Temperature codes).
    std::function<int()> EditingTemperature;
    // New elements are symbolic.
    std::function<bool()> SymbolicMode;
    // The construct that play-in is building; nullptr at top level.
    std::function<std::shared_ptr<repSubLSC>()> CurrentSubLSC;
    // The construct stands on the stack of constructs being recorded.
    std::function<bool(const repSubLSC&)> IsSubLSCActive;
    // Options.
    std::function<bool()> AskBeforeAddInstance;
    std::function<bool()> ShowMsgPrefix;
    // The cursor moved between the main and the forbidden area: every open
    // diagram recolours its area.
    std::function<void()> UpdateDiagramsColor;
    // Starts making an exact instance symbolic (the symbolic-instance
    // handler's wizard), which ends with repInstance::SymbolizeFinished. By
    // default nothing starts and the instance stays exact.
    std::function<void(repInstance&)> SymbolizeInstance;
    // The specification's symbol table, where copied elements find or make
    // their variables. By default a table of this module's own, emptied by
    // Reset().
    std::function<repSymbolTable&()> SymbolTable;
    // The label of a forbidden message with its symbolic flag taken as the
    // flag given, composed by play-out's forbidden handler. By default "*"
    // for a level other than 1, else the label the message would have
    // outside the forbidden area.
    std::function<QString(const repMessage&, bool symbolic)> ForbiddenLabel;

    // Where repSymbolTable::GetLSCByID looks for the chart of a variable, in
    // order: the specification's charts (suffix empty), then play-out's
    // running and traced charts ("(u)", "(c)", "(r)", "(t)") and the played
    // charts ("(p)"). Each owner adds its source at start-up; none by
    // default.
    struct ChartSource {
        QString suffix;
        std::function<std::shared_ptr<repLSC>(const QString& chartID)> find;
    };
    std::vector<ChartSource> ChartSources;

    // Every reference to an application item that the work holds, as the
    // index reads it from what each holder writes (model/ItemIndex.h): the
    // repository's specification's charts, variables, default assumptions
    // and jump starts, and whatever else joined the holders (the run, the
    // clipboard, the execution configuration). The application model asks
    // before it deletes an item and when it numbers a new one. By default
    // the index itself (ItemIndex::Uses); a test may answer otherwise.
    std::function<std::vector<AppItemUse>()> ItemUses;
    // Where the work names the application item with that ID (an object, a
    // class or a type, or the owner of a property or method named), each
    // user once, as the user knows it: "LSC <name>", "Default Assumption:
    // <name>". By default read from ItemUses.
    std::function<QStringList(const QString& itemID)> ItemUsers;
    // The highest number of that element type among the IDs the work names
    // (repRepository's numbering), so that a new item takes none of them.
    // By default read from ItemUses.
    std::function<int(int elemType)> HighestNumberNamed;
    // Play-out plays the specification's charts: a chart, a use case with
    // charts and a chart's elements are not deleted until it stops. False by
    // default.
    std::function<bool()> ChartsInPlay;
    // The tool that plays one chart's messages through play-out's engine in
    // design, with the chart it traces (Chart Trace, from Trace Chart to its
    // Close); an empty name while none does, and by default. While the
    // charts are in play for it alone, a refusal names it, and a chart other
    // than the one it traces may leave the work: the tool lets go of it.
    struct Tracer {
        QString name;
        const repLSC* chart = nullptr;
    };
    std::function<Tracer()> TracerInDesign;

    // The installed answers.
    static ChartHooks& Get();
    // Back to the start values.
    static void Reset();
};

} // namespace korrin
