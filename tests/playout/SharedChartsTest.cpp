// Hidden copies of plain charts run on one shared chart per listed chart
// (playout/clsSharedCharts.h). Each case plays a specification with the
// charts hidden twice, with sharing and without, and compares the two
// accounts event by event: every step (send or receive, objects, value,
// chart the event's chart was copied from, and message), the copies opened
// and closed (number, name and chart ID), every message shown, and after each user event the copies opened,
// the live copies with their names, chart IDs, modes and the location each
// lifeline has reached, and the panel's values. With sharing, no shared
// chart may change from what it was when made (its saved form, name, ID,
// state, marks, loop state and variables), none may hold a copy's cut, and
// every one goes with the play-out. The symbol table's rows, as its window
// lists them, are compared at the end and, in some cases, every few user
// events: reading a shared copy's rows gives it a chart of its own, after
// which play-out must go on as before. Charts are hidden by play-out
// showing none, except in one case, where play-out shows charts but none
// of the specification's.
#include "PlayoutTestSupport.h"

#include "CopyChanges.h"
#include "GeneratedSpecs.h"
#include "InteractingCharts.h"

#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/ElementKinds.h"
#include "model/repInstLocation.h"
#include "model/repSubLSC.h"
#include "playin/clsSymbolTableList.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsLSCCut.h"
#include "playout/clsSharedCharts.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlExecUtils.h"

#include <QDomDocument>
#include <QTextStream>

#include <algorithm>
#include <functional>
#include <map>
#include <ostream>
#include <utility>

namespace korrin::test {
namespace {

QString objectName(const std::shared_ptr<repInstance>& inst)
{
    if (!inst)
        return QStringLiteral("-");
    const auto object = inst->AppObject();
    return (object ? object->strName() : inst->AppObjectID()) + (inst->Symbolic() ? QStringLiteral("*") : QString());
}

// What a chart is, as far as play-out could change it: its saved form, its
// name, ID, state and cut link, every element's mark (a loop's state with
// it), every lifeline's mark and every variable's value and binding.
QString fingerprint(const repLSC& chart, const std::vector<std::shared_ptr<repVariable>>& variables)
{
    QDomDocument doc;
    doc.appendChild(chart.SaveXML(doc));
    QString text = doc.toString(-1);
    QTextStream out(&text);
    out << '\n' << chart.ID() << ' ' << chart.Name() << ' ' << chart.ExecState() << (chart.Cut() ? " cut" : "");
    const auto element = [&out](const ILSCElement* e) {
        if (!e)
            return;
        out << ' ' << e->ID() << ':' << static_cast<int>(e->Mark());
        if (e->Kind() == LSCKind::SubChart) {
            const auto& loop = static_cast<const repSubLSC&>(*e);
            out << '/' << loop.MaxIterations() << ',' << loop.CurIteration() << ',' << loop.ActualIterations() << ','
                << loop.AskAtEnd() << ',' << loop.IsActive() << ',' << loop.Highlighted();
        }
    };
    for (int d = 1; d <= chart.Elements(); ++d)
        element(chart.ElementPtr(d));
    for (int d = 1; d <= chart.Forbiddens(); ++d)
        element(chart.ForbiddenPtr(d));
    for (int n = 1; n <= chart.Instances(); ++n) {
        if (const repInstance* inst = chart.InstancePtr(n))
            out << " i" << n << ':' << static_cast<int>(inst->Mark());
    }
    for (const auto& variable : variables)
        out << " v" << variable->ID() << '=' << variable->Value() << (variable->IsBound() ? "" : "?") << '@'
            << variable->LSCID();
    return text;
}

// Each shared chart's fingerprint as it was made.
std::map<const clsSharedChart*, QString>& madeCharts()
{
    static std::map<const clsSharedChart*, QString> made;
    return made;
}

void keepMade(const clsSharedChart& shared)
{
    madeCharts()[&shared] = fingerprint(shared.Chart(), shared.Variables());
}

struct Case {
    const char* name;
    // Interacting charts (their number), else a generated specification's
    // seed.
    int interacting;
    int seed;
    int events;
    // Whether copies are to run on shared charts in it: yes, no, or
    // either (as the specification has plain charts or not).
    enum class Shares { Yes, No, Either };
    Shares shares;
    // With the option ShowLSCCopyID (copies numbered by their chart IDs).
    bool numbered = false;
    // Play-out shows charts, but none of these: each copy's chart is
    // written as the copy closes, so none shares.
    bool showCharts = false;
    // The symbol table's rows are read after every this many user events
    // too (0: only at the end); copies sharing their charts must then have
    // been given charts of their own.
    int tableEvery = 0;
    // The symbol table is read by position while each step is under way
    // too: the rows of copies sharing their charts are made then as copies,
    // and those copies keep sharing until the window's list asks for their
    // charts.
    bool tableInStep = false;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

const Case kCases[] = {
    {"Interacting10", 10, 0, 100, Case::Shares::Yes},
    {"Interacting100", 100, 0, 40, Case::Shares::Yes},
    {"Interacting10Numbered", 10, 0, 40, Case::Shares::Yes, true},
    {"Interacting10ShownNoneOfThem", 10, 0, 40, Case::Shares::No, false, true},
    {"Generated1", 0, 1, 24, Case::Shares::Either},
    {"Generated2", 0, 2, 24, Case::Shares::Either},
    {"Generated3", 0, 3, 24, Case::Shares::Either},
    {"Generated5", 0, 5, 24, Case::Shares::Either},
    {"Generated6", 0, 6, 24, Case::Shares::Either},
    {"Generated7", 0, 7, 24, Case::Shares::Either},
    {"Generated9", 0, 9, 24, Case::Shares::Either},
    {"Generated10", 0, 10, 24, Case::Shares::Either},
    {"Generated13", 0, 13, 24, Case::Shares::Either},
    {"Generated17", 0, 17, 24, Case::Shares::Either},
    {"Generated21", 0, 21, 24, Case::Shares::Either},
    {"Generated21Numbered", 0, 21, 24, Case::Shares::Either, true},
    {"Generated25", 0, 25, 24, Case::Shares::Either},
    {"Generated2TableRead", 0, 2, 24, Case::Shares::Yes, false, false, 3},
    {"Generated13TableRead", 0, 13, 24, Case::Shares::Yes, false, false, 2},
    {"Generated21NumberedTableRead", 0, 21, 24, Case::Shares::Yes, true, false, 4},
    {"Generated13TableReadInSteps", 0, 13, 24, Case::Shares::Yes, false, false, 2, true},
};

class SharedChartsTest : public PlayoutFixture, public ::testing::WithParamInterface<Case> {
protected:
    void TearDown() override
    {
        clsSharedCharts::SetEnabled(true);
        clsSharedCharts::SetMadeObserver(nullptr);
        madeCharts().clear();
        PlayoutFixture::TearDown();
    }

    // Copy number -> name and chart ID of the live copies.
    using Live = LiveCopies;

    static Live live()
    {
        Live copies;
        clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            copies[copy->ID()] = copy->Name() + QLatin1Char('@') + copy->ChartID();
        }
        return copies;
    }

    void writeChanges()
    {
        WriteCopyChanges(m_out, m_live, live());
        WriteShown(m_out, *prompts);
    }

    void writeState()
    {
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        clsRunningCopies& registry = execution.RunningCopies();
        WriteOpenedSince(m_out, m_opened);
        for (int i = 1; i <= registry.Copies(); ++i) {
            const auto copy = registry.Copy(i);
            m_sharedCopies += copy->SharesChart() ? 1 : 0;
            m_out << " #" << copy->ID() << ':' << copy->Name() << '@' << copy->ChartID() << '/' << copy->Mode() << '[';
            const repLSC* chart = copy->ChartOf();
            const clsLSCCut* cut = copy->CutOf();
            for (int n = 1; chart && cut && n <= chart->Instances(); ++n) {
                const repInstance* inst = chart->InstancePtr(n);
                const auto& at = inst ? cut->GetInstanceLocation(*inst) : nullptr;
                out(at ? at->Order() : -1);
            }
            m_out << ']';
        }
        m_out << "\n  values";
        const auto app = Singletons::Get<repRepository>().Application();
        utlAppMgrUtils router;
        for (int g = 1; g <= app->GUIObjects(); ++g) {
            const auto object = app->GUIObject(g);
            m_out << ' ' << utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1));
        }
        for (int o = 1; o <= app->IntObjects(); ++o) {
            const auto object = app->IntObject(o);
            m_out << ' ' << router.GetObjValue(*object, *object->GetPropertyByID(1));
        }
        m_out << '\n';
    }
    void out(int order) { m_out << ' ' << order; }

    // The symbol table's rows as its window lists them, counting the copies
    // that shared their charts before and have charts of their own once the
    // table was read.
    void writeTable()
    {
        clsRunningCopies& registry = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        std::vector<std::shared_ptr<clsLSCCopy>> sharing;
        for (int i = 1; i <= registry.Copies(); ++i) {
            if (registry.Copy(i)->SharesChart())
                sharing.push_back(registry.Copy(i));
        }
        // Read by position first, as any reader of the table may: that alone
        // gives the copies their charts (before the window's list asks for
        // each row's chart).
        const repSymbolTable& table = ChartHooks::Get().SymbolTable();
        for (int v = 1; v <= table.Variables(); ++v)
            (void)table.Variable(v);
        for (auto& copy : sharing) {
            if (!copy->SharesChart()) {
                ++m_tookOwn;
                copy.reset();
            }
        }
        clsSymbolTableList list;
        list.Refill();
        m_out << "  symbol table\n";
        for (const QString& row : list.AlignedRows())
            m_out << "    " << row << '\n';
        for (const auto& copy : sharing)
            m_tookOwnByRows += copy && !copy->SharesChart() ? 1 : 0;
    }

    // The account of the case's hidden play-out, with or without sharing.
    QString play(const Case& c, bool sharing)
    {
        Singletons::Release();
        ChartHooks::Reset();
        repSpecification::InstallChartHooks();
        mgrExecutionMgr::InstallChartSources();
        ConnectPanelInput();
        prompts->Clear();
        m_live.clear();
        m_sharedCopies = 0;
        m_tookOwn = 0;
        m_tookOwnByRows = 0;
        madeCharts().clear();
        clsSharedCharts::SetEnabled(sharing);
        clsSharedCharts::SetMadeObserver(&keepMade);

        QString record;
        m_out.setString(&record);
        repApplication& app = *Singletons::Get<repRepository>().Application();
        generated::GeneratedSpec spec;
        if (c.interacting) {
            bench::AddInteractingPanel(app);
            auto charts = bench::InteractingCharts(c.interacting);
            for (const auto& chart : charts)
                chart->SetShowInExecution(!c.showCharts);
            bench::AddToSpecification(charts);
        } else {
            generated::SpecGenerator generator(static_cast<std::uint32_t>(c.seed));
            generated::AddPanel(app, generator.Units());
            spec = generator.Make(c.events);
            bench::AddToSpecification(spec.charts);
        }
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(c.numbered);
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.InitExecution();
        execution.ExecUtils().SetShowCharts(c.showCharts);
        execution.ExecHandler().SetEventObserver([this, &c](const repMessage& msg, int evnt, const bool&) {
            if (c.tableInStep) {
                const repSymbolTable& table = ChartHooks::Get().SymbolTable();
                for (int v = 1; v <= table.Variables(); ++v)
                    (void)table.Variable(v);
            }
            m_out << "  " << (evnt == 1 ? "send " : "receive ") << objectName(msg.FromInst()) << " -> "
                  << objectName(msg.ToInst()) << ' '
                  << (msg.ToProperty() ? msg.ToProperty()->Name() : QStringLiteral("label")) << " \""
                  << msg.MessageValue() << "\" in " << (msg.RootLSC() ? msg.RootLSC()->OrigID() : QStringLiteral("-"))
                  << " message " << msg.ID() << '\n';
            writeChanges();
        });
        m_opened = Singletons::Get<mgrStatisticsMgr>().CopiesOpened();
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        for (int e = 0; e < c.events; ++e) {
            std::shared_ptr<IAppObject> object;
            QString value = QStringLiteral("p");
            if (c.interacting) {
                object = bench::PanelObject(bench::InteractingPress(e));
            } else {
                const generated::UserEvent& event = spec.events[static_cast<std::size_t>(e)];
                object = bench::PanelObject(generated::ButtonID(event.button));
                value = event.value;
            }
            m_out << "event " << e << '\n';
            emit gui.ObjectChanged(object, object->GetPropertyByID(1), value);
            writeChanges();
            writeState();
            if (c.tableEvery > 0 && (e + 1) % c.tableEvery == 0)
                writeTable();
        }
        execution.ExecHandler().SetEventObserver({});
        writeTable();

        // No shared chart changed since it was made, and none links a cut.
        clsSharedCharts& shared = execution.ExecUtils().SharedCharts();
        if (!sharing) {
            EXPECT_EQ(shared.Charts(), 0u);
        }
        EXPECT_EQ(shared.Charts(), madeCharts().size());
        shared.ForEach([](const clsSharedChart& each) {
            EXPECT_EQ(each.Chart().Cut(), nullptr) << each.Chart().Name().toStdString();
            const auto made = madeCharts().find(&each);
            ASSERT_NE(made, madeCharts().end());
            EXPECT_EQ(fingerprint(each.Chart(), each.Variables()), made->second)
                << "shared chart " << each.Chart().Name().toStdString() << " was written";
        });
        execution.EndExecution();
        // The shared charts go with the play-out.
        EXPECT_EQ(shared.Charts(), 0u);
        m_out.flush();
        return record;
    }

    QTextStream m_out;
    Live m_live;
    long long m_opened = 0;
    int m_sharedCopies = 0;
    int m_tookOwn = 0;
    int m_tookOwnByRows = 0;
};

TEST_P(SharedChartsTest, HiddenPlayOutIsTheSameWithSharedCharts)
{
    const Case& c = GetParam();
    const QStringList without = play(c, false).split(QLatin1Char('\n'));
    EXPECT_EQ(m_sharedCopies, 0);
    const QStringList with = play(c, true).split(QLatin1Char('\n'));
    if (c.shares == Case::Shares::Yes) {
        EXPECT_GT(m_sharedCopies, 0) << "no copy ran on a shared chart";
    }
    if (c.shares == Case::Shares::No) {
        EXPECT_EQ(m_sharedCopies, 0);
    }
    if (c.tableEvery > 0 && !c.tableInStep) {
        EXPECT_GT(m_tookOwn, 0) << "reading the symbol table gave no copy a chart of its own";
    }
    if (c.tableInStep) {
        EXPECT_GT(m_tookOwnByRows, 0) << "listing the rows made in steps gave no copy a chart of its own";
    }
    QString event = QStringLiteral("(before the first user event)");
    for (qsizetype line = 0; line < std::max(without.size(), with.size()); ++line) {
        const QString want = line < without.size() ? without[line] : QStringLiteral("(the play-out ends)");
        const QString got = line < with.size() ? with[line] : QStringLiteral("(the play-out ends)");
        if (want != got) {
            ADD_FAILURE() << c.name << ", line " << line + 1 << ", in " << event.toStdString()
                          << "\n  without sharing: " << want.toStdString()
                          << "\n  with sharing:    " << got.toStdString();
            break;
        }
        if (want.startsWith(QStringLiteral("event ")))
            event = want;
    }
}

// A copy held past its play-out (as a window or a test may hold one) keeps
// its shared chart, which goes once the last such copy goes: however the
// play-out ends, the copy still reads its chart, and the registry of shared
// charts is empty.
TEST_F(SharedChartsTest, ACopyHeldPastItsPlayOutKeepsItsSharedChart)
{
    struct Row {
        const char* name;
        std::function<void(mgrExecutionMgr&)> end;
    };
    const std::vector<Row> rows = {
        {"play-out ends", [](mgrExecutionMgr& execution) { execution.EndExecution(); }},
        {"play-out starts again", [](mgrExecutionMgr& execution) { execution.InitExecution(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        PlayoutFixture::TearDown();
        PlayoutFixture::SetUp();
        bench::AddInteractingPanel(*Singletons::Get<repRepository>().Application());
        bench::AddToSpecification(bench::InteractingCharts(100));
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.InitExecution();
        execution.ExecUtils().SetShowCharts(false);
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        std::vector<std::shared_ptr<clsLSCCopy>> held;
        for (int e = 0; e < 10; ++e) {
            const auto button = bench::PanelObject(bench::InteractingPress(e));
            emit gui.ObjectChanged(button, button->GetPropertyByID(1), QStringLiteral("p"));
            for (int i = 1; i <= execution.RunningCopies().Copies(); ++i) {
                if (execution.RunningCopies().Copy(i)->SharesChart())
                    held.push_back(execution.RunningCopies().Copy(i));
            }
        }
        ASSERT_FALSE(held.empty());
        QStringList names;
        for (const auto& copy : held)
            names << copy->ChartOf()->Name();
        row.end(execution);
        EXPECT_EQ(execution.ExecUtils().SharedCharts().Charts(), 0u);
        for (std::size_t k = 0; k < held.size(); ++k) {
            ASSERT_TRUE(held[k]->SharesChart());
            EXPECT_EQ(held[k]->ChartOf()->Name(), names[static_cast<qsizetype>(k)]);
        }
        held.clear();
        execution.EndExecution();
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, SharedChartsTest, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

} // namespace
} // namespace korrin::test
