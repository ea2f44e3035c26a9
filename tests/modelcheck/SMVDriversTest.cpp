// The SMV drivers run through their whole protocol against fake checkers:
// on this computer (CMU SMV, NuSMV), scripts in a temporary checker folder
// that note where they ran and copy fixture answers; through a shared
// folder (CMU SMV), a watcher in the test that plays the other machine.
// The files written, handed over, taken and deleted, the progress steps,
// the messages and the results; stale, half-written and late answers, two
// checks in a row, the failures that end a check, and Cancel.
#include "DriverTestSupport.h"

#include "application/repConfigObject.h"
#include "application/repConfigProperty.h"
#include "application/repConfiguration.h"
#include "application/repType.h"
#include "core/clsOptions.h"
#include "modelcheck/clsMCRun.h"
#include "modelcheck/clsMCRunEvent.h"
#include "modelcheck/utlCMUHandlerPC.h"
#include "modelcheck/utlCMUHandlerUnix.h"
#include "modelcheck/utlMCManager.h"
#include "modelcheck/utlNuSMVHandlerPC.h"
#include "modelcheck/utlTLVHandler.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>

#include <unistd.h>

namespace korrin::test {
namespace {

const QString kRunTxt = QStringLiteral("Run.txt");
const QString kRunXml = QStringLiteral("Run.xml");
const QString kCopyWarning = QStringLiteral("Error while copying files to the model checker directory.\r\n"
                                            " Check the path in Options->Smart Play-Out.");

class SMVDriversTest : public DriverFixture {
protected:
    enum class Kind { CmuPC, NuSMVPC, CmuUnix };

    void TearDown() override
    {
        utlMCManager::ResetDrivers();
        DriverFixture::TearDown();
    }

    std::unique_ptr<utlSMVDriver> Driver(Kind kind, const QString& folder,
                                         std::shared_ptr<FakeTranslation> translation = nullptr)
    {
        if (!translation)
            translation = front;
        switch (kind) {
        case Kind::CmuPC:
            return std::make_unique<utlCMUHandlerPC>(folder, translation);
        case Kind::NuSMVPC:
            return std::make_unique<utlNuSMVHandlerPC>(folder, translation);
        case Kind::CmuUnix:
            break;
        }
        return std::make_unique<utlCMUHandlerUnix>(folder, translation);
    }
    // A new folder in the temporary folder.
    QString Folder(const QString& name) const
    {
        EXPECT_TRUE(QDir().mkpath(Temp(name)));
        return Temp(name);
    }
    // The scripts of a checker on this computer: the first phase answers
    // with the counter-example, the simulation with the run.
    static void FakeChecker(const QString& folder, const QString& script,
                            const QString& counterExample = Fixture(QStringLiteral("superstep.out")),
                            const QString& run = Fixture(QStringLiteral("superstep_run.xml")))
    {
        FakeScript(folder, script, counterExample, kRunTxt);
        FakeScript(folder, QStringLiteral("sim.sh"), run, kRunXml);
    }
    // The model with its property, as written for the analysis.
    QString PropertyModel(int analysis, bool nuSMV) const
    {
        return QStringLiteral("MODULE main -- analysis %1\r\n\r\n%2\r\n\r\n%3active_Heat = 1 | loc_Heat_P = 2)\r\n")
            .arg(analysis)
            .arg(nuSMV ? QStringLiteral("INVARSPEC") : QStringLiteral("SPEC"),
                 nuSMV ? QStringLiteral("( ") : QStringLiteral("AG( "));
    }
    static QStringList Names(const clsMCRun& run)
    {
        QStringList names;
        for (int i = 1; i <= run.MCEvents(); ++i)
            names << run.MCEvent(i)->Name();
        return names;
    }
    // The Lamp's State takes the values Red and Green; the model uses every
    // property, each named "<object>_<property>".
    void LampColours()
    {
        auto colours = std::make_shared<repType>();
        colours->SetID(QStringLiteral("ID10003"));
        colours->SetName(QStringLiteral("Colours"));
        colours->SetKind(type_kind::kEnum);
        colours->AddValue(QStringLiteral("Red"));
        colours->AddValue(QStringLiteral("Green"));
        m_lamp->GetPropertyByID(1)->SetAppType(colours);
        front->allUsed = true;
    }
    QString LampCounterExample()
    {
        const QString path = Temp(QStringLiteral("lamp.out"));
        Write(path, QStringLiteral("-- specification AG (active_Heat = 1 ) is false\n"
                                   "-- as demonstrated by the following execution sequence\n"
                                   "state 1.1:\nLamp_State = Green\n[executing process Lamp]\n\n"
                                   "state 1.2:\nLamp_State = Red\nloc_Heat_Lamp = 1\n###\n"));
        return path;
    }
};

TEST_F(SMVDriversTest, OnThisComputerBothPhasesStartTheirScriptsAndTheRunIsTaken)
{
    EXPECT_EQ(DefaultInterval(), 500);
    struct Case {
        const char* what;
        Kind kind;
        QString script;
        bool satisfy;
        bool random;
        int analysis;
    };
    const std::vector<Case> cases = {
        {"CMU - PC, a super-step", Kind::CmuPC, "RunSMVPC.sh", false, false, 1},
        {"NuSMV - PC, a super-step", Kind::NuSMVPC, "RunNuSMVPC.sh", false, false, 1},
        {"CMU - PC, satisfying from any configuration", Kind::CmuPC, "RunSMVPC.sh", true, true, 3},
        {"NuSMV - PC, satisfying from the current configuration", Kind::NuSMVPC, "RunNuSMVPC.sh", true, false, 2},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts->Clear();
        front = std::make_shared<FakeTranslation>(*front);
        front->progress = RecordingStepsProgress();
        front->filled.clear();
        // The option has no final separator.
        const QString folder = Folder(QStringLiteral("checker%1").arg(++n));
        FakeChecker(folder, c.script);
        QDir(Exchange()).removeRecursively();
        const auto driver = Driver(c.kind, folder);
        const QString result = c.satisfy ? driver->SatisfyExistentialLSC(nullptr, c.random)
                                         : driver->ComputeSuperStep(Work());
        const bool nuSMV = c.kind == Kind::NuSMVPC;

        EXPECT_EQ(result, InWork(kRunTxt));
        EXPECT_EQ(Read(result), Read(Fixture(QStringLiteral("superstep_run.xml"))));
        EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
        EXPECT_EQ(front->filled, QStringList{c.satisfy ? "satisfy" : "super-step"});
        EXPECT_EQ(Progress(), Finished(4));
        EXPECT_TRUE(driver->Done());
        EXPECT_FALSE(driver->Polling());
        // Each phase's script, from the checker's folder, ran in the
        // per-user exchange folder; the checker's folder was not written.
        EXPECT_EQ(RanIn(Exchange(), c.script), Canonical(Exchange()));
        EXPECT_EQ(RanIn(Exchange(), QStringLiteral("sim.sh")), Canonical(Exchange()));
        EXPECT_EQ(QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot, QDir::Name),
                  (QStringList{c.script, QStringLiteral("sim.sh")}));
        // The model files in the working folder.
        EXPECT_EQ(Read(InWork(QStringLiteral("model.smv"))),
                  QStringLiteral("MODULE main -- analysis %1\n").arg(c.analysis));
        EXPECT_EQ(Read(InWork(QStringLiteral("model.smv.sim"))),
                  QStringLiteral("MODULE main -- analysis %1 simulation\n").arg(c.analysis));
        EXPECT_EQ(Read(InWork(QStringLiteral("model.smv.cmu"))), PropertyModel(c.analysis, nuSMV));
        EXPECT_EQ(Read(InWork(QStringLiteral("model.ord"))), "order\n");
        // What the exchange folder holds afterwards: the inputs, the
        // simulation script, and no answer.
        EXPECT_EQ(Read(InExchange("SmvFile.smv")), PropertyModel(c.analysis, nuSMV));
        EXPECT_EQ(Read(InExchange("SmvFile.smv.sim")), Read(InWork(QStringLiteral("model.smv.sim"))));
        EXPECT_EQ(Read(InExchange("GoodOrder.ord")), "order\n");
        EXPECT_TRUE(Read(InExchange("simulate.pf")).startsWith(QLatin1String("To trace;\r\n")));
        EXPECT_FALSE(Exists(InExchange(kRunTxt)));
        EXPECT_FALSE(Exists(InExchange(kRunXml)));
        // NuSMV leaves the counter-example for the user.
        EXPECT_EQ(Read(InExchange("Run.log")),
                  nuSMV ? Read(Fixture(QStringLiteral("superstep.out"))) : QStringLiteral("<missing>"));

        const auto run = driver->CreateRunFromFile(result, c.random);
        ASSERT_NE(run, nullptr);
        EXPECT_FALSE(run->Fail());
        EXPECT_EQ(Names(*run), (QStringList{"_100_ID1008_ID0001_s", "_100_ID1008_ID0001_r"}));
        // On this computer the run carries the counter-example's first
        // state whether asked or not.
        ASSERT_NE(driver->InitialConfiguration(), nullptr);
        EXPECT_EQ(run->InitialConfig(), driver->InitialConfiguration());
    }
}

TEST_F(SMVDriversTest, ThroughASharedFolderTheOtherMachineAnswersAndNothingIsStarted)
{
    LampColours();
    const QString shared = Checker();
    // What an aborted check left behind, naming no request (it may be
    // another program's: it is left where it is, and never taken as this
    // check's answer), and the scripts of a checker on this computer, which
    // this driver never starts.
    Write(InChecker(kRunTxt), QStringLiteral("-- specification AG (active_Heat = 1 ) is true\n"));
    Write(InChecker(kRunXml), QStringLiteral("<MCRun><MCRunEvents/></MCRun>"));
    FakeChecker(shared, QStringLiteral("RunSMVPC.sh"));
    const QString counterExample = LampCounterExample();

    const auto driver = Driver(Kind::CmuUnix, shared);
    bool staleLeft = false;
    bool answered = false;
    bool ran = false;
    Watch(*driver, [&](int poll) {
        if (poll == 1)
            staleLeft = Exists(InChecker(kRunTxt)) && Exists(InChecker(kRunXml));
        if (!answered && Exists(InChecker("SmvFile.smv")) && Exists(InChecker("GoodOrder.ord"))) {
            Answer(shared, kRunTxt, Read(counterExample));
            answered = true;
        }
        if (!ran && Exists(InChecker("simulate.pf"))) {
            Answer(shared, kRunXml, Read(Fixture(QStringLiteral("superstep_run.xml"))));
            ran = true;
        }
    });
    const QString result = driver->SatisfyExistentialLSC(nullptr, true);

    EXPECT_TRUE(staleLeft);
    EXPECT_EQ(result, InWork(kRunTxt));
    EXPECT_EQ(Read(result), Read(Fixture(QStringLiteral("superstep_run.xml"))));
    EXPECT_TRUE(Shown().isEmpty()) << Shown().join('\n').toStdString();
    EXPECT_EQ(Progress(), Finished(4));
    EXPECT_EQ(RanIn(shared, QStringLiteral("RunSMVPC.sh")), QString());
    EXPECT_EQ(RanIn(shared, QStringLiteral("sim.sh")), QString());
    // The shared folder keeps the inputs and both copies of the simulation
    // script, which starts from the counter-example's first state.
    // The model names its request first.
    EXPECT_EQ(Read(InChecker("SmvFile.smv")),
              utlCheckerDriver::RequestLine(driver->Request()) + "\r\n" + PropertyModel(3, false));
    EXPECT_EQ(Read(InChecker("SmvFile.smv.sim")), "MODULE main -- analysis 3 simulation\n");
    EXPECT_EQ(Read(InChecker("GoodOrder.ord")), "order\n");
    const QString script = Read(InChecker("simulate.pf"));
    EXPECT_EQ(Read(InChecker("simulate.pf.tmp")), script);
    EXPECT_TRUE(script.contains(QLatin1String("\r\nstart (Lamp_State = Green);\r\n"))) << script.toStdString();
    EXPECT_FALSE(Exists(InChecker(kRunTxt)));
    EXPECT_FALSE(Exists(InChecker(kRunXml)));

    // The run carries the configuration the counter-example starts from
    // only when the manager asks for it.
    const auto configuration = driver->InitialConfiguration();
    ASSERT_NE(configuration, nullptr);
    ASSERT_EQ(configuration->ObjConfigs(), 1);
    EXPECT_EQ(configuration->ObjConfig(1)->AppObject()->strName(), "Lamp");
    EXPECT_EQ(configuration->ObjConfig(1)->PropConfig(1)->Value(), "Green");
    EXPECT_EQ(driver->CreateRunFromFile(result, true)->InitialConfig(), configuration);
    EXPECT_EQ(driver->CreateRunFromFile(result, false)->InitialConfig(), nullptr);
}

TEST_F(SMVDriversTest, ASharedFolderAnswerThatIsNoFileOrTooLargeIsRefusedBeforeItIsCopied)
{
    // What another user of the shared folder can leave as Run.txt: a link
    // to a file the user may read, or a sparse file larger than a run file
    // may be. The answer is refused with one warning that names it, and
    // nothing is copied into the working folder.
    const QString secret = Temp(QStringLiteral("secret.txt"));
    Write(secret, Read(LampCounterExample()));
    const QString answer = InChecker(kRunTxt);
    const QString shown = QDir::toNativeSeparators(answer);
    struct Case {
        const char* what;
        std::function<void()> leave;
        QString warning;
    };
    const std::vector<Case> cases = {
        {"a symbolic link", [&] { QFile::link(secret, answer); },
         "The model checker's answer " + shown + " is a symbolic link, not a file: it was not taken."},
        {"a sparse file beyond the limit",
         [&] {
             QFile file(answer);
             ASSERT_TRUE(file.open(QIODevice::WriteOnly));
             ASSERT_TRUE(file.resize(utlCheckerDriver::kAnswerLimit + 1));
         },
         QStringLiteral("The model checker's answer %1 holds %2 bytes, more than the %3 bytes an answer may hold: "
                        "it was not taken.")
             .arg(shown)
             .arg(utlCheckerDriver::kAnswerLimit + 1)
             .arg(utlCheckerDriver::kAnswerLimit)},
    };
    for (const bool tlv : {false, true}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (tlv ? ", TLV - Unix" : ", CMU - Unix"));
            m_prompts->Clear();
            QFile::remove(InWork(kRunTxt));
            std::unique_ptr<utlCheckerDriver> driver;
            if (tlv)
                driver = std::make_unique<utlTLVHandler>(Checker(), front);
            else
                driver = Driver(Kind::CmuUnix, Checker());
            bool left = false;
            Watch(*driver, [&](int) {
                if (!left && Exists(InChecker("SmvFile.smv"))) {
                    c.leave();
                    left = true;
                }
            });
            auto* checker = dynamic_cast<IModelChecker*>(driver.get());
            ASSERT_NE(checker, nullptr);
            EXPECT_EQ(checker->ComputeSuperStep(Work()), IModelChecker::kModelcheckerFailure);
            EXPECT_EQ(Shown(), QStringList{c.warning});
            EXPECT_FALSE(QFileInfo::exists(InWork(kRunTxt)));
            EXPECT_TRUE(QFileInfo(answer).isSymLink() || QFileInfo(answer).isFile()) << "left where it was";
            QFile::remove(answer);
        }
    }
    EXPECT_EQ(Read(secret), Read(LampCounterExample()));
}

TEST(CopyAnswerTest, ARegularAnswerIsCopiedWholeOverTheTarget)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString from = dir.filePath(QStringLiteral("Run.txt"));
    const QString to = dir.filePath(QStringLiteral("copy.txt"));
    QByteArray text;
    for (int i = 0; text.size() < 3 * 1024 * 1024; ++i)
        text += QByteArray("state 1.") + QByteArray::number(i) + ":\nloc_A = 1\n";
    Write(from, QString::fromUtf8(text));
    Write(to, QStringLiteral("an earlier answer, longer than nothing"));
    EXPECT_EQ(utlCheckerDriver::CopyAnswer(from, to, utlCheckerDriver::kAnswerLimit), QString());
    QFile copy(to);
    ASSERT_TRUE(copy.open(QIODevice::ReadOnly));
    EXPECT_EQ(copy.readAll(), text);
    // Exactly at the limit is taken; one byte beyond is not, and the target
    // stays as it was.
    EXPECT_EQ(utlCheckerDriver::CopyAnswer(from, to, text.size()), QString());
    EXPECT_NE(utlCheckerDriver::CopyAnswer(from, dir.filePath(QStringLiteral("other.txt")), text.size() - 1), QString());
    EXPECT_FALSE(QFileInfo::exists(dir.filePath(QStringLiteral("other.txt"))));
    // A folder is no answer.
    EXPECT_NE(utlCheckerDriver::CopyAnswer(dir.path(), dir.filePath(QStringLiteral("other.txt")), 100), QString());
}

TEST_F(SMVDriversTest, TheCounterExamplesVerdictEndsTheCheckAfterTheFirstPhase)
{
    struct Case {
        const char* what;
        QString answer;
        QString result;
        int finished;
        QStringList shown;
    };
    const std::vector<Case> cases = {
        // The checker's step finishes: it proved that no run exists.
        {"a true verdict", "-- specification AG (active_Heat = 1 ) is true\n", IModelChecker::kNoRunExists, 4, {}},
        // The warning says what the checker answered.
        {"no verdict", "SmvFile.smv:3:7: active_Heat is not declared\n", IModelChecker::kModelcheckerFailure, 3,
         {"ModelChecker failure: the model checker's answer " + QDir::toNativeSeparators(InExchange(kRunTxt))
          + " holds no verdict that play-out can use. It begins:\r\nSmvFile.smv:3:7: active_Heat is not declared"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        front->progress = RecordingStepsProgress();
        const QString folder = Folder(QStringLiteral("verdict%1").arg(++n));
        const QString answer = Temp(QStringLiteral("answer%1.out").arg(n));
        Write(answer, c.answer);
        FakeChecker(folder, QStringLiteral("RunSMVPC.sh"), answer);
        const auto driver = Driver(Kind::CmuPC, folder);
        EXPECT_EQ(driver->ComputeSuperStep(Work()), c.result);
        EXPECT_EQ(Progress(), Finished(c.finished));
        // No simulation follows.
        EXPECT_EQ(Shown(), c.shown);
        EXPECT_EQ(Read(InWork(kRunTxt)), c.answer);
        EXPECT_FALSE(Exists(InExchange("simulate.pf")));
        EXPECT_EQ(RanIn(Exchange(), QStringLiteral("sim.sh")), QString());
    }
}

TEST_F(SMVDriversTest, AnAnswerIsTakenOnlyOnceItIsCompleteAndNotEmpty)
{
    // The other machine creates the counter-example empty, leaves it so for
    // a while, then writes it in two halves.
    const QString whole = Read(Fixture(QStringLiteral("superstep.out")));
    const int half = whole.indexOf(QLatin1String("state 1.3:"));
    ASSERT_GT(half, 0);
    const auto driver = Driver(Kind::CmuUnix, Checker());
    QStringList seen;
    Watch(*driver, [&](int poll) {
        seen << QStringLiteral("%1:%2").arg(poll).arg(driver->SecondPhase());
        if (poll == 1)
            Write(InChecker(kRunTxt), QString());
        else if (poll == 3)
            Append(InChecker(kRunTxt), whole.left(half));
        else if (poll == 4)
            Append(InChecker(kRunTxt), whole.mid(half));
        if (Exists(InChecker("simulate.pf")) && !Exists(InChecker(kRunXml)) && driver->SecondPhase() && !driver->Done())
            Answer(Checker(), kRunXml, Read(Fixture(QStringLiteral("superstep_run.xml"))));
    });
    EXPECT_EQ(driver->ComputeSuperStep(Work()), InWork(kRunTxt));
    // Polls 2 and 3 see the empty file, poll 4 the first half, poll 5 the
    // whole at a new size; poll 6 finds the size unchanged and takes it.
    ASSERT_GE(seen.size(), 6);
    EXPECT_EQ(seen.mid(0, 6), (QStringList{"1:0", "2:0", "3:0", "4:0", "5:0", "6:1"}));
    // The trace holds both steps of the whole counter-example.
    EXPECT_EQ(Read(InChecker("simulate.pf")).count(QLatin1String("step(X);")), 2);
    EXPECT_EQ(Read(InWork(kRunTxt)), Read(Fixture(QStringLiteral("superstep_run.xml"))));
}

TEST_F(SMVDriversTest, AnswersAnAbortedCheckLeftBehindAreNotTaken)
{
    // The stale counter-example says no run exists; the checker, still at
    // work, answers late, on the third poll.
    ASSERT_TRUE(QDir().mkpath(Exchange()));
    Write(InExchange(kRunTxt), QStringLiteral("-- specification AG (active_Heat = 1 ) is true\n"));
    Write(InExchange(kRunXml), QStringLiteral("<MCRun><MCRunEvents/></MCRun>"));
    WorkingScript(Checker(), QStringLiteral("RunSMVPC.sh"), kRunTxt);
    FakeScript(Checker(), QStringLiteral("sim.sh"), Fixture(QStringLiteral("superstep_run.xml")), kRunXml);
    const auto driver = Driver(Kind::CmuPC, Checker());
    Watch(*driver, [&](int poll) {
        if (poll == 3)
            Answer(Exchange(), kRunTxt, Read(Fixture(QStringLiteral("superstep.out"))));
    });
    EXPECT_EQ(driver->ComputeSuperStep(Work()), InWork(kRunTxt));
    EXPECT_EQ(Read(InWork(kRunTxt)), Read(Fixture(QStringLiteral("superstep_run.xml"))));
    EXPECT_EQ(Progress(), Finished(4));

    // An old answer that cannot be deleted fails the hand-over: the checker
    // is not started.
    m_prompts->Clear();
    const QString folder = Folder(QStringLiteral("undeletable"));
    FakeChecker(folder, QStringLiteral("RunSMVPC.sh"));
    QFile::remove(InExchange(QStringLiteral("RunSMVPC.sh.ran")));
    ASSERT_TRUE(QDir(Exchange()).mkpath(QStringLiteral("Run.xml/kept")));
    const auto blocked = Driver(Kind::CmuPC, folder);
    EXPECT_EQ(blocked->ComputeSuperStep(Work()), IModelChecker::kModelcheckerFailure);
    ASSERT_EQ(Shown().size(), 1);
    EXPECT_TRUE(Shown().first().startsWith(kCopyWarning + "\r\nThe answer Run.xml of an earlier check cannot be deleted "
                                           "from the folder " + QDir::toNativeSeparators(Exchange()) + ": "))
        << Shown().first().toStdString();
    EXPECT_EQ(RanIn(Exchange(), QStringLiteral("RunSMVPC.sh")), QString());
}

TEST_F(SMVDriversTest, TwoChecksInARowDoNotCross)
{
    // The manager of the first check, and so its driver, lives on while
    // the second check runs in the same shared folder.
    auto answer = [this](utlSMVDriver& driver, const QString& run) {
        Watch(driver, [this, &driver, run](int) {
            if (driver.Done())
                return;
            if (!driver.SecondPhase() && Exists(InChecker("SmvFile.smv")) && !Exists(InChecker(kRunTxt)))
                Answer(Checker(), kRunTxt, Read(Fixture(QStringLiteral("superstep.out"))));
            if (driver.SecondPhase() && Exists(InChecker("simulate.pf")) && !Exists(InChecker(kRunXml)))
                Answer(Checker(), kRunXml, Read(Fixture(run)));
        });
    };
    const auto first = Driver(Kind::CmuUnix, Checker());
    answer(*first, QStringLiteral("superstep_run.xml"));
    const QString firstResult = first->ComputeSuperStep(Work());
    ASSERT_EQ(firstResult, InWork(kRunTxt));
    const auto firstRun = first->CreateRunFromFile(firstResult, false);
    ASSERT_EQ(firstRun->MCEvents(), 2);

    int latePolls = 0;
    QObject::connect(first.get(), &utlCheckerDriver::Polled, first.get(), [&latePolls] { ++latePolls; });
    const auto secondFront = std::make_shared<FakeTranslation>(*front);
    secondFront->progress = RecordingStepsProgress();
    const auto second = Driver(Kind::CmuUnix, Checker(), secondFront);
    answer(*second, QStringLiteral("satisfy_run.xml"));
    EXPECT_EQ(second->ComputeSuperStep(Work()), InWork(kRunTxt));

    EXPECT_EQ(latePolls, 0);
    EXPECT_FALSE(first->Polling());
    EXPECT_EQ(Read(InWork(kRunTxt)), Read(Fixture(QStringLiteral("satisfy_run.xml"))));
    EXPECT_EQ(second->CreateRunFromFile(InWork(kRunTxt), false)->MCEvents(), 4);
    EXPECT_EQ(secondFront->progress.Calls().mid(5), Finished(4));
    EXPECT_FALSE(Exists(InChecker(kRunTxt)));
    EXPECT_FALSE(Exists(InChecker(kRunXml)));
}

TEST_F(SMVDriversTest, AFailureWarnsAndEndsTheCheckWithoutWaiting)
{
    const QString setIt = QStringLiteral(" Set the folder in Tools > Options... > Smart Play-Out.");
    const QString scripted = Folder(QStringLiteral("scripted"));
    FakeChecker(scripted, QStringLiteral("RunSMVPC.sh"));
    const QString unwritable = Temp(QStringLiteral("unwritable"));
    ASSERT_TRUE(FileInPlaceOfFolder(unwritable));
    struct Case {
        const char* what;
        Kind kind;
        QString option;
        QString warning;
        // The progress dialog's calls.
        QStringList progress;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        // The model files are written all the same, for the user to see.
        {"no folder set", Kind::CmuPC, "", "No folder is set for the model checker \"CMU - PC\"." + setIt,
         Finished(3), nullptr},
        {"a blank folder", Kind::NuSMVPC, "  ", "No folder is set for the model checker \"NuSMV - PC\"." + setIt,
         Finished(3), nullptr},
        {"a drive letter", Kind::CmuUnix, "I:\\TOOLS\\SMV\\",
         "The folder I:\\TOOLS\\SMV\\ of the model checker \"CMU - Unix\" names a drive, which this computer does not "
         "have." + setIt,
         Finished(3), nullptr},
        // The warning's second line names the folder and says why.
        // A checker on this computer is not written: its missing folder
        // shows when its script is looked for.
        {"a checker folder that does not exist", Kind::NuSMVPC, Temp("none"),
         "The script RunNuSMVPC.sh of the model checker \"NuSMV - PC\" is missing in "
             + QDir::toNativeSeparators(Temp("none")) + ".",
         Finished(3), nullptr},
        {"a shared folder that does not exist", Kind::CmuUnix, Temp("none"),
         "Failed copying files to unix\r\nThe folder " + QDir::toNativeSeparators(Temp("none")) + " does not exist.",
         Finished(3), nullptr},
        {"a shared folder that is a file", Kind::CmuUnix, unwritable,
         "Failed copying files to unix\r\n" + QDir::toNativeSeparators(unwritable) + " is not a folder.", Finished(3),
         nullptr},
        {"a shared folder that cannot be written", Kind::CmuUnix, Temp("readonly"),
         "Failed copying files to unix\r\nThe folder " + QDir::toNativeSeparators(Temp("readonly"))
             + " cannot be written: you have no permission to write in it.",
         Finished(3),
         [this] {
             ASSERT_TRUE(QDir().mkpath(Temp("readonly")));
             QFile::setPermissions(Temp("readonly"), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
         }},
        {"no script", Kind::CmuPC, Checker(),
         "The script RunSMVPC.sh of the model checker \"CMU - PC\" is missing in " + QDir::toNativeSeparators(Checker())
             + ".",
         Finished(3), nullptr},
        {"a model that cannot be written", Kind::CmuPC, scripted, "model.smv: No space left on device", Finished(1),
         [this] { front->writeError = QStringLiteral("model.smv: No space left on device"); }},
        {"no working folder", Kind::CmuPC, scripted,
         "No folder can be written for the model checker's files: "
             + QDir::toNativeSeparators(unwritable + "/SmartPlayOut") + " cannot be made or written.",
         {}, [unwritable] { WorkingFolder::SetFolders(unwritable, unwritable); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        m_prompts->Clear();
        front->progress = RecordingStepsProgress();
        front->writeError.clear();
        WorkingFolder::SetFolders(Program(), Temp(QStringLiteral("user")));
        // Permissions do not hold back the superuser.
        if (::geteuid() == 0 && QLatin1String(c.what) == QLatin1String("a shared folder that cannot be written"))
            continue;
        if (c.arrange)
            c.arrange();
        const auto driver = Driver(c.kind, c.option);
        int polls = 0;
        Watch(*driver, [&polls](int) { ++polls; });
        // The working folder is the program's.
        EXPECT_EQ(driver->ComputeSuperStep(QString()), IModelChecker::kModelcheckerFailure);
        EXPECT_EQ(Shown(), QStringList{c.warning});
        EXPECT_EQ(polls, 0);
        EXPECT_TRUE(driver->Done());
        EXPECT_EQ(Progress(), c.progress);
    }
    EXPECT_EQ(RanIn(Exchange(), QStringLiteral("RunSMVPC.sh")), QString());

    // With no chart in scope there is nothing to check, and nothing to say
    // about the folder.
    m_prompts->Clear();
    front->progress = RecordingStepsProgress();
    front->charts = 0;
    front->written.clear();
    WorkingFolder::SetFolders(Program(), Temp(QStringLiteral("user")));
    EXPECT_EQ(Driver(Kind::CmuPC, QString())->ComputeSuperStep(QString()), QString());
    EXPECT_TRUE(Shown().isEmpty());
    EXPECT_TRUE(Progress().isEmpty());
    EXPECT_TRUE(front->written.isEmpty());
}

TEST_F(SMVDriversTest, AMissingSimulationScriptEndsTheCheckAfterTheCounterExample)
{
    FakeScript(Checker(), QStringLiteral("RunNuSMVPC.sh"), Fixture(QStringLiteral("superstep.out")), kRunTxt);
    const auto driver = Driver(Kind::NuSMVPC, Checker());
    EXPECT_EQ(driver->ComputeSuperStep(Work()), IModelChecker::kModelcheckerFailure);
    EXPECT_EQ(Shown(), QStringList{"The script sim.sh of the model checker \"NuSMV - PC\" is missing in "
                                   + QDir::toNativeSeparators(Checker()) + "."});
    EXPECT_TRUE(driver->SecondPhase());
    EXPECT_TRUE(Exists(InExchange("simulate.pf")));
    EXPECT_EQ(Progress(), Finished(3));
}

TEST_F(SMVDriversTest, CancelEndsAWaitingCheck)
{
    // The checker never answers; the user presses Cancel in the progress
    // dialog after the second poll, once the script has run its first line
    // (the script runs on its own, and on a loaded machine the shell may not
    // have got that far before the check ends).
    WorkingScript(Checker(), QStringLiteral("RunSMVPC.sh"), QStringLiteral("never"));
    int polls = 0;
    utlMCManager::SetDriver(utlMCManager::kCmuPC, [this, &polls] {
        auto driver = std::make_unique<utlCMUHandlerPC>(Checker(), front);
        Watch(*driver, [this, &polls](int poll) {
            polls = poll;
            if (poll != 2)
                return;
            QDeadlineTimer started(60000);
            while (RanIn(Exchange(), QStringLiteral("RunSMVPC.sh")).isEmpty() && !started.hasExpired())
                QThread::msleep(10);
            front->progress.PressCancel();
        });
        return driver;
    });
    utlMCManager::Options options;
    options.checkers[utlMCManager::kCmuPC] = true;
    utlMCManager manager(options);
    manager.ComputeSuperStep();
    EXPECT_EQ(polls, 3);
    EXPECT_FALSE(manager.HasRun());
    // The manager says the check was cancelled, with no failure box, and
    // ends the dialog with the checker's step failed.
    EXPECT_EQ(Shown(), QStringList{"The model check was cancelled. Play-out goes on without it."});
    ASSERT_EQ(m_prompts->Records().size(), 1);
    EXPECT_EQ(m_prompts->Records().front().icon, MsgIcon::Information);
    EXPECT_EQ(manager.ActiveModelChecker()->LastFailure(), IModelChecker::Failure::Cancelled);
    EXPECT_EQ(Progress(), Finished(3) << "FinishStep 2" << "End");
    const auto* driver = dynamic_cast<const utlCheckerDriver*>(manager.ActiveModelChecker());
    ASSERT_NE(driver, nullptr);
    EXPECT_TRUE(driver->Done());
    EXPECT_FALSE(driver->Polling());
    EXPECT_EQ(RanIn(Exchange(), QStringLiteral("RunSMVPC.sh")), Canonical(Exchange()));
}

TEST_F(SMVDriversTest, FolderOptionsNameAFolderOnThisComputerOrNone)
{
    struct Case {
        QString option;
        QString folder;
        bool problem;
    };
    const std::vector<Case> cases = {
        {".\\TOOLS\\SMV\\", Program() + "/TOOLS/SMV", false},
        {"TOOLS\\NuSMV", Program() + "/TOOLS/NuSMV", false},
        {"../checkers/TLV/", Temp("checkers/TLV"), false},
        {Checker() + "/", Checker(), false},
        {"/opt/checkers\\SMV\\", "/opt/checkers/SMV", false},
        {"D:\\Tools\\SMV\\", "", true},
        {"c:/tools", "", true},
        {"", "", true},
        {" ", "", true},
    };
    for (const Case& c : cases) {
        const utlCheckerDriver::Folder folder = utlCheckerDriver::ResolveFolder(c.option, QStringLiteral("CMU - PC"));
        EXPECT_EQ(folder.path, c.folder) << c.option.toStdString();
        EXPECT_EQ(!folder.problem.isEmpty(), c.problem) << c.option.toStdString();
        EXPECT_EQ(Driver(Kind::CmuPC, c.option)->CheckerFolder(), c.folder) << c.option.toStdString();
    }
}

TEST_F(SMVDriversTest, TheBundledScriptsLieWhereTheSamplesOptionsNameTheirFolders)
{
    // The scripts installed beside the program, under the names the drivers
    // start, where the samples and the options' defaults name them.
    WorkingFolder::SetFolders(QCoreApplication::applicationDirPath(), Temp(QStringLiteral("user")));
    using S = utlCheckerDriver::Script;
    const std::vector<std::pair<QString, S>> cases = {
        {".\\TOOLS\\SMV\\", S::RunSMVPC},     {".\\TOOLS\\SMV\\", S::Simulation},
        {".\\TOOLS\\NuSMV\\", S::RunNuSMVPC}, {".\\TOOLS\\NuSMV\\", S::Simulation},
        {".\\TOOLS\\TLV\\", S::RunTLVPC},
        // The folders the options take without the checkers on PATH.
        {clsOptions::BundledCheckerFolder(QStringLiteral("SMV")), S::RunSMVPC},
        {clsOptions::BundledCheckerFolder(QStringLiteral("SMV")), S::Simulation},
        {clsOptions::BundledCheckerFolder(QStringLiteral("NuSMV")), S::RunNuSMVPC},
        {clsOptions::BundledCheckerFolder(QStringLiteral("NuSMV")), S::Simulation},
    };
    for (const auto& [option, script] : cases) {
        const QString folder = utlCheckerDriver::ResolveFolder(option, QStringLiteral("CMU - PC")).path;
        EXPECT_TRUE(QFileInfo(QDir(folder).filePath(utlCheckerDriver::ScriptName(script))).isFile())
            << folder.toStdString() << " " << utlCheckerDriver::ScriptName(script).toStdString();
    }
}

} // namespace
} // namespace korrin::test
