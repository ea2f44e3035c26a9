// The sample library as Korrin meets it: built from the generated files
// (samples/BakeKit), loaded from its descriptor through the explorer's
// "Load Function Library" in the assembled program, and called: a stub
// answers "Not Implemented", a name the library lacks "Not implemented",
// the filled-in routine its result; in Play Out a chart on the sample panel
// OvenShop shows the results of function terms through it.
#include "ProgramTestSupport.h"

#include "RoutineTestSupport.h"

#include "CallText.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/utlAppMgrUtils.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/mgrOptionsMgr.h"
#include "model/clsCursor.h"
#include "model/repInstance.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"
#include "runs/clsRun.h"
#include "runs/clsRunEvent.h"
#include "runs/mgrRunManager.h"

#include <QPushButton>
#include <QTest>

namespace korrin::test {
namespace {

// Drives the assembled program through its menus and file dialogs to load the sample panel and the
// built function library, then calls the library in two ways. The set-up queues each dialog answer
// before the command that asks for it and keeps the loaded library, in which the helpers find
// functions by name. The first test sends call texts straight to the library; the second builds a
// chart whose messages take their values from function terms, plays it by clicking the panel's
// button, and reads the recorded events and the console's caption.
class KorrinLoadsTheLibraryTest : public ProgramTest {
protected:
    void SetUp() override
    {
        ProgramTest::SetUp();
        // Queued before the menu command, because the command asks for its file while it runs.
        prompts->EnqueueText(pluginPath(QStringLiteral("OvenShop.so")));
        menu("mnuFileOpenUserApp");
        ASSERT_EQ(app()->GUIObjects(), 15);
        // The panel brings its own functions as a library.
        const int before = app()->FuncLibs();
        prompts->EnqueueText(pluginPath(QStringLiteral("BakeKit.xml")));
        popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
        ASSERT_EQ(app()->FuncLibs(), before + 1);
        library = app()->GetFuncLibByName(QStringLiteral("BakeKit"));
        // The helpers and tests use library without a further check. A fatal failure in SetUp
        // keeps the test body from running, so a missing library ends here.
        ASSERT_NE(library, nullptr);
    }

    // Goes through the library's functions, counted from 1, and returns the first with this name,
    // or null if there is none.
    std::shared_ptr<repImpFunc> function(const QString& name) const
    {
        for (int i = 1; i <= library->ImpFuncs(); ++i)
            if (library->ImpFunc(i)->Name() == name)
                return library->ImpFunc(i);
        return nullptr;
    }

    // Reuses the chart's instance of the object, matched by the object's ID, and adds one only if
    // there is none, so that several messages share their instances. The object has to exist: its
    // ID is read without a check.
    std::shared_ptr<repInstance> instance(repLSC& chart, const QString& name)
    {
        const QString id = object(name)->ID();
        if (auto found = chart.GetInstanceByAppObjID(id))
            return found;
        return chart.AddNewInstance(id, 0);
    }

    // The console shows the value of `name`(arguments) through the library.
    void showResult(repLSC& chart, const QString& name, const QStringList& arguments)
    {
        const auto from = instance(chart, QStringLiteral("lblConsole"));
        const auto to = instance(chart, QStringLiteral("User"));
        const auto caption = object(QStringLiteral("lblConsole"))->AppProperty(1);
        // AppProperty goes by position, so the name is checked to make sure that position 1 is the
        // caption.
        ASSERT_EQ(caption->Name(), QStringLiteral("Caption"));
        auto message = std::make_shared<repMessage>();
        message->InitSelf(chart, repMessage::kPropertyChange, from, to, caption, QString());
        repSymbolTable& table = spec()->SymbolTable();
        message->SetVariable(table.GetNewVariable(chart));
        auto term = std::make_shared<repFunctionInfo>();
        term->SetFuncKind(repFunctionInfo::kImpFunc);
        term->SetImpFunc(function(name));
        ASSERT_NE(term->ImpFunc(), nullptr) << name.toStdString();
        // Ready comes with an empty list: the flag is then false and the loop below adds nothing.
        term->SetWithParams(!arguments.isEmpty());
        for (int i = 1; i <= arguments.size(); ++i) {
            auto argument = table.GetNewVariable(chart);
            // The list counts from 0 and the term's parameters from 1: for Preheat, arguments[0],
            // "20", becomes parameter 1 and arguments[1], "200", parameter 2.
            argument->SetValue(arguments[i - 1]);
            argument->SetIsConstant(true);
            term->SetParam(i, argument);
        }
        message->SetFuncInfo(term);
        // Symbolic: its value is computed when it is played.
        message->SetSymbolic(true);
        chart.AddElement(message, false);
    }

    std::shared_ptr<repFuncLib> library;
};

TEST_F(KorrinLoadsTheLibraryTest, TheGeneratedLibraryAnswersThroughItsDescriptor)
{
    // SetUp opened both dialogs, so this also checks that loading the panel and the library raised
    // no message.
    EXPECT_EQ(fileDialogs(), (QStringList{"Open GUI Application", "Open Function Library"}));
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(library->Name(), QStringLiteral("BakeKit"));
    ASSERT_EQ(library->ImpFuncs(), 4);
    ASSERT_NE(library->Component(), nullptr);

    const auto call = [this](const std::string& name, const std::vector<std::string>& params) {
        return library->ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo(name, params)));
    };
    // The filled-in routine divides the difference by ten: (200 - 20) / 10 = 18.
    EXPECT_EQ(call("Preheat", {"20", "200"}), QStringLiteral("18"));
    // Here the same sum would give -5; a start above the goal answers 0 instead.
    EXPECT_EQ(call("Preheat", {"250", "200"}), QStringLiteral("0"));
    EXPECT_EQ(call("Preheat", {"warm", "200"}), QStringLiteral("Error Indication Value"));
    EXPECT_EQ(call("Ready", {}), QStringLiteral("Not Implemented"));
    EXPECT_EQ(call("Hotter", {"1", "2"}), QStringLiteral("Not Implemented"));
    EXPECT_EQ(call("Colder", {"1", "2"}), QStringLiteral("Not implemented"));
    // A call text that does not parse fails the call.
    EXPECT_EQ(library->ApplyImpFunction(QStringLiteral("<Function_Info>")), QStringLiteral("N/A"));
}

TEST_F(KorrinLoadsTheLibraryTest, PlayOutShowsTheValuesOfFunctionTermsThroughTheLibrary)
{
    const auto chart = newChart();
    ASSERT_NE(chart, nullptr);
    chart->SetName(QStringLiteral("Probe"));
    // Pressing Probe makes the console show a stub's answer, then the
    // preheating time.
    chart->Cursor()->SetPositionKind(clsCursor::kMainBefore);
    // The display order of the prechart's end places the press in the prechart, which has to be
    // completed before the main chart's messages are played.
    chart->Cursor()->SetDisplayOrder(chart->PreChart()->ChartEnd()->DisplayOrder());
    const auto press = object(QStringLiteral("cmdProbe"))->AppProperty(1);
    Constant(*chart, instance(*chart, QStringLiteral("User")), instance(*chart, QStringLiteral("cmdProbe")), press,
             QStringLiteral("Click"));
    // From here on messages go to the end of the main chart, Ready first and Preheat second. The
    // order decides the last check: the caption keeps the value shown last, 18.
    chart->Cursor()->SetPositionKind(clsCursor::kMainEnd);
    showResult(*chart, QStringLiteral("Ready"), {});
    showResult(*chart, QStringLiteral("Preheat"), {QStringLiteral("20"), QStringLiteral("200")});
    Singletons::Get<mgrOptionsMgr>().Options().SetPauseAtChartEnd(false);

    button("PlayOut");
    ASSERT_EQ(Singletons::Get<mgrEnvironmentMgr>().PlayMode(), mgrEnvironmentMgr::kPlayOut);
    mgrRunManager& runs = Singletons::Get<mgrRunManager>();
    // Recording has to span the click, since the checks below read the run's events.
    runs.StartRecording();
    PlayoutMessages shown;
    QPushButton* probe = nullptr;
    // The label alone may occur in more than one window, so the button must also belong to the
    // window frmBakery.
    for (QWidget* w : QApplication::topLevelWidgets())
        for (auto* b : w->findChildren<QPushButton*>())
            if (b->text() == QLatin1String("Probe") && b->window()->objectName() == QLatin1String("frmBakery"))
                probe = b;
    ASSERT_NE(probe, nullptr);
    QTest::mouseClick(probe, Qt::LeftButton);
    runs.StopRecording();

    QStringList performed;
    for (int i = 1; i <= runs.Run().RunEvents(); ++i)
        performed << runs.Run().RunEvent(i)->ListLine();
    EXPECT_TRUE(performed.contains(QStringLiteral("lblConsole -- Caption(Not Implemented) --> User (Snd)")))
        << performed.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(performed.contains(QStringLiteral("lblConsole -- Caption(18) --> User (Snd)")))
        << performed.join(QLatin1Char('|')).toStdString();
    const auto console = object(QStringLiteral("lblConsole"));
    // Besides the recorded events, the console's current caption is read, which shows that the
    // value reached the object.
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*console, *console->AppProperty(1)), QStringLiteral("18"));
    EXPECT_TRUE(shown.texts.isEmpty()) << shown.texts.join(QLatin1Char('|')).toStdString();
    button("Stop");
}

} // namespace
} // namespace korrin::test
