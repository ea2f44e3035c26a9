/*
 * Drives the property menu without showing one: the fixture plugs in a presenter that picks a row
 * by path, a value asker that keeps the dialog's callback, and a viewer that counts.
 * GetPropertyValue runs the presenter at once; the chosen row then reports to the caller, goes to
 * the viewer, or hands a callback to the asker. A test sets choice before it opens the menu and
 * calls answer afterwards to end the dialog. The last test stands apart and pins how Qt delivers a
 * signal whose connections change during delivery.
 */
#include "PlayInTestSupport.h"

#include "application/repMethod.h"
#include "model/repVariable.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "core/mgrOptionsMgr.h"

#include <QObject>

namespace korrin::test {
namespace {

// An opener that notes every report.
class RecordingCaller : public QObject, public IPropertyMenuClient {
public:
    struct Report {
        QString property; // the property's name, or empty
        int kind;
        QString value;
        std::shared_ptr<repVariable> variable;
        int changeType;
    };
    // Commands such as Synchronized or Store Time come without a property, so a null prop is
    // stored as an empty name that can be compared with "" later.
    void ObjectPropertySet(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repProperty>& prop, int kind,
                           const QString& value, const std::shared_ptr<repVariable>& variable,
                           const std::shared_ptr<repFunctionInfo>&, int changeType) override
    {
        reports.push_back({prop ? prop->Name() : QString(), kind, value, variable, changeType});
    }
    void ObjectMethodCalled(const std::shared_ptr<IAppObject>&, const std::shared_ptr<repMethod>& method) override
    {
        methods << method->Name();
    }
    void ObjectCalls(const std::shared_ptr<IAppObject>&) override { ++calls; }

    std::vector<Report> reports;
    QStringList methods;
    int calls = 0;
};

class PropertyMenuTest : public PlayInFixture {
protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        // The lamp: State (1), Power (2, may change externally), Mode (3,
        // input only, may change externally) and the method Reset.
        state->SetCanBeChangedExternally(false);
        // Power is offered as a value, for storing and as an external change; Mode, being input
        // only, appears under External Change alone. State is missing from just that section.
        AddProperty(lamp, 2, "Power", false, true);
        AddProperty(lamp, 3, "Mode", true, true);
        auto reset = std::make_shared<repMethod>();
        reset->SetID(1);
        reset->SetName(QStringLiteral("Reset"));
        lamp->AddMethod(reset);
        // The presenter takes the place of the popup. It keeps the captions for later comparison
        // and returns the row to choose; null counts as dismissing the menu. Find takes a path, so
        // the Power row under Store is "Store/Power" although its caption is "  Power".
        mgrPropertyMenuMgr::SetPresenter([this](const PropertyMenu& menu) -> const PropertyMenuEntry* {
            shown = menu.VisibleCaptions();
            return choice.isEmpty() ? nullptr : menu.Find(choice);
        });
        // The callback is stored, not called, so that the test decides when the dialog ends and
        // which menu opens before that. The returned function is what the manager calls to close
        // the dialog; here it only counts.
        mgrPropertyMenuMgr::SetValueAsker(
            [this](const repProperty& prop, bool enableRef, std::function<void(const NewValueResult*)> done) {
                asked << prop.Name() + (enableRef ? QStringLiteral("+ref") : QString());
                answer = std::move(done);
                return std::function<void()>([this] { ++closed; });
            });
        mgrPropertyMenuMgr::SetPropertiesViewer([this](const std::shared_ptr<IAppObject>&) { ++viewed; });
    }
    // The three hooks are static and capture this fixture, so they are cleared before it goes
    // away. One left in place would write into a destroyed object in a later test.
    void TearDown() override
    {
        mgrPropertyMenuMgr::SetPresenter(nullptr);
        mgrPropertyMenuMgr::SetValueAsker(nullptr);
        mgrPropertyMenuMgr::SetPropertiesViewer(nullptr);
        PlayInFixture::TearDown();
    }
    static void AddProperty(const std::shared_ptr<repInternalObject>& obj, int id, const char* name, bool inOnly,
                            bool external)
    {
        auto prop = std::make_shared<repProperty>();
        prop->SetID(id);
        prop->SetName(QString::fromLatin1(name));
        prop->SetInOnly(inOnly);
        prop->SetCanBeChangedExternally(external);
        obj->AddProperty(prop);
    }
    // The arguments are plain bools in the field order of PropertyMenuRequest, so two swapped ones
    // still compile. Flags(false, true, false, true, false, true, false, false) turns on
    // properties, references and Synchronized.
    static PropertyMenuRequest Flags(bool withValue, bool props, bool methods, bool ref, bool store, bool sync,
                                     bool env, bool call)
    {
        return PropertyMenuRequest{withValue, props, methods, ref, store, sync, env, call};
    }
    static mgrPropertyMenuMgr& Menu() { return Singletons::Get<mgrPropertyMenuMgr>(); }
    void Open(RecordingCaller& caller, const QString& path, const PropertyMenuRequest& request)
    {
        choice = path;
        Menu().GetPropertyValue(caller, lamp, request);
    }

    QString choice;
    QStringList shown;
    QStringList asked;
    // Holds the callback of the latest dialog only. A test that needs an earlier one copies it
    // before the next property is chosen.
    std::function<void(const NewValueResult*)> answer;
    int closed = 0;
    int viewed = 0;
};

TEST_F(PropertyMenuTest, EachOpenerSeesTheSectionsItsFlagsAllow)
{
    const QStringList tail{"-", "Properties..."};
    // These rows come with the store flag, and the bare object below keeps them although it has no
    // property to store.
    const QStringList timeRows{"-", "Store Time", "Time Constraint..."};
    struct Case {
        const char* opener;
        PropertyMenuRequest request;
        QStringList captions;
    };
    const std::vector<Case> cases = {
        {"play-in object", mgrSequenceMgr::ObjectMenuSettings(),
         QStringList{"State", "Power", "-", "Store", "  State", "  Power", "-", "External Change", "  Power", "  Mode",
                     "-", "Call Other Object"}
             + timeRows + tail},
        {"play-in clock", mgrSequenceMgr::ClockMenuSettings(),
         QStringList{"-", "Store", "  State", "  Power"} + timeRows + tail},
        {"condition editor", Flags(false, true, false, true, false, true, false, false),
         QStringList{"State", "Power", "-", "Synchronized"} + tail},
        {"assignment dialog", Flags(false, false, false, true, false, true, false, false),
         QStringList{"-", "Synchronized"} + tail},
        {"method call", Flags(true, false, true, true, false, false, false, true),
         QStringList{"-", "Reset()", "-", "Call Other Object"} + tail},
        {"configuration", Flags(true, true, false, false, false, false, false, false),
         QStringList{"State", "Power"} + tail},
        {"play-out internal", Flags(true, true, false, false, false, false, true, true),
         QStringList{"State", "Power", "-", "External Change", "  Power", "  Mode", "-", "Call Other Object"} + tail},
    };
    RecordingCaller caller;
    for (const Case& c : cases) {
        Open(caller, QString(), c.request);
        EXPECT_EQ(shown, c.captions) << c.opener;
    }
    // Dismissing reports nothing.
    EXPECT_TRUE(caller.reports.empty());

    // An object without properties and methods: the command rows only.
    auto bare = std::make_shared<repInternalObject>();
    // With no rows to list, the Store and External Change headings disappear as well, along with
    // their separators.
    bare->SetID(QStringLiteral("ID2002"));
    Menu().GetPropertyValue(caller, bare, mgrSequenceMgr::ObjectMenuSettings());
    EXPECT_EQ(shown, QStringList({"-", "Call Other Object"}) + timeRows + tail);
}

TEST_F(PropertyMenuTest, SortingIsOrdinalAndEntriesKeepTheirObjectIndex)
{
    auto box = std::make_shared<repInternalObject>();
    box->SetID(QStringLiteral("ID2003"));
    int id = 0;
    for (const char* name : {"beta", "Gamma", "alpha", "Alpha"})
        AddProperty(box, ++id, name, false, false);
    RecordingCaller caller;
    const PropertyMenuRequest request = Flags(false, true, false, false, false, false, false, false);
    choice = QStringLiteral("alpha");
    Menu().GetPropertyValue(caller, box, request);
    EXPECT_EQ(shown, (QStringList{"beta", "Gamma", "alpha", "Alpha", "-", "Properties..."}));
    Singletons::Get<mgrOptionsMgr>().Options().SetSortMenus(true);
    Menu().GetPropertyValue(caller, box, request);
    // Ordinal order compares character codes, where capitals come before small letters: Alpha and
    // Gamma lead, then alpha and beta. Ignoring case would put Gamma last.
    EXPECT_EQ(shown, (QStringList{"Alpha", "Gamma", "alpha", "beta", "-", "Properties..."}));
    ASSERT_EQ(caller.reports.size(), 2u);
    EXPECT_EQ(caller.reports[1].property, QStringLiteral("alpha"));
    // The index counts from 1 in adding order, where alpha is third.
    EXPECT_EQ(Menu().LastMenu().Find(QStringLiteral("alpha"))->index, 3);
}

// withValue is off, so choosing a property reports at once instead of opening the value dialog. Of
// the nine rows chosen, six arrive as property reports, Reset() as a method, Call Other Object as
// a call, and Properties... goes to the viewer without reaching the caller.
TEST_F(PropertyMenuTest, CommandsReportTheirValueKinds)
{
    RecordingCaller caller;
    const PropertyMenuRequest all = Flags(false, true, true, true, true, true, true, true);
    for (const char* path : {"State", "External Change/Mode", "Store/Power", "Synchronized", "Store Time",
                             "Time Constraint...", "Reset()", "Call Other Object", "Properties..."})
        Open(caller, QString::fromLatin1(path), all);
    ASSERT_EQ(caller.reports.size(), 6u);
    struct Expected {
        const char* property;
        int kind;
    };
    // The section decides the kind: State and Mode report 1, Power reports 4 because it was picked
    // under Store, and the commands 5 to 7 carry no property.
    const Expected expected[] = {{"State", 1}, {"Mode", 1}, {"Power", 4}, {"", 5}, {"", 6}, {"", 7}};
    for (std::size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(caller.reports[i].property, QLatin1String(expected[i].property)) << i;
        EXPECT_EQ(caller.reports[i].kind, expected[i].kind) << i;
        EXPECT_EQ(caller.reports[i].changeType, 0) << i; // no value asked for
        EXPECT_TRUE(caller.reports[i].value.isEmpty()) << i;
    }
    EXPECT_EQ(caller.methods, QStringList{"Reset"});
    EXPECT_EQ(caller.calls, 1);
    EXPECT_EQ(viewed, 1);
    EXPECT_TRUE(asked.isEmpty());
}

TEST_F(PropertyMenuTest, AValueIsAskedForAndReportedWithItsChangeType)
{
    RecordingCaller caller;
    Open(caller, QStringLiteral("State"), mgrSequenceMgr::ObjectMenuSettings());
    EXPECT_EQ(asked, QStringList{"State+ref"});
    EXPECT_TRUE(caller.reports.empty());
    NewValueResult value;
    value.value = QStringLiteral("On");
    answer(&value);
    Open(caller, QStringLiteral("External Change/Power"), mgrSequenceMgr::ObjectMenuSettings());
    NewValueResult variable;
    variable.kind = IPropertyMenuClient::kVariable;
    // A variable result passes on the variable alone, so this text must not turn up in the second
    // report.
    variable.value = QStringLiteral("ignored");
    variable.variable = Table().GetNewVariable(*lsc);
    answer(&variable);
    Open(caller, QStringLiteral("State"), mgrSequenceMgr::ObjectMenuSettings());
    answer(nullptr); // cancelled
    EXPECT_FALSE(Menu().ValuePending());

    ASSERT_EQ(caller.reports.size(), 2u);
    EXPECT_EQ(caller.reports[0].kind, 1);
    EXPECT_EQ(caller.reports[0].value, QStringLiteral("On"));
    // The section also sets the change type: State from the value rows is an own change, Power
    // under External Change an external one.
    EXPECT_EQ(caller.reports[0].changeType, IPropertyMenuClient::kOwnProperty);
    EXPECT_EQ(caller.reports[1].property, QStringLiteral("Power"));
    EXPECT_EQ(caller.reports[1].kind, 3);
    EXPECT_TRUE(caller.reports[1].value.isEmpty());
    EXPECT_EQ(caller.reports[1].variable, variable.variable);
    EXPECT_EQ(caller.reports[1].changeType, IPropertyMenuClient::kExternalChange);
}

TEST_F(PropertyMenuTest, APendingValueGoesToItsOwnCallerOrNowhere)
{
    const PropertyMenuRequest request = mgrSequenceMgr::ObjectMenuSettings();
    RecordingCaller first;
    RecordingCaller second;
    NewValueResult value;
    value.value = QStringLiteral("On");

    // Another opener registered meanwhile does not receive the value.
    Open(first, QStringLiteral("State"), request);
    auto firstAnswer = answer;
    Open(second, QString(), request);
    firstAnswer(&value);
    EXPECT_EQ(first.reports.size(), 1u);
    EXPECT_TRUE(second.reports.empty());

    // A caller that released the menu gets nothing.
    Open(first, QStringLiteral("State"), request);
    Menu().ReleaseCaller();
    answer(&value);
    EXPECT_EQ(first.reports.size(), 1u);

    // Nor does one that is gone.
    auto gone = std::make_unique<RecordingCaller>();
    Open(*gone, QStringLiteral("State"), request);
    gone.reset();
    // No list is left to check here; the step holds if the answer returns without touching the
    // destroyed caller.
    answer(&value);

    // A second property choice closes the first dialog; only it reports.
    Open(first, QStringLiteral("State"), request);
    auto stale = answer;
    const int closedBefore = closed;
    Open(first, QStringLiteral("Power"), request);
    EXPECT_EQ(closed, closedBefore + 1);
    stale(&value);
    answer(&value);
    // One report dates from the first step, so of the two answers just given only the one for
    // Power was passed on.
    ASSERT_EQ(first.reports.size(), 2u);
    EXPECT_EQ(first.reports[1].property, QStringLiteral("Power"));
}

TEST_F(PropertyMenuTest, TheRecorderStoresAPropertyChosenInTheMenu)
{
    mgrPropertyMenuMgr::InstallOpeners();
    choice = QStringLiteral("Store/State");
    // The variable's name is asked for while the right click is still being handled, so the answer
    // must be queued first.
    prompts->EnqueueText(QStringLiteral("Kept"));
    Recorder().mGUIMgr_ObjectRightClicked(lamp);
    // Rows lists element kind and display order: 9@1 and 10@2 are the prechart's start and end,
    // 12@3 is the assignment that stores the property.
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "12@3"}));
    // A value chosen in the dialog records the lamp's own change.
    choice = QStringLiteral("State");
    Recorder().mGUIMgr_ObjectRightClicked(lamp);
    NewValueResult value;
    value.value = QStringLiteral("On");
    answer(&value);
    EXPECT_EQ(Rows(), (QStringList{"9@1", "10@2", "12@3", "1@4"}));
}

// Events are Qt signals with direct connections: delivery is synchronous
// and in subscription order; a receiver connected during a delivery misses
// that one; one disconnected during a delivery gets nothing more of it.
TEST(EventDispatchTest, SubscribersAddedOrRemovedDuringADispatch)
{
    repLSC source;
    QStringList log;
    QObject late;
    QObject third;
    // Declared ahead of the first slot, which captures it by reference, but assigned only when the
    // third slot is connected. It must hold that connection by the time the signal is sent.
    QMetaObject::Connection thirdConnection;
    QObject::connect(&source, &repLSC::LSCUpdated, [&] {
        log << QStringLiteral("first");
        QObject::connect(&source, &repLSC::LSCUpdated, &late, [&] { log << QStringLiteral("late"); });
        QObject::disconnect(thirdConnection);
    });
    QObject::connect(&source, &repLSC::LSCUpdated, [&] { log << QStringLiteral("second"); });
    thirdConnection = QObject::connect(&source, &repLSC::LSCUpdated, &third, [&] { log << QStringLiteral("third"); });
    source.NotifyLSCUpdated();
    // third was connected before the signal was sent and still gets nothing, since first cut it
    // off before its turn. late would be called from the next notification on.
    EXPECT_EQ(log, (QStringList{"first", "second"}));
}

} // namespace
} // namespace korrin::test
