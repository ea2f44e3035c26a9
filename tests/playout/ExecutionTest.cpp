// The execution manager with the test plug-in bound as the GUI
// application: entering and leaving play-out, user changes and clock ticks
// as messages of the played chart, the property menu's settings, smart
// play-out, method calls, and the refusal of events while the engine is
// busy or a play-out message waits.
#include "PlayoutTestSupport.h"
#include "TestPluginFolder.h"

#include "CallText.h"
#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repProperty.h"
#include "application/utlAppMgrUtils.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "playout/IModelCheckManager.h"
#include "playout/IPlayoutQuestions.h"
#include "application/mgrClockMgr.h"
#include "core/mgrEnvironmentMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QDir>
#include <functional>
#include <optional>
#include <QFile>
#include <QTemporaryDir>
#include <QTimer>

namespace korrin::test {
namespace {

// Two GUI objects with the property Value (1): Lamp, and Door, which is
// external.
const char* const kApplication =
    "<Application><Types><Type><ID>1</ID><Name>Text</Name><Description>t</Description>"
    "<Symbolic>True</Symbolic><Kind>String</Kind><Length>256</Length></Type></Types><GUI_Objects>"
    "<GUI_Object><Name>Lamp</Name><ID>1</ID><Kind>GUI_InOut</Kind><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "<GUI_Object><Name>Door</Name><ID>2</ID><Kind>GUI_InOut</Kind><IsExternal>True</IsExternal><Properties>"
    "<Property><ID>1</ID><Name>Value</Name><Type>Text</Type></Property></Properties></GUI_Object>"
    "</GUI_Objects><Implemented_Functions>"
    "<Implemented_Function><ID>1</ID><Name>Report</Name><Description>r</Description>"
    "<ReturnType>Text</ReturnType><Params>"
    "<Param><ParamName>obj</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>prop</ParamName><ParamType>Text</ParamType></Param>"
    "<Param><ParamName>value</ParamName><ParamType>Text</ParamType></Param></Params>"
    "</Implemented_Function></Implemented_Functions></Application>";

// Notes every model check the engine is handed.
struct CheckLog {
    // Counts the ComputeSuperStep calls of all checkers that share this log. It is never reset, so
    // a test that wants the calls of one action has to compare it with an earlier reading.
    int superSteps = 0;
    std::vector<bool> satisfy; // anyConf of each SatisfyLSC
};

// Stands in for a model checker without checking anything: it notes the call and returns, and
// reports 0 events. The notes go to a log outside the object, because the factory installed in
// SetUp makes a new checker on each request and the counts have to add up across them.
class LoggingChecker : public IModelCheckManager {
public:
    explicit LoggingChecker(CheckLog& log) : m_log(log) {}
    void ComputeSuperStep() override { ++m_log.superSteps; }
    void SatisfyLSC(bool anyConf) override { m_log.satisfy.push_back(anyConf); }
    int MCEvents() const override { return 0; }

private:
    // Not owned. The log has to outlive the checker, which holds here because it is a member of
    // the fixture and the factory is taken out in TearDown.
    CheckLog& m_log;
};

// Runs the execution manager against a loaded plug-in but replaces its outer edges: property menus
// are recorded in `menus`, model checks in `checks`, and the clock runs on a timer the tests can
// inspect. Events come in through the same managers that serve the plug-in, the clock and the
// object map, so a test sees the full path from an event to a step.
class ExecutionTest : public PlayoutFixture {
protected:
    void SetUp() override
    {
        PlayoutFixture::SetUp();
        ASSERT_TRUE(temp.isValid());
        // Read before the plug-in is loaded, so that TearDown can put back the directory that was
        // current before the test, whatever happens in between.
        previousCurrent = QDir::currentPath();
        // A fatal failure inside a helper ends only the helper. The wrapper makes it end SetUp
        // too, so the lines below do not run without a loaded application.
        ASSERT_NO_FATAL_FAILURE(LoadTestPluginIn(temp, kApplication));
        ASSERT_NE(Gui(1), nullptr);

        // The application text declares GUI objects only, so the one internal object is added by
        // hand. It is external because the menu tests expect property changes and calls to be
        // enabled for it.
        auto box = std::make_shared<repInternalObject>();
        box->SetID(QStringLiteral("ID2001"));
        box->SetName(QStringLiteral("Box"));
        box->SetIsExternal(true);
        ASSERT_TRUE(Singletons::Get<repRepository>().Application()->AddIntObject(box));

        clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
        options.SetAutoTimeAdvance(true);
        options.SetTimeUnitDuration(1000);
        // The clock works on the fixture's own timer, which lets tests tell from isActive()
        // whether play-out has the time running.
        Singletons::Get<mgrClockMgr>().InitClock(nullptr, &clockTimer);
        // This factory and the menu opener below capture the fixture, and both are held outside
        // it. They must be removed in TearDown, or a later test would call into a destroyed
        // object.
        ModelCheckers::Install([this] { return std::make_shared<LoggingChecker>(checks); });
        mgrExecutionMgr::SetPropertyMenuOpener(
            [this](IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj, const PropertyMenuRequest& r) {
                menus.push_back({&caller, obj, r});
            });
    }
    void TearDown() override
    {
        // The hooks go first, since they refer to this fixture or to locals of a finished test
        // body, such as the counter of the method call test.
        ModelCheckers::Install(nullptr);
        mgrExecutionMgr::SetPropertyMenuOpener(nullptr);
        mgrExecutionMgr::SetMethodCallStarter(nullptr);
        PlayoutFixture::TearDown();
        // The working directory belongs to the whole process, so it is restored for the tests that
        // follow. This comes before the temporary folder is removed, which happens when the
        // fixture's members are destroyed.
        QDir::setCurrent(previousCurrent);
    }

    static mgrExecutionMgr& Execution() { return Singletons::Get<mgrExecutionMgr>(); }
    static std::shared_ptr<repLSC> Played() { return Execution().PlayedLSC(); }
    // Takes the number an object has in kApplication and asks for its application ID: 1 becomes
    // "ID1001" (Lamp) and 2 becomes "ID1002" (Door).
    static std::shared_ptr<repGUIObject> Gui(int n)
    {
        return Singletons::Get<repRepository>().Application()->GetGuiObjectByID(QStringLiteral("ID%1").arg(1000 + n));
    }
    // The GUI application reports that the user changed object n's Value.
    static void UserChanges(int n, const QString& value)
    {
        // Builds the text of a Report call with its three parameters: object number, property
        // number and value. Property 1 is Value for both GUI objects, so the number can stay
        // fixed.
        Singletons::Get<mgrGuiMgr>().ApplyImpFunction(QString::fromStdString(
            contract::WriteFunctionInfo("Report", {std::to_string(n), "1", value.toStdString()})));
    }
    static void SetMode(int mode) { Singletons::Get<mgrEnvironmentMgr>().SetPlayMode(mode); }
    // Play-out as the main window enters it.
    static void EnterPlayOut()
    {
        // The mode is set before InitExecution, and tests that leave play-out likewise set the
        // idle mode before EndExecution.
        SetMode(mgrEnvironmentMgr::kPlayOut);
        Execution().InitExecution();
    }
    // Refers to the handler's own list rather than a copy. Tests note its size before an action
    // and look at what was added; a reference to a record does not survive the list growing.
    static const std::vector<utlLSCExecHandler::StepRecord>& Steps() { return Execution().ExecHandler().Steps(); }
    static std::shared_ptr<repMessage> LastMessage()
    {
        // Elements are numbered from 1, so the count is also the number of the last one. The
        // result is null when that last element is not a message.
        return std::dynamic_pointer_cast<repMessage>(Played()->Element(Played()->Elements()));
    }

    struct MenuCall {
        // Kept for comparison with the execution manager's address; it is neither owned nor
        // called.
        IPropertyMenuClient* caller;
        std::shared_ptr<IAppObject> obj;
        PropertyMenuRequest request;
    };

    QTemporaryDir temp;
    QString previousCurrent;
    QTimer clockTimer;
    CheckLog checks;
    std::vector<MenuCall> menus;
};

TEST_F(ExecutionTest, PlayOutBuildsTheChartListsAndAFreshPlayedChartAndLeavesTheSearchOrder)
{
    // The four charts cover the combinations: A goes to the universal list, B to neither list, C
    // to the traced list alone, and D to both. All four are in the search order.
    auto a = Chart(1, "A");
    auto b = Chart(2, "B", true); // existential
    auto c = Chart(3, "C");
    c->SetParticipateInExecution(false);
    c->SetIsTraced(true);
    auto d = Chart(4, "D");
    d->SetIsTraced(true); // in both lists
    UseCase(1, {a, b});
    UseCase(2, {c, d});

    EnterPlayOut();
    clsRunningCopies& r = Execution().RunningCopies();
    ASSERT_EQ(r.OrigLSCs(), 4);
    // The search order holds the charts themselves, so pointers are compared. The two other lists
    // hold clones, which are recognised by the ID of their original.
    EXPECT_EQ(r.OrigLSC(1), a);
    EXPECT_EQ(r.OrigLSC(4), d);
    ASSERT_EQ(r.UnivLSCs(), 2);
    EXPECT_EQ(r.UnivLSC(1)->OrigID(), a->ID());
    EXPECT_EQ(r.UnivLSC(2)->OrigID(), d->ID());
    ASSERT_EQ(r.RegistLSCs(), 2);
    EXPECT_EQ(r.RegistLSC(1)->OrigID(), c->ID());
    EXPECT_EQ(r.RegistLSC(2)->OrigID(), d->ID());
    // D is cloned once for each list, so A, D, C and D give four clones with four different IDs.
    // The IDs are sorted because the test does not fix which clone gets which number.
    QStringList cloneIDs;
    for (int i = 1; i <= 2; ++i)
        cloneIDs << r.UnivLSC(i)->ID() << r.RegistLSC(i)->ID();
    cloneIDs.sort();
    EXPECT_EQ(cloneIDs, (QStringList{"ID6701", "ID6702", "ID6703", "ID6704"}));

    // Holding the old chart keeps its memory in use, so the comparison after the second play-out
    // cannot be upset by a new chart at the same address.
    auto played = Played();
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->ID(), "ID6999");
    EXPECT_EQ(played->OrigID(), "ID6999");
    EXPECT_EQ(played->Name(), "Played ...");
    ASSERT_EQ(played->Instances(), 2);
    EXPECT_EQ(played->Instance(1)->AppObjectID(), "ID0001");
    EXPECT_EQ(played->Instance(2)->AppObjectID(), "ID0002");
    EXPECT_EQ(played->Elements(), 2); // its empty prechart
    EXPECT_GE(played->ElementCapacity(), 1000);
    EXPECT_TRUE(clockTimer.isActive());

    // Play-out again: a fresh played chart; the old one's variables go.
    UserChanges(1, "on");
    // Makes sure there is a variable to lose. Variables are looked up by chart ID, so one left
    // over from the old chart would still be counted under ID6999 after the restart.
    ASSERT_EQ(VariablesOf("ID6999"), 1);
    EnterPlayOut();
    EXPECT_NE(Played(), played);
    EXPECT_EQ(Played()->Elements(), 2);
    EXPECT_EQ(Played()->Instances(), 2);
    EXPECT_EQ(VariablesOf("ID6999"), 0);

    // Ending: the lists and the played chart go, the search order stays.
    UserChanges(1, "off");
    // The ID has to be read now, as the list is empty after EndExecution. The check that the clone
    // has variables gives the later zero its meaning.
    const QString clone = r.UnivLSC(1)->ID();
    ASSERT_GT(VariablesOf(clone), 0);
    SetMode(mgrEnvironmentMgr::kIdle);
    Execution().EndExecution();
    EXPECT_EQ(Played(), nullptr);
    EXPECT_EQ(r.UnivLSCs(), 0);
    EXPECT_EQ(r.RegistLSCs(), 0);
    EXPECT_EQ(r.OrigLSCs(), 4);
    EXPECT_EQ(VariablesOf("ID6999"), 0);
    EXPECT_EQ(VariablesOf(clone), 0);
    EXPECT_FALSE(clockTimer.isActive());
}

TEST_F(ExecutionTest, AUserChangeBecomesAMessageOfThePlayedChartOnlyInPlayOut)
{
    EnterPlayOut();
    // A fresh played chart has 2 elements, so the first accepted change makes 3 and the second 4.
    const int before = Played()->Elements();
    // Idle, play-in and a method call being built ignore the change.
    for (int mode : {int(mgrEnvironmentMgr::kIdle), int(mgrEnvironmentMgr::kPlayIn), -1}) {
        SCOPED_TRACE(mode);
        // -1 is not a mode but this loop's mark for the third case: play-out proper, with a method
        // call being built.
        if (mode < 0) {
            SetMode(mgrEnvironmentMgr::kPlayOut);
            Singletons::Get<mgrEnvironmentMgr>().SetMethodCallMode(true);
        } else {
            SetMode(mode);
        }
        UserChanges(1, "on");
        EXPECT_EQ(Played()->Elements(), before);
        EXPECT_TRUE(Steps().empty());
        // Cleared in every round, so that the flag from the last one does not also block the
        // change that is meant to succeed below.
        Singletons::Get<mgrEnvironmentMgr>().SetMethodCallMode(false);
    }
    EXPECT_TRUE(prompts->Records().empty());

    SetMode(mgrEnvironmentMgr::kPlayOut);
    UserChanges(1, "on");
    ASSERT_EQ(Played()->Elements(), before + 1);
    auto msg = LastMessage();
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->FromInst()->AppObjectID(), "ID0001"); // the User
    EXPECT_EQ(msg->ToInst()->AppObjectID(), "ID1001");   // Lamp, added
    EXPECT_EQ(Played()->Instances(), 3);
    EXPECT_EQ(msg->ToProperty(), Gui(1)->GetPropertyByID(1));
    ASSERT_NE(msg->Variable(), nullptr);
    EXPECT_EQ(msg->Variable()->Value(), "on");
    EXPECT_TRUE(msg->Variable()->IsBound());
    EXPECT_EQ(msg->Variable()->LSCID(), "ID6999");
    EXPECT_EQ(msg->Variable()->AppType(), Gui(1)->GetPropertyByID(1)->AppType());
    EXPECT_EQ(msg->MessageValue(), "on");

    // Executed: stepped once as a send, then a super-step; the value
    // reached the application.
    ASSERT_EQ(Steps().size(), 1u);
    // The step record and the chart share one message object, so what was executed is what the
    // chart shows.
    EXPECT_EQ(Steps()[0].msg, msg);
    EXPECT_EQ(Steps()[0].evnt, utlLSCExecHandler::kSend);
    EXPECT_EQ(Execution().ExecHandler().SuperSteps(), 1);
    EXPECT_EQ(utlAppMgrUtils().GetObjValue(*Gui(1), *Gui(1)->GetPropertyByID(1)), "on");
    EXPECT_TRUE(clockTimer.isActive()); // started again when the super-step ended
    EXPECT_FALSE(Execution().EngineBusy());

    // A second change reuses the instance.
    UserChanges(1, "off");
    EXPECT_EQ(Played()->Elements(), before + 2);
    EXPECT_EQ(Played()->Instances(), 3);
    EXPECT_EQ(LastMessage()->Variable()->Value(), "off");
}

TEST_F(ExecutionTest, AClockTickPlaysATickSelfMessageAndLeavesNoTrace)
{
    EnterPlayOut();
    UserChanges(1, "on");
    // Both baselines are taken after a user change, so they include that change's message and
    // variable. The tick must bring the counts back to these values, not to those of an empty
    // chart.
    const int elements = Played()->Elements();
    const int variables = Table().Variables();
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();
    const qint32 time = clock.Time();

    clock.mClock_Tick(); // the tick button
    EXPECT_EQ(clock.Time(), time + 1);
    ASSERT_EQ(Steps().size(), 2u);
    // Record 0 is the user change and record 1 the tick. The record shares ownership of the
    // message, which is why it can still be examined after the chart has dropped it.
    const auto& tick = Steps()[1];
    EXPECT_EQ(tick.evnt, utlLSCExecHandler::kSend);
    EXPECT_EQ(tick.msg->FromInst()->AppObjectID(), "ID0003");
    EXPECT_EQ(tick.msg->ToInst(), tick.msg->FromInst());
    EXPECT_EQ(tick.msg->ToProperty()->Name(), "Time");
    EXPECT_EQ(tick.msg->MessageValue(), "Tick");
    EXPECT_EQ(tick.msg->Variable()->Value(), "Tick");
    EXPECT_TRUE(tick.msg->Variable()->IsBound());
    // The message and its variable are gone again; the Clock's instance
    // stays.
    EXPECT_EQ(Played()->Elements(), elements);
    EXPECT_EQ(Table().Variables(), variables);
    EXPECT_NE(Played()->GetInstanceByAppObjID("ID0003"), nullptr);
    EXPECT_EQ(clock.Time(), time + 1); // "Tick" sets no time

    // A double click resets the time and plays nothing; a right click on
    // the clock opens no menu; in idle a tick plays nothing.
    clock.mClock_DoubleClick();
    clock.mClock_RightClick();
    SetMode(mgrEnvironmentMgr::kIdle);
    clock.ClockTick(true);
    EXPECT_EQ(Steps().size(), 2u);
    EXPECT_TRUE(menus.empty());
    // The idle tick still advances the time although it plays nothing: the double click reset the
    // clock, and this one tick makes it 1.
    EXPECT_EQ(clock.Time(), 1);
}

TEST_F(ExecutionTest, RightClicksOpenThePropertyMenuWithTheSettingsOfTheObject)
{
    auto settings = [](const IAppObject& obj, bool internal) {
        return mgrExecutionMgr::PropertyMenuSettings(obj, internal);
    };
    auto box = Singletons::Get<repRepository>().Application()->GetIntObjectByID("ID2001");
    // Property changes depend on the object being external, and calls on it being both external
    // and internal. The other settings are the same for all three rows and are checked as
    // constants in the loop.
    const struct {
        const char* what;
        PropertyMenuRequest request;
        bool props;
        bool call;
    } rows[] = {
        {"GUI object", settings(*Gui(1), false), false, false},
        {"external GUI object", settings(*Gui(2), false), true, false},
        {"external internal object", settings(*box, true), true, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        const PropertyMenuRequest& r = row.request;
        EXPECT_TRUE(r.WithValue);
        EXPECT_EQ(r.EnableProps, row.props);
        EXPECT_FALSE(r.EnableMethods);
        EXPECT_FALSE(r.EnableRef);
        EXPECT_FALSE(r.EnableStore);
        EXPECT_FALSE(r.EnableSync);
        EXPECT_TRUE(r.EnableEnv);
        EXPECT_EQ(r.EnableCall, row.call);
    }
    // Being an internal object is not enough: without the external flag both entries are off. The
    // flag is then set again, because the right click on Box further down expects a call to be
    // offered.
    box->SetIsExternal(false);
    EXPECT_FALSE(settings(*box, true).EnableProps);
    EXPECT_FALSE(settings(*box, true).EnableCall);
    box->SetIsExternal(true);

    // Right clicks reach the menu only in play-out.
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("RightClick", {"2"})));
    EXPECT_TRUE(menus.empty());
    EnterPlayOut();
    Singletons::Get<mgrGuiMgr>().ApplyImpFunction(QString::fromStdString(contract::WriteFunctionInfo("RightClick", {"2"})));
    emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(QStringLiteral("ID2001"));
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0].obj, Gui(2));
    EXPECT_EQ(menus[0].caller, &Execution());
    EXPECT_TRUE(menus[0].request.EnableProps);
    EXPECT_FALSE(menus[0].request.EnableCall);
    EXPECT_EQ(menus[1].obj, box);
    EXPECT_TRUE(menus[1].request.EnableCall);

    // The menu's choices: under "External Change" the Env sets the
    // property; among the object's own properties the object sets it.
    auto value = Gui(2)->GetPropertyByID(1);
    Execution().ObjectPropertySet(Gui(2), value, IPropertyMenuClient::kValue, "open", nullptr, nullptr,
                                  IPropertyMenuClient::kExternalChange);
    EXPECT_EQ(LastMessage()->FromInst()->AppObjectID(), "ID0002");
    EXPECT_EQ(LastMessage()->ToInst()->AppObjectID(), "ID1002");
    // A variable supplied by the caller is used as it is: the message refers to this very object,
    // not to a copy, and it ends up bound with the value set here.
    auto given = Table().GetNewVariable(*Played());
    given->SetValue("shut");
    Execution().ObjectPropertySet(Gui(2), value, IPropertyMenuClient::kVariable, QString(), given, nullptr,
                                  IPropertyMenuClient::kOwnProperty);
    EXPECT_TRUE(LastMessage()->IsSelfMessage());
    EXPECT_EQ(LastMessage()->ToInst()->AppObjectID(), "ID1002");
    EXPECT_EQ(LastMessage()->Variable(), given);
    EXPECT_EQ(LastMessage()->MessageValue(), "shut");
    EXPECT_TRUE(given->IsBound());
}

TEST_F(ExecutionTest, EventsAreRefusedWhileAMessageIsShownOrTheEngineIsBusy)
{
    const QString warning = QStringLiteral("A message is being shown.\r\nConfirm the message and then proceed !");
    EnterPlayOut();
    UserChanges(1, "on");
    const int elements = Played()->Elements();
    const int variables = Table().Variables();
    const std::size_t steps = Steps().size();
    mgrClockMgr& clock = Singletons::Get<mgrClockMgr>();

    for (bool busyEngine : {false, true}) {
        SCOPED_TRACE(busyEngine ? "engine busy" : "message shown");
        // Optional, so that the scope is entered in the second round alone and yet lasts to the
        // end of the loop body, covering every event. A scope declared inside the `if` would end
        // before the first event.
        std::optional<mgrExecutionMgr::BusyScope> busy;
        if (busyEngine)
            busy.emplace(Execution());
        else
            Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(true);
        const struct {
            const char* what;
            std::function<void()> event;
        } events[] = {
            {"user change", [] { UserChanges(1, "off"); }},
            {"tick button", [&clock] { clock.mClock_Tick(); }},
            {"right click", [] {
                 Singletons::Get<mgrGuiMgr>().ApplyImpFunction(
                     QString::fromStdString(contract::WriteFunctionInfo("RightClick", {"1"})));
             }},
            {"object map", [] { emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked("ID2001"); }},
        };
        for (const auto& e : events) {
            SCOPED_TRACE(e.what);
            // Starting from an empty record lets each event be checked for exactly one warning,
            // and not for one left by the event before it.
            prompts->Clear();
            // Read anew for each event, since the tick button moves the clock even when its event
            // is refused. The row is later recognised by comparing text, as comparing the `const
            // char*` values would compare addresses.
            const qint32 time = clock.Time();
            e.event();
            ASSERT_EQ(prompts->Records().size(), 1u);
            // The warning names what runs.
            EXPECT_EQ(prompts->Last().text,
                      busyEngine ? mgrEnvironmentMgr::RunningText(mgrEnvironmentMgr::Activity::ReactionRunning) : warning);
            EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
            EXPECT_EQ(Played()->Elements(), elements);
            EXPECT_EQ(Table().Variables(), variables);
            EXPECT_EQ(Steps().size(), steps);
            EXPECT_TRUE(menus.empty());
            // The tick button still advances the time.
            EXPECT_EQ(clock.Time(), time + (QLatin1String(e.what) == QLatin1String("tick button") ? 1 : 0));
        }
        Singletons::Get<mgrEnvironmentMgr>().SetShowingMessage(false);
    }

    // The guard lasts for the whole event: an event that arrives while the
    // engine performs one (here, from inside its play-out message) is refused.
    int refusedInside = 0;
    mgrExecutionMgr::SetPropertyMenuOpener(nullptr);
    // Answers the play-out message by causing another user change from inside it, and counts the
    // prompts this raises. A local class can call UserChanges because that is a static member of
    // the fixture.
    struct Reentering : IPlayoutQuestions {
        int* refused;
        ScriptedPrompts* prompts;
        void ShowMessage(const QString&) override
        {
            const auto before = prompts->Records().size();
            UserChanges(1, "inside");
            *refused += static_cast<int>(prompts->Records().size() - before);
        }
        LoopAnswer AskLoopIterations(const QString&, const LoopAnswer& preset) override { return preset; }
    };
    auto questions = std::make_unique<Reentering>();
    questions->refused = &refusedInside;
    questions->prompts = &*prompts;
    auto previous = PlayoutQuestions::Install(std::move(questions));
    {
        mgrExecutionMgr::BusyScope busy(Execution());
        Execution().ExecUtils().ShowModalessMsgBox(QStringLiteral("A step is to be taken"));
    }
    // Putting the former questions back also gives up the Reentering object, which points to a
    // local counter and must not stay installed after the test.
    PlayoutQuestions::Install(std::move(previous));
    // Exactly one prompt came from the inner change. The checks below show that the message flag
    // is cleared again once the box returns and that no element was added.
    EXPECT_EQ(refusedInside, 1);
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().ShowingMessage());
    EXPECT_EQ(Played()->Elements(), elements);
}

TEST_F(ExecutionTest, SmartPlayOutStepsAsynchronousMessagesTwiceAndSatisfyRestoresTheOption)
{
    EnterPlayOut();
    clsOptions& options = Singletons::Get<mgrOptionsMgr>().Options();
    auto value = Gui(2)->GetPropertyByID(1);
    // `events` lists the step codes one change produces. Code 1 is kSend; with smart play-out the
    // User's change is stepped a second time with code 2, while a self message is stepped once in
    // either case.
    const struct {
        bool smart;
        int changeType; // the User's change, or the object's own (a self message)
        std::vector<int> events;
    } rows[] = {
        {false, 2, {1}},
        {true, 2, {1, 2}},
        {true, IPropertyMenuClient::kOwnProperty, {1}},
    };
    int checks_before = 0;
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << row.smart << " " << row.changeType);
        options.SetPlayOutModelCheck(row.smart);
        // The step list keeps growing over the rows, so only records from this index on belong to
        // the current one.
        const std::size_t first = Steps().size();
        // 2 is this table's mark for a change by the User and is not passed on. It works as long
        // as kOwnProperty has another value.
        if (row.changeType == 2)
            UserChanges(2, "x");
        else
            Execution().ObjectPropertySet(Gui(2), value, IPropertyMenuClient::kValue, "y", nullptr, nullptr,
                                          row.changeType);
        std::vector<int> events;
        for (std::size_t i = first; i < Steps().size(); ++i) {
            events.push_back(Steps()[i].evnt);
            EXPECT_EQ(Steps()[i].msg, LastMessage());
        }
        EXPECT_EQ(events, row.events);
        // The log counts over the whole test, hence the difference: the rows add 0, 1 and 1.
        EXPECT_EQ(checks.superSteps - checks_before, row.smart ? 1 : 0);
        checks_before = checks.superSteps;
    }

    for (bool option : {false, true}) {
        options.SetPlayOutModelCheck(option);
        // The argument is the opposite of the option, so the log shows that the argument itself
        // reached the checker: true in the first round and false in the second.
        Execution().SatisfyLSC(!option);
        EXPECT_EQ(options.PlayOutModelCheck(), option);
    }
    EXPECT_EQ(checks.satisfy, (std::vector<bool>{true, false}));
    EXPECT_NE(Execution().ExecHandler().MCManager(), nullptr);
    EXPECT_TRUE(clockTimer.isActive());
}

TEST_F(ExecutionTest, AnInstanceThatCannotBeAddedDropsTheEventAfterTheReport)
{
    EnterPlayOut();
    // With this hook the chart asks before it adds an instance. The question must be answered by
    // the queued reply, so each No is queued before the event that needs it.
    ChartHooks::Get().AskBeforeAddInstance = [] { return true; };
    const int elements = Played()->Elements();
    const int variables = Table().Variables();

    prompts->Enqueue(MsgResult::No); // do not add Lamp
    UserChanges(1, "on");
    ASSERT_EQ(prompts->Records().size(), 2u);
    EXPECT_EQ(prompts->Records()[0].text, "Instance Lamp does not exist in the LSC. Would you like to add it ?");
    EXPECT_EQ(prompts->Last().title, "Program Internal Error");
    EXPECT_TRUE(prompts->Last().text.contains("ObjectChanged"));
    EXPECT_TRUE(prompts->Last().text.contains("Error while trying to add an instance"));
    // The event is dropped whole: neither a message nor a variable stays behind, and nothing is
    // stepped.
    EXPECT_EQ(Played()->Elements(), elements);
    EXPECT_EQ(Table().Variables(), variables);
    EXPECT_TRUE(Steps().empty());

    prompts->Clear();
    prompts->Enqueue(MsgResult::No); // do not add the Clock
    Singletons::Get<mgrClockMgr>().mClock_Tick();
    EXPECT_TRUE(prompts->Last().text.contains("mClockMgr_ClockTick"));
    EXPECT_TRUE(Steps().empty());
    EXPECT_EQ(Played()->Elements(), elements);

    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    // Called directly, without an event around it, the refusal is reported with a text of its own
    // that names no event handler.
    Execution().AddRelevantInstances(*Gui(2));
    EXPECT_EQ(prompts->Last().text, "Program Error in adding an instance!");
}

TEST_F(ExecutionTest, ThePlayedChartGrowsPastAThousandEvents)
{
    EnterPlayOut();
    const int start = Played()->Elements();
    // Alternates between the objects: an odd i changes Door (1 + 1 = 2) and an even i changes Lamp
    // (1 + 0 = 1), so the last change, 1100, is Lamp's.
    for (int i = 1; i <= 1100; ++i)
        UserChanges(1 + i % 2, QString::number(i));
    EXPECT_EQ(Played()->Elements(), start + 1100);
    // Unlike a tick, a user change keeps its variable, so there is one for each message.
    EXPECT_EQ(VariablesOf("ID6999"), 1100);
    EXPECT_EQ(LastMessage()->Variable()->Value(), "1100");
    // The User's line has a location per message, its end still last.
    const auto user = Played()->Instance(1);
    // Three locations are there besides the messages, which gives 1103. The end is number 1103 and
    // the last message number 1102, so new locations go in before the end.
    ASSERT_EQ(user->Locations(), 1100 + 3);
    EXPECT_EQ(user->Location(user->Locations())->LocationKind(), repInstLocation::kEnd);
    EXPECT_EQ(user->Location(user->Locations() - 1)->LSCElem(), LastMessage());
    // The output is cut to 300 characters, so that a warning repeated for each change does not
    // flood the report.
    EXPECT_TRUE(Warnings().isEmpty()) << Warnings().join(" / ").left(300).toStdString();
}

TEST_F(ExecutionTest, MethodCallsEndWithOrWithoutAMessage)
{
    EnterPlayOut();
    int started = 0;
    // Takes the place of the step in which the user builds the call. It returns at once, so the
    // manager stays in the building state until EndMethodMessage is called.
    mgrExecutionMgr::SetMethodCallStarter([&started](const std::shared_ptr<IAppObject>&, repLSC& lsc) {
        EXPECT_EQ(&lsc, Played().get());
        ++started;
    });
    auto box = Singletons::Get<repRepository>().Application()->GetIntObjectByID("ID2001");
    const int elements = Played()->Elements();

    Execution().ObjectCalls(box);
    EXPECT_EQ(started, 1);
    EXPECT_TRUE(Execution().BuildingMethodCall());
    Execution().EndMethodMessage(nullptr); // cancelled
    EXPECT_FALSE(Execution().BuildingMethodCall());
    EXPECT_EQ(Played()->Elements(), elements);
    EXPECT_TRUE(Steps().empty());

    Execution().ObjectCalls(box);
    // The call is built from instances looked up in the played chart, so the lines of Box and Lamp
    // have to exist before InitSelf.
    Execution().AddRelevantInstances(*box);
    Execution().AddRelevantInstances(*Gui(1));
    auto call = std::make_shared<repMessage>();
    call->InitSelf(*Played(), repMessage::kMethodCall, Played()->GetInstanceByAppObjID("ID2001"),
                   Played()->GetInstanceByAppObjID("ID1001"), nullptr, QString());
    Execution().EndMethodMessage(call);
    EXPECT_FALSE(Execution().BuildingMethodCall());
    // Building the message and ending the call add one element between them, not two. The single
    // step shows that the cancelled call before left nothing to execute.
    EXPECT_EQ(Played()->Elements(), elements + 1);
    ASSERT_EQ(Steps().size(), 1u);
    EXPECT_EQ(Steps()[0].msg, call);
}

} // namespace
} // namespace korrin::test
