// Random specifications for the differential play-out test, made from a
// seed and nothing else (the same seed gives the same specification and the
// same user events on every machine): a few charts over a small panel whose
// objects they share, built with the benchmarks' chart writer.
//
// The panel: three buttons the user sets (p or q), four displays the charts
// report on, and, in about half the specifications, a class Unit with two
// internal objects (U1, U2) that labels reach and symbolic instances stand
// for. A chart starts when
//   - the user sets a button to a constant,
//   - the user sets a button to any value (a symbolic message whose variable
//     a later report in the main chart repeats),
//   - a display reports the chart's own value (a cascade: only a report of
//     an earlier chart starts it, so cascades end), or
//   - Display0 sends a label to any Unit (a symbolic instance, bound to
//     the object the label reached, which then answers);
// its main chart holds one to four of: a report, a cold or hot condition,
// a loop of reports, an if-then(-else) on a display's value, a label
// between displays, a label from Display0 to U1 or U2 (which starts the
// charts of the symbolic Unit), and a wait for the user to set a button.
// About a third of the charts are strict, about half guard themselves with
// a forbidden label and a cold or hot forbidden condition.
//
// Every chart is described in a line of text (GeneratedSpec::description)
// so that a record tells what was played.
#pragma once

#include "BenchCharts.h"

#include "application/repClass.h"
#include "application/repInternalObject.h"
#include "application/repType.h"

#include <QStringList>

#include <cstdint>
#include <memory>
#include <vector>

namespace korrin::test::generated {

using bench::ChartWriter;
using bench::kUserID;

inline constexpr int kButtons = 3;
inline constexpr int kDisplays = 4;
inline const QString kUnitClassID = QStringLiteral("ID3001");

inline QString ButtonID(int b) { return QStringLiteral("ID%1").arg(1001 + b); }
inline QString DisplayID(int d) { return QStringLiteral("ID%1").arg(1101 + d); }
inline QString UnitID(int u) { return QStringLiteral("ID%1").arg(2001 + u); }

// A small deterministic generator: the standard distributions may differ
// between standard libraries, a remainder of a fixed engine's output does
// not.
class Dice {
public:
    explicit Dice(std::uint32_t seed) : m_state(seed * 2654435761u + 1u) {}
    // 0 .. n-1.
    int roll(int n)
    {
        // xorshift32
        m_state ^= m_state << 13;
        m_state ^= m_state >> 17;
        m_state ^= m_state << 5;
        return static_cast<int>(m_state % static_cast<std::uint32_t>(n));
    }
    bool chance(int percent) { return roll(100) < percent; }

private:
    std::uint32_t m_state;
};

// A user event: the user sets a button's Value.
struct UserEvent {
    int button = 0;
    QString value;
};

struct GeneratedSpec {
    bool units = false;                            // the class Unit and its objects are in the panel
    std::vector<std::shared_ptr<repLSC>> charts;  // numbered from 1
    QStringList description;                       // a line per chart
    std::vector<UserEvent> events;
};

// The panel: buttons, displays, and the Unit objects when asked for.
// Every Value is a text of a symbolic type, so that a symbolic message's
// variable may be free.
inline void AddPanel(repApplication& app, bool units)
{
    auto text = std::make_shared<repType>();
    text->SetID(QStringLiteral("ID10001"));
    text->SetName(QStringLiteral("Text"));
    text->SetKind(type_kind::kString);
    text->SetIsSymbolic(true);
    for (int b = 0; b < kButtons; ++b)
        bench::AddPanelObject(app, ButtonID(b), QStringLiteral("Button%1").arg(b), false)->GetPropertyByID(1)->SetAppType(text);
    for (int d = 0; d < kDisplays; ++d)
        bench::AddPanelObject(app, DisplayID(d), QStringLiteral("Display%1").arg(d), false)->GetPropertyByID(1)->SetAppType(text);
    if (!units)
        return;
    auto unit = std::make_shared<repClass>();
    unit->SetID(kUnitClassID);
    unit->SetName(QStringLiteral("Unit"));
    auto property = std::make_shared<repProperty>();
    property->SetID(1);
    property->SetName(QStringLiteral("Value"));
    property->SetIsDefault(true);
    property->SetAppType(text);
    unit->AddProperty(property);
    app.AddClass(unit);
    for (int u = 0; u < 2; ++u) {
        auto object = std::make_shared<repInternalObject>();
        object->SetID(UnitID(u));
        object->SetName(QStringLiteral("U%1").arg(u + 1));
        object->SetClass(unit);
        app.AddIntObject(object);
    }
}

class SpecGenerator {
public:
    explicit SpecGenerator(std::uint32_t seed) : m_dice(seed) {}

    // The specification of the seed; the panel must be in the application
    // (AddPanel with the `units` this returns, which is decided first: call
    // Units(), add the panel, then Charts()).
    bool Units()
    {
        m_spec.units = m_dice.chance(50);
        return m_spec.units;
    }

    GeneratedSpec Make(int events)
    {
        m_count = 3 + m_dice.roll(4);
        for (int i = 0; i < m_count; ++i)
            chart(i);
        for (int e = 0; e < events; ++e)
            m_spec.events.push_back({m_dice.roll(kButtons), m_dice.chance(50) ? QStringLiteral("p") : QStringLiteral("q")});
        return std::move(m_spec);
    }

private:
    QString value() { return m_dice.chance(50) ? QStringLiteral("v0") : QStringLiteral("v1"); }
    int display() { return m_dice.roll(kDisplays); }
    static QString dName(int d) { return QStringLiteral("D%1").arg(d); }
    // The value whose report starts chart i when it is a cascade: only
    // charts before it report it, so no cascade starts itself again.
    static QString cascadeValue(int i) { return QStringLiteral("c%1").arg(i + 1); }

    // A report of chart i: a value, the symbolic message's variable, or
    // the value that starts a later chart.
    void report(int i, ChartWriter& w, QStringList& text, const std::shared_ptr<repVariable>& symbol)
    {
        const int d = display();
        if (symbol && m_dice.chance(50)) {
            w.setVariable(DisplayID(d), kUserID, symbol);
            text << dName(d) + QStringLiteral("!X");
        } else {
            const int later = m_count - 1 - i;
            const QString v = later > 0 && m_dice.chance(30) ? cascadeValue(i + 1 + m_dice.roll(later)) : value();
            w.set(DisplayID(d), kUserID, v);
            text << dName(d) + QLatin1Char('!') + v;
        }
    }

    void chart(int i)
    {
        ChartWriter w(i + 1, QStringLiteral("Chart %1").arg(i + 1));
        QStringList text;
        std::shared_ptr<repVariable> symbol;
        bool symbolicUnit = false;
        w.toPrechart();
        const int start = m_dice.roll(m_spec.units ? 4 : 3);
        if (start == 0) {
            const int b = m_dice.roll(kButtons);
            const QString v = m_dice.chance(50) ? QStringLiteral("p") : QStringLiteral("q");
            w.set(kUserID, ButtonID(b), v);
            text << QStringLiteral("pre B%1=%2").arg(b).arg(v);
        } else if (start == 1) {
            const int b = m_dice.roll(kButtons);
            symbol = w.freeVariable(QStringLiteral("X"));
            w.setVariable(kUserID, ButtonID(b), symbol);
            text << QStringLiteral("pre B%1=X").arg(b);
        } else if (start == 2) {
            const int d = display();
            const QString v = cascadeValue(i);
            w.set(DisplayID(d), kUserID, v);
            text << QStringLiteral("pre %1!%2").arg(dName(d), v);
        } else {
            w.symbolic(kUnitClassID);
            w.label(DisplayID(0), kUnitClassID, QStringLiteral("h"));
            text << QStringLiteral("pre D0->Unit*:h");
            symbolicUnit = true;
        }
        w.toMain();
        text << QStringLiteral("main");
        if (symbolicUnit) {
            const int d = display();
            w.label(kUnitClassID, DisplayID(d), QStringLiteral("ack"));
            text << QStringLiteral("Unit*->%1:ack").arg(dName(d));
        }
        const int items = 1 + m_dice.roll(4);
        for (int k = 0; k < items; ++k) {
            switch (m_dice.roll(m_spec.units ? 9 : 8)) {
            case 0:
            case 1:
                report(i, w, text, symbol);
                break;
            case 2: {
                const int d = display();
                const QString v = value();
                const bool hot = m_dice.chance(30);
                w.condition(DisplayID(d), v, hot ? Temperature::Hot : Temperature::Cold);
                text << QStringLiteral("%1 %2==%3").arg(hot ? QStringLiteral("hot") : QStringLiteral("cold"), dName(d), v);
                break;
            }
            case 3: {
                const int times = 1 + m_dice.roll(3);
                text << QStringLiteral("loop %1 {").arg(times);
                w.loop(QString::number(times), [&] { report(i, w, text, symbol); });
                text << QStringLiteral("}");
                break;
            }
            case 4: {
                const int d = display();
                const QString v = value();
                const bool withElse = m_dice.chance(60);
                text << QStringLiteral("if %1==%2 {").arg(dName(d), v);
                w.ifThenElse(
                    DisplayID(d), v, [&] { report(i, w, text, symbol); },
                    withElse ? std::function<void()>([&] {
                        text << QStringLiteral("} else {");
                        report(i, w, text, symbol);
                    })
                             : std::function<void()>());
                text << QStringLiteral("}");
                break;
            }
            case 5: {
                const int from = display();
                const int to = (from + 1 + m_dice.roll(kDisplays - 1)) % kDisplays;
                w.label(DisplayID(from), DisplayID(to), QStringLiteral("s"));
                text << QStringLiteral("%1->%2:s").arg(dName(from), dName(to));
                break;
            }
            case 6:
            case 7: {
                const int b = m_dice.roll(kButtons);
                const QString v = m_dice.chance(50) ? QStringLiteral("p") : QStringLiteral("q");
                w.set(kUserID, ButtonID(b), v);
                text << QStringLiteral("wait B%1=%2").arg(b).arg(v);
                break;
            }
            default: {
                const int u = m_dice.roll(2);
                w.label(DisplayID(0), UnitID(u), QStringLiteral("h"));
                text << QStringLiteral("D0->U%1:h").arg(u + 1);
                break;
            }
            }
        }
        if (m_dice.chance(50)) {
            w.toForbidden();
            const int from = display();
            const int to = (from + 1 + m_dice.roll(kDisplays - 1)) % kDisplays;
            w.label(DisplayID(from), DisplayID(to), QStringLiteral("s"));
            const int d = display();
            const QString v = value();
            const bool hot = m_dice.chance(50);
            w.condition(DisplayID(d), v, hot ? Temperature::Hot : Temperature::Cold);
            text << QStringLiteral("forbidden %1->%2:s, %3 %4==%5")
                        .arg(dName(from), dName(to), hot ? QStringLiteral("hot") : QStringLiteral("cold"), dName(d), v);
            w.toMain();
        }
        const bool strict = m_dice.chance(33);
        w.chart().SetIsStrict(strict);
        if (strict)
            text << QStringLiteral("strict");
        m_spec.charts.push_back(w.take());
        m_spec.description << QStringLiteral("Chart %1: ").arg(i + 1) + text.join(QStringLiteral(" "));
    }

    Dice m_dice;
    GeneratedSpec m_spec;
    int m_count = 0;
};

} // namespace korrin::test::generated
