// korrin-smv's answers read back by the program's own readers: the model-
// check manager's trace reader cuts the counter-example into steps, its
// simulation script replays them on the simulation model through
// korrin-smv, and the run file that prints loads as the run play-out
// performs: per step, the events the reference finds between the two
// states. A true verdict reads as "no run exists", a failed check as no
// verdict. The same holds for the models the program writes for the sample
// workspaces, with the property the drivers append: korrin-smv's verdict
// and shortest counter-example, with the model's order file as the scripts
// run it, agree with the explicit reference.
#include "ChartModels.h"
#include "SampleModels.h"
#include "SmvAnswer.h"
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

std::string ReadText(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    return file.readAll().toStdString();
}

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

TEST(SmvReadBack, TheSampleModelsVerdictsRunsAndReplaysAgreeWithTheReference)
{
    const std::vector<SampleModel> samples = SampleModels(KORRIN_SAMPLE_MODELS_DIR);
    // The seven samples' super-steps and satisfy checks, and OvenShop's
    // super-step after station 2.
    ASSERT_EQ(samples.size(), 15u);
    for (const SampleModel& sample : samples) {
        SCOPED_TRACE(sample.name);
        const QString stem = QStringLiteral(KORRIN_SAMPLE_MODELS_DIR "/") + QString::fromStdString(sample.name);
        const Model model = Model::FromText(sample.model);
        ASSERT_EQ(CheckAgainstReference(model, sample.name).size(), 1u);
        // With the model's order file, as the scripts run it: every sample
        // has a super-step and a way to satisfy its chart, and the run is a
        // shortest one.
        ASSERT_FALSE(sample.order.empty());
        const std::vector<InvariantResult> results = Checker(model, sample.order).CheckProperties();
        ASSERT_EQ(results.size(), 1u);
        ASSERT_FALSE(results[0].holds);
        const Property& property = model.Properties()[0];
        ExplicitChecker reference(model);
        EXPECT_FALSE(reference.Check(*property.decl->formula, property.process).holds);
        EXPECT_EQ(reference.Validate(results[0].trace, *property.decl->formula, property.process), "");
        const std::vector<State>& states = results[0].trace.states;

        // The command line answers that run.
        Folder folder;
        const QString file = folder.Write("SmvFile.smv", sample.model);
        const QString order = stem + QStringLiteral(".ord");
        ASSERT_EQ(folder.Run({"--order", order.toStdString(), file.toStdString()}, "Run.txt"), kExitOk);
        const QString answer = folder.Path("Run.txt");
        EXPECT_EQ(ReadText(answer), FormatAnswer(model, results));

        // The program's trace reader takes the answer; its simulation
        // script, replayed on the simulation model, prints per step the
        // events the reference finds between the two states.
        utlSimulation simulation;
        utlSimulation::Trace trace;
        const int steps = simulation.CreateTraceFromFile(trace, answer, false, NoProperties());
        ASSERT_EQ(steps, static_cast<int>(states.size()) - 1);
        const std::vector<std::string> events = EventsOf(model);
        QStringList names;
        for (const std::string& e : events)
            names << QString::fromStdString(e);
        const QString script = folder.Path("simulate.pf");
        ASSERT_EQ(simulation.BuildSimulationProof(script, trace, steps, names), QString());
        const QString simulationModel = stem + QStringLiteral(".smv.sim");
        ASSERT_EQ(folder.Run({"--simulate", script.toStdString(), simulationModel.toStdString()}, "Run.xml"), kExitOk)
            << ReadText(folder.Path("Run.xml"));
        const QString run = folder.Path("Run.xml");
        const xml::LoadResult loaded = xml::LoadFile(run);
        ASSERT_TRUE(loaded.ok()) << loaded.error.toStdString();
        clsMCRun played;
        ASSERT_EQ(played.LoadXML(loaded.document), QString());
        const std::vector<std::string> happened = ExpectedEvents(model, states, events);
        ASSERT_FALSE(happened.empty());
        std::vector<std::string> printed;
        for (int k = 1; k <= played.MCEvents(); ++k) {
            printed.push_back(played.MCEvent(k)->Name().toStdString());
            EXPECT_EQ(played.MCEvent(k)->EventKind(), IsSendEvent(printed.back()) ? 1 : 2) << printed.back();
        }
        EXPECT_EQ(printed, happened);
    }
}

} // namespace
} // namespace korrin::smvcheck::test
