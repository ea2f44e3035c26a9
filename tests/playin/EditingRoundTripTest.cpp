// Charts edited with play-in's and the chart window's own commands open
// again as they were saved: each is saved with File > Save Specification
// As, opened with File > Open Specification and saved again; opening asks
// nothing and refuses nothing, and the two files are the same text. The
// editing covers every way an element enters a chart: recorded panel
// changes and ticks, stored properties and times, the assignment dialog,
// assertions, loops, subcharts, if-then-else, method calls and messages
// drawn in the chart window, with objects that have no lifeline yet, with
// dialogs that add lifelines and are then cancelled, and with deletions.
#include "PlayInTestSupport.h"

#include "application/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "application/repMethod.h"
#include "diagram/DrawContext.h"
#include "diagram/GrpLSC.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "model/ElementKinds.h"
#include "model/clsForbiddenHeader.h"
#include "model/repAssignment.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repUseCase.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/ui/PlayInUi.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/dlgMethodInfo.h"
#include "playin/ui/utlMethodHandler.h"
#include "shell/ProgramDrawContext.h"
#include "shell/ui/clsFileCommands.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>
#include <optional>
#include <random>

namespace korrin::test {
namespace {

class EditingRoundTripTest : public PlayInFixture {
public:
    // For the editing cases.
    using PlayInFixture::Recorder;
    using PlayInFixture::lsc;

    // The objects of the panel, each with a State and a method without
    // parameters. The fixture's lamp is the first.
    std::vector<std::shared_ptr<repInternalObject>> objects;

    // --- Play-in's commands -------------------------------------------------

    // The user changes the object's State on the panel.
    void Change(const std::shared_ptr<repInternalObject>& obj, const QString& value)
    {
        emit Singletons::Get<mgrGuiMgr>().ObjectChanged(obj, obj->AppProperty(1), value);
    }
    static void Tick() { emit Singletons::Get<mgrClockMgr>().ClockTicked(); }

    // A right click on the object in the object map, answering its menu
    // with the entry of `kind` (index 1 for a property or a method).
    void RightClick(const std::shared_ptr<repInternalObject>& obj, PropertyMenuEntry::Kind kind)
    {
        m_choice = kind;
        emit Singletons::Get<mgrObjectMapMgr>().ObjectRightClicked(obj->ID());
        m_choice.reset();
    }
    void RightClickClock(PropertyMenuEntry::Kind kind)
    {
        m_choice = kind;
        emit Singletons::Get<mgrClockMgr>().ClockRightClicked();
        m_choice.reset();
    }

    // Store > State of the object, naming the variable (or not).
    void StoreProperty(const std::shared_ptr<repInternalObject>& obj, std::optional<QString> name = std::nullopt)
    {
        prompts->Enqueue(name);
        RightClick(obj, PropertyMenuEntry::kStoreProperty);
    }
    // Store Time from the clock's menu.
    void StoreTime()
    {
        prompts->EnqueueCancel();
        RightClickClock(PropertyMenuEntry::kStoreTime);
    }

    // Insert Assignment: the dialog opens (its variable keeps the default
    // name). Null when it did not open.
    dlgAssignment* OpenAssignment()
    {
        prompts->EnqueueCancel();
        Recorder().InsertAssignment();
        return OpenWindow<dlgAssignment>();
    }
    // In the open assignment dialog: the object (or the clock) chosen as
    // synchronized from its menu; its lifeline is added when missing.
    void Synchronize(const std::shared_ptr<repInternalObject>& obj)
    {
        RightClick(obj, PropertyMenuEntry::kSynchronized);
    }
    void SynchronizeClock() { RightClickClock(PropertyMenuEntry::kSynchronized); }
    // OK with a constant value (or the current time), or Cancel.
    static void FinishAssignment(dlgAssignment* dialog, bool ok, bool time = false)
    {
        ASSERT_NE(dialog, nullptr);
        if (ok) {
            if (time) {
                dialog->TimeOption()->setChecked(true);
            } else {
                dialog->ValueOption()->setChecked(true);
                dialog->ValueBox()->setText(QStringLiteral("5"));
            }
            QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
        } else {
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        }
        Done();
    }
    // A whole assignment through the dialog.
    void Assignment(const std::vector<std::shared_ptr<repInternalObject>>& sync, bool ok, bool time = false)
    {
        dlgAssignment* dialog = OpenAssignment();
        ASSERT_NE(dialog, nullptr);
        if (time)
            SynchronizeClock();
        for (const auto& obj : sync)
            Synchronize(obj);
        FinishAssignment(dialog, ok, time);
    }

    // Insert Assertion (or the if part's condition): the condition editor
    // takes a panel change of the object, then OK or Cancel.
    void Assertion(const std::shared_ptr<repInternalObject>& obj, bool ok)
    {
        Recorder().InsertAssertion();
        EditCondition(obj, ok);
    }
    void EditCondition(const std::shared_ptr<repInternalObject>& obj, bool ok)
    {
        clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor();
        ASSERT_NE(editor, nullptr);
        Change(obj, QStringLiteral("On"));
        if (ok)
            EXPECT_TRUE(editor->Ok());
        else
            editor->Cancel();
        Done();
    }
    void IfThen(const std::shared_ptr<repInternalObject>& obj)
    {
        Recorder().InsertIfThen();
        EditCondition(obj, true);
    }

    // Call Other Object from the caller's menu, the callee's method from
    // its menu, then OK or Cancel in the method's dialog.
    void MethodCall(const std::shared_ptr<repInternalObject>& caller, const std::shared_ptr<repInternalObject>& callee,
                    bool ok)
    {
        RightClick(caller, PropertyMenuEntry::kCallObject);
        RightClick(callee, PropertyMenuEntry::kMethod);
        auto* dialog = OpenWindow<dlgMethodInfo>();
        ASSERT_NE(dialog, nullptr);
        QTest::mouseClick(ok ? dialog->OkButton() : dialog->CancelButton(), Qt::LeftButton);
        Done();
    }

    // --- The chart window's commands --------------------------------------

    // A label message drawn in message mode from the lifeline of `from` to
    // that of `to`; `between` runs between the two presses.
    void DrawMessage(const QString& from, const QString& to, const std::function<void()>& between = {})
    {
        const auto sender = lsc->GetInstanceByAppObjID(from);
        ASSERT_NE(sender, nullptr);
        m_window->SetDiagramMode(2);
        const std::optional<QPointF> first = LowestPointOf(*sender);
        ASSERT_TRUE(first.has_value());
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, float(first->x()), float(first->y()));
        if (between)
            between();
        const auto receiver = lsc->GetInstanceByAppObjID(to);
        ASSERT_NE(receiver, nullptr);
        const std::optional<QPointF> second = LowestPointOf(*receiver);
        ASSERT_TRUE(second.has_value());
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, float(second->x()), float(second->y()));
        m_window->SetDiagramMode(1);
    }
    void Delete(const std::shared_ptr<ILSCElement>& element)
    {
        ASSERT_NE(element, nullptr);
        Delete(std::dynamic_pointer_cast<IgrpElem>(element));
    }
    // Delete from the element menu, answering Yes.
    void Delete(const std::shared_ptr<IgrpElem>& element)
    {
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(element);
        m_window->OpenElementMenu(QPoint(), false);
        QAction* item = clsElementMenu::Current()->Item(QStringLiteral("pmnuGrpElemDelete"));
        ASSERT_NE(item, nullptr);
        prompts->Enqueue(MsgResult::Yes);
        item->trigger();
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(nullptr);
    }

    // --- Saving and opening -------------------------------------------------

    // Saves, opens and saves again through the File menu's commands: empty
    // when the second file is the first and nothing but the file dialogs was
    // put to the user, else what went wrong. Afterwards `lsc` is the chart
    // as read from the file.
    std::string RoundTrip()
    {
        const QString first = QDir(m_dir.path()).filePath(QStringLiteral("first.xml"));
        const QString second = QDir(m_dir.path()).filePath(QStringLiteral("second.xml"));
        const QString chartName = lsc->Name();
        prompts->Clear();
        prompts->EnqueueText(first);
        m_files.SaveSpecAs();
        if (std::string asked = Asked(); !asked.empty())
            return "saving asked: " + asked;
        const QByteArray written = Contents(first);
        if (written.isEmpty())
            return "nothing was saved";

        prompts->Clear();
        prompts->EnqueueText(first);
        m_files.OpenUserSpec();
        if (std::string asked = Asked(); !asked.empty())
            return "opening asked: " + asked;
        std::shared_ptr<repLSC> opened;
        for (const auto& chart : spec()->AllLSCs())
            if (chart->Name() == chartName)
                opened = chart;
        if (!opened || opened == lsc)
            return "the file was not opened";
        lsc = opened;
        // The chart is edited again (the file names it as the chart open
        // for editing).
        Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));

        prompts->Clear();
        prompts->EnqueueText(second);
        m_files.SaveSpecAs();
        if (std::string asked = Asked(); !asked.empty())
            return "saving again asked: " + asked;
        const QByteArray rewritten = Contents(second);
        if (rewritten != written)
            return "the texts differ:\n" + written.toStdString() + "\n---\n" + rewritten.toStdString();
        return std::string();
    }

    // The IDs that more than one instance or element of the chart carry.
    std::vector<int> SharedIDs() const
    {
        std::map<int, int> seen;
        for (int c = 1; c <= lsc->Instances(); ++c)
            ++seen[lsc->Instance(c)->ID()];
        for (int d = 1; d <= lsc->Elements(); ++d)
            ++seen[lsc->Element(d)->ID()];
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            ++seen[lsc->Forbidden(d)->ID()];
        std::vector<int> shared;
        for (const auto& [id, count] : seen)
            if (count > 1)
                shared.push_back(id);
        return shared;
    }

    // A fresh chart "Chart 1" in a use case of an empty specification,
    // play-in recording into it and its window open.
    void NewChart()
    {
        CloseDialogs();
        Stack().ForgetAll();
        spec()->ClearSpecification();
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc = std::make_shared<repLSC>();
        lsc->SetMode(repLSC::kUniversal);
        lsc->InitSelf(1);
        lsc->SetName(QStringLiteral("Chart 1"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(spec()->AddUseCase(useCase));
        Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
        Env().SetPlayMode(mgrEnvironmentMgr::kPlayIn);
        m_window->SetLSC(LSCChartSeam::For(lsc));
        prompts->Clear();
    }

    static std::shared_ptr<repSpecification> spec() { return Singletons::Get<repRepository>().Specification(); }

protected:
    void SetUp() override
    {
        PlayInFixture::SetUp();
        ASSERT_TRUE(m_dir.isValid());
        DrawContext::Install(std::make_shared<ProgramDrawContext>());
        PlayInUi::Install(nullptr);
        // The construct windows stay out of the way; the menus are answered
        // here.
        mgrSubLSCMgr::SetAssistantFactory([this](int kind) { return new FakeAssistant(windows, kind); });
        mgrPropertyMenuMgr::SetPresenter([this](const PropertyMenu& menu) { return chosen(menu.entries); });
        utlMethodHandler::Install(nullptr);

        objects.push_back(lamp);
        for (const char* name : {"Fan", "Door", "Bell"}) {
            auto obj = std::make_shared<repInternalObject>();
            obj->SetID(QStringLiteral("ID20%1").arg(objects.size() + 1, 2, 10, QLatin1Char('0')));
            obj->SetName(QString::fromLatin1(name));
            auto prop = std::make_shared<repProperty>();
            prop->SetID(1);
            prop->SetName(QStringLiteral("State"));
            prop->SetAffects(affects::kUser);
            obj->AddProperty(prop);
            Singletons::Get<repRepository>().Application()->AddIntObject(obj);
            objects.push_back(obj);
        }
        for (const auto& obj : objects) {
            auto blink = std::make_shared<repMethod>();
            blink->SetID(1);
            blink->SetName(QStringLiteral("Blink"));
            obj->AddMethod(blink);
        }

        m_menu = new clsElementMenu(&m_owner);
        m_window = new frmDiagram(ProgramDiagramServices());
        m_window->resize(900, 700);
        NewChart();
    }
    void TearDown() override
    {
        CloseDialogs();
        delete m_window;
        m_window = nullptr;
        utlMethodHandler::Uninstall();
        PlayInUi::Uninstall();
        Done();
        DrawContext::Install(nullptr);
        PlayInFixture::TearDown();
    }

    static void Done() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // What was put to the user other than a file dialog.
    std::string Asked()
    {
        std::string out;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind != PromptRecord::Kind::OpenFile && r.kind != PromptRecord::Kind::SaveFile)
                out += r.text.toStdString() + "\n";
        return out;
    }

private:
    static QByteArray Contents(const QString& path)
    {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }

    void CloseDialogs()
    {
        if (auto* dialog = OpenWindow<dlgAssignment>())
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        if (auto* dialog = OpenWindow<dlgMethodInfo>())
            QTest::mouseClick(dialog->CancelButton(), Qt::LeftButton);
        if (Singletons::Get<mgrConditionMgr>().Editor())
            Singletons::Get<mgrConditionMgr>().Editor()->Cancel();
        Done();
    }

    // The lowest point of the lifeline above the forbidden area: a press
    // there starts a message after the chart's last element.
    std::optional<QPointF> LowestPointOf(const repInstance& instance)
    {
        m_window->RefreshPicture();
        GrpLSC& drawer = m_window->Drawer();
        const float x = 80.0f * float(instance.Position());
        std::optional<QPointF> lowest;
        for (float y = 0; y < 4000; y += 4) {
            const auto hit = drawer.MouseOverElem(x, y, *lsc);
            if (!hit || hit.get() != static_cast<const IgrpElem*>(&instance))
                continue;
            int order = 0;
            bool forbidden = false;
            drawer.GetDisplayOrderByPoint(*lsc, y, order, forbidden);
            if (!forbidden && order == lsc->Elements() + 1)
                lowest = QPointF(x, y);
        }
        return lowest;
    }

    const PropertyMenuEntry* chosen(const std::vector<PropertyMenuEntry>& entries) const
    {
        if (!m_choice)
            return nullptr;
        for (const PropertyMenuEntry& entry : entries) {
            if (!entry.visible)
                continue;
            if (entry.kind == *m_choice)
                return &entry;
            if (const PropertyMenuEntry* inside = chosen(entry.children))
                return inside;
        }
        return nullptr;
    }

    QTemporaryDir m_dir;
    clsFileCommands m_files;
    QWidget m_owner;
    clsElementMenu* m_menu = nullptr;
    frmDiagram* m_window = nullptr;
    std::optional<PropertyMenuEntry::Kind> m_choice;
};

// The assignment dialog synchronized with an object that has no lifeline
// in the chart yet: the lifeline the dialog adds and the assignment each
// have their own ID, and the saved specification opens.
TEST_F(EditingRoundTripTest, AnAssignmentSynchronizedWithANewObjectOpensAgain)
{
    dlgAssignment* dialog = OpenAssignment();
    ASSERT_NE(dialog, nullptr);
    Synchronize(objects[1]);
    const auto line = lsc->GetInstanceByAppObjID(objects[1]->ID());
    ASSERT_NE(line, nullptr);
    FinishAssignment(dialog, true);
    ASSERT_EQ(lsc->Elements(), 3);
    const auto assignment = std::dynamic_pointer_cast<repAssignment>(lsc->Element(3));
    ASSERT_NE(assignment, nullptr);
    EXPECT_NE(assignment->ID(), line->ID());
    EXPECT_EQ(SharedIDs(), std::vector<int>{});

    EXPECT_EQ(RoundTrip(), "");
    ASSERT_EQ(lsc->Elements(), 3);
    EXPECT_EQ(lsc->Element(3)->ElemKind(), ElementKind::Assignment);
}

// A question answered while the running clock ticks, as it does behind a
// modal input box.
class TickingPrompts : public ScriptedPrompts {
public:
    std::optional<QString> InputBox(const QString& prompt, const QString& title, const QString& defaultText) override
    {
        emit Singletons::Get<mgrClockMgr>().ClockTicked();
        return ScriptedPrompts::InputBox(prompt, title, defaultText);
    }
};

// Store > State: the tick recorded while the variable is named takes its
// IDs (the clock's lifeline, its message) before the assignment takes one.
TEST_F(EditingRoundTripTest, AStoredAssignmentTakesItsIDAfterItsVariableIsNamed)
{
    Change(objects[1], QStringLiteral("On"));
    std::unique_ptr<IPromptService> scripted = Prompts::Install(std::make_unique<TickingPrompts>());
    RightClick(objects[1], PropertyMenuEntry::kStoreProperty);
    Prompts::Install(std::move(scripted));
    ASSERT_NE(lsc->GetInstanceByAppObjID(Singletons::Get<repRepository>().Clock()->ID()), nullptr);
    ASSERT_EQ(lsc->Elements(), 5);
    EXPECT_EQ(lsc->Element(4)->ElemKind(), ElementKind::Assignment);
    EXPECT_EQ(SharedIDs(), std::vector<int>{});
    EXPECT_EQ(RoundTrip(), "");
}

// An editing sequence and what it is.
struct EditingCase {
    const char* what;
    std::function<void(EditingRoundTripTest&)> edit;
};

void PrintTo(const EditingCase& c, std::ostream* os)
{
    *os << c.what;
}

const EditingCase kEditingCases[] = {
    {"a time assignment synchronized with the clock, which has no lifeline",
     [](EditingRoundTripTest& t) { t.Assignment({}, true, true); }},
    {"an assignment synchronized with two new objects after a recorded message",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Assignment({t.objects[1], t.objects[2]}, true);
     }},
    {"an assignment cancelled after it added a lifeline, then one kept",
     [](EditingRoundTripTest& t) {
         t.Assignment({t.objects[1]}, false);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Assignment({t.objects[2]}, true);
     }},
    {"a loop and a message inserted while the assignment dialog is open",
     [](EditingRoundTripTest& t) {
         dlgAssignment* dialog = t.OpenAssignment();
         t.Recorder().InsertLoop(false);
         t.Synchronize(t.objects[3]);
         EditingRoundTripTest::FinishAssignment(dialog, true);
         t.Change(t.objects[0], QStringLiteral("Off"));
         t.Recorder().EndLoop();
     }},
    {"a property and a time stored from objects without lifelines",
     [](EditingRoundTripTest& t) {
         t.StoreProperty(t.objects[1], QStringLiteral("Level"));
         t.StoreTime();
         t.StoreProperty(t.objects[2]);
     }},
    {"assertions on new objects, one cancelled after its lifeline was added",
     [](EditingRoundTripTest& t) {
         t.Assertion(t.objects[1], false);
         t.Assertion(t.objects[2], true);
         t.Change(t.objects[1], QStringLiteral("On"));
     }},
    {"a loop and a subchart holding messages of new objects and a tick",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Tick();
         t.Recorder().EndLoop();
         t.Recorder().InsertLoop(true);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Assignment({t.objects[2]}, true);
         t.Recorder().EndLoop();
     }},
    {"an if-then-else on new objects",
     [](EditingRoundTripTest& t) {
         t.IfThen(t.objects[1]);
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Recorder().InsertIfElse();
         t.Assignment({t.objects[3]}, true);
         t.Recorder().EndIfThen();
     }},
    {"method calls between objects without lifelines, one cancelled",
     [](EditingRoundTripTest& t) {
         t.MethodCall(t.objects[0], t.objects[1], false);
         t.MethodCall(t.objects[2], t.objects[3], true);
         t.MethodCall(t.objects[0], t.objects[0], true);
     }},
    {"a message drawn in the chart window while play-in records a new object between the presses",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.DrawMessage(t.objects[0]->ID(), Singletons::Get<repRepository>().User()->ID(),
                       [&t] { t.Change(t.objects[1], QStringLiteral("On")); });
     }},
    {"deleted messages, assignments and lifelines, then the same recorded again",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Assignment({t.objects[1]}, true);
         t.Delete(t.lsc->Element(t.lsc->Elements()));
         t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[1]->ID()));
         t.Assignment({t.objects[1]}, true);
         t.Delete(t.lsc->Element(t.lsc->Elements() - 1));
         t.Change(t.objects[0], QStringLiteral("Off"));
         t.StoreTime();
     }},
    {"a construct deleted and made again with a new object",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Recorder().EndLoop();
         t.Delete(t.lsc->Element(3));
         t.Recorder().InsertLoop(false);
         t.Assignment({t.objects[3]}, true);
         t.Recorder().EndLoop();
     }},
};

class EditingRoundTripCases : public EditingRoundTripTest, public ::testing::WithParamInterface<EditingCase> {};

TEST_P(EditingRoundTripCases, SavedOpenedAndSavedAgainToTheSameText)
{
    GetParam().edit(*this);
    EXPECT_EQ(SharedIDs(), std::vector<int>{});
    EXPECT_EQ(RoundTrip(), "");
}

INSTANTIATE_TEST_SUITE_P(Sequences, EditingRoundTripCases, ::testing::ValuesIn(kEditingCases),
                         [](const ::testing::TestParamInfo<EditingCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// Random editing sequences from a fixed seed, each saved, opened and saved
// again. A failure names the sequence's steps.
TEST_F(EditingRoundTripTest, GeneratedSequencesOpenAgain)
{
    std::mt19937 random(20261217u);
    const auto pick = [&random](int count) { return std::uniform_int_distribution<int>(0, count - 1)(random); };
    const auto object = [&] { return objects[std::size_t(pick(int(objects.size())))]; };
    const QString user = Singletons::Get<repRepository>().User()->ID();
    const auto button = [](bool ok) { return ok ? QStringLiteral("OK") : QStringLiteral("Cancel"); };

    for (int sequence = 0; sequence < 250; ++sequence) {
        NewChart();
        QStringList steps;
        const int length = 2 + pick(10);
        for (int s = 0; s < length; ++s) {
            const int level = Stack().SubLSCLevel();
            switch (pick(14)) {
            case 0:
            case 1: {
                const auto obj = object();
                steps << QStringLiteral("change %1").arg(obj->strName());
                Change(obj, QString::number(pick(3)));
                break;
            }
            case 2:
                steps << QStringLiteral("tick");
                Tick();
                break;
            case 3: {
                const auto obj = object();
                steps << QStringLiteral("store %1").arg(obj->strName());
                StoreProperty(obj);
                break;
            }
            case 4:
                steps << QStringLiteral("store time");
                StoreTime();
                break;
            case 5: {
                // The dialog open while other commands act on the chart.
                dlgAssignment* dialog = OpenAssignment();
                ASSERT_NE(dialog, nullptr);
                const bool time = pick(4) == 0;
                const bool ok = pick(3) != 0;
                QStringList inside;
                if (time) {
                    SynchronizeClock();
                    inside << QStringLiteral("clock");
                }
                for (int n = 1 + pick(3); n > 0; --n) {
                    switch (pick(4)) {
                    case 0:
                        if (Stack().SubLSCLevel() >= 3)
                            break;
                        inside << QStringLiteral("loop");
                        Recorder().InsertLoop(pick(2) == 0);
                        break;
                    case 1:
                        inside << QStringLiteral("tick");
                        Tick();
                        break;
                    default: {
                        const auto obj = object();
                        inside << obj->strName();
                        Synchronize(obj);
                        break;
                    }
                    }
                }
                steps << QStringLiteral("assignment (%1) %2").arg(inside.join(QLatin1Char(' ')), button(ok));
                FinishAssignment(dialog, ok, time);
                // OK refused (nothing left synchronized): Cancel.
                if (dlgAssignment* refused = OpenWindow<dlgAssignment>()) {
                    steps << QStringLiteral("Cancel");
                    FinishAssignment(refused, false);
                }
                break;
            }
            case 6: {
                const auto obj = object();
                const bool ok = pick(3) != 0;
                steps << QStringLiteral("assertion %1 %2").arg(obj->strName(), button(ok));
                Assertion(obj, ok);
                break;
            }
            case 7: {
                if (level >= 3) // the deepest nesting there is
                    break;
                const bool subchart = pick(2) == 0;
                steps << (subchart ? QStringLiteral("subchart") : QStringLiteral("loop"));
                Recorder().InsertLoop(subchart);
                break;
            }
            case 8: {
                if (level >= 3)
                    break;
                const auto obj = object();
                steps << QStringLiteral("if %1").arg(obj->strName());
                IfThen(obj);
                break;
            }
            case 9: {
                const auto current = Stack().CurrentSubLSC();
                if (current && current->ElemKind() == ElementKind::IfThen && pick(2) == 0) {
                    steps << QStringLiteral("else");
                    Recorder().InsertIfElse();
                } else if (level > 0) {
                    steps << QStringLiteral("end");
                    Recorder().EndIfThen();
                }
                break;
            }
            case 10: {
                const auto caller = object();
                const auto callee = object();
                const bool ok = pick(3) != 0;
                steps << QStringLiteral("call %1 %2 %3").arg(caller->strName(), callee->strName(), button(ok));
                MethodCall(caller, callee, ok);
                break;
            }
            case 11: {
                // Drawn from a lifeline there is to the user's, which the
                // recording between the presses may add.
                if (lsc->Instances() == 0 || level > 0)
                    break;
                const QString from = lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID();
                const auto obj = object();
                steps << QStringLiteral("draw from %1 while %2 changes").arg(from, obj->strName());
                DrawMessage(from, user, [&] { Change(obj, QStringLiteral("On")); });
                if (!lsc->GetInstanceByAppObjID(user))
                    steps << QStringLiteral("(no message)");
                break;
            }
            case 12: {
                // An element of the main chart other than the prechart and
                // the end markers, while no construct is being recorded.
                if (level > 0)
                    break;
                std::vector<std::shared_ptr<ILSCElement>> candidates;
                for (int d = 1; d <= lsc->Elements(); ++d) {
                    const auto e = lsc->Element(d);
                    if (e->ElemKind() != ElementKind::PreChart && e->ElemKind() != ElementKind::SubChartEnd)
                        candidates.push_back(e);
                }
                if (candidates.empty())
                    break;
                const auto element = candidates[std::size_t(pick(int(candidates.size())))];
                steps << QStringLiteral("delete element %1").arg(element->ID());
                Delete(element);
                break;
            }
            case 13: {
                if (level > 0 || lsc->Instances() == 0)
                    break;
                const auto line = lsc->Instance(1 + pick(lsc->Instances()));
                steps << QStringLiteral("delete lifeline %1").arg(line->ID());
                Delete(line);
                break;
            }
            }
            ASSERT_FALSE(HasFatalFailure()) << steps.join(QStringLiteral(", ")).toStdString();
        }
        const std::string stepsText = "sequence " + std::to_string(sequence) + ": " +
                                       steps.join(QStringLiteral(", ")).toStdString();
        ASSERT_EQ(SharedIDs(), std::vector<int>{}) << stepsText;
        ASSERT_EQ(RoundTrip(), "") << stepsText;
    }
}

} // namespace
} // namespace korrin::test
