// Charts edited with play-in's and the chart window's own commands open
// again as they were saved: each is saved with File > Save Specification
// As, opened with File > Open Specification and saved again; opening asks
// nothing and refuses nothing, and the two files are the same text. The
// editing covers every way an element enters a chart: recorded panel
// changes and ticks, stored properties and times, the assignment dialog,
// assertions, loops, subcharts, if-then-else, method calls and messages
// drawn in the chart window, with objects that have no lifeline yet, with
// dialogs that add lifelines and are then cancelled, and with deletions.
// The chart window's Delete may come at any step: while play-in records into
// a construct, between a message's two presses and while a dialog is open;
// what an operation in progress held then is let go of, with a word to the
// user, and the specification in memory passes the loader's check after
// every step. So do the explorer's commands (LSC Properties, Open Diagram,
// Delete of a chart or a use case), cursor drags, notes and the Properties
// dialogs of loops and lifelines; after every step each element's owner is
// the construct its place lies in. File > Open Specification and Open
// Workspace may come at any step too, with play-in's dialogs open: nothing
// holds a chart that is not in the work afterwards. Insert Prechart and a
// message drawn at the top come while an element is being made, which then
// stands after what was recorded before it, and messages are drawn above
// the prechart, which stays the chart's first element.
#include "IndexLines.h"
#include "PlayInTestSupport.h"

#include "ChartInvariants.h"
#include "LifelinePoints.h"

#include "application/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "application/repClock.h"
#include "application/repMethod.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/dlgAppObject.h"
#include "core/ItemHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "model/ItemIndex.h"
#include "diagram/DrawContext.h"
#include "diagram/GrpLSC.h"
#include "diagram/mgrDiagramListener.h"
#include "diagram/mgrObjectMapMgr.h"
#include "diagram/ui/clsElementMenu.h"
#include "diagram/ui/frmDiagram.h"
#include "diagram/clsElementEditors.h"
#include "model/ElementKinds.h"
#include "model/OperationHolds.h"
#include "model/SpecificationCheck.h"
#include "model/clsForbiddenHeader.h"
#include "model/repCondition.h"
#include "model/repAssignment.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repMessage.h"
#include "model/repNote.h"
#include "model/repUseCase.h"
#include "playin/mgrConditionMgr.h"
#include "playin/mgrPropertyMenuMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "playin/ui/PlayInUi.h"
#include "playin/ui/dlgAssignment.h"
#include "playin/ui/ElementPropertiesUi.h"
#include "playin/ui/dlgMessage.h"
#include "playin/ui/dlgLoop.h"
#include "playin/ui/dlgMethodInfo.h"
#include "playin/ui/utlMethodHandler.h"
#include "XmlUtil.h"
#include "core/WorkHolders.h"
#include "model/clsCursor.h"
#include "shell/ProgramDrawContext.h"
#include "shell/mgrWorkspaceMgr.h"
#include "shell/ui/clsFileCommands.h"
#include "shell/ui/mgrBrowserMgr.h"

#include <QAbstractButton>
#include <QAction>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <map>
#include <optional>
#include <random>
#include <set>

namespace korrin::test {
namespace {

class EditingRoundTripTest : public PlayInFixture {
public:
    // Random editing sequences `first` to `first + count - 1` of the seed
    // (below).
    void RunGenerated(unsigned long seed, unsigned long first, unsigned long count);
    // Whether RunGenerated also holds the index of item references, after
    // every step, to what reading the whole work afresh answers.
    bool compareIndex = false;
    // For the editing cases.
    using PlayInFixture::Recorder;
    using PlayInFixture::Stack;
    using PlayInFixture::lsc;

    // Deletes what was left for deletion (dialogs that finished).
    static void Done() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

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
        if (!receiver) {
            // Nothing to press on: the user leaves message mode.
            m_window->SetDiagramMode(1);
            return;
        }
        const std::optional<QPointF> second = LowestPointOf(*receiver);
        ASSERT_TRUE(second.has_value());
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, float(second->x()), float(second->y()));
        m_window->SetDiagramMode(1);
        // The new message's properties dialog, answered.
        FinishMessageDialog(true);
    }
    // OK or Cancel in the open Message Properties dialog, if one is open.
    static void FinishMessageDialog(bool ok)
    {
        if (auto* dialog = OpenWindow<dlgMessage>())
            if (auto* button = dialog->findChild<QPushButton*>(ok ? QStringLiteral("cmdOK") : QStringLiteral("cmdCancel")))
                QTest::mouseClick(button, Qt::LeftButton);
        Done();
    }
    // --- Elements kept in their recorded order ----------------------------

    // A label message drawn as DrawMessage draws it, its first press at the
    // top of the sender's lifeline (above the prechart when the chart has
    // one). Nothing when the lifeline has no point there.
    void DrawMessageAtTop(const QString& from, const QString& to, const std::function<void()>& between = {})
    {
        const auto sender = lsc->GetInstanceByAppObjID(from);
        ASSERT_NE(sender, nullptr);
        const std::optional<QPointF> first = TopPointOf(*sender);
        if (!first)
            return;
        m_window->SetDiagramMode(2);
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, float(first->x()), float(first->y()));
        if (between)
            between();
        const auto receiver = lsc->GetInstanceByAppObjID(to);
        const std::optional<QPointF> second = receiver ? LowestPointOf(*receiver) : std::nullopt;
        if (second)
            m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, float(second->x()), float(second->y()));
        m_window->SetDiagramMode(1);
        FinishMessageDialog(true);
    }
    // The chart's elements now, to find the one a step adds.
    std::vector<std::shared_ptr<ILSCElement>> ElementsNow() const
    {
        std::vector<std::shared_ptr<ILSCElement>> now;
        for (int d = 1; d <= lsc->Elements(); ++d)
            now.push_back(lsc->Element(d));
        return now;
    }

    // ------------------------------------------------------------------------

    // A command of the element menu on the element (the menu of the chart
    // window, as a right click opens it).
    void Command(const std::shared_ptr<IgrpElem>& element, const char* item)
    {
        ASSERT_NE(element, nullptr);
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(element);
        m_window->OpenElementMenu(QPoint(), false);
        QAction* action = clsElementMenu::Current()->Item(QString::fromLatin1(item));
        ASSERT_NE(action, nullptr);
        action->trigger();
        Singletons::Get<mgrDiagramListener>().SetCurGrpElem(nullptr);
    }
    void Command(const std::shared_ptr<ILSCElement>& element, const char* item)
    {
        Command(std::dynamic_pointer_cast<IgrpElem>(element), item);
    }
    // The object with the ID dragged onto the chart window at a column.
    void Drop(const QString& id, int column) { m_window->BoardDrop(id, 80.0f * float(column), 40.0f); }
    // The lifeline of the object dragged to the column of another lifeline.
    void DragLifeline(const repInstance& line, int column)
    {
        m_window->RefreshPicture();
        GrpLSC& drawer = m_window->Drawer();
        const float x = 80.0f * float(line.Position());
        for (float y = 0; y < 4000; y += 4) {
            const auto hit = drawer.MouseOverElem(x, y, *lsc);
            if (!hit || hit.get() != static_cast<const IgrpElem*>(&line))
                continue;
            const float to = 80.0f * float(column);
            m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, x, y);
            m_window->BoardMouseMove(frmDiagram::kLeftButton, 0, (x + to) / 2, y);
            m_window->BoardMouseMove(frmDiagram::kLeftButton, 0, to, y);
            m_window->BoardMouseUp(frmDiagram::kLeftButton, 0, to, y);
            return;
        }
    }

    // Play-in's cursor dragged in the chart window to stand before the
    // element at display order `target` (past the last one: at the end).
    void DragCursor(int target)
    {
        Recorder().SetShowCursor(true);
        m_window->RefreshPicture();
        GrpLSC& drawer = m_window->Drawer();
        const float x = 20.0f;
        std::optional<float> from;
        for (float y = 0; y < 4000 && !from; y += 2) {
            const auto hit = drawer.MouseOverElem(x, y, *lsc);
            if (hit && hit->GrpKind() == GrpKind::Cursor)
                from = y;
        }
        std::optional<float> to;
        for (float y = 0; y < 4000 && !to; y += 4) {
            int order = 0;
            bool forbidden = false;
            drawer.GetDisplayOrderByPoint(*lsc, y, order, forbidden);
            if (!forbidden && order == target)
                to = y;
        }
        if (!from || !to)
            return;
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, x, *from);
        m_window->BoardMouseMove(frmDiagram::kLeftButton, 0, x, (*from + *to) / 2);
        m_window->BoardMouseUp(frmDiagram::kLeftButton, 0, x, *to);
    }
    // A note placed on the chart window at a point, its dialog answered.
    void PlaceNote(float x, float y, bool ok)
    {
        m_answerOK = ok;
        m_window->SetDiagramMode(static_cast<int>(DiagramEditMode::AddNote));
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, x, y);
        m_window->SetDiagramMode(static_cast<int>(DiagramEditMode::Normal));
    }
    // The note dragged by its body.
    void DragNote(const repNote& note, float dx, float dy)
    {
        m_window->RefreshPicture();
        const float x = float(note.Left()) + 10.0f;
        const float y = float(note.Top()) + 10.0f;
        m_window->BoardMouseDown(frmDiagram::kLeftButton, 0, x, y);
        m_window->BoardMouseMove(frmDiagram::kLeftButton, 0, x + dx / 2, y + dy / 2);
        m_window->BoardMouseUp(frmDiagram::kLeftButton, 0, x + dx, y + dy);
    }
    // Properties from the element menu, its modal dialog answered OK or
    // Cancel.
    void Properties(const std::shared_ptr<IgrpElem>& element, bool ok)
    {
        m_answerOK = ok;
        Command(element, "pmnuGrpElemProperties");
    }

    // --- The explorer's commands ----------------------------------------------

    // The explorer's tree shows the specification as it is now.
    void ShowInExplorer()
    {
        const auto app = Singletons::Get<repRepository>().Application();
        explorer().ClearApplicationSection(*app);
        explorer().ClearSpecificationSection(*spec());
        explorer().LoadApplication(*app);
        explorer().LoadSpecification(*spec());
    }
    static mgrBrowserMgr& explorer() { return Singletons::Get<mgrBrowserMgr>(); }
    // An item of the pop-up menu of the explorer's node, as a click on the
    // node and a choice in its menu run it.
    void Popup(const QString& key, const char* item)
    {
        mgrBrowserMgr& tree = explorer();
        QTreeWidgetItem* node = tree.Node(key);
        ASSERT_NE(node, nullptr) << key.toStdString();
        tree.TreeNodeClick(node);
        QMenu* menu = tree.PopupMenu(tree.MenuKey());
        ASSERT_NE(menu, nullptr) << key.toStdString();
        auto* action = menu->findChild<QAction*>(QLatin1String(item));
        ASSERT_NE(action, nullptr) << item;
        action->trigger();
    }
    // LSC Properties of the chart: Existential or Universal, then OK.
    void SetMode(const std::shared_ptr<repLSC>& chart, bool existential)
    {
        m_answerOK = true;
        m_existential = existential;
        Popup(chart->ID(), "pmnuLSCProperties");
        m_existential.reset();
    }
    // Delete of the explorer's node, answered Yes.
    void DeleteNode(const QString& key, const char* item)
    {
        prompts->Enqueue(MsgResult::Yes);
        Popup(key, item);
        Done();
    }
    // The use case that holds the chart.
    static std::shared_ptr<repUseCase> UseCaseOf(const repLSC& chart)
    {
        for (int i = 1; i <= spec()->UseCases(); ++i)
            for (int j = 1; j <= spec()->UseCase(i)->LSCs(); ++j)
                if (spec()->UseCase(i)->LSC(j).get() == &chart)
                    return spec()->UseCase(i);
        return nullptr;
    }
    // The chart of the specification that play-in does not record into,
    // made (in a use case of its own) when there is none.
    std::shared_ptr<repLSC> Other()
    {
        for (const auto& chart : spec()->AllLSCs())
            if (chart != lsc)
                return chart;
        return AddChart();
    }
    // A new chart in a new use case, shown in the explorer.
    std::shared_ptr<repLSC> AddChart()
    {
        const int n = ++m_made;
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(repRepository::RepIndex(elem_type::kUseCase, 100 + n));
        useCase->SetName(QStringLiteral("Cases %1").arg(n));
        auto chart = std::make_shared<repLSC>();
        chart->SetMode(repLSC::kUniversal);
        chart->InitSelf(100 + n);
        chart->SetName(QStringLiteral("Chart %1").arg(n));
        useCase->AddLSC(chart);
        spec()->AddUseCase(useCase);
        ShowInExplorer();
        return chart;
    }
    // Play-in records into the chart, shown in the chart window.
    void RecordInto(const std::shared_ptr<repLSC>& chart)
    {
        lsc = chart;
        Env().SetPlayMode(mgrEnvironmentMgr::kPlayIn);
        Recorder().SetCurrentLSC(LSCChartSeam::For(lsc));
        m_window->SetLSC(LSCChartSeam::For(lsc));
    }

    // --- What the work names keeps its items: the object and class dialogs'
    // property and method deletes and adds, Copy and Paste LSC ---------------

    // The Properties of the explorer's node (an object or a class): `inside`
    // runs on its Object Properties dialog, which then closes with OK; a
    // property or method dialog opened inside is answered OK.
    void ObjectDialog(const QString& key, const std::function<void(dlgAppObject&)>& inside)
    {
        m_objectDialog = [inside](QDialog& dialog) {
            auto* object = qobject_cast<dlgAppObject*>(&dialog);
            if (!object)
                return false;
            inside(*object);
            if (auto* ok = dialog.findChild<QAbstractButton*>(QStringLiteral("OKButton")))
                ok->click();
            return true;
        };
        m_answerOK = true;
        Popup(key, repRepository::ElemType(key) == elem_type::kClass ? "pmnuClassProperties" : "pmnuObjectProperties");
        m_objectDialog = nullptr;
        Done();
    }
    // The numbers the work names of the owner's properties (or methods), the
    // owner's own included.
    static std::set<int> NamedNumbers(const IAppObject& owner, AppItemKind kind)
    {
        std::set<int> numbers;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (use.ref.kind == kind && use.ref.item == owner.ID())
                if (const auto n = xml::ParseInt(use.ref.member.trimmed()))
                    numbers.insert(*n);
        const bool property = kind == AppItemKind::Property;
        for (int i = 1; i <= (property ? owner.AppProperties() : owner.AppMethods()); ++i)
            numbers.insert(property ? owner.AppProperty(i)->ID() : owner.AppMethod(i)->ID());
        return numbers;
    }
    // A step of the object and class dialogs: Add, or Delete of a property
    // or a method of an object of the panel or of a class made from one.
    // What the work names stays; a new member takes no number the work
    // names. The step's name goes to `steps`.
    void MemberStep(const std::function<int(int)>& pick, QStringList& steps, std::string& failure)
    {
        const auto app = Singletons::Get<repRepository>().Application();
        std::shared_ptr<IAppObject> owner = objects[std::size_t(pick(int(objects.size())))];
        if (pick(3) == 0) {
            // A class made from the object (Create Class), or one made
            // before.
            if (app->Classes() == 0 || (pick(3) == 0 && app->Classes() < 10)) {
                steps << QStringLiteral("create class of %1").arg(owner->strName());
                m_answerOK = true;
                Popup(owner->ID(), "pmnuObjectCreateClass");
                Done();
            }
            if (app->Classes() == 0)
                return;
            owner = app->Class(1 + pick(app->Classes()));
        }
        const bool property = pick(2) == 0;
        const AppItemKind kind = property ? AppItemKind::Property : AppItemKind::Method;
        const int count = property ? owner->AppProperties() : owner->AppMethods();
        if (count == 0 || pick(2) == 0) {
            const std::set<int> named = NamedNumbers(*owner, kind);
            steps << QStringLiteral("add %1 to %2").arg(property ? "property" : "method", owner->strName());
            ObjectDialog(owner->ID(), [property](dlgAppObject& d) {
                if (auto* add = d.findChild<QAbstractButton*>(property ? QStringLiteral("cmdAddProperty")
                                                                         : QStringLiteral("cmdAddMethod")))
                    add->click();
            });
            const int after = property ? owner->AppProperties() : owner->AppMethods();
            if (after > count) {
                const int number = property ? owner->AppProperty(after)->ID() : owner->AppMethod(after)->ID();
                if (named.count(number) != 0)
                    failure = "the new member of " + owner->strName().toStdString() + " took the number "
                        + std::to_string(number) + ", which the work names";
            }
            return;
        }
        const int row = pick(count);
        const int number = property ? owner->AppProperty(row + 1)->ID() : owner->AppMethod(row + 1)->ID();
        // Named by a holder that does not let go (the clipboard does).
        bool named = false;
        for (const AppItemUse& use : ChartHooks::Get().ItemUses()) {
            const ItemHolders::Holder* holder = ItemHolders::Find(use.holder);
            named = named
                || (use.ref.kind == kind && use.ref.item == owner->ID()
                    && xml::ParseInt(use.ref.member.trimmed()) == number && holder && !holder->release);
        }
        steps << QStringLiteral("delete %1 %2 of %3").arg(property ? "property" : "method").arg(number).arg(owner->strName());
        prompts->Enqueue(MsgResult::Yes);
        ObjectDialog(owner->ID(), [property, row](dlgAppObject& d) {
            auto* list = d.findChild<QListWidget*>(property ? QStringLiteral("lstProps") : QStringLiteral("lstMethods"));
            if (list)
                list->setCurrentRow(row);
            if (auto* del = d.findChild<QAbstractButton*>(property ? QStringLiteral("cmdDelProperty")
                                                                     : QStringLiteral("cmdDelMethod")))
                del->click();
        });
        const bool still = property ? owner->GetPropertyByID(number) != nullptr : owner->GetMethodByID(number) != nullptr;
        // A member that the work names stays.
        if (named && !still)
            failure = "a member the work names was deleted: " + std::to_string(number) + " of "
                + owner->strName().toStdString();
        // The panel's own State and Blink, which the other steps record,
        // come back.
        for (const Members& kept : m_members)
            if (kept.object == owner && !still) {
                if (property && kept.property->ID() == number)
                    kept.object->AddProperty(kept.property);
                if (!property && kept.method->ID() == number)
                    kept.object->AddMethod(kept.method);
            }
    }
    // Copy of a chart of the specification (play-in's own, perhaps with a
    // construct still open), and Paste LSC into a use case: the copy is a
    // chart of its own.
    void PasteStep(const std::function<int(int)>& pick, QStringList& steps, std::string& failure)
    {
        const auto charts = spec()->AllLSCs();
        if (!charts.empty() && (pick(2) == 0 || !Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC())) {
            const auto chart = charts[std::size_t(pick(int(charts.size())))];
            steps << QStringLiteral("copy %1").arg(chart->Name());
            Popup(chart->ID(), "pmnuLSCCopy");
        }
        if (!Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC())
            return;
        // Into a use case of its own (the explorer's steps delete another
        // chart's use case as one that play-in never records into).
        if (spec()->UseCases() >= repSpecification::kMaxUseCases)
            return;
        const auto useCase = NewUseCase();
        steps << QStringLiteral("paste into %1").arg(useCase->Name());
        PasteInto(*useCase, failure);
    }
    // Use Cases > Add Use Case, its dialog answered OK.
    std::shared_ptr<repUseCase> NewUseCase()
    {
        m_answerOK = true;
        Popup(QStringLiteral("Use Cases"), "pmnuAddUseCase");
        Done();
        return spec()->UseCase(spec()->UseCases());
    }
    void PasteInto(const repUseCase& useCase, std::string& failure)
    {
        // The round trip finds play-in's chart by its name: a second copy of
        // one name is not made.
        const QString name = Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC()->Name() + QStringLiteral("(copy)");
        for (const auto& chart : spec()->AllLSCs())
            if (chart->Name() == name)
                return;
        const int before = useCase.LSCs();
        Popup(useCase.ID(), "pmnuUseCasePasteLSC");
        Done();
        if (useCase.LSCs() == before)
            return;
        const auto pasted = useCase.LSC(useCase.LSCs());
        if (pasted->OrigID() != pasted->ID())
            failure = "the pasted chart keeps the OrigID " + pasted->OrigID().toStdString();
    }
    // After the round trip the specification open is another one: the
    // clipboard's chart is pasted into it.
    void PasteIntoAnotherSpecification(QStringList& steps, std::string& failure)
    {
        if (!Singletons::Get<mgrEnvironmentMgr>().ClipBoard().LSC())
            return;
        steps << QStringLiteral("paste into the specification opened");
        PasteInto(*NewUseCase(), failure);
    }
    // The references the work holds that name nothing in the application,
    // a line each: a delete left them.
    static std::string DanglingReferences()
    {
        std::string out;
        const auto app = Singletons::Get<repRepository>().Application();
        for (const AppItemUse& use : ChartHooks::Get().ItemUses())
            if (app->Describe(use.ref).isEmpty())
                out += (use.user + QStringLiteral(": ") + ItemIndex::Label(use.ref)).toStdString() + "\n";
        return out;
    }
    // Each sequence starts from the panel's objects as they were made: the
    // members steps added go, those they deleted come back, the clipboard
    // is empty.
    void RestoreMembers()
    {
        if (m_members.empty())
            for (const auto& obj : objects)
                m_members.push_back({obj, obj->AppProperty(1), obj->AppMethod(1)});
        for (const Members& kept : m_members) {
            for (int i = kept.object->AppProperties(); i >= 1; --i)
                if (kept.object->AppProperty(i) != kept.property)
                    kept.object->DeleteProperty(*kept.object->AppProperty(i));
            for (int i = kept.object->AppMethods(); i >= 1; --i)
                if (kept.object->AppMethod(i) != kept.method)
                    kept.object->DeleteMethod(*kept.object->AppMethod(i));
            if (kept.object->AppProperties() == 0)
                kept.object->AddProperty(kept.property);
            if (kept.object->AppMethods() == 0)
                kept.object->AddMethod(kept.method);
        }
        Singletons::Get<mgrEnvironmentMgr>().ClipBoard().Clear();
    }
    struct Members {
        std::shared_ptr<repInternalObject> object;
        std::shared_ptr<repProperty> property;
        std::shared_ptr<repMethod> method;
    };
    std::vector<Members> m_members;
    // Answers the object dialog (and what it opens) for a member step.
    std::function<bool(QDialog&)> m_objectDialog;

    // --- What the user was told, and what the chart holds -------------------

    // The notices given (information boxes), in order.
    QStringList Notices()
    {
        QStringList out;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::MessageBox && r.icon == MsgIcon::Information)
                out << r.text;
        return out;
    }
    // The reason the loader's own check refuses the specification in
    // memory, or empty.
    static std::string Refusal()
    {
        return SpecificationCheck::Refusal(*spec()).toStdString();
    }
    // The elements of the chart that name a lifeline the chart does not
    // hold (not the very lifeline: one added later may carry its ID),
    // locations on elements it does not hold, and display orders left
    // empty.
    std::string StrayLifelines() const
    {
        std::string out;
        const auto holds = [this](const repInstance* line) {
            for (int c = 1; c <= lsc->Instances(); ++c)
                if (lsc->Instance(c).get() == line)
                    return true;
            return false;
        };
        const auto check = [&](const std::shared_ptr<ILSCElement>& e) {
            if (!e) {
                out += "a display order is empty\n";
                return;
            }
            for (int i = 1; i <= e->Instances(); ++i)
                if (!holds(e->Instance(i).get()))
                    out += "element " + std::to_string(e->ID()) + " names a lifeline the chart lacks\n";
        };
        for (int d = 1; d <= lsc->Elements(); ++d)
            check(lsc->Element(d));
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            check(lsc->Forbidden(d));
        // Every element location of a lifeline lies on an element the
        // chart holds.
        const auto inChart = [this](const ILSCElement* element) {
            for (int d = 1; d <= lsc->Elements(); ++d)
                if (lsc->Element(d).get() == element)
                    return true;
            for (int d = 1; d <= lsc->Forbiddens(); ++d)
                if (lsc->Forbidden(d).get() == element)
                    return true;
            return false;
        };
        for (int c = 1; c <= lsc->Instances(); ++c) {
            const auto line = lsc->Instance(c);
            for (int l = 1; l <= line->Locations(); ++l) {
                const auto location = line->Location(l);
                if (location->LocationKind() == repInstLocation::kElement && !inChart(location->LSCElemPtr()))
                    out += "lifeline " + std::to_string(line->ID()) + " has a location on an element the chart lacks\n";
            }
        }
        return out;
    }
    void Delete(const std::shared_ptr<repSubLSC>& construct)
    {
        Delete(std::static_pointer_cast<ILSCElement>(construct));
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
        ShowInExplorer();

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
            if (lsc->Element(d))
                ++seen[lsc->Element(d)->ID()];
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            if (lsc->Forbidden(d))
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
        const auto app = Singletons::Get<repRepository>().Application();
        for (const auto& obj : m_deleted) {
            app->AddIntObject(obj);
            objects.push_back(obj);
        }
        m_deleted.clear();
        // (An ID the application lacks finds the EngineVariant type.)
        if (const auto found = m_level ? app->GetAppTypeByID(m_level->ID()) : nullptr;
            m_level && (!found || found->ID() != m_level->ID()))
            app->AddAppType(m_level);
        auto useCase = std::make_shared<repUseCase>();
        useCase->SetID(QStringLiteral("ID5001"));
        useCase->SetName(QStringLiteral("Cases"));
        lsc = std::make_shared<repLSC>();
        lsc->SetMode(repLSC::kUniversal);
        lsc->InitSelf(1);
        lsc->SetName(QStringLiteral("Chart 1"));
        useCase->AddLSC(lsc);
        ASSERT_TRUE(spec()->AddUseCase(useCase));
        m_made = 1;
        ShowInExplorer();
        RecordInto(lsc);
        prompts->Clear();
    }

    // --- Open Specification and Open Workspace with play-in's dialogs open --
    //
    // The specification is saved, play-in's dialogs are left open (a loop,
    // the Assignment dialog, the condition editor), and File > Open
    // Specification or Open Workspace opens the saved work over them. The
    // choices come from a stream of their own, so that the other steps of a
    // sequence stay as they were drawn. Afterwards nothing holds a chart
    // that is not in the work, and play-in goes on in the chart of the
    // same name.
    void ReplaceTheWork(std::mt19937& random, QStringList& steps, const std::function<std::string()>& where)
    {
        const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
        const QString specification = QDir(m_dir.path()).filePath(QStringLiteral("work.xml"));
        const QString workspace = QDir(m_dir.path()).filePath(QStringLiteral("work.ews"));
        const auto replaced = lsc;
        prompts->Clear();
        prompts->EnqueueText(specification);
        m_files.SaveSpecAs();
        ASSERT_EQ(Asked(), "") << where();
        if (!QFileInfo::exists(workspace)) {
            // A workspace naming the specification alone, with the options.
            clsWorkSpace named;
            named.SetSpecificationFile(specification);
            ASSERT_EQ(xml::SaveDocument(workspace, mgrWorkspaceMgr::WorkspaceDocument(named, workspace),
                                        xml::WorkFileKind::Workspace),
                      QString());
        }
        QStringList open;
        // Loops and assignments are refused in the forbidden area.
        const bool forbidden = lsc->Cursor()->IsForbidden();
        if (pick(2) == 0 && Stack().SubLSCLevel() < mgrSubLSCMgr::kMaxLevels && !forbidden) {
            open << QStringLiteral("loop");
            Recorder().InsertLoop(pick(2) == 0);
        }
        switch (pick(3)) {
        case 0: {
            if (forbidden)
                break;
            open << QStringLiteral("assignment");
            ASSERT_NE(OpenAssignment(), nullptr) << where();
            Synchronize(objects[std::size_t(pick(int(objects.size())))]);
            break;
        }
        case 1:
            open << QStringLiteral("condition");
            Recorder().InsertAssertion();
            if (Singletons::Get<mgrConditionMgr>().Editor())
                Change(objects[std::size_t(pick(int(objects.size())))], QStringLiteral("On"));
            break;
        default:
            break;
        }
        const bool asWorkspace = pick(2) == 0;
        steps << QStringLiteral("open the %1 with (%2) open")
                     .arg(asWorkspace ? QStringLiteral("workspace") : QStringLiteral("specification"),
                          open.join(QLatin1Char(' ')));
        // Nothing unsaved: the file dialog comes at once.
        Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
        prompts->Clear();
        prompts->EnqueueText(asWorkspace ? workspace : specification);
        if (asWorkspace)
            m_files.OpenWorkspace();
        else
            m_files.OpenUserSpec();
        Done();
        ASSERT_EQ(Asked(), "") << where();
        ASSERT_EQ(OpenWindow<dlgAssignment>(), nullptr) << where();
        ASSERT_EQ(Singletons::Get<mgrConditionMgr>().Editor(), nullptr) << where();
        ASSERT_EQ(OpenWindow<dlgMessage>(), nullptr) << where();
        for (const WorkHolders::Entry& holder : WorkHolders::Current())
            for (const auto& chart : holder.charts)
                ASSERT_NE(spec()->GetLSC(LSCChartSeam::ChartOf(chart).get()), nullptr)
                    << holder.name.toStdString() << " holds a chart not in the work; " << where();
        std::shared_ptr<repLSC> opened;
        for (const auto& chart : spec()->AllLSCs())
            if (chart->Name() == replaced->Name())
                opened = chart;
        ASSERT_NE(opened, nullptr) << where();
        ASSERT_NE(opened, replaced) << where();
        ShowInExplorer();
        RecordInto(opened);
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
        ElementPropertiesUi::Install(nullptr);
        // "Properties" of a condition edits it, as in the program.
        clsElementEditors::Set(GrpKind::Condition, [](const std::shared_ptr<IgrpElem>& element) {
            if (auto condition = std::dynamic_pointer_cast<repCondition>(element))
                Singletons::Get<mgrConditionMgr>().EditCondition(condition);
        });

        // The modal dialogs (LSC Properties, a loop's or a lifeline's
        // Properties, a note's) are answered here.
        m_dialogs.emplace([this](QDialog& dialog) { answer(dialog); });
        clsElementEditors::Set(GrpKind::SubChart, [](const std::shared_ptr<IgrpElem>& element) {
            if (auto construct = std::dynamic_pointer_cast<repSubLSC>(element))
                dlgLoop::ShowProperties(construct, nullptr);
        });
        explorer().InitBrowser(&m_tree);
        // The clipboard names what the charts copied name, as in the program.
        mgrBrowserMgr::JoinItemHolders();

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
        // A type of the work's own, which the Bell's State and the
        // variables stored from it take.
        m_level = std::make_shared<repType>();
        m_level->SetID(repRepository::RepIndex(elem_type::kType, 901));
        m_level->SetName(QStringLiteral("Level"));
        m_level->SetIsOriginal(false);
        Singletons::Get<repRepository>().Application()->AddAppType(m_level);
        objects.back()->AppProperty(1)->SetAppType(m_level);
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
        clsElementEditors::Set(GrpKind::Condition, {});
        clsElementEditors::Set(GrpKind::SubChart, {});
        m_dialogs.reset();
        ElementPropertiesUi::Uninstall();
        PlayInUi::Uninstall();
        Done();
        DrawContext::Install(nullptr);
        mgrBrowserMgr::LeaveItemHolders();
        PlayInFixture::TearDown();
    }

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
    // A modal dialog answered OK or Cancel as the step chose; LSC
    // Properties takes the chosen mode, a note some text.
    void answer(QDialog& dialog)
    {
        if (m_objectDialog && m_objectDialog(dialog))
            return;
        if (m_existential)
            if (auto* option = dialog.findChild<QRadioButton*>(*m_existential ? QStringLiteral("optExistential")
                                                                                : QStringLiteral("optUniversal")))
                option->setChecked(true);
        if (auto* text = dialog.findChild<QTextEdit*>(QStringLiteral("rtbText")); text && text->toPlainText().isEmpty())
            text->setPlainText(QStringLiteral("Note"));
        for (const char* name : m_answerOK ? std::initializer_list<const char*>{"cmdOK", "OKButton"}
                                           : std::initializer_list<const char*>{"cmdCancel", "CancelButton"})
            if (auto* button = dialog.findChild<QAbstractButton*>(QLatin1String(name))) {
                button->click();
                return;
            }
    }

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
        while (OpenWindow<dlgMessage>())
            FinishMessageDialog(false);
        if (Singletons::Get<mgrConditionMgr>().Editor())
            Singletons::Get<mgrConditionMgr>().Editor()->Cancel();
        Done();
    }

    // The lowest point of the lifeline above the forbidden area: a press
    // there starts a message after the chart's last element.
    std::optional<QPointF> LowestPointOf(const repInstance& instance)
    {
        return PointOnLifeline(*m_window, *lsc, instance, lsc->Elements() + 1, true);
    }
    // A point of the lifeline at the chart's top, where a press starts a
    // message at display order 1 (above the prechart when there is one).
    std::optional<QPointF> TopPointOf(const repInstance& instance)
    {
        return PointOnLifeline(*m_window, *lsc, instance, 1, false);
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
    QTreeWidget m_tree;
    std::optional<DialogRunner::HandlerScope> m_dialogs;
    bool m_answerOK = true;
    std::optional<bool> m_existential;
    int m_made = 0;
    // Objects the explorer deleted, given back for the next sequence, and
    // the work's own type.
    std::vector<std::shared_ptr<repInternalObject>> m_deleted;
    std::shared_ptr<repType> m_level;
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

// A message drawn into an if-then being recorded, with a change of the
// panel recorded between its two presses: the if-then's end, outside the
// order until it is closed, goes below both, and the file opens again as
// it was written.
TEST_F(EditingRoundTripTest, AnIfThenGrowsWithAMessageDrawnIntoIt)
{
    Recorder().InsertIfThen();
    clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor();
    ASSERT_NE(editor, nullptr);
    // The panel's change while the condition is edited puts the object's
    // lifeline into the chart.
    Change(objects[1], QStringLiteral("On"));
    editor->Cancel();
    Done();
    ASSERT_GT(lsc->Instances(), 0);
    ASSERT_EQ(Singletons::Get<mgrSubLSCMgr>().SubLSCLevel(), 1);
    const auto ifThen = Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC();
    ASSERT_NE(ifThen, nullptr);
    const QString sender = lsc->Instance(1)->AppObjectID();
    DrawMessage(sender, Singletons::Get<repRepository>().User()->ID(),
                [&] { Change(objects[2], QStringLiteral("On")); });
    int lowest = 0;
    for (int d = ifThen->DisplayOrder() + 1; d <= lsc->Elements(); ++d)
        lowest = std::max(lowest, lsc->Element(d)->Position());
    ASSERT_GT(lowest, ifThen->Position());
    EXPECT_EQ(ifThen->ChartEnd()->Position(), lowest);
    Recorder().EndIfThen();
    EXPECT_EQ(ifThen->ChartEnd()->Position(), lowest);
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(RoundTrip(), "");
}

// An if-then with its condition inside another, deleted from the chart
// window: the condition stood on the if-then's row, so the rows below move
// up by the rows the two took, and the outer end stays below its start.
TEST_F(EditingRoundTripTest, DeletingAnIfThenWithItsConditionMovesTheRowsItTook)
{
    IfThen(objects[1]);
    const auto outer = Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC();
    ASSERT_NE(outer, nullptr);
    IfThen(objects[2]);
    const auto inner = Singletons::Get<mgrSubLSCMgr>().CurrentSubLSC();
    ASSERT_NE(inner, nullptr);
    ASSERT_NE(inner, outer);
    Change(objects[3], QStringLiteral("On"));
    Recorder().EndIfThen();
    Recorder().EndIfThen();
    const int outerEnd = outer->ChartEnd()->Position();
    // The inner if-then's row (its condition's too) and its message's.
    Delete(inner);
    EXPECT_EQ(outer->ChartEnd()->Position(), outerEnd - 2);
    EXPECT_GE(outer->ChartEnd()->Position(), outer->Position());
    EXPECT_EQ(Refusal(), "");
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
    {"a forbidden message deleted while play-in records into a subchart of the prechart, then an if-then",
     [](EditingRoundTripTest& t) {
         // The forbidden list numbers its own places: its deletion must not
         // move the cursor that stands in the main chart.
         t.Recorder().MoveToForbidden();
         t.MethodCall(t.objects[1], t.objects[1], true);
         t.Recorder().InsertPreChart();
         t.Recorder().InsertLoop(true);
         ASSERT_EQ(t.lsc->Forbiddens(), 1);
         t.Delete(t.lsc->Forbidden(1));
         t.IfThen(t.objects[1]);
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

// The chart window's Delete of what an operation in progress holds: the
// operation lets go of it (play-in stops recording into the deleted
// construct, the message being drawn is dropped, the dialog takes the
// lifeline out or closes) and the user is told; the element the operation
// then places names only what the chart holds.
struct HeldCase {
    const char* what;
    std::function<void(EditingRoundTripTest&)> edit;
    const char* told; // the start of the notice
    std::function<void(EditingRoundTripTest&)> expect;
};

void PrintTo(const HeldCase& c, std::ostream* os)
{
    *os << c.what;
}

int CountOf(const repLSC& chart, int kind)
{
    int count = 0;
    for (int d = 1; d <= chart.Elements(); ++d)
        count += chart.Element(d)->Kind() == kind ? 1 : 0;
    return count;
}

const HeldCase kHeldCases[] = {
    {"the loop play-in records into deleted, then End Loop",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Delete(EditingRoundTripTest::Stack().CurrentSubLSC());
         t.Recorder().EndLoop();
         t.Change(t.objects[2], QStringLiteral("On"));
     },
     "The loop that play-in was recording into was deleted",
     [](EditingRoundTripTest& t) {
         EXPECT_EQ(CountOf(*t.lsc, LSCKind::SubChart), 0);
         EXPECT_EQ(CountOf(*t.lsc, LSCKind::Message), 1);
     }},
    {"an empty subchart deleted, then End Subchart",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(true);
         t.Delete(EditingRoundTripTest::Stack().CurrentSubLSC());
         t.Recorder().EndLoop();
     },
     "The subchart that play-in was recording into was deleted",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::SubChart), 0); }},
    {"an outer loop deleted while play-in records into a loop inside it",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Delete(EditingRoundTripTest::Stack().SubLSCAt(1));
         t.Recorder().EndLoop();
         t.Recorder().EndLoop();
     },
     "The loop that play-in was recording into was deleted",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::SubChart), 0); }},
    {"an if-then deleted while play-in records into its else part",
     [](EditingRoundTripTest& t) {
         t.IfThen(t.objects[1]);
         t.Recorder().InsertIfElse();
         t.Change(t.objects[2], QStringLiteral("On"));
         const auto construct = EditingRoundTripTest::Stack().CurrentSubLSC()->PrevBrotherLSC();
         t.Delete(std::static_pointer_cast<ILSCElement>(construct));
         t.Recorder().EndIfThen();
     },
     "The else part that play-in was recording into was deleted",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::IfThen), 0); }},
    {"the only message of the loop play-in records into deleted",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Delete(t.lsc->Element(t.lsc->Elements()));
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Recorder().EndLoop();
     },
     nullptr,
     [](EditingRoundTripTest& t) {
         EXPECT_EQ(CountOf(*t.lsc, LSCKind::SubChart), 1);
         EXPECT_EQ(CountOf(*t.lsc, LSCKind::Message), 1);
     }},
    {"the sender's lifeline deleted between a message's presses",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Change(t.objects[1], QStringLiteral("On"));
         t.DrawMessage(t.objects[0]->ID(), t.objects[1]->ID(),
                       [&t] { t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[0]->ID())); });
     },
     "The message being drawn was dropped",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Message), 1); }},
    {"the sender's lifeline deleted between the presses and its ID taken by another object",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Change(t.objects[1], QStringLiteral("On"));
         t.DrawMessage(t.objects[0]->ID(), t.objects[1]->ID(), [&t] {
             t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[0]->ID()));
             t.Change(t.objects[2], QStringLiteral("On"));
         });
     },
     "The message being drawn was dropped",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Message), 2); }},
    {"a lifeline the open Assignment dialog synchronizes with deleted, then OK",
     [](EditingRoundTripTest& t) {
         dlgAssignment* dialog = t.OpenAssignment();
         t.Synchronize(t.objects[1]);
         t.Synchronize(t.objects[2]);
         t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[1]->ID()));
         EXPECT_EQ(dialog->SyncObjectNames(), QStringList{QStringLiteral("Door")});
         EditingRoundTripTest::FinishAssignment(dialog, true);
     },
     "The Assignment dialog no longer synchronizes with Fan",
     [](EditingRoundTripTest& t) {
         ASSERT_EQ(CountOf(*t.lsc, LSCKind::Assignment), 1);
         const auto assignment = t.lsc->Element(t.lsc->Elements());
         ASSERT_EQ(assignment->Instances(), 1);
         EXPECT_EQ(assignment->Instance(1)->AppObjectID(), t.objects[2]->ID());
     }},
    {"the Assignment dialog's only lifeline deleted and its ID taken by another object, then OK",
     [](EditingRoundTripTest& t) {
         dlgAssignment* dialog = t.OpenAssignment();
         t.Synchronize(t.objects[1]);
         t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[1]->ID()));
         t.Change(t.objects[3], QStringLiteral("On"));
         EditingRoundTripTest::FinishAssignment(dialog, true);
         // OK is refused with nothing synchronized; Cancel.
         if (dlgAssignment* refused = OpenWindow<dlgAssignment>())
             EditingRoundTripTest::FinishAssignment(refused, false);
     },
     "The Assignment dialog no longer synchronizes with Fan",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Assignment), 0); }},
    {"the assignment its Properties dialog edits deleted, then OK",
     [](EditingRoundTripTest& t) {
         t.Assignment({t.objects[1]}, true);
         const auto assignment = t.lsc->Element(t.lsc->Elements());
         t.Command(assignment, "pmnuGrpElemProperties");
         dlgAssignment* dialog = OpenWindow<dlgAssignment>();
         ASSERT_NE(dialog, nullptr);
         QPointer<dlgAssignment> open(dialog);
         t.Delete(assignment);
         if (open && open->isVisible())
             EditingRoundTripTest::FinishAssignment(open, true);
     },
     "The Assignment dialog was closed",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Assignment), 0); }},
    {"a lifeline of the open assertion's sections deleted, then OK",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertAssertion();
         t.Change(t.objects[1], QStringLiteral("On"));
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Delete(t.lsc->GetInstanceByAppObjID(t.objects[1]->ID()));
         clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor();
         ASSERT_NE(editor, nullptr);
         EXPECT_TRUE(editor->Ok());
         EditingRoundTripTest::Done();
     },
     "The condition editor no longer holds the sections of Fan",
     [](EditingRoundTripTest& t) {
         ASSERT_EQ(CountOf(*t.lsc, LSCKind::Condition), 1);
         const auto condition = std::dynamic_pointer_cast<repCondition>(t.lsc->Element(t.lsc->Elements()));
         ASSERT_NE(condition, nullptr);
         ASSERT_EQ(condition->Expression()->Sections(), 1);
         EXPECT_EQ(condition->Expression()->Section(1)->ObjectID(), t.objects[2]->ID());
     }},
    {"the condition its editor edits deleted, then OK",
     [](EditingRoundTripTest& t) {
         t.Assertion(t.objects[1], true);
         const auto condition = t.lsc->Element(t.lsc->Elements());
         t.Command(condition, "pmnuGrpElemProperties");
         ASSERT_NE(Singletons::Get<mgrConditionMgr>().Editor(), nullptr);
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Delete(condition);
         if (clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor())
             editor->Ok();
         EditingRoundTripTest::Done();
     },
     "The condition editor was closed",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Condition), 0); }},
    {"the message its Properties dialog edits deleted, then OK",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[1], QStringLiteral("On"));
         const auto message = t.lsc->Element(t.lsc->Elements());
         t.Command(message, "pmnuGrpElemProperties");
         ASSERT_NE(OpenWindow<dlgMessage>(), nullptr);
         t.Delete(message);
         EditingRoundTripTest::FinishMessageDialog(true);
     },
     "The Message Properties dialog was closed",
     [](EditingRoundTripTest& t) { EXPECT_EQ(CountOf(*t.lsc, LSCKind::Message), 0); }},
};

class HeldByOperationCases : public EditingRoundTripTest, public ::testing::WithParamInterface<HeldCase> {};

TEST_P(HeldByOperationCases, TheOperationLetsGoAndTheFileOpensAgain)
{
    const HeldCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(c.edit(*this));
    EXPECT_EQ(Stack().SubLSCLevel(), 0);
    const QStringList notices = Notices();
    if (c.told) {
        EXPECT_EQ(notices.size(), 1) << Asked();
        if (!notices.isEmpty())
            EXPECT_TRUE(notices.front().startsWith(QString::fromLatin1(c.told))) << notices.front().toStdString();
    } else {
        EXPECT_EQ(notices, QStringList());
    }
    ASSERT_NO_FATAL_FAILURE(c.expect(*this));
    EXPECT_EQ(StrayLifelines(), "");
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(SharedIDs(), std::vector<int>{});
    EXPECT_EQ(RoundTrip(), "");
    EXPECT_EQ(StrayLifelines(), "");
}

INSTANTIATE_TEST_SUITE_P(Deletes, HeldByOperationCases, ::testing::ValuesIn(kHeldCases),
                         [](const ::testing::TestParamInfo<HeldCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// Play-in records into a construct and its cursor is moved out of it (by
// the chart window's Delete of the element it stood before, or by a
// message's press at the chart's bottom), or an assignment's place was fixed
// before a loop opened: what is recorded goes inside the construct, each
// element's owner stays the construct its place lies in, and the file opens
// with the same nesting.
struct OwnerCase {
    const char* what;
    std::function<void(EditingRoundTripTest&)> edit;
};

void PrintTo(const OwnerCase& c, std::ostream* os)
{
    *os << c.what;
}

const OwnerCase kOwnerCases[] = {
    {"the element the cursor stands before deleted while play-in records into an if-then",
     [](EditingRoundTripTest& t) {
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Change(t.objects[1], QStringLiteral("On"));
         const auto second = t.lsc->Element(t.lsc->Elements());
         t.DragCursor(second->DisplayOrder());
         ASSERT_EQ(t.lsc->Cursor()->PositionKind(), clsCursor::kMainBefore);
         ASSERT_EQ(t.lsc->Cursor()->DisplayOrder(), second->DisplayOrder());
         t.IfThen(t.objects[2]);
         const auto ifThen = EditingRoundTripTest::Stack().CurrentSubLSC();
         ASSERT_NE(ifThen, nullptr);
         t.Delete(second);
         t.Change(t.objects[3], QStringLiteral("On"));
         // The if-then still begins with its condition.
         EXPECT_EQ(t.lsc->Element(ifThen->DisplayOrder() + 1)->Kind(), LSCKind::Condition);
         t.Recorder().EndIfThen();
     }},
    {"an assignment whose dialog stayed open while a loop opened, then the prechart around it deleted",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertPreChart();
         t.Change(t.objects[0], QStringLiteral("On"));
         dlgAssignment* dialog = t.OpenAssignment();
         ASSERT_NE(dialog, nullptr);
         t.Recorder().InsertLoop(false);
         t.Synchronize(t.objects[1]);
         EditingRoundTripTest::FinishAssignment(dialog, true);
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Recorder().EndLoop();
         EXPECT_EQ(OwnersFollowPlaces(*t.lsc), "");
         t.Delete(t.lsc->PreChart());
     }},
    {"a message drawn at the chart's bottom while play-in records into a loop of the prechart",
     [](EditingRoundTripTest& t) {
         t.Recorder().InsertPreChart();
         t.Change(t.objects[0], QStringLiteral("On"));
         t.Recorder().InsertLoop(false);
         t.Change(t.objects[1], QStringLiteral("On"));
         t.DrawMessage(t.objects[0]->ID(), t.objects[1]->ID());
         t.Change(t.objects[2], QStringLiteral("On"));
         t.Recorder().EndLoop();
         t.Change(t.objects[3], QStringLiteral("On"));
     }},
};

class OwnerFollowsPlaceCases : public EditingRoundTripTest, public ::testing::WithParamInterface<OwnerCase> {};

TEST_P(OwnerFollowsPlaceCases, TheFileOpensWithTheSameNesting)
{
    ASSERT_NO_FATAL_FAILURE(GetParam().edit(*this));
    EXPECT_EQ(OwnersFollowPlaces(*lsc), "");
    EXPECT_EQ(Refusal(), "");
    EXPECT_EQ(StrayLifelines(), "");
    EXPECT_EQ(RoundTrip(), "");
    EXPECT_EQ(OwnersFollowPlaces(*lsc), "");
}

INSTANTIATE_TEST_SUITE_P(Recording, OwnerFollowsPlaceCases, ::testing::ValuesIn(kOwnerCases),
                         [](const ::testing::TestParamInfo<OwnerCase>& info) {
                             return "Case" + std::to_string(info.index);
                         });

// Random editing sequences, each saved, opened and saved again; the
// specification in memory passes the loader's check after every step. The
// seed, the number of sequences and the first sequence's number come from
// KORRIN_ROUNDTRIP_SEED, KORRIN_ROUNDTRIP_COUNT and KORRIN_ROUNDTRIP_FIRST
// (each sequence draws from the seed and its own number, so one can be run
// again alone). A failure names the sequence and its steps.
unsigned long EnvNumber(const char* name, unsigned long fallback)
{
    const char* text = std::getenv(name);
    if (!text || !*text)
        return fallback;
    char* end = nullptr;
    const unsigned long value = std::strtoul(text, &end, 10);
    return end && *end == '\0' ? value : fallback;
}

void EditingRoundTripTest::RunGenerated(unsigned long seed, unsigned long first, unsigned long count)
{
    std::mt19937 random;
    const auto pick = [&random](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    // The draws of the steps of the object and class dialogs and of Copy and
    // Paste LSC, apart from those of the other steps.
    std::mt19937 indexRandom;
    const std::function<int(int)> indexPick = [&indexRandom](int n) {
        return std::uniform_int_distribution<int>(0, n - 1)(indexRandom);
    };
    const auto object = [&] { return objects[std::size_t(pick(int(objects.size())))]; };
    const QString user = Singletons::Get<repRepository>().User()->ID();
    const auto button = [](bool ok) { return ok ? QStringLiteral("OK") : QStringLiteral("Cancel"); };
    QStringList steps;
    std::function<std::string()> where;

    // The chart window's Delete of a lifeline, an element or a construct
    // (the open ones included), from its element menu.
    const auto deleteSomething = [&] {
        std::vector<std::shared_ptr<IgrpElem>> candidates;
        for (int c = 1; c <= lsc->Instances(); ++c)
            candidates.push_back(lsc->Instance(c));
        for (int d = 1; d <= lsc->Elements(); ++d)
            if (lsc->Element(d)->ElemKind() != ElementKind::SubChartEnd)
                candidates.push_back(std::dynamic_pointer_cast<IgrpElem>(lsc->Element(d)));
        for (int d = 1; d <= lsc->Forbiddens(); ++d)
            candidates.push_back(std::dynamic_pointer_cast<IgrpElem>(lsc->Forbidden(d)));
        for (int n = 1; n <= lsc->Notes(); ++n)
            candidates.push_back(lsc->Note(n));
        if (candidates.empty())
            return;
        const auto target = candidates[std::size_t(pick(int(candidates.size())))];
        if (const auto line = std::dynamic_pointer_cast<repInstance>(target))
            steps << QStringLiteral("delete lifeline %1 (%2)").arg(line->ID()).arg(line->AppObjectID());
        else if (const auto element = std::dynamic_pointer_cast<ILSCElement>(target))
            steps << QStringLiteral("delete element %1 (kind %2)").arg(element->ID()).arg(element->Kind());
        else if (const auto note = std::dynamic_pointer_cast<repNote>(target))
            steps << QStringLiteral("delete note %1").arg(note->ID());
        Delete(target);
    };
    // An element of the main order of one of the kinds, or null.
    const auto someElement = [&](std::initializer_list<int> kinds) -> std::shared_ptr<ILSCElement> {
        std::vector<std::shared_ptr<ILSCElement>> found;
        for (int d = 1; d <= lsc->Elements(); ++d)
            for (int kind : kinds)
                if (lsc->Element(d)->Kind() == kind)
                    found.push_back(lsc->Element(d));
        return found.empty() ? nullptr : found[std::size_t(pick(int(found.size())))];
    };
    // What may happen while a dialog is open: panel input for it, ticks,
    // recordings and deletions in the chart window.
    const auto meanwhile = [&](QStringList& inside, bool synchronize) {
        for (int n = pick(4); n > 0; --n) {
            switch (pick(5)) {
            case 0:
                if (synchronize && Stack().SubLSCLevel() < 3) {
                    inside << QStringLiteral("loop");
                    Recorder().InsertLoop(pick(2) == 0);
                }
                break;
            case 1:
                inside << QStringLiteral("tick");
                Tick();
                break;
            case 2: {
                steps << QStringLiteral("(%1)").arg(inside.join(QLatin1Char(' ')));
                inside.clear();
                deleteSomething();
                break;
            }
            default: {
                const auto obj = object();
                inside << obj->strName();
                if (synchronize)
                    Synchronize(obj);
                else
                    Change(obj, QString::number(pick(3)));
                break;
            }
            }
        }
    };
    const auto finishAssignment = [&](dlgAssignment* dialog, bool time, QStringList& inside) {
        const bool ok = pick(3) != 0;
        steps << QStringLiteral("assignment (%1) %2").arg(inside.join(QLatin1Char(' ')), button(ok));
        FinishAssignment(dialog, ok, time);
        // OK refused (nothing left synchronized, or a dialog closed): Cancel.
        if (dlgAssignment* refused = OpenWindow<dlgAssignment>()) {
            steps << QStringLiteral("Cancel");
            FinishAssignment(refused, false);
        }
    };
    const auto finishCondition = [&](QStringList& inside) {
        clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor();
        if (!editor) {
            steps << QStringLiteral("(editor closed)");
            return;
        }
        const bool ok = pick(3) != 0;
        steps << QStringLiteral("condition (%1) %2").arg(inside.join(QLatin1Char(' ')), button(ok));
        if (!ok || !editor->Ok()) {
            if (Singletons::Get<mgrConditionMgr>().Editor())
                Singletons::Get<mgrConditionMgr>().Editor()->Cancel();
        }
        Done();
    };

    // After a step of the explorer: at most one notice, and play-in of a
    // deleted chart stopped with nothing left open; play-in goes on in
    // another chart.
    const auto afterExplorer = [&](int noticesBefore, bool playedChartGone) {
        ASSERT_LE(Notices().size(), noticesBefore + 1) << where();
        if (!playedChartGone)
            return;
        ASSERT_EQ(Notices().size(), noticesBefore + 1) << where();
        ASSERT_NE(Env().PlayMode(), mgrEnvironmentMgr::kPlayIn) << where();
        ASSERT_EQ(Stack().SubLSCLevel(), 0) << where();
        ASSERT_EQ(OpenWindow<dlgAssignment>(), nullptr) << where();
        ASSERT_EQ(Singletons::Get<mgrConditionMgr>().Editor(), nullptr) << where();
        ASSERT_EQ(OpenWindow<dlgMessage>(), nullptr) << where();
        const auto next = spec()->AllLSCs().empty() ? AddChart() : spec()->AllLSCs().front();
        RecordInto(next);
    };

    // --- Elements kept in their recorded order ---------------------------
    // An element begun after what the chart holds (the Assignment dialog,
    // an assertion's editor or a message between its presses) while Insert
    // Prechart (into a chart that lost its prechart, or moving the cursor)
    // or a message drawn at the top goes in above it: once made, it stands
    // after the element that stood before its place.
    const auto insertAboveAnElementBeingMade = [&] {
        if (lsc->Cursor()->IsForbidden() || Stack().SubLSCLevel() > 0)
            return;
        const int maker = pick(3);
        // A message between its presses meets Insert Prechart alone: the
        // window draws one message at a time.
        const bool prechart = pick(2) == 0 || maker == 2;
        static const char* const kMakers[] = {"assignment", "assertion", "message"};
        steps << QStringLiteral("%1 while %2").arg(QLatin1String(kMakers[maker]),
                                                   prechart ? QStringLiteral("prechart") : QStringLiteral("top message"));
        // Existential and universal again: Insert Prechart then inserts one.
        if (prechart && pick(2) == 0) {
            SetMode(lsc, true);
            SetMode(lsc, false);
        }
        const int place = lsc->GetNextDisplayOrder();
        const auto before = place > 1 ? lsc->Element(place - 1) : nullptr;
        const auto had = ElementsNow();
        const auto obj = object();
        dlgAssignment* dialog = nullptr;
        switch (maker) {
        case 0:
            dialog = OpenAssignment();
            if (!dialog)
                return;
            Synchronize(obj);
            break;
        case 1:
            Recorder().InsertAssertion();
            if (Singletons::Get<mgrConditionMgr>().Editor())
                Change(obj, QStringLiteral("On"));
            break;
        default:
            break;
        }
        const auto insertAbove = [&] {
            if (prechart)
                Recorder().InsertPreChart();
            else if (lsc->Instances() > 0)
                DrawMessageAtTop(lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID(), user);
        };
        const auto made = [&]() -> std::shared_ptr<ILSCElement> {
            for (const auto& e : ElementsNow())
                if (std::find(had.begin(), had.end(), e) == had.end()
                    && e->Kind() == (maker == 0 ? LSCKind::Assignment : maker == 1 ? LSCKind::Condition
                                                                                   : LSCKind::Message)
                    && (maker != 2 || e->DisplayOrder() >= place))
                    return e;
            return nullptr;
        };
        std::shared_ptr<ILSCElement> element;
        if (maker == 2) {
            if (lsc->Instances() == 0)
                return;
            DrawMessage(lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID(), user, insertAbove);
            element = made();
        } else {
            insertAbove();
            if (maker == 0) {
                if ((dialog = OpenWindow<dlgAssignment>()))
                    FinishAssignment(dialog, true);
            } else if (clsConditionEditor* editor = Singletons::Get<mgrConditionMgr>().Editor()) {
                if (!editor->Ok() && Singletons::Get<mgrConditionMgr>().Editor())
                    Singletons::Get<mgrConditionMgr>().Editor()->Cancel();
                Done();
            }
            element = made();
        }
        if (element && before && OperationHolds::InChart(*lsc, *before))
            ASSERT_GT(element->DisplayOrder(), before->DisplayOrder()) << where();
    };
    // A message drawn above the prechart, while the chart may change
    // between its presses: it goes into the prechart.
    const auto drawAboveThePrechart = [&] {
        if (lsc->Instances() == 0)
            return;
        const QString from = lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID();
        const QString to = pick(2) == 0 ? user : lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID();
        const auto obj = object();
        steps << QStringLiteral("draw at the top from %1 to %2 while %3 changes").arg(from, to, obj->strName());
        DrawMessageAtTop(from, to, [&] { Change(obj, QStringLiteral("On")); });
    };
    // ------------------------------------------------------------------------


    // Opening the work over play-in's dialogs draws from a stream of its own.
    std::mt19937 workRandom;
    for (unsigned long sequence = first; sequence < first + count; ++sequence) {
        std::seed_seq sequenceSeed{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(sequence)};
        random.seed(sequenceSeed);
        std::seed_seq workSeed{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(sequence), 0x5EEDu};
        workRandom.seed(workSeed);
        std::seed_seq indexSeed{std::uint32_t(seed), std::uint32_t(seed >> 32), std::uint32_t(sequence), 113u};
        indexRandom.seed(indexSeed);
        NewChart();
        RestoreMembers();
        steps.clear();
        where = [&] {
            return "seed " + std::to_string(seed) + " sequence " + std::to_string(sequence) + ": "
                + steps.join(QStringLiteral(", ")).toStdString();
        };
        const int length = 2 + pick(12);
        for (int s = 0; s < length; ++s) {
            const int level = Stack().SubLSCLevel();
            switch (pick(36)) {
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
                // The dialog open while other commands act on the chart
                // (refused in the forbidden area).
                dlgAssignment* dialog = OpenAssignment();
                if (!dialog) {
                    ASSERT_TRUE(lsc->Cursor()->IsForbidden()) << where();
                    steps << QStringLiteral("assignment refused");
                    break;
                }
                const bool time = pick(4) == 0;
                QStringList inside;
                if (time) {
                    SynchronizeClock();
                    inside << QStringLiteral("clock");
                }
                const auto obj = object();
                inside << obj->strName();
                Synchronize(obj);
                meanwhile(inside, true);
                finishAssignment(dialog, time, inside);
                break;
            }
            case 6: {
                // An assertion, its editor open while the chart changes.
                Recorder().InsertAssertion();
                QStringList inside;
                const auto obj = object();
                inside << obj->strName();
                if (Singletons::Get<mgrConditionMgr>().Editor())
                    Change(obj, QStringLiteral("On"));
                meanwhile(inside, false);
                steps << QStringLiteral("assertion");
                finishCondition(inside);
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
                // (Refused in the forbidden area.)
                if (level >= 3 || lsc->Cursor()->IsForbidden())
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
                // Drawn from a lifeline there is to one there is, or to the
                // user's, which the recording between the presses may add;
                // the chart window's Delete may come between the presses.
                // While a construct is recorded into, the message goes
                // into it.
                if (lsc->Instances() == 0)
                    break;
                const QString from = lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID();
                const QString to = pick(2) == 0 ? user : lsc->Instance(1 + pick(lsc->Instances()))->AppObjectID();
                const auto obj = object();
                const bool deleting = pick(2) == 0;
                steps << QStringLiteral("draw from %1 to %2 while %3 changes%4")
                             .arg(from, to, obj->strName(), deleting ? QStringLiteral(" and") : QString());
                DrawMessage(from, to, [&] {
                    Change(obj, QStringLiteral("On"));
                    if (deleting)
                        deleteSomething();
                });
                break;
            }
            case 12:
            case 13:
            case 14:
                deleteSomething();
                break;
            case 15: {
                // Properties of an assignment: its dialog open while the
                // chart changes.
                const auto assignment = someElement({LSCKind::Assignment});
                if (!assignment)
                    break;
                steps << QStringLiteral("properties of %1").arg(assignment->ID());
                Command(assignment, "pmnuGrpElemProperties");
                dlgAssignment* dialog = OpenWindow<dlgAssignment>();
                if (!dialog)
                    break;
                QStringList inside;
                meanwhile(inside, true);
                if ((dialog = OpenWindow<dlgAssignment>())) {
                    const bool time = dialog->TimeOption()->isChecked();
                    finishAssignment(dialog, time, inside);
                }
                break;
            }
            case 16: {
                // Properties of a condition: the editor open while the
                // chart changes.
                const auto condition = someElement({LSCKind::Condition});
                if (!condition || Singletons::Get<mgrConditionMgr>().Editor())
                    break;
                steps << QStringLiteral("properties of %1").arg(condition->ID());
                Command(condition, "pmnuGrpElemProperties");
                QStringList inside;
                if (Singletons::Get<mgrConditionMgr>().Editor())
                    meanwhile(inside, false);
                finishCondition(inside);
                break;
            }
            case 17: {
                // Properties of a message: the dialog open while the chart
                // changes.
                const auto message = someElement({LSCKind::Message});
                if (!message)
                    break;
                steps << QStringLiteral("properties of %1").arg(message->ID());
                Command(message, "pmnuGrpElemProperties");
                QStringList inside;
                meanwhile(inside, false);
                const bool ok = pick(3) != 0;
                steps << QStringLiteral("message (%1) %2").arg(inside.join(QLatin1Char(' ')), button(ok));
                FinishMessageDialog(ok);
                break;
            }
            case 18: {
                // Temperature, symbolic and break point from the element
                // menu.
                const auto element = someElement({LSCKind::Message, LSCKind::Condition, LSCKind::Assignment});
                if (!element)
                    break;
                static const char* const kItems[] = {"pmnuGrpElemCold", "pmnuGrpElemHot", "pmnuGrpElemSymbolic",
                                                     "pmnuGrpElemExact", "pmnuGrpElemBreak"};
                const char* item = kItems[pick(5)];
                steps << QStringLiteral("%1 on %2").arg(QString::fromLatin1(item)).arg(element->ID());
                Command(element, item);
                break;
            }
            case 19: {
                // A lifeline dragged to another column.
                if (lsc->Instances() < 2)
                    break;
                const auto line = lsc->Instance(1 + pick(lsc->Instances()));
                const int column = 1 + pick(lsc->Instances());
                steps << QStringLiteral("drag lifeline %1 to %2").arg(line->ID()).arg(column);
                DragLifeline(*line, column);
                break;
            }
            case 20: {
                // An if-then whose condition editor sees the chart change.
                if (level >= 3)
                    break;
                const auto obj = object();
                steps << QStringLiteral("if %1 with").arg(obj->strName());
                Recorder().InsertIfThen();
                if (Singletons::Get<mgrConditionMgr>().Editor())
                    Change(obj, QStringLiteral("On"));
                QStringList inside;
                meanwhile(inside, false);
                finishCondition(inside);
                break;
            }
            case 22: {
                // An object, or the user, dragged onto the chart window.
                const bool userDrop = pick(4) == 0;
                const QString id = userDrop ? user : object()->ID();
                const int column = 1 + pick(lsc->Instances() + 1);
                steps << QStringLiteral("drop %1 at %2").arg(id).arg(column);
                Drop(id, column);
                break;
            }
            case 23: {
                // Play-in's cursor to the prechart, the main chart or the
                // forbidden area.
                if (level > 0)
                    break;
                switch (pick(3)) {
                case 0:
                    steps << QStringLiteral("prechart");
                    Recorder().InsertPreChart();
                    break;
                case 1:
                    steps << QStringLiteral("main chart");
                    Recorder().MoveToMainChart();
                    break;
                default:
                    steps << QStringLiteral("forbidden");
                    Recorder().MoveToForbidden();
                    break;
                }
                break;
            }
            case 24: {
                // Forbidden level and scope from the element menu.
                const auto message = someElement({LSCKind::Message});
                if (lsc->Forbiddens() > 0 && pick(2) == 0) {
                    static const char* const kScopes[] = {"pmnuGrpElemForbidLSC", "pmnuGrpElemForbidPre",
                                                          "pmnuGrpElemForbidMain"};
                    const auto forbidden = lsc->Forbidden(1 + pick(lsc->Forbiddens()));
                    const char* item = kScopes[pick(3)];
                    steps << QStringLiteral("%1 on %2").arg(QString::fromLatin1(item)).arg(forbidden->ID());
                    Command(forbidden, item);
                } else if (message) {
                    static const char* const kLevels[] = {"pmnuGrpElemForbidMessage", "pmnuGrpElemForbidBetween",
                                                          "pmnuGrpElemForbidAll"};
                    const char* item = kLevels[pick(3)];
                    steps << QStringLiteral("%1 on %2").arg(QString::fromLatin1(item)).arg(message->ID());
                    Command(message, item);
                }
                break;
            }
            case 25: {
                // LSC Properties: Existential (the prechart goes) or
                // Universal.
                const bool existential = pick(2) == 0;
                steps << (existential ? QStringLiteral("existential") : QStringLiteral("universal"));
                const int before = int(Notices().size());
                SetMode(lsc, existential);
                ASSERT_LE(Notices().size(), before + 1) << where();
                break;
            }
            case 26: {
                // Explorer > another chart > Open Diagram: play-in records
                // into it.
                const auto next = Other();
                steps << QStringLiteral("open %1").arg(next->Name());
                const int before = int(Notices().size());
                Popup(next->ID(), "pmnuLSCDiagram");
                ASSERT_LE(Notices().size(), before + 1) << where();
                ASSERT_EQ(LSCChartSeam::ChartOf(Recorder().CurrentLSC()), next) << where();
                ASSERT_TRUE(Stack().SubLSCLevel() == 0 || Stack().CurrentSubLSC()->RootLSC() == next.get())
                    << where();
                RecordInto(next);
                break;
            }
            case 27: {
                // Explorer > a chart (play-in's or another) > Delete.
                const bool own = pick(2) == 0;
                const auto target = own ? lsc : Other();
                steps << QStringLiteral("explorer delete %1").arg(target->Name());
                const int before = int(Notices().size());
                DeleteNode(target->ID(), "pmnuLSCDelete");
                ASSERT_EQ(spec()->GetLSCByID(target->ID()), nullptr) << where();
                afterExplorer(before, own);
                break;
            }
            case 28: {
                // Explorer > a use case (play-in's chart's or another) >
                // Delete.
                const bool own = pick(2) == 0;
                const auto chart = own ? lsc : Other();
                const auto useCase = UseCaseOf(*chart);
                if (!useCase)
                    break;
                steps << QStringLiteral("explorer delete use case of %1").arg(chart->Name());
                const int before = int(Notices().size());
                DeleteNode(useCase->ID(), "pmnuUseCaseDelete");
                afterExplorer(before, own);
                break;
            }
            case 29: {
                // Play-in's cursor dragged before an element (or to the end).
                const int target = 1 + pick(lsc->Elements() + 1);
                steps << QStringLiteral("drag cursor to %1").arg(target);
                DragCursor(target);
                break;
            }
            case 30: {
                // A note placed (its dialog answered), or one dragged.
                if (lsc->Notes() > 0 && pick(2) == 0) {
                    const auto note = lsc->Note(1 + pick(lsc->Notes()));
                    steps << QStringLiteral("drag note %1").arg(note->ID());
                    DragNote(*note, float(40 * pick(5)), float(40 * pick(5)));
                } else {
                    const bool ok = pick(3) != 0;
                    steps << QStringLiteral("note %1").arg(button(ok));
                    PlaceNote(float(40 + 80 * pick(5)), float(60 + 40 * pick(12)), ok);
                }
                break;
            }
            case 31: {
                // Properties of a loop or subchart (its iterations).
                const auto loop = someElement({LSCKind::SubChart});
                if (!loop)
                    break;
                const bool ok = pick(2) == 0;
                steps << QStringLiteral("properties of loop %1 %2").arg(loop->ID()).arg(button(ok));
                Properties(std::dynamic_pointer_cast<IgrpElem>(loop), ok);
                break;
            }
            case 32: {
                // Properties of a lifeline.
                if (lsc->Instances() == 0)
                    break;
                const auto line = lsc->Instance(1 + pick(lsc->Instances()));
                const bool ok = pick(2) == 0;
                steps << QStringLiteral("properties of lifeline %1 %2").arg(line->ID()).arg(button(ok));
                Properties(line, ok);
                break;
            }
            case 33: {
                // Explorer > an object (not the lamp) or the work's own type
                // > Delete.
                const int before = int(Notices().size());
                if (pick(2) == 0 && objects.size() > 1) {
                    const std::size_t k = 1 + std::size_t(pick(int(objects.size()) - 1));
                    const auto obj = objects[k];
                    steps << QStringLiteral("explorer delete object %1").arg(obj->strName());
                    DeleteNode(obj->ID(), "pmnuObjectDelete");
                    if (!Singletons::Get<repRepository>().Application()->GetIntObjectByID(obj->ID())) {
                        objects.erase(objects.begin() + std::ptrdiff_t(k));
                        m_deleted.push_back(obj);
                    }
                } else {
                    const auto app = Singletons::Get<repRepository>().Application();
                    std::vector<std::shared_ptr<repType>> types;
                    for (int t = 1; t <= app->AppTypes(); ++t)
                        if (app->AppType(t) && !app->AppType(t)->IsOriginal())
                            types.push_back(app->AppType(t));
                    if (types.empty())
                        break;
                    const auto type = types[std::size_t(pick(int(types.size())))];
                    steps << QStringLiteral("explorer delete type %1").arg(type->Name());
                    DeleteNode(type->ID(), "pmnuTypeDelete");
                }
                ASSERT_LE(Notices().size(), before + 1) << where();
                break;
            }
            case 34:
                insertAboveAnElementBeingMade();
                break;
            case 35:
                drawAboveThePrechart();
                break;
            case 21: {
                // Hot or cold editing for what is recorded next.
                const bool hot = pick(2) == 0;
                steps << (hot ? QStringLiteral("hot") : QStringLiteral("cold"));
                Env().SetTemp(hot ? Temperature::Hot : Temperature::Cold);
                break;
            }
            }
            ASSERT_FALSE(HasFatalFailure()) << where();
            if (std::uniform_int_distribution<int>(0, 11)(workRandom) == 0) {
                ReplaceTheWork(workRandom, steps, where);
                ASSERT_FALSE(HasFatalFailure()) << where();
            }
            // Now and then a step of the object and class dialogs, or Copy
            // and Paste LSC, drawn apart so that the steps above stay as
            // they are drawn.
            if (indexPick(5) == 0) {
                std::string failure;
                if (indexPick(2) == 0)
                    MemberStep(indexPick, steps, failure);
                else
                    PasteStep(indexPick, steps, failure);
                ASSERT_FALSE(HasFatalFailure()) << where();
                ASSERT_EQ(failure, "") << where();
            }
            ASSERT_EQ(Refusal(), "") << where();
            ASSERT_EQ(StrayLifelines(), "") << where();
            for (const auto& chart : spec()->AllLSCs())
                ASSERT_EQ(OwnersFollowPlaces(*chart), "") << chart->Name().toStdString() << ": " << where();
            ASSERT_EQ(DanglingReferences(), "") << where();
            if (compareIndex)
                ASSERT_EQ(IndexLines(ItemIndex::Uses()), IndexLines(ItemIndex::UsesReadAfresh())) << where();
        }
        Env().SetTemp(Temperature::Cold);
        ASSERT_EQ(SharedIDs(), std::vector<int>{}) << where();
        ASSERT_EQ(RoundTrip(), "") << where();
        {
            std::string failure;
            PasteIntoAnotherSpecification(steps, failure);
            ASSERT_EQ(failure, "") << where();
            ASSERT_EQ(Refusal(), "") << where();
            for (const auto& chart : spec()->AllLSCs())
                ASSERT_EQ(OwnersFollowPlaces(*chart), "") << chart->Name().toStdString() << ": " << where();
            ASSERT_EQ(DanglingReferences(), "") << where();
            if (compareIndex)
                ASSERT_EQ(IndexLines(ItemIndex::Uses()), IndexLines(ItemIndex::UsesReadAfresh())) << where();
        }
    }
}

TEST_F(EditingRoundTripTest, GeneratedSequencesOpenAgain)
{
    RunGenerated(EnvNumber("KORRIN_ROUNDTRIP_SEED", 20261217ul), EnvNumber("KORRIN_ROUNDTRIP_FIRST", 0ul),
                 EnvNumber("KORRIN_ROUNDTRIP_COUNT", 250ul));
}

// The index of item references, kept part by part between questions,
// answers after every step of the generated sequences (play-in's
// recordings and dialogs, the chart window's deletes, drags and notes, the
// explorer's commands, files opened, the object and class dialogs, Copy and
// Paste LSC) what reading the whole work afresh answers.
TEST_F(EditingRoundTripTest, TheIndexKeptAnswersAsTheWholeWorkReadAfreshAfterEveryStep)
{
    compareIndex = true;
    RunGenerated(EnvNumber("KORRIN_INDEX_SEED", 20261217ul), EnvNumber("KORRIN_INDEX_FIRST", 0ul),
                 EnvNumber("KORRIN_INDEX_COUNT", 250ul));
}

// Sequences long random runs found failing, kept as they were drawn: a
// forbidden element deleted while the cursor stood in the main chart.
TEST_F(EditingRoundTripTest, SequencesLongRunsFoundOpenAgain)
{
    const struct {
        unsigned long seed;
        unsigned long sequence;
    } found[] = {{8204, 1727}, {20261217001, 92241}, {20261217002, 39424}};
    for (const auto& f : found) {
        SCOPED_TRACE(std::to_string(f.seed) + "/" + std::to_string(f.sequence));
        RunGenerated(f.seed, f.sequence, 1);
    }
}

} // namespace
} // namespace korrin::test
