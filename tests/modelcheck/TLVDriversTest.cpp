// The TLV drivers: their proof scripts as golden text, and each driver
// through its whole protocol: on this computer against a fake RunTLVPC.sh
// in a temporary checker folder, through a shared folder with a watcher in
// the test that plays the other machine by printing what the script would
// print for a counter-example. The files written, handed over and taken,
// the progress steps, the messages, the runs, and values with XML's own
// characters read back unchanged.
#include "DriverTestSupport.h"

#include "modelcheck/clsMCRun.h"
#include "modelcheck/clsMCRunEvent.h"
#include "modelcheck/utlTLVHandler.h"
#include "modelcheck/utlTLVHandlerPC.h"

#include <QRegularExpression>

namespace korrin::test {
namespace {

const QString kRunTxt = QStringLiteral("Run.txt");

// What TLV prints running a proof script when the events of each step of
// its counter-example are the given ones: the prints before the loop, for
// each step the blocks of that step's events in the script's order with j
// counting the printed events, and the prints after the loop.
QString Printed(const QString& script, const QList<QStringList>& steps)
{
    const QStringList lines = script.split(QStringLiteral("\r\n"));
    const int loop = lines.indexOf(QStringLiteral("While (l)"));
    const int end = lines.indexOf(QStringLiteral("End"), loop);
    EXPECT_GT(loop, 0);
    EXPECT_GT(end, loop);
    int j = 0;
    QString out;
    auto print = [&](const QString& line) {
        const QString statement = line.trimmed();
        if (!statement.startsWith(QLatin1String("Print")))
            return;
        static const QRegularExpression item(QStringLiteral(R"re("([^"]*)"|\bj\b)re"));
        auto items = item.globalMatch(statement.mid(5));
        while (items.hasNext()) {
            const QRegularExpressionMatch m = items.next();
            out += m.capturedStart(1) >= 0 ? m.captured(1).replace(QStringLiteral("\\n"), QStringLiteral("\n"))
                                           : QString::number(j);
        }
    };
    for (int i = 0; i < loop; ++i)
        print(lines.at(i));
    const QString test = QStringLiteral("Let Cond := value(next_");
    for (const QStringList& step : steps) {
        QString event;
        for (int i = loop + 1; i < end; ++i) {
            const QString statement = lines.at(i).trimmed();
            if (statement.startsWith(test))
                event = statement.mid(test.size()).section(QLatin1Char(' '), 0, 0);
            else if (!step.contains(event))
                continue;
            else if (statement == QLatin1String("Let j := j + 1;"))
                ++j;
            else
                print(lines.at(i));
        }
    }
    for (int i = end + 1; i < lines.size(); ++i)
        print(lines.at(i));
    return out;
}

// Golden texts are written with line feeds; the scripts end lines with
// CR LF.
QString CrLf(QString text)
{
    return text.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
}

const QString kPower = QStringLiteral("Power_High_ID0001_ID1001");
const QString kShown = QStringLiteral("State_x_ID1002_ID0001_s");
const QString kSwitch = QStringLiteral("Switch_ID0001_ID1002_s");
// A value with the characters XML and the script's strings give a meaning.
const QString kOddValue = QStringLiteral("1<2 & \"hot\" \\n");

class TLVDriversTest : public DriverFixture {
protected:
    void SetUp() override
    {
        DriverFixture::SetUp();
        // The User sets the Oven's Power (an asynchronous message), the
        // Lamp shows its State to the User, and the User calls the Lamp's
        // Switch, which has no target property.
        chart = Existential(1, QStringLiteral("Heat"), {"ID0001", "ID1001", "ID1002"}, [&](repLSC& c) {
            power = Set(c, "ID0001", "ID1001", 2, QStringLiteral("High"));
            shown = Set(c, "ID1002", "ID0001", 1, kOddValue);
            call = CallMsg(c, Of(c, "ID0001"), Of(c, "ID1002"), 1, {Var("a"), Var("b")});
        });
        front->events = {kPower + "_s", kPower + "_r", kShown, kSwitch, QStringLiteral("_Tick_ID0003_ID0003_s")};
        front->messages = {{kPower + "_s", power}, {kPower + "_r", power}, {kShown, shown}, {kSwitch, call}};
    }

    static QStringList Names(const clsMCRun& run, QStringList* kinds = nullptr, QStringList* ids = nullptr)
    {
        QStringList names;
        for (int i = 1; i <= run.MCEvents(); ++i) {
            names << run.MCEvent(i)->Name();
            if (kinds)
                *kinds << QString::number(run.MCEvent(i)->EventKind());
            if (ids)
                *ids << run.MCEvent(i)->LSCOrigID();
        }
        return names;
    }

    std::shared_ptr<repLSC> chart;
    std::shared_ptr<repMessage> power;
    std::shared_ptr<repMessage> shown;
    std::shared_ptr<repMessage> call;
};

const char* const kHead = R"(To execute;
Settime;
%1

Chktime;
Let l := ce[0];
Let i := 0;
Let j := 0;

)";

TEST_F(TLVDriversTest, TheProofScriptsAsGoldenText)
{
    const QString pcBlocks = QStringLiteral(R"(  Let Cond := value(next_Power_High_ID0001_ID1001_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <MCRunEvent> \n");
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <Name>Power_High_ID0001_ID1001_s</Name> \n";
    Print"         <LSCOrigID></LSCOrigID> \n";
    Print("      </MCRunEvent> \n");
  End

  Let Cond := value(next_Power_High_ID0001_ID1001_r & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <MCRunEvent> \n");
    Print"         <EventKind>Recv</EventKind> \n";
    Print"         <Name>Power_High_ID0001_ID1001_r</Name> \n";
    Print"         <LSCOrigID></LSCOrigID> \n";
    Print("      </MCRunEvent> \n");
  End

  Let Cond := value(next_State_x_ID1002_ID0001_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <MCRunEvent> \n");
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <Name>State_x_ID1002_ID0001_s</Name> \n";
    Print"         <LSCOrigID></LSCOrigID> \n";
    Print("      </MCRunEvent> \n");
  End

  Let Cond := value(next_Switch_ID0001_ID1002_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <MCRunEvent> \n");
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <Name>Switch_ID0001_ID1002_s</Name> \n";
    Print"         <LSCOrigID></LSCOrigID> \n";
    Print("      </MCRunEvent> \n");
  End

)");
    const QString pcTail = QStringLiteral(R"(End
  Print("   </MCRunEvents> \n");
Print("</MCRun> \n");
End
Run execute;
quit;
)");
    const QString pcHead = QString::fromLatin1(kHead).arg(QStringLiteral("Invariance(active_Heat = 1 );"))
                           + QStringLiteral(R"(log "Run.xml";

Print("<MCRun> \n");
  Print("   <MCRunEvents> \n");
While (l)
  Let l:= l - 1;
  Let i:= i + 1;

)");
    const QString unixBlocks = QStringLiteral(R"(  Let Cond := value(next_Power_High_ID0001_ID1001_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <RunEvent> \n");
    Print"         <ID>", j,"</ID> \n";
    Print"         <Value>High</Value> \n";
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <FromObjID>ID0001</FromObjID> \n";
    Print"         <ToObjID>ID1001</ToObjID> \n";
    Print"         <ToProperty>2</ToProperty> \n";
    Print("      </RunEvent> \n");
  End

  Let Cond := value(next_Power_High_ID0001_ID1001_r & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <RunEvent> \n");
    Print"         <ID>", j,"</ID> \n";
    Print"         <Value>High</Value> \n";
    Print"         <EventKind>Recv</EventKind> \n";
    Print"         <FromObjID>ID0001</FromObjID> \n";
    Print"         <ToObjID>ID1001</ToObjID> \n";
    Print"         <ToProperty>2</ToProperty> \n";
    Print("      </RunEvent> \n");
  End

  Let Cond := value(next_State_x_ID1002_ID0001_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <RunEvent> \n");
    Print"         <ID>", j,"</ID> \n";
    Print"         <Value>1&lt;2 &amp; &quot;hot&quot; &#92;n</Value> \n";
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <FromObjID>ID1002</FromObjID> \n";
    Print"         <ToObjID>ID0001</ToObjID> \n";
    Print"         <ToProperty>1</ToProperty> \n";
    Print("      </RunEvent> \n");
  End

  Let Cond := value(next_Switch_ID0001_ID1002_s & ce[i] & next(ce[i+1]));
  If (Cond)
    Let j := j + 1;
    Print("      <RunEvent> \n");
    Print"         <ID>", j,"</ID> \n";
    Print"         <Value></Value> \n";
    Print"         <EventKind>Send</EventKind> \n";
    Print"         <FromObjID>ID0001</FromObjID> \n";
    Print"         <ToObjID>ID1002</ToObjID> \n";
    Print"         <ToProperty></ToProperty> \n";
    Print("      </RunEvent> \n");
  End

)");
    const QString unixHead = QString::fromLatin1(kHead).arg(QStringLiteral("mc ltl([] (active_Heat = 1 ));"))
                             + QStringLiteral(R"(log "Run.txt";

Print("<Run> \n");
  Print("   <ID>0</ID> \n");
  Print("   <Name>RUN</Name> \n");
  Print("   <RunEvents> \n");
While (l)
  Let l:= l - 1;
  Let i:= i + 1;

)");
    const QString unixTail = QStringLiteral(R"(End
  Print("   </RunEvents> \n");
Print("</Run> \n");
End
Run execute;
)");

    for (const bool events : {true, false}) {
        SCOPED_TRACE(events ? "the scope's events" : "a scope without events");
        if (!events)
            front->events.clear();
        utlTLVHandlerPC pc(Checker(), QString(), front);
        ASSERT_TRUE(pc.BuildNewProofXML(Temp("pc.pf")).isEmpty());
        EXPECT_EQ(Read(Temp("pc.pf")), CrLf(pcHead + (events ? pcBlocks : QString()) + pcTail));
        utlTLVHandler shared(Checker(), front);
        ASSERT_TRUE(shared.BuildProofXML(Temp("unix.pf")).isEmpty());
        EXPECT_EQ(Read(Temp("unix.pf")), CrLf(unixHead + (events ? unixBlocks : QString()) + unixTail));
    }
}

TEST_F(TLVDriversTest, OnThisComputerTheScriptRunsAndItsRunIsTaken)
{
    FakeScript(Checker(), QStringLiteral("RunTLVPC.sh"), Fixture(QStringLiteral("satisfy_run.xml")), kRunTxt);
    ASSERT_TRUE(QDir().mkpath(Exchange()));
    Write(InExchange(kRunTxt), QStringLiteral("<MCRun><MCRunEvents/></MCRun>"));
    utlTLVHandlerPC driver(Checker(), QString(), front);
    const QString result = driver.ComputeSuperStep(Work());

    EXPECT_EQ(result, InWork(kRunTxt));
    EXPECT_EQ(Read(result), Read(Fixture(QStringLiteral("satisfy_run.xml"))));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(front->progress.Calls().mid(0, 6),
              (QStringList{"AddStep Computing relevant charts closure", "AddStep Building SMV file",
                           "AddStep Writing variables order", "AddStep Building proof file",
                           "AddStep Running model checker", "AddStep Building result run"}));
    EXPECT_EQ(Progress(), Finished(5));
    // The script ran in the per-user exchange folder, where its inputs lie;
    // the checker's folder holds its script alone.
    EXPECT_EQ(RanIn(Exchange(), QStringLiteral("RunTLVPC.sh")), Canonical(Exchange()));
    EXPECT_EQ(QDir(Checker()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList{"RunTLVPC.sh"});
    // The model alone, without a simulation variant, the order and the
    // proof script.
    EXPECT_EQ(front->written, (QStringList{InWork("model.smv"), InWork("model.ord")}));
    EXPECT_EQ(Read(InWork("model.smv")), "MODULE main -- analysis 1\n");
    EXPECT_EQ(Read(InExchange("SmvFile.smv")), Read(InWork("model.smv")));
    EXPECT_EQ(Read(InExchange("GoodOrder.ord")), "order\n");
    EXPECT_EQ(Read(InExchange("ProofFile.pf")), Read(InWork("model.pf")));
    EXPECT_TRUE(Read(InWork("model.pf")).contains(QLatin1String("\r\nquit;\r\n")));
    EXPECT_FALSE(Exists(InExchange(kRunTxt)));

    const auto run = driver.CreateRunFromFile(result, true);
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(Names(*run), (QStringList{"_On_ID0001_ID1001_s", "_On_ID1002_ID0001_s", "_Med_ID0001_ID1005_s",
                                        "_120_ID1008_ID0001_s"}));
    EXPECT_EQ(run->InitialConfig(), nullptr);

    // A run file that does not load is reported and gives no run.
    Write(Temp("broken.xml"), QStringLiteral("<MCRun><MCRunEvents>"));
    EXPECT_EQ(driver.CreateRunFromFile(Temp("broken.xml"), false), nullptr);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().startsWith("Error Loading Run from " + Temp("broken.xml") + "\n"));
    EXPECT_EQ(m_prompts->Records().front().icon, MsgIcon::None);
}

TEST_F(TLVDriversTest, OnThisComputerAChartIsSatisfiedInTheFolderOfTheSpecification)
{
    FakeScript(Checker(), QStringLiteral("RunTLVPC.sh"), Fixture(QStringLiteral("satisfy_run.xml")), kRunTxt);
    const QString specification = Temp(QStringLiteral("spec"));
    ASSERT_TRUE(QDir().mkpath(specification));
    struct Case {
        const char* what;
        QString file;
        bool random;
        QString folder;
        int analysis;
    };
    const std::vector<Case> cases = {
        {"from any configuration", specification + "/Oven.xml", true, specification, 3},
        // Without a specification file the per-user working folder serves.
        {"from the current configuration, no specification file", QString(), false, Work(), 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front->progress = RecordingStepsProgress();
        utlTLVHandlerPC driver(Checker(), c.file, front);
        const QString result = driver.SatisfyExistentialLSC(chart, c.random);
        EXPECT_EQ(result, c.folder + "/Run.txt");
        EXPECT_EQ(driver.WorkFolder(), c.folder);
        EXPECT_EQ(Read(c.folder + "/model.smv"), QStringLiteral("MODULE main -- analysis %1\n").arg(c.analysis));
        EXPECT_TRUE(Exists(c.folder + "/model.pf"));
        EXPECT_EQ(Progress(), Finished(5));
        EXPECT_EQ(driver.CreateRunFromFile(result, c.random)->MCEvents(), 4);
    }
    EXPECT_EQ(front->filled, (QStringList{"satisfy", "satisfy"}));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
}

TEST_F(TLVDriversTest, ThroughASharedFolderThePrintedRunBecomesTheCheckersRun)
{
    // The scripts of TLV on this computer, which this driver never starts.
    FakeScript(Checker(), QStringLiteral("RunTLVPC.sh"), Fixture(QStringLiteral("satisfy_run.xml")), kRunTxt);
    utlTLVHandler driver(Checker(), front);
    // The other machine prints the script's run for a counter-example
    // whose steps are the Power's send, its receive, then the Lamp's State
    // and the Switch; a last event that no block prints follows.
    const QString stray = QStringLiteral("<RunEvent><ID>5</ID><Value>Low</Value><EventKind>Send</EventKind>"
                                         "<FromObjID>ID0001</FromObjID><ToObjID>ID1001</ToObjID>"
                                         "<ToProperty>2</ToProperty></RunEvent>\n");
    Watch(driver, [&](int) {
        if (!Exists(InChecker("ProofFile.pf")) || Exists(InChecker(kRunTxt)) || driver.Done())
            return;
        QString printed = Printed(Read(InChecker("ProofFile.pf")),
                                  {{kPower + "_s"}, {kPower + "_r"}, {kShown, kSwitch}});
        printed.insert(printed.indexOf(QLatin1String("   </RunEvents>")), stray);
        Answer(Checker(), kRunTxt, printed);
    });
    const QString result = driver.ComputeSuperStep(Work());

    EXPECT_EQ(result, InWork(kRunTxt));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(Progress(), Finished(5));
    EXPECT_EQ(RanIn(Checker(), QStringLiteral("RunTLVPC.sh")), QString());
    EXPECT_EQ(Read(InChecker("ProofFile.pf")), Read(InWork("model.pf")));
    // Through the shared folder the model names its request first.
    EXPECT_EQ(Read(InChecker("SmvFile.smv")),
              utlCheckerDriver::RequestLine(driver.Request()) + "\r\nMODULE main -- analysis 1\n");
    EXPECT_EQ(Read(InChecker("GoodOrder.ord")), "order\n");
    EXPECT_FALSE(Exists(InChecker(kRunTxt)));
    EXPECT_TRUE(Read(result).contains(QLatin1String("<Value>1&lt;2 &amp; &quot;hot&quot; &#92;n</Value>")));

    // The fields of each block are those of the script: changing a
    // message afterwards changes nothing.
    shown->SetLabel(QStringLiteral("changed"));
    const auto run = driver.CreateRunFromFile(result, false);
    ASSERT_NE(run, nullptr);
    QStringList kinds;
    QStringList ids;
    // The odd value read back unchanged matched its block; the stray event
    // has no name, so play-out reports it when it comes to it.
    EXPECT_EQ(Names(*run, &kinds, &ids), (QStringList{kPower + "_s", kPower + "_r", kShown, kSwitch, QString()}));
    EXPECT_EQ(kinds, (QStringList{"1", "2", "1", "1", "1"}));
    EXPECT_EQ(ids, (QStringList{"1", "2", "3", "4", "5"}));
    EXPECT_EQ(run->InitialConfig(), nullptr);

    // Satisfy checks are not served: nothing is written, and the empty
    // answer names no run.
    front->written.clear();
    front->filled.clear();
    EXPECT_EQ(driver.SatisfyExistentialLSC(chart, true), QString());
    EXPECT_TRUE(front->written.isEmpty());
    EXPECT_TRUE(front->filled.isEmpty());
    EXPECT_EQ(driver.CreateRunFromFile(QString(), true), nullptr);
    EXPECT_TRUE(Shown().isEmpty());

    // A printed run that does not load, or names an object the application
    // lacks, is reported and gives no run.
    Write(Temp("foreign.xml"), QString(Read(result)).replace(QLatin1String("ID1002"), QLatin1String("ID1999")));
    EXPECT_EQ(driver.CreateRunFromFile(Temp("foreign.xml"), false), nullptr);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().startsWith("Error Loading Run from " + Temp("foreign.xml") + "\n"));
}

} // namespace
} // namespace korrin::test
