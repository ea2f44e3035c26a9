// One press of the panel starts many charts at once, in the assembled
// program: each chart's copy, and each participating chart's clone, takes
// a chart number of its own, and past the 296 numbers from 701 to 996 the
// numbers go on in the next bands. Every chart plays to its end and sends
// its report to one of the panel's 100 displays, no message box is shown,
// and the specification file written meanwhile holds none of the run-time
// charts' variables.
#include "AssembledProgram.h"
#include "BenchCharts.h"
#include "PrintTexts.h"

#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/repSpecification.h"
#include "playout/IPlayoutQuestions.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/mgrStatisticsMgr.h"
#include "playout/utlLSCExecHandler.h"

#include <QDomDocument>
#include <QFile>

namespace korrin::test {
namespace {

const QString kButtonID = QStringLiteral("ID1001");
// The displays of the panel (an application holds 200 GUI objects at most).
constexpr int kDisplays = 100;

// The GUI object ID of display `k` (from 1).
QString displayID(int k)
{
    return repRepository::RepIndex(elem_type::kGuiObject, k + 1);
}

// The description of a panel with a Button and `displays` displays, each
// with a text Value, and the function Report by which the panel tells of a
// user's change.
QByteArray panelDescription(int displays)
{
    QByteArray xml = "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
                     "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types>"
                     "<GUI_Objects>";
    const auto object = [&xml](const QByteArray& name, int id) {
        xml += "<GUI_Object><Name>" + name + "</Name><ID>" + QByteArray::number(id)
            + "</ID><Kind>GUI_InOut</Kind><Properties><Property><ID>1</ID><Name>Value</Name><Type>Text</Type>"
              "</Property></Properties></GUI_Object>";
    };
    object("Button", 1);
    for (int k = 1; k <= displays; ++k)
        object("Display" + QByteArray::number(k), k + 1);
    xml += "</GUI_Objects><Implemented_Functions>"
           "<Implemented_Function><ID>1</ID><Name>Report</Name><Description>r</Description>"
           "<ReturnType>Text</ReturnType><Params>"
           "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
           "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
           "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
           "</Implemented_Function></Implemented_Functions></Application>";
    return xml;
}

class ManyStartedCharts : public AssembledProgram, public ::testing::WithParamInterface<int> {};

TEST_P(ManyStartedCharts, OnePressPlaysEveryChartItStarts)
{
    const int charts = GetParam();
    QFile description(path(QStringLiteral("TestPlugin.xml")));
    ASSERT_TRUE(description.open(QIODevice::WriteOnly));
    description.write(panelDescription(kDisplays));
    description.close();
    ASSERT_TRUE(Singletons::Get<mgrGuiMgr>().LoadGUI(QStringLiteral("TestPlugin"),
                                                     Singletons::Get<repRepository>().Application()))
        << (prompts->Records().empty() ? QString() : prompts->Last().text).toStdString();

    // "When the user presses the Button, a display shows report k", for
    // each k, the displays in turn.
    std::vector<std::shared_ptr<repLSC>> made;
    for (int k = 1; k <= charts; ++k) {
        bench::ChartWriter chart(k, QStringLiteral("Report%1").arg(k));
        chart.toPrechart();
        chart.set(bench::kUserID, kButtonID, QStringLiteral("press"));
        chart.toMain();
        chart.set(displayID((k - 1) % kDisplays + 1), bench::kUserID, QStringLiteral("R%1").arg(k));
        made.push_back(chart.take());
    }
    bench::AddToSpecification(made);
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);
    // Play-out's messages are confirmed at once, each recorded.
    PlayoutQuestions::Install(nullptr);
    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrExecutionMgr& execution = Singletons::Get<mgrExecutionMgr>();
    ASSERT_EQ(execution.RunningCopies().UnivLSCs(), charts);
    // The reports the system sends.
    QSet<QString> reports;
    execution.ExecHandler().SetEventObserver([&reports](const repMessage& msg, int evnt, const bool&) {
        if (evnt == utlLSCExecHandler::kSend && msg.MessageValue().startsWith(QLatin1Char('R')))
            reports.insert(msg.MessageValue());
    });

    // The user presses the Button: the panel reports the change.
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
        QString::fromStdString(contract::WriteFunctionInfo("Report", {"1", "1", "press"})));

    QStringList unsent;
    for (int k = 1; k <= charts; ++k) {
        if (!reports.contains(QStringLiteral("R%1").arg(k)) && unsent.size() < 5)
            unsent << QStringLiteral("R%1").arg(k);
    }
    EXPECT_EQ(reports.size(), charts) << "not sent, among others: " << unsent.join(QLatin1Char(' ')).toStdString();
    // Each display shows a report sent to it.
    QStringList blank;
    for (int d = 1; d <= kDisplays; ++d) {
        const auto display = bench::PanelObject(displayID(d));
        const QString value = utlAppMgrUtils().GetObjValue(*display, *display->GetPropertyByID(1));
        if ((!value.startsWith(QLatin1Char('R')) || (value.mid(1).toInt() - 1) % kDisplays + 1 != d)
            && blank.size() < 5)
            blank << display->strName() + QLatin1Char('=') + value;
    }
    EXPECT_EQ(blank, QStringList{});
    EXPECT_EQ(messages(), QStringList{});
    EXPECT_EQ(execution.RunningCopies().Copies(), 0); // every chart completed
    EXPECT_EQ(Singletons::Get<mgrStatisticsMgr>().Data().MaxActiveCopies, charts);

    // The participating charts' clones still hold their numbers and their
    // variables: the specification as written now holds variables of its
    // own charts alone.
    QDomDocument doc;
    doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveXML(doc, QString()));
    QSet<QString> specCharts;
    for (const auto& chart : made)
        specCharts.insert(chart->ID());
    const QDomNodeList variables = doc.elementsByTagName(QStringLiteral("Variable"));
    ASSERT_GT(variables.size(), 0);
    QStringList foreign;
    for (int i = 0; i < variables.size(); ++i) {
        const QString lscID = variables.at(i).firstChildElement(QStringLiteral("LSCID")).text();
        if (!specCharts.contains(lscID) && foreign.size() < 5)
            foreign << lscID;
    }
    EXPECT_EQ(foreign, QStringList{});

    button("Stop");
}

INSTANTIATE_TEST_SUITE_P(Charts, ManyStartedCharts, ::testing::Values(200, 300, 700));

} // namespace
} // namespace korrin::test
