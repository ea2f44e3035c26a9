// korrin-smv's answers read back by the program's own readers: the model-
// check manager's trace reader cuts the counter-example into steps, its
// simulation script replays them on the simulation model through
// korrin-smv, and the run file that prints loads as the run play-out
// performs: per step, the events the reference finds between the two
// states. A true verdict reads as "no run exists", a failed check as no
// verdict.
#include "ChartModels.h"
#include "SmvTestSupport.h"
#include "SmvTool.h"

#include "StepsProgress.h"
#include "XmlUtil.h"
#include "modelcheck/ISMVTranslation.h"
#include "modelcheck/clsMCRun.h"
#include "modelcheck/clsMCRunEvent.h"
#include "modelcheck/utlSimulation.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sstream>

namespace korrin::smvcheck::test {
namespace {

// A translation whose model uses no application property: a check from the
// current configuration reads no initial values.
// A translation front whose model uses no property of the application: the
// trace then holds only the events the checker's answer names.
class NoProperties : public ISMVTranslation {
public:
    IStepsProgress& StepsProgress() override { return progress_; }
    int FindPlayoutCharts() override { return 0; }
    void FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>&) override {}
    QString ActiveChartsFormula() const override { return {}; }
    QString PrechartsFormula() const override { return {}; }
    bool PropUsedInSpec(const IAppObject&, const repProperty&) const override { return false; }
    QString GetNameProperty(const repProperty&, const QString&) const override { return {}; }
    QStringList EventNames() const override { return {}; }
    std::shared_ptr<repMessage> GetMessageByEventName(const QString&) const override { return nullptr; }
    QString SaveSpecAsSMV(const QString&, int, bool) override { return {}; }
    QString BuildOrder(const QString&) override { return {}; }

private:
    RecordingStepsProgress progress_;
};

class Folder {
public:
    QString Write(const QString& name, const std::string& text)
    {
        QFile f(dir_.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(text.data(), static_cast<qint64>(text.size()));
        return dir_.filePath(name);
    }
    QString Path(const QString& name) const { return dir_.filePath(name); }

    // korrin-smv with these arguments, its output written to `answer`.
    int Run(const std::vector<std::string>& args, const QString& answer)
    {
        std::ostringstream out, err;
        const int code = RunTool(args, out, err);
        Write(answer, out.str() + err.str());
        return code;
    }

private:
    QTemporaryDir dir_;
};

TEST(SmvReadBack, TheManagersReadersTakeOurCounterExampleAndRun)
{
    for (const ChartModelSize& size : {ChartModelSize{2, 3, 4}, ChartModelSize{3, 2, 5}}) {
        const ChartModel cm = MakeChartModel(size);
        Folder folder;
        const QString model = folder.Write("SmvFile.smv", cm.text);
        const QString order = folder.Write("GoodOrder.ord", "");
        ASSERT_EQ(folder.Run({"--order", order.toStdString(), model.toStdString()}, "Run.txt"), kExitOk);

        // The counter-example the checker gives, for the expected run.
        const Model full = Model::FromText(cm.text);
        std::vector<State> states;
        {
            Checker checker(full);
            const InvariantResult r = checker.CheckProperties().front();
            ASSERT_FALSE(r.holds);
            states = r.trace.states;
        }

        utlSimulation simulation;
        utlSimulation::Trace trace;
        const int steps = simulation.CreateTraceFromFile(trace, folder.Path("Run.txt"), false, NoProperties());
        ASSERT_EQ(steps, static_cast<int>(states.size()) - 1);
        EXPECT_TRUE(trace[0].isEmpty());

        const std::vector<std::string> events = EventsOf(full);
        QStringList names;
        for (const std::string& e : events)
            names << QString::fromStdString(e);
        EXPECT_EQ(simulation.BuildSimulationProof(folder.Path("simulate.pf"), trace, steps, names), QString());
        const QString sim = folder.Write("SmvFile.smv.sim", SimulationVariant(cm.text));
        ASSERT_EQ(folder.Run({"--simulate", folder.Path("simulate.pf").toStdString(), sim.toStdString()}, "Run.xml"),
                  kExitOk);

        const xml::LoadResult loaded = xml::LoadFile(folder.Path("Run.xml"));
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        clsMCRun run;
        ASSERT_EQ(run.LoadXML(loaded.document), QString());
        const std::vector<std::string> expected = ExpectedEvents(full, states, events);
        ASSERT_EQ(run.MCEvents(), static_cast<int>(expected.size()));
        // Every step of these models is one event.
        EXPECT_EQ(expected.size(), states.size() - 1);
        for (int k = 1; k <= run.MCEvents(); ++k) {
            const std::string& e = expected[static_cast<std::size_t>(k - 1)];
            EXPECT_EQ(run.MCEvent(k)->Name().toStdString(), e);
            EXPECT_EQ(run.MCEvent(k)->EventKind(), IsSendEvent(e) ? 1 : 2) << e;
        }
    }
}

TEST(SmvReadBack, ATrueVerdictIsNoRunAndAFailureNoVerdict)
{
    Folder folder;
    const QString holds = folder.Write("holds.smv", "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 0;\r\n"
                                                    "INVARSPEC\r\n\r\n( x = 0 )\r\n");
    ASSERT_EQ(folder.Run({holds.toStdString()}, "Run.txt"), kExitOk);
    utlSimulation simulation;
    utlSimulation::Trace trace;
    EXPECT_EQ(simulation.CreateTraceFromFile(trace, folder.Path("Run.txt"), false, NoProperties()),
              utlSimulation::kNoRunExists);

    const QString broken = folder.Write("broken.smv", "MODULE main\nVAR x : boolean;\nINVARSPEC\n( y = 0 )\n");
    ASSERT_EQ(folder.Run({broken.toStdString()}, "Run.txt"), kExitInputError);
    EXPECT_EQ(simulation.CreateTraceFromFile(trace, folder.Path("Run.txt"), false, NoProperties()),
              utlSimulation::kNoVerdict);

    // An initial state that already fails: a counter-example of one state,
    // no step.
    const QString fails = folder.Write("fails.smv", "MODULE main\nVAR x : boolean;\nASSIGN init(x) := 1;\n"
                                                    "INVARSPEC ( x = 0 )\n");
    ASSERT_EQ(folder.Run({fails.toStdString()}, "Run.txt"), kExitOk);
    EXPECT_EQ(simulation.CreateTraceFromFile(trace, folder.Path("Run.txt"), false, NoProperties()), 0);
}

} // namespace
} // namespace korrin::smvcheck::test
