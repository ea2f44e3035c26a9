// A fault play-out meets while it reacts is reported once per reaction, in
// the assembled program: a chart whose messages name no variable (built in
// memory, as no file may bring one) makes every step of the reaction meet
// the same fault, and the user sees its report once for the event, and
// once again for the next event.
#include "AssembledProgram.h"
#include "BenchCharts.h"
#include "LampFanPanel.h"
#include "PrintTexts.h"

#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "InternalError.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsReactionFaults.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/utlLSCExecHandler.h"

#include <QFile>

namespace korrin::test {
namespace {

const QString kLampID = QStringLiteral("ID1001");
const QString kFanID = QStringLiteral("ID1002");

class ReactionFaults : public AssembledProgram {
protected:
    // The reports of internal errors shown, as their texts.
    QStringList faults()
    {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records()) {
            if (r.kind == PromptRecord::Kind::MessageBox && r.title == QLatin1String("Program Internal Error"))
                texts << r.text;
        }
        return texts;
    }
    // The user turns the Lamp on, as the panel reports it.
    static void turnLampOn()
    {
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
            QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "on"})));
    }
};

TEST_F(ReactionFaults, EachFaultIsShownOncePerReaction)
{
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(kLampFanPanel);
    description.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()));
    // "When the user turns the Lamp on, the Fan spins", twice, with the
    // Fan's message naming no variable in either chart.
    std::vector<std::shared_ptr<repLSC>> charts;
    for (int k = 1; k <= 2; ++k) {
        bench::ChartWriter chart(k, QStringLiteral("Spin%1").arg(k));
        chart.toPrechart();
        chart.set(bench::kUserID, kLampID, QStringLiteral("on"));
        chart.toMain();
        chart.set(kFanID, bench::kUserID, QStringLiteral("spin"))->SetVariable(nullptr);
        charts.push_back(chart.take());
    }
    bench::AddToSpecification(charts);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    PlayoutQuestions::Install(nullptr);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);

    // Every step of the reaction meets the fault, until the step bound
    // stops it: the fault is shown once, and the bound's warning.
    turnLampOn();
    const QStringList first = faults();
    EXPECT_EQ(first, QStringList{QStringLiteral("Program Error at function UnifyMessages in file clsVarBinding\n"
                                                "Trying to unify Msg1 without a variable or a function!")});
    EXPECT_EQ(messages().size(), 2) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(messages().contains(Singletons::Get<mgrExecutionMgr>().ExecHandler().StepBoundWarning()));

    // The next event is a reaction of its own: its fault is shown again,
    // once.
    prompts->Clear();
    turnLampOn();
    EXPECT_EQ(faults(), first);

    button("Stop");
}

// The record of the faults shown: within its scopes (nested or not) each
// internal-error report is shown once until the record forgets; outside
// them, and for every other prompt, nothing is held back; the service
// installed comes back as the outermost scope ends.
TEST(ReactionFaultsRecord, EachReportIsShownOnceWithinTheScopesUntilForgotten)
{
    PromptScope prompts;
    IPromptService* service = &Prompts::Get();
    clsReactionFaults faults;
    const auto report = [](const char* message) {
        ReportInternalError(QStringLiteral("Step"), QStringLiteral("utlLSCExecHandler"), QString::fromLatin1(message));
    };
    const auto shown = [&prompts] {
        QStringList texts;
        for (const PromptRecord& r : prompts->Records())
            texts << r.text.section(QLatin1Char('\n'), -1);
        return texts;
    };
    {
        const clsReactionFaults::Scope outer(faults);
        report("A");
        report("A");
        report("B");
        Prompts::Warning(QStringLiteral("W"), QStringLiteral("Warning"));
        Prompts::Warning(QStringLiteral("W"), QStringLiteral("Warning"));
        {
            const clsReactionFaults::Scope inner(faults);
            report("A");
            report("C");
        }
        report("C");
        faults.Forget();
        report("A");
        report("A");
    }
    EXPECT_EQ(&Prompts::Get(), service);
    report("A");
    report("A");
    EXPECT_EQ(shown(), (QStringList{"A", "B", "W", "W", "C", "A", "A", "A"}));
}

} // namespace
} // namespace korrin::test
