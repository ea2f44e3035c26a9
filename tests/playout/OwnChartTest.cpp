// Hidden copies of plain charts run on one shared clone per chart; whatever
// outside play-out's steps reads a copy's chart gives the copy a chart of
// its own first (clsRunningCopies::GiveOwnChart). Each reader here reads
// the live copies of the interacting charts, played hidden, once with
// sharing and once without: it answers the same either way (smart
// play-out's view: every copy's chart, locations and next locations, by
// element IDs; the "(c)" chart source: the copy's chart and its variables;
// smart play-out's translation of a super-step: the model's text), and
// play-out going on after the copies took charts of their own plays exactly
// the same steps with the same copies. The view asked between the steps of
// a reaction meets copies inside their loops; a step's observer, which runs
// while the step holds the copies, is refused.
#include "PlayoutTestSupport.h"

#include "InteractingCharts.h"

#include "application/mgrGuiMgr.h"
#include "application/repType.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/ElementKinds.h"
#include "model/IPlayoutView.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repSubLSC.h"
#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/clsSharedCharts.h"
#include "playout/utlExecUtils.h"
#include "smv/spoCharts.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"
#include "smv/utlMCUtils.h"
#include "smv/utlSMVUtils.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTextStream>

#include <functional>
#include <utility>

namespace korrin::test {
namespace {

QString nameOf(const std::shared_ptr<repInstance>& inst)
{
    const auto object = inst ? inst->AppObject() : nullptr;
    return object ? object->strName() : QStringLiteral("-");
}

// A location by its order and its element's ID, marked "!" when its
// lifeline is not one of `chart`'s.
QString locationText(const std::shared_ptr<repInstLocation>& location, const repLSC& chart)
{
    if (!location)
        return QStringLiteral(" -");
    const ILSCElement* element = location->LSCElemPtr();
    const repInstance* line = location->InstancePtr();
    return QStringLiteral(" %1:%2%3")
        .arg(location->Order())
        .arg(element ? element->ID() : 0)
        .arg(line && line->LSC() == &chart ? QString() : QStringLiteral("!"));
}

// Whether a loop of the copy's chart is running.
bool inLoop(const clsLSCCopy& copy)
{
    const repLSC* chart = copy.ChartOf();
    for (int d = 1; chart && d <= chart->Elements(); ++d) {
        const ILSCElement* element = chart->ElementPtr(d);
        if (element && LSCKind::IsSubLSCKind(element->Kind())
            && copy.Loops().Of(static_cast<const repSubLSC&>(*element)).isActive)
            return true;
    }
    return false;
}

// How many copies sharing their chart a reader met (of them inside a loop)
// and how many of those had a chart of their own after it read them.
struct Met {
    int shared = 0;
    int inLoop = 0;
    int took = 0;
};

class OwnChartTest : public PlayoutFixture {
protected:
    static clsRunningCopies& Registry() { return Singletons::Get<mgrExecutionMgr>().RunningCopies(); }

    // The reader reads every live copy through `read`, counting in `met`.
    static void readEach(Met& met, const std::function<void(int place, clsLSCCopy& copy)>& read)
    {
        for (int i = 1; i <= Registry().Copies(); ++i) {
            const auto copy = Registry().Copy(i);
            const bool shared = copy->SharesChart();
            met.shared += shared;
            met.inLoop += shared && inLoop(*copy);
            read(i, *copy);
            met.took += shared && !copy->SharesChart();
        }
    }

    // Smart play-out's view of every copy.
    static QString readView(Met& met)
    {
        QString text;
        QTextStream out(&text);
        const IPlayoutView& view = PlayoutViews::Current();
        readEach(met, [&](int i, clsLSCCopy& copy) {
            const auto chart = view.CopyChart(i);
            if (!chart) {
                out << "  view " << i << " none\n";
                return;
            }
            out << "  view " << i << ' ' << chart->ID() << ' ' << chart->Name() << ' ' << chart->OrigID() << ' '
                << (chart == copy.LSC()) << " of " << view.CopyOfChart(chart->ID()) << " at";
            for (int n = 1; n <= chart->Instances(); ++n)
                out << locationText(view.CopyLocation(i, *chart->Instance(n)), *chart);
            out << " next";
            for (const auto& next : view.CopyNextLocations(i))
                out << locationText(next, *chart);
            out << '\n';
        });
        return text;
    }

    // The "(c)" source's chart of every copy's chart ID, and the variables
    // of that ID.
    static QString readSource(Met& met)
    {
        QString text;
        QTextStream out(&text);
        readEach(met, [&](int, clsLSCCopy& copy) {
            QString suffix;
            const auto chart = repSymbolTable::GetLSCByID(copy.ChartID(), &suffix);
            out << "  source " << copy.ChartID() << suffix;
            if (chart)
                out << ' ' << chart->ID() << ' ' << chart->Name() << ' ' << (chart == copy.LSC());
            for (const auto& variable : Table().LSCVariables(copy.ChartID()))
                out << " v" << variable->ID() << '=' << variable->Value() << (variable->IsBound() ? "b" : "")
                    << (variable->IsConstant() ? "c" : "");
            out << '\n';
        });
        return text;
    }

    // The model of a super-step check started now, as the checker's
    // translation writes it.
    QString readTranslation(Met& met)
    {
        // The copies sharing their charts before the translation reads them.
        std::vector<const clsLSCCopy*> shared;
        for (int i = 1; i <= Registry().Copies(); ++i) {
            const clsLSCCopy* copy = Registry().CopyAt(i);
            if (copy->SharesChart()) {
                shared.push_back(copy);
                met.inLoop += inLoop(*copy);
            }
        }
        met.shared += static_cast<int>(shared.size());
        QString text;
        spoData scope;
        utlMCUtils queries;
        try {
            const spoData::Batch batch(scope);
            const int found = spoCharts(scope).FindPlayoutCharts();
            text = QStringLiteral("  model of %1 charts\n").arg(found);
            if (found > 0) {
                utlSMVUtils writer(scope, queries);
                const QString path = QDir(m_folder.path()).filePath(QStringLiteral("model.smv"));
                text += writer.SaveSpecAsSMV(path, utlSMVUtils::kSuperStep, false);
                QFile file(path);
                if (file.open(QIODevice::ReadOnly))
                    text += QString::fromUtf8(file.readAll());
            }
        } catch (const spoRefusal& refusal) {
            text += QStringLiteral("  refused ") + refusal.Message() + QLatin1Char('\n');
        }
        for (const clsLSCCopy* copy : shared)
            met.took += !copy->SharesChart();
        return text;
    }

    enum class Reader { View, Source, Translation, ViewBetweenSteps, ViewInLoops, StepObserver };

    // The record of `events` presses on `charts` interacting charts played
    // hidden, with sharing on or off, the reader reading the copies where
    // it reads them.
    QString play(int charts, int events, Reader reader, bool numbered, bool sharing, Met& met)
    {
        struct Sharing {
            explicit Sharing(bool on) { clsSharedCharts::SetEnabled(on); }
            ~Sharing() { clsSharedCharts::SetEnabled(true); }
        } sharingScope(sharing);
        repApplication& application = *Singletons::Get<repRepository>().Application();
        bench::AddInteractingPanel(application);
        // The panel's values are texts, as the model expresses them.
        auto text = std::make_shared<repType>();
        text->SetID(QStringLiteral("ID10001"));
        text->SetName(QStringLiteral("Text"));
        text->SetKind(type_kind::kString);
        for (int g = 1; g <= application.GUIObjects(); ++g)
            application.GUIObject(g)->GetPropertyByID(1)->SetAppType(text);
        bench::AddToSpecification(bench::InteractingCharts(charts));
        Singletons::Get<mgrOptionsMgr>().Options().SetShowLSCCopyID(numbered);
        Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mgrEnvironmentMgr::kPlayOut);
        mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
        execution.InitExecution();
        execution.ExecUtils().SetShowCharts(false);
        QStringList steps;
        execution.ExecHandler().SetEventObserver([&](const repMessage& msg, int evnt, const bool&) {
            QString line;
            QTextStream step(&line);
            step << "  " << (evnt == 1 ? "send " : "receive ") << nameOf(msg.FromInst()) << " -> "
                 << nameOf(msg.ToInst()) << ' ' << (msg.ToProperty() ? QStringLiteral("Value") : msg.Label()) << " \""
                 << msg.MessageValue() << "\" " << (msg.RootLSC() ? msg.RootLSC()->OrigID() : QString()) << ' '
                 << msg.ID() << ' ' << (msg.Variable() ? msg.Variable()->ID() : 0);
            steps << line;
            if (reader == Reader::StepObserver)
                readEach(met, [](int, clsLSCCopy& copy) { clsRunningCopies::GiveOwnChart(copy); });
        });
        if (reader == Reader::ViewBetweenSteps || reader == Reader::ViewInLoops)
            execution.ExecHandler().SetBetweenSteps([&met, reader] {
                // As the execution manager's poll lets events run.
                const clsRunningCopies::BetweenSteps between;
                readEach(met, [reader](int i, clsLSCCopy& copy) {
                    if (reader == Reader::ViewBetweenSteps || inLoop(copy))
                        PlayoutViews::Current().CopyChart(i);
                });
            });
        mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
        QString record;
        QTextStream out(&record);
        for (int e = 0; e < events; ++e) {
            const auto button = bench::PanelObject(bench::InteractingPress(e));
            emit gui.ObjectChanged(button, button->GetPropertyByID(1), QStringLiteral("p"));
            out << "event " << e << '\n';
            for (const QString& line : std::exchange(steps, {}))
                out << line << '\n';
            for (const PromptRecord& r : prompts->Records())
                out << "  shown " << static_cast<int>(r.kind) << ' ' << r.text << '\n';
            prompts->Clear();
            out << "  copies";
            for (int i = 1; i <= Registry().Copies(); ++i) {
                const auto copy = Registry().Copy(i);
                out << " #" << copy->ID() << ':' << copy->Name() << '(' << copy->ChartID() << ")/" << copy->Mode();
            }
            out << "\n  values";
            const auto app = Singletons::Get<repRepository>().Application();
            for (int g = 1; g <= app->GUIObjects(); ++g) {
                const auto object = app->GUIObject(g);
                out << ' ' << utlAppMgrUtils().GetObjValue(*object, *object->GetPropertyByID(1));
            }
            out << '\n';
            if (reader == Reader::View)
                out << readView(met);
            else if (reader == Reader::Source)
                out << readSource(met);
            else if (reader == Reader::Translation)
                out << readTranslation(met);
        }
        execution.ExecHandler().SetEventObserver(nullptr);
        execution.EndExecution();
        return record;
    }

    QTemporaryDir m_folder;
};

TEST_F(OwnChartTest, EveryReaderAnswersAndPlayOutGoesOnAsWithoutSharing)
{
    struct Row {
        const char* name;
        Reader reader;
        int charts;
        int events;
        // Copies named with their chart IDs (ShowLSCCopyID).
        bool numbered;
        // Which of the copies sharing their charts that the reader meets it
        // gives charts of their own: all, those inside a loop (it meets
        // some), none.
        enum { kAll, kInLoops, kNone } takes;
    };
    const Row rows[] = {
        {"smart play-out's view", Reader::View, 10, 40, false, Row::kAll},
        {"smart play-out's view, copies numbered", Reader::View, 10, 40, true, Row::kAll},
        {"the (c) chart source", Reader::Source, 10, 40, true, Row::kAll},
        {"smart play-out's translation", Reader::Translation, 10, 20, true, Row::kAll},
        {"the view between steps", Reader::ViewBetweenSteps, 10, 40, false, Row::kAll},
        {"the view between steps, of copies inside a loop", Reader::ViewInLoops, 10, 40, false, Row::kInLoops},
        {"a step's observer", Reader::StepObserver, 10, 20, false, Row::kNone},
    };
    ASSERT_TRUE(m_folder.isValid());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Met without;
        const QString expected = play(row.charts, row.events, row.reader, row.numbered, false, without);
        TearDown();
        SetUp();
        Met with;
        const QString played = play(row.charts, row.events, row.reader, row.numbered, true, with);
        TearDown();
        SetUp();
        EXPECT_EQ(without.shared, 0);
        EXPECT_GT(with.shared, 0);
        EXPECT_EQ(with.took, row.takes == Row::kAll ? with.shared : row.takes == Row::kInLoops ? with.inLoop : 0);
        if (row.takes == Row::kInLoops) {
            EXPECT_GT(with.inLoop, 0);
        }
        // The first line that differs, then the whole.
        const QStringList a = expected.split(QLatin1Char('\n'));
        const QStringList b = played.split(QLatin1Char('\n'));
        for (qsizetype k = 0; k < std::min(a.size(), b.size()); ++k) {
            if (a[k] != b[k]) {
                ADD_FAILURE() << "line " << k + 1 << "\nwithout: " << a[k].toStdString()
                              << "\nwith:    " << b[k].toStdString();
                break;
            }
        }
        EXPECT_EQ(a.size(), b.size());
        EXPECT_TRUE(expected == played);
    }
}

} // namespace
} // namespace korrin::test
