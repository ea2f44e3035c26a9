/*
 * Feeds events to the play-in recorder and checks what it puts into the open chart. Panel changes,
 * clock ticks and right clicks come in through their managers, while menu reports go straight to
 * ObjectPropertySet, so the two ways in can be tested apart. Results are read back from the shared
 * chart by display order, counted from 1; the prechart fills rows 1 and 2, so recording starts at
 * row 3. Answers to prompts have to be queued before the call that asks, and static hooks set by a
 * test must be cleared again.
 */
#include "PlayInTestSupport.h"

#include "application/mgrGuiMgr.h"
#include "application/repUser.h"
#include "application/repClock.h"
#include "application/repExtEnv.h"
#include "model/repSubChartEnd.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repAssignment.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repVariable.h"
#include "application/mgrClockMgr.h"
#include "diagram/mgrObjectMapMgr.h"
#include "core/mgrOptionsMgr.h"

namespace korrin::test {
namespace {

class RecordingTest : public PlayInFixture {
protected:
    // Sends the manager's signal rather than calling the recorder, so the connection and the
    // ignore rule are tested too. Delivery is over when this returns, which lets the tests read
    // the chart on the next line.
    void Change(const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(lamp, state, value);
    }
    // Gives null when the row holds something other than a message, such as the prechart's end.
    std::shared_ptr<repMessage> Message(int displayOrder) const
    {
        return std::dynamic_pointer_cast<repMessage>(lsc->Element(displayOrder));
    }
    // An empty ID for a missing instance turns a message without that end into a failed comparison
    // instead of a crash.
    QString AppID(const std::shared_ptr<repInstance>& inst) const { return inst ? inst->AppObjectID() : QString(); }
    QString UserID() const { return Singletons::Get<repRepository>().User()->ID(); }
    QString EnvID() const { return Singletons::Get<repRepository>().Env()->ID(); }
};

TEST_F(RecordingTest, APanelChangeBecomesAMessageWithANewVariable)
{
    Change(QStringLiteral("On"));
    Change(QStringLiteral("Off"));

    // The User comes before the object; the prechart takes rows 1 and 2.
    ASSERT_EQ(lsc->Instances(), 2);
    EXPECT_EQ(lsc->Instance(1)->AppObjectID(), UserID());
    EXPECT_EQ(lsc->Instance(2)->AppObjectID(), QStringLiteral("ID2001"));
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "1@3", "1@4"}));
    const auto first = Message(3);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(AppID(first->FromInst()), UserID());
    EXPECT_EQ(AppID(first->ToInst()), QStringLiteral("ID2001"));
    EXPECT_EQ(first->ToProperty(), state);
    EXPECT_EQ(first->StoredValue(), QStringLiteral("On"));
    EXPECT_EQ(first->MessageKind(), repMessage::kPropertyChange);
    // Each change gets its own variable holding its value.
    ASSERT_NE(first->Variable(), nullptr);
    ASSERT_NE(Message(4)->Variable(), nullptr);
    EXPECT_EQ(first->Variable()->Name(), QStringLiteral("X%1").arg(first->Variable()->ID()));
    EXPECT_EQ(first->Variable()->Value(), QStringLiteral("On"));
    EXPECT_EQ(Message(4)->Variable()->Value(), QStringLiteral("Off"));
    EXPECT_NE(first->Variable(), Message(4)->Variable());
    EXPECT_EQ(ChartVariables(), 2);
    // The log names Env as the sender, although the recorded message starts at the User's
    // instance.
    EXPECT_EQ(clsEventLog::Lines(),
              (QStringList{"Env-- Changed(On) -->Lamp", "Env-- Changed(Off) -->Lamp"}));
}

TEST_F(RecordingTest, TemperatureFollowsThePrechartTheToolbarAndTheForbiddenArea)
{
    Env().SetTemp(Temperature::Hot);
    Change(QStringLiteral("main"));
    EXPECT_EQ(Message(3)->Temperature(), Temperature::Hot);

    Recorder().InsertPreChart(); // cursor before the prechart's end
    Change(QStringLiteral("pre"));
    // The new message takes row 2, so the prechart's end moves from 2 to 3 and the earlier message
    // from 3 to 4.
    ASSERT_EQ(Rows(), (QStringList{"9@1", "1@2", "10@3", "1@4"}));
    EXPECT_EQ(Message(2)->StoredValue(), QStringLiteral("pre"));
    // Hot is still set in the environment, yet a message inside the prechart comes out cold.
    EXPECT_EQ(Message(2)->Temperature(), Temperature::Cold);

    Recorder().MoveToForbidden();
    Change(QStringLiteral("never"));
    // Forbidden elements are kept in a list of their own, counted from 1, and take no row of the
    // chart, so the count stays at four.
    EXPECT_EQ(lsc->Elements(), 4);
    ASSERT_EQ(lsc->Forbiddens(), 1);
    const auto forbidden = std::dynamic_pointer_cast<repMessage>(lsc->Forbidden(1));
    ASSERT_NE(forbidden, nullptr);
    EXPECT_TRUE(forbidden->Forbidden());
    EXPECT_EQ(forbidden->ForbiddenLevel(), 1);
    EXPECT_EQ(forbidden->ForbiddenScope(), 1);
}

// Each case switches on one reason for ignoring events. Five entry points are then tried, none of
// which may add an element or open a menu, and after them one direct menu report, which must still
// be recorded.
TEST_F(RecordingTest, TheIgnoreRuleHoldsForEventsButNotForMenuReports)
{
    struct Case {
        const char* what;
        std::function<void(mgrEnvironmentMgr&)> set;
    };
    const std::vector<Case> cases = {
        {"idle", [](mgrEnvironmentMgr& e) { e.SetPlayMode(mgrEnvironmentMgr::kIdle); }},
        {"play-out", [](mgrEnvironmentMgr& e) { e.SetPlayMode(mgrEnvironmentMgr::kPlayOut); }},
        {"assignment", [](mgrEnvironmentMgr& e) { e.SetAssignmentMode(true); }},
        {"method call", [](mgrEnvironmentMgr& e) { e.SetMethodCallMode(true); }},
        {"initial configuration", [](mgrEnvironmentMgr& e) { e.SetInitConfMode(true); }},
        {"condition", [](mgrEnvironmentMgr&) { mgrSequenceMgr::SetConditionModeQuery([] { return true; }); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The modes live in a shared environment, so each round first goes back to plain play-in;
        // otherwise a case could pass because of the one before it.
        Env().SetPlayMode(mgrEnvironmentMgr::kPlayIn);
        Env().SetAssignmentMode(false);
        Env().SetMethodCallMode(false);
        Env().SetInitConfMode(false);
        mgrSequenceMgr::SetConditionModeQuery(nullptr);
        c.set(Env());
        // Read afresh in each round, since the late report at the end of a round adds an element.
        const int before = lsc->Elements();
        menus.clear();
        EXPECT_TRUE(Recorder().IgnoreEvent());
        Change(QStringLiteral("x"));
        Singletons::Get<mgrClockMgr>().ClockTick(true);
        emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(lamp);
        emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(lamp->ID());
        Singletons::Get<mgrClockMgr>().mClock_RightClick();
        EXPECT_EQ(lsc->Elements(), before);
        EXPECT_TRUE(menus.empty());
        // A menu opened before the mode changed still reports.
        Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QStringLiteral("late"), nullptr,
                                     nullptr, IPropertyMenuClient::kOwnProperty);
        EXPECT_EQ(lsc->Elements(), before + 1);
    }
    // The query is static and would otherwise outlast this test and make later ones ignore their
    // events.
    mgrSequenceMgr::SetConditionModeQuery(nullptr);
}

TEST_F(RecordingTest, RightClicksOpenTheMenuWithTheirSettings)
{
    emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(lamp);
    emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(lamp->ID());
    // The map sends only an ID, which has to be looked up. An unknown one opens nothing, so four
    // clicks give three menus.
    emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(QStringLiteral("ID2999")); // names nothing
    Singletons::Get<mgrClockMgr>().mClock_RightClick();
    ASSERT_EQ(menus.size(), 3u);
    for (int i : {0, 1}) {
        EXPECT_EQ(menus[i].caller, &Recorder());
        EXPECT_EQ(menus[i].obj, lamp);
        const PropertyMenuRequest& r = menus[i].request;
        EXPECT_TRUE(r.WithValue && r.EnableProps && r.EnableRef && r.EnableStore && r.EnableEnv && r.EnableCall);
        EXPECT_FALSE(r.EnableMethods || r.EnableSync);
    }
    EXPECT_EQ(menus[2].obj.get(), static_cast<IAppObject*>(Singletons::Get<repRepository>().Clock().get()));
    const PropertyMenuRequest& clock = menus[2].request;
    EXPECT_TRUE(clock.EnableStore);
    EXPECT_FALSE(clock.WithValue || clock.EnableProps || clock.EnableRef || clock.EnableEnv || clock.EnableCall
                 || clock.EnableSync || clock.EnableMethods);
}

TEST_F(RecordingTest, NoToAddingAnInstanceRecordsNothing)
{
    Singletons::Get<mgrOptionsMgr>().Options().SetAskBeforeAddInstance(true);
    // Yes for the User, No for the lamp.
    prompts->Enqueue(MsgResult::Yes);
    prompts->Enqueue(MsgResult::No);
    Change(QStringLiteral("On"));
    // The User was added before the lamp was refused and is not taken back, so one instance
    // remains, with no message, variable or log line.
    EXPECT_EQ(lsc->Instances(), 1);
    EXPECT_EQ(lsc->Elements(), 2); // the prechart only
    EXPECT_EQ(ChartVariables(), 0);
    EXPECT_TRUE(clsEventLog::Lines().isEmpty());
    // The questions come first, the User's and then the lamp's, followed by the error text as the
    // third record.
    ASSERT_EQ(prompts->Records().size(), 3u);
    EXPECT_EQ(prompts->Records()[1].text, QStringLiteral("Instance Lamp does not exist in the LSC. Would you like to add it ?"));
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Program Error in adding an instance!"));
}

TEST_F(RecordingTest, AClockTickIsAMessageFromTheClockToItself)
{
    Singletons::Get<mgrClockMgr>().ClockTick(true);
    ASSERT_EQ(lsc->Elements(), 3);
    const auto tick = Message(3);
    ASSERT_NE(tick, nullptr);
    const QString clockID = Singletons::Get<repRepository>().Clock()->ID();
    EXPECT_EQ(AppID(tick->FromInst()), clockID);
    EXPECT_EQ(AppID(tick->ToInst()), clockID);
    EXPECT_EQ(tick->StoredValue(), QStringLiteral("Tick"));
    ASSERT_NE(tick->Variable(), nullptr);
    EXPECT_EQ(tick->Variable()->Value(), QStringLiteral("Tick"));
    // A tick gets a variable of its own like a panel change, but leaves no line in the log.
    EXPECT_TRUE(clsEventLog::Lines().isEmpty());
}

TEST_F(RecordingTest, MenuValuesGoFromTheObjectByItsAffectsOrFromEnvForAnExternalChange)
{
    // For an external change Env sends and the lamp receives. The own changes below turn this
    // round: the lamp sends, and Affects picks the receiver.
    Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QStringLiteral("On"), nullptr, nullptr,
                                 IPropertyMenuClient::kExternalChange);
    ASSERT_EQ(lsc->Elements(), 3);
    EXPECT_EQ(AppID(Message(3)->FromInst()), EnvID());
    EXPECT_EQ(AppID(Message(3)->ToInst()), QStringLiteral("ID2001"));

    struct Case {
        int affects;
        QString receiver;
    };
    const std::vector<Case> cases = {{affects::kUser, UserID()}, {affects::kSelf, QStringLiteral("ID2001")},
                                     {affects::kEnv, EnvID()}};
    for (const Case& c : cases) {
        state->SetAffects(c.affects);
        Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kValue, QStringLiteral("v"), nullptr,
                                     nullptr, IPropertyMenuClient::kOwnProperty);
        const auto msg = Message(lsc->Elements());
        EXPECT_EQ(AppID(msg->FromInst()), QStringLiteral("ID2001")) << c.affects;
        EXPECT_EQ(AppID(msg->ToInst()), c.receiver) << c.affects;
    }
    EXPECT_EQ(clsEventLog::Lines().first(), QStringLiteral("Env-- Changed(On) -->Lamp"));
    EXPECT_EQ(clsEventLog::Lines().last(), QStringLiteral("Lamp-- Changed(v) -->Env"));

    // A variable reference records the variable's value and no new variable.
    const auto given = Table().GetNewVariable(*lsc);
    given->SetValue(QStringLiteral("42"));
    // Counted after GetNewVariable, so that the given variable is included and an equal count
    // later means the recorder made no second one.
    const int variables = ChartVariables();
    Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kVariable, QString(), given, nullptr,
                                 IPropertyMenuClient::kOwnProperty);
    EXPECT_EQ(Message(lsc->Elements())->Variable(), given);
    EXPECT_EQ(Message(lsc->Elements())->StoredValue(), QStringLiteral("42"));
    EXPECT_EQ(ChartVariables(), variables);
}

TEST_F(RecordingTest, StoreRecordsAnAssignmentInTheOpenConstructAndIsRefusedInTheForbiddenArea)
{
    Recorder().InsertLoop(false);
    prompts->EnqueueText(QStringLiteral("Level"));
    Recorder().ObjectPropertySet(lamp, state, IPropertyMenuClient::kStoreProperty, QString(), nullptr, nullptr,
                                 IPropertyMenuClient::kOwnProperty);
    const auto loop = Stack().CurrentSubLSC();
    // While the loop is open its end is not listed: only 3@3, the loop, and 12@4, the assignment,
    // follow the prechart. The end joins as the fifth element on EndLoop, which is why five are
    // expected further down.
    ASSERT_EQ(Rows(), (QStringList{"9@1", "10@2", "3@3", "12@4"}));
    const auto stored = std::dynamic_pointer_cast<repAssignment>(lsc->Element(4));
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->AssignmentKind(), repAssignment::kProperty);
    EXPECT_EQ(stored->OwnerSubLSC(), loop);
    EXPECT_EQ(stored->Variable()->Name(), QStringLiteral("Level"));
    ASSERT_EQ(stored->Instances(), 1);
    EXPECT_EQ(stored->Instance(1)->AppObjectID(), QStringLiteral("ID2001"));
    EXPECT_EQ(loop->ChartEnd()->Position(), 5); // grew by the assignment's row
    Recorder().EndLoop();

    Recorder().MoveToForbidden();
    // Drops the earlier name prompt, so the two records counted below are the two refusals.
    prompts->Clear();
    for (int kind : {IPropertyMenuClient::kStoreProperty, IPropertyMenuClient::kStoreTime})
        Recorder().ObjectPropertySet(lamp, state, kind, QString(), nullptr, nullptr, IPropertyMenuClient::kOwnProperty);
    EXPECT_EQ(lsc->Forbiddens(), 0);
    EXPECT_EQ(lsc->Elements(), 5);
    ASSERT_EQ(prompts->Records().size(), 2u);
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Assignments are not allowed in the forbidden area!"));
}

TEST_F(RecordingTest, ATimeConstraintPlacesTheConditionItsCreatorMakes)
{
    // A time constraint is reported for the object alone, so the property is null and the change
    // type 0.
    const auto choose = [this] {
        Recorder().ObjectPropertySet(lamp, nullptr, IPropertyMenuClient::kTimeConstraint, QString(), nullptr, nullptr,
                                     0);
    };
    choose(); // no creator: nothing
    int asked = 0;
    mgrSequenceMgr::SetTimedConditionCreator(
        [&asked](const std::shared_ptr<IAppObject>&, repLSC&) -> std::shared_ptr<repCondition> {
            ++asked;
            return nullptr;
        });
    choose(); // none made: nothing
    EXPECT_EQ(asked, 1);
    // The creator fills in the chart, ID, order, position and forbidden flag itself. It sets no
    // owner, so the owner checked below comes from the recording step.
    mgrSequenceMgr::SetTimedConditionCreator([](const std::shared_ptr<IAppObject>&, repLSC& chart) {
        auto condition = std::make_shared<repCondition>();
        condition->SetRootLSC(&chart);
        condition->SetID(chart.GetNewElemID());
        condition->SetDisplayOrder(chart.GetNextDisplayOrder());
        condition->SetPosition(chart.GetNextPosition(LSCKind::Condition));
        condition->SetForbidden(chart.Cursor()->IsForbidden());
        return condition;
    });
    Recorder().InsertLoop(false);
    choose();
    // 2@4 is the condition, directly after the loop in row 3: the two earlier attempts left no row
    // behind.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "3@3", "2@4"}));
    EXPECT_EQ(lsc->Element(4)->OwnerSubLSC(), Stack().CurrentSubLSC());
    Recorder().EndLoop();
    Recorder().MoveToForbidden();
    choose();
    // The cursor was in the forbidden area when the creator read IsForbidden, and the condition
    // landed in the forbidden list.
    EXPECT_EQ(lsc->Forbiddens(), 1);
    mgrSequenceMgr::SetTimedConditionCreator(nullptr);
}

TEST_F(RecordingTest, AMessageInANestedLoopGrowsBothConstructsAndGivesThemItsInstances)
{
    Recorder().InsertLoop(true); // a subchart at level 1
    Recorder().InsertLoop(false); // a loop at level 2
    const auto subchart = Stack().SubLSCAt(1);
    const auto loop = Stack().SubLSCAt(2);
    EXPECT_EQ(loop->OwnerSubLSC(), subchart);
    EXPECT_EQ(subchart->ChartEnd()->Position(), 6); // rows 3-4 plus the loop's two
    // Before this change the subchart starts in row 3, the loop in row 4, and their ends stand at
    // 6 and 5. The message enters at row 5 and pushes both ends down by one, the loop's to 6 and
    // the subchart's to 7.
    Change(QStringLiteral("On"));
    const auto msg = Message(5);
    ASSERT_NE(msg, nullptr);
    EXPECT_EQ(msg->OwnerSubLSC(), loop);
    EXPECT_EQ(loop->ChartEnd()->Position(), 6);
    EXPECT_EQ(subchart->ChartEnd()->Position(), 7);
    // The message brings the User and the lamp into the loop that holds it and also into the
    // subchart around that loop.
    EXPECT_EQ(loop->Participants(), 2);
    EXPECT_EQ(subchart->Participants(), 2);
    // The innermost construct is closed first, so the loop's end takes row 6 and the subchart's
    // end row 7, after which the level is back at 0.
    Recorder().EndLoop();
    Recorder().EndLoop();
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "3@3", "3@4", "1@5", "10@6", "10@7"}));
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
}

} // namespace
} // namespace korrin::test
