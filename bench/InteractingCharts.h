// A generated specification whose charts interact as a real one's do, for
// the interacting play-out benchmark (and the tests that keep its play-out
// as it is): a panel of five buttons, twenty displays that the charts share
// and an outside lamp; the user presses the buttons in turn.
//
// Chart i belongs to group g = i / 5 and is started by button (i + g) % 5
// unless said otherwise; D[k] is display k mod 20:
//   i % 5 == 0  reporter (strict): D[g] reports v0, a cold condition checks
//               it, a loop reports v1 twice on D[g+7], a label goes from
//               D[g] to D[g+7], D[g+13] reports v2;
//   i % 5 == 1  cascade: started by D[g] reporting v0 (the reporter of its
//               group does), D[g+3] reports c, a cold condition checks it;
//   i % 5 == 2  waiter: D[g+5] reports w, then the chart waits for the user
//               to press the next button and D[g+5] reports done (it stays
//               live across one user event);
//   i % 5 == 3  guard (strict): D[g+11] reports its own value, a cold
//               condition checks it; a forbidden label from the lamp and a
//               hot forbidden condition (D[g+11] is "never") guard it;
//   i % 5 == 4  looper: a loop reports l three times on D[g+17], then a
//               cold condition that expects v0 mostly ends the chart.
//
// With `symbolic` the reporters and the waiters bind a variable X of their
// own to what the user sets (a symbolic message): the reporter's prechart
// takes the press as X and D[g+13] reports X instead of v2; the waiter takes
// the next press as X. No chart waits for what D[g+13] reports, so the
// charts interact as without it. (A report of X on D[g+5] in the waiter
// would not wait for the press: the display's lifeline does not order it
// after the press, so another chart's report there would bind X.)
#pragma once

#include "BenchCharts.h"

#include "application/repType.h"

namespace korrin::bench {

inline constexpr int kInteractingButtons = 5;
inline constexpr int kInteractingDisplays = 20;

inline QString InteractingButtonID(int b)
{
    return QStringLiteral("ID%1").arg(1001 + b % kInteractingButtons);
}
inline QString InteractingDisplayID(int d)
{
    return QStringLiteral("ID%1").arg(1101 + d % kInteractingDisplays);
}
inline const QString kInteractingLampID = QStringLiteral("ID1201");

// The panel's objects in the application model. With `symbolic` the
// buttons' and displays' values are texts of a symbolic type, so that a
// symbolic message's variable may be free (the charts InteractingCharts
// makes with `symbolic` need it).
inline void AddInteractingPanel(repApplication& app, bool symbolic = false)
{
    std::shared_ptr<repType> text;
    if (symbolic) {
        text = std::make_shared<repType>();
        text->SetID(QStringLiteral("ID10001"));
        text->SetName(QStringLiteral("Text"));
        text->SetKind(type_kind::kString);
        text->SetIsSymbolic(true);
    }
    const auto add = [&](const QString& id, const QString& name, bool external) {
        const auto object = AddPanelObject(app, id, name, external);
        if (text && !external)
            object->GetPropertyByID(1)->SetAppType(text);
    };
    for (int b = 0; b < kInteractingButtons; ++b)
        add(InteractingButtonID(b), QStringLiteral("Button%1").arg(b), false);
    for (int d = 0; d < kInteractingDisplays; ++d)
        add(InteractingDisplayID(d), QStringLiteral("Display%1").arg(d), false);
    add(kInteractingLampID, QStringLiteral("Lamp"), true);
}

// `count` charts numbered from 1 (the panel must be in the application).
inline std::vector<std::shared_ptr<repLSC>> InteractingCharts(int count, bool symbolic = false)
{
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int i = 0; i < count; ++i) {
        const int g = i / 5;
        const QString button = InteractingButtonID(i + g);
        auto d = [g](int offset) { return InteractingDisplayID(g + offset); };
        ChartWriter w(i + 1, QStringLiteral("Chart %1").arg(i + 1));
        const bool bound = symbolic && (i % 5 == 0 || i % 5 == 2);
        const auto x = bound ? w.freeVariable(QStringLiteral("X")) : nullptr;
        w.toPrechart();
        if (i % 5 == 1)
            w.set(d(0), kUserID, QStringLiteral("v0"));
        else if (bound && i % 5 == 0)
            w.setVariable(kUserID, button, x);
        else
            w.set(kUserID, button, QStringLiteral("p"));
        w.toMain();
        switch (i % 5) {
        case 0:
            w.set(d(0), kUserID, QStringLiteral("v0"));
            w.condition(d(0), QStringLiteral("v0"), Temperature::Cold);
            w.loop(QStringLiteral("2"), [&] { w.set(d(7), kUserID, QStringLiteral("v1")); });
            w.label(d(0), d(7), QStringLiteral("sync"));
            if (bound)
                w.setVariable(d(13), kUserID, x);
            else
                w.set(d(13), kUserID, QStringLiteral("v2"));
            w.chart().SetIsStrict(true);
            break;
        case 1:
            w.set(d(3), kUserID, QStringLiteral("c"));
            w.condition(d(3), QStringLiteral("c"), Temperature::Cold);
            w.chart().SetIsStrict(false);
            break;
        case 2:
            w.set(d(5), kUserID, QStringLiteral("w"));
            if (bound)
                w.setVariable(kUserID, InteractingButtonID(i + g + 1), x);
            else
                w.set(kUserID, InteractingButtonID(i + g + 1), QStringLiteral("p"));
            w.set(d(5), kUserID, QStringLiteral("done"));
            w.chart().SetIsStrict(false);
            break;
        case 3: {
            const QString own = QStringLiteral("g%1").arg(i + 1);
            w.set(d(11), kUserID, own);
            w.condition(d(11), own, Temperature::Cold);
            w.toForbidden();
            w.label(kInteractingLampID, d(11), QStringLiteral("f"));
            w.condition(d(11), QStringLiteral("never"), Temperature::Hot);
            w.toMain();
            w.chart().SetIsStrict(true);
            break;
        }
        default:
            w.loop(QStringLiteral("3"), [&] { w.set(d(17), kUserID, QStringLiteral("l")); });
            w.condition(d(17), QStringLiteral("v0"), Temperature::Cold);
            w.chart().SetIsStrict(false);
            break;
        }
        charts.push_back(w.take());
    }
    return charts;
}

// The button the user presses as user event `e` (from 0): each in turn.
inline QString InteractingPress(int e)
{
    return InteractingButtonID(e % kInteractingButtons);
}

} // namespace korrin::bench
