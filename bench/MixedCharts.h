// The mixed universal charts of the play-out benchmarks, over a panel with
// five trigger buttons, a hundred displays and an outside lamp; universal
// charts whose short precharts wait for a shared trigger and whose main
// charts report 5 to 20 values on the chart's own display, check the first
// with a cold condition and repeat one in a loop; every third chart strict,
// every fourth with a forbidden message and a forbidden condition over its
// display. Shared by the benchmark of play-out and the trainer of
// profile-guided builds.
#pragma once

#include "BenchCharts.h"
#include "ScriptedPrompts.h"

#include "core/mgrOptionsMgr.h"
#include "playout/mgrExecutionMgr.h"

#include <memory>
#include <vector>

namespace korrin::bench {

inline constexpr int kTriggers = 5;
inline constexpr int kDisplays = 100;

inline QString triggerID(int t)
{
    return QStringLiteral("ID%1").arg(1001 + t);
}
inline QString displayID(int d)
{
    return QStringLiteral("ID%1").arg(1101 + d);
}
inline const QString kLampID = QStringLiteral("ID1201");

// A fresh program state: the panel, an empty specification, play-out mode.
inline void freshProgram()
{
    Singletons::Release();
    ChartHooks::Reset();
    Prompts::Install(std::make_unique<ScriptedPrompts>());
    auto& repository = Singletons::Get<repRepository>();
    repository.SetSpecification(std::make_shared<repSpecification>());
    repSpecification::InstallChartHooks();
    auto app = repository.Application();
    for (int t = 0; t < kTriggers; ++t)
        AddPanelObject(*app, triggerID(t), QStringLiteral("Trigger%1").arg(t), false);
    for (int d = 0; d < kDisplays; ++d)
        AddPanelObject(*app, displayID(d), QStringLiteral("Display%1").arg(d), false);
    AddPanelObject(*app, kLampID, QStringLiteral("Lamp"), true);
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    options.SetPauseAtChartEnd(false);
    options.SetAutoTimeAdvance(false);
}

// The mixed universal charts of the events benchmarks, numbered from
// `firstNumber`, started by the triggers from `firstTrigger` on.
inline std::vector<std::shared_ptr<repLSC>> mixedCharts(int count, int firstNumber = 1, int firstTrigger = 0)
{
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int i = 0; i < count; ++i) {
        ChartWriter w(firstNumber + i, QStringLiteral("Chart %1").arg(firstNumber + i));
        const QString trigger = triggerID(firstTrigger + i % (kTriggers - firstTrigger));
        w.toPrechart();
        w.set(kUserID, trigger, QStringLiteral("p"));
        w.toMain();
        const int messages = 5 + i % 16;
        const QString first = displayID((firstNumber - 1 + i) % kDisplays);
        for (int j = 0; j < messages; ++j) {
            const QString display = first;
            const QString value = QStringLiteral("v%1").arg(j % 3);
            if (j == 1)
                w.loop(QStringLiteral("2"), [&] { w.set(display, kUserID, value); });
            else
                w.set(j == 0 ? first : display, kUserID, j == 0 ? QStringLiteral("v0") : value);
            if (j == 0)
                w.condition(first, QStringLiteral("v0"), Temperature::Cold);
        }
        if (i % 4 == 0) {
            w.toForbidden();
            w.label(kLampID, first, QStringLiteral("f"));
            w.condition(first, QStringLiteral("never"), Temperature::Hot);
            w.toMain();
        }
        w.chart().SetIsStrict(i % 3 == 0);
        charts.push_back(w.take());
    }
    return charts;
}

// The user presses trigger t: the played message, its step and the
// system's reaction.
inline void press(mgrExecutionMgr& execution, int t)
{
    const auto trigger = PanelObject(triggerID(t));
    execution.mGUIMgr_ObjectChanged(trigger, trigger->GetPropertyByID(1), QStringLiteral("p"));
}

} // namespace korrin::bench
