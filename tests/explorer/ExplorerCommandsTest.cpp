// The explorer's commands, run through the same entry points as the
// pop-up menus, with their dialogs and prompts answered by the test.
#include "ExplorerFixture.h"

#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repType.h"
#include "model/clsCursor.h"
#include "model/clsLSCAssumption.h"
#include "model/repAssumption.h"
#include "application/repConfiguration.h"
#include "model/repSubLSC.h"
#include "core/IChartSeam.h"
#include "model/LSCChartSeam.h"
#include "core/mgrEnvironmentMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/ui/dlgLSC.h"

#include <QFile>
#include <QAbstractButton>
#include <QTreeWidget>

#include <functional>
#include <vector>
#include <QLineEdit>
#include <QMenu>
#include <QRadioButton>

namespace korrin::test {
namespace {

using ExplorerCommandsTest = ExplorerFixture;

// The commands share one counter but use it differently. Scenario recs take its value and then
// raise it: from 4 they get 4 and 5 and leave 6. A use case raises it first and takes 7.
TEST_F(ExplorerCommandsTest, NodeCountingFollowsEachKind)
{
    answerOK();
    explorer().SetLastNodeID(4);
    explorer().newScenarioRec();
    explorer().newScenarioRec();
    EXPECT_EQ(children("Scenario Recs"), (QStringList{"ID8004", "ID8005"}));
    EXPECT_EQ(text("ID8005"), QStringLiteral("ScenarioRec5"));
    EXPECT_EQ(explorer().GetLastNodeID(), 6);

    explorer().newUseCase();
    EXPECT_EQ(children("Use Cases"), QStringList{"ID5007"});
    EXPECT_EQ(text("ID5007"), QStringLiteral("UseCase7"));
    ASSERT_EQ(spec()->UseCases(), 1);
    // The two scenario recs opened no dialog, so the use case's is the only one recorded.
    EXPECT_EQ(dialogs, QStringList{"Use Case Properties"});

    select("ID5007");
    explorer().NewHLSC(); // takes 7, then raises
    // Number 7 is now used by both the use case and its HLSC. The IDs still differ, because the
    // digits before the number depend on the kind of element: ID5007 and ID7007.
    EXPECT_EQ(children("ID5007"), QStringList{"ID7007"});
    EXPECT_EQ(text("ID7007"), QStringLiteral("HLSC7"));
    EXPECT_EQ(mgrBrowserMgr::ImageOf(explorer().Node("ID7007")), 5);
    EXPECT_EQ(explorer().GetLastNodeID(), 8);
    EXPECT_TRUE(prompts->Records().empty());
}

// The limit applies to the number an element would get, not to the counter. At 999 a use case
// would need 1000 and is refused, while a scenario rec can still take 999 itself.
TEST_F(ExplorerCommandsTest, NoNumberAbove999IsHandedOut)
{
    answerOK();
    explorer().SetLastNodeID(999);
    explorer().newUseCase();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // The refusal comes before anything is made: no use case, no node, no dialog, and the counter
    // stays where it was.
    EXPECT_EQ(spec()->UseCases(), 0);
    EXPECT_TRUE(children("Use Cases").isEmpty());
    EXPECT_EQ(explorer().GetLastNodeID(), 999);
    EXPECT_TRUE(dialogs.isEmpty());

    explorer().newScenarioRec(); // numbered 999 itself: allowed
    EXPECT_EQ(children("Scenario Recs"), QStringList{"ID8999"});
    explorer().newScenarioRec(); // 1000: refused
    EXPECT_EQ(children("Scenario Recs"), QStringList{"ID8999"});
    EXPECT_EQ(prompts->Records().size(), 2u);
}

// The "Add ..." commands of the explorer, with what each creates, for the
// tests of Cancel and of empty names.
struct Creator {
    // Noun for the element. It labels failures and also has to match the wording of the dialog's
    // message "The ... needs a name.", so it is not free text.
    const char* what;
    const char* folder; // the node selected first
    std::function<void()> add;
    // Reads the number of elements from the model, not from the tree, so that tests can compare
    // both.
    std::function<int()> count;
};

// Builds the table for the tests below. The last entry selects ID5001, so use case 1 must have
// been added and the specification loaded into the explorer before the table is walked.
std::vector<Creator> creators(const std::shared_ptr<repUseCase>& useCase)
{
    auto& e = Singletons::Get<mgrBrowserMgr>();
    // Fetches the application anew on each call. The counting functions below copy this helper,
    // because they outlive the function and a reference to a local would dangle.
    auto app = [] { return Singletons::Get<repRepository>().Application(); };
    return {
        {"type", "Types", [&e] { e.NewType(); }, [app] { return app()->AppTypes(); }},
        {"use case", "Use Cases", [&e] { e.newUseCase(); },
         [] { return Singletons::Get<repRepository>().Specification()->UseCases(); }},
        {"object", "Internal Objects", [&e] { e.newInternalObject(); }, [app] { return app()->IntObjects(); }},
        {"class", "Classes", [&e] { e.newClass(); }, [app] { return app()->Classes(); }},
        {"LSC", "ID5001", [&e] { e.NewLSC(); }, [useCase] { return useCase->LSCs(); }},
    };
}

// Cancels each Add dialog in turn and checks that neither the model nor the tree has changed.
TEST_F(ExplorerCommandsTest, CancelOfAnAddCreatesNothing)
{
    auto useCase = addUseCase(1);
    // Builds the node ID5001 from the use case added above. Without it the LSC entry would have
    // nothing to select.
    explorer().LoadSpecification(*spec());
    answerCancel();
    for (const Creator& c : creators(useCase)) {
        select(QLatin1String(c.folder));
        const int before = c.count();
        // Counted besides the folder's children, to notice a node that was put at the top level
        // instead of in its folder.
        const int nodes = explorer().TreeView()->topLevelItemCount();
        const QStringList under = children(QLatin1String(c.folder));
        c.add();
        EXPECT_EQ(c.count(), before) << c.what;
        EXPECT_EQ(children(QLatin1String(c.folder)), under) << c.what;
        EXPECT_EQ(explorer().TreeView()->topLevelItemCount(), nodes) << c.what;
    }
    // One dialog for each of the five creators. This shows that the commands really got as far as
    // their dialogs and did not stop earlier.
    EXPECT_EQ(dialogs.size(), 5);
}

TEST_F(ExplorerCommandsTest, EveryAddDialogOpensWithTheFocusInItsNameBox)
{
    auto useCase = addUseCase(1);
    explorer().LoadSpecification(*spec());
    for (const Creator& c : creators(useCase)) {
        QString focused;
        // Runs while the dialog is open, which is the one moment its focus can be read. It then
        // has to close the dialog, so that add() can return.
        onDialog = [&focused](QDialog& d) {
            focused = d.focusWidget() ? d.focusWidget()->objectName() : QStringLiteral("<none>");
            press(d, "cmdCancel");
        };
        select(QLatin1String(c.folder));
        c.add();
        EXPECT_EQ(focused, QStringLiteral("txtName")) << c.what;
    }
}

// Enters a name made of blanks and clicks OK. The dialog has to warn, stay open and put the focus
// back on the name box, and leaving it afterwards must create nothing.
TEST_F(ExplorerCommandsTest, AnEmptyNameIsRefusedAndTheDialogStaysOpen)
{
    auto useCase = addUseCase(1);
    explorer().LoadSpecification(*spec());
    for (const Creator& c : creators(useCase)) {
        bool stayedOpen = false;
        onDialog = [&stayedOpen](QDialog& d) {
            auto* name = d.findChild<QLineEdit*>(QStringLiteral("txtName"));
            // An ASSERT inside the handler leaves the handler alone, not the test. In that case
            // stayedOpen remains false, and the check after add() fails with the creator's name.
            ASSERT_NE(name, nullptr);
            // Three spaces and not an empty text: blanks alone do not count as a name.
            name->setText(QStringLiteral("   "));
            auto* ok = d.findChild<QAbstractButton*>(QStringLiteral("cmdOK"));
            // The dialogs do not agree on the name of their OK button, so the second name is tried
            // when the first is not found.
            if (!ok)
                ok = d.findChild<QAbstractButton*>(QStringLiteral("OKButton"));
            ASSERT_NE(ok, nullptr);
            ok->click();
            // Read directly after the click, because the dialog is closed once the handler has
            // returned.
            stayedOpen = d.isVisible();
            EXPECT_EQ(d.focusWidget(), name);
        };
        select(QLatin1String(c.folder));
        const int before = c.count();
        // Drops the warnings of earlier passes, so that the expected single record belongs to this
        // creator.
        prompts->Clear();
        c.add();
        EXPECT_TRUE(stayedOpen) << c.what;
        ASSERT_EQ(prompts->Records().size(), 1u) << c.what;
        // Compares the beginning only, so the message may go on after this sentence.
        EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("The %1 needs a name.").arg(QLatin1String(c.what))))
            << prompts->Last().text.toStdString();
        EXPECT_EQ(c.count(), before) << c.what; // closed without OK: nothing made
    }
}

// A number is used up only if the chart is really created. The cancelled attempt returns nullptr
// and restores the counter, so the next chart gets the number that the first would have had.
TEST_F(ExplorerCommandsTest, ACancelledAddLSCGivesItsNumberBack)
{
    addUseCase(1);
    explorer().LoadSpecification(*spec());
    select("ID5001");
    const int counter = explorer().GetLastNodeID();

    answerCancel();
    EXPECT_EQ(explorer().NewLSC(), nullptr);
    EXPECT_EQ(explorer().GetLastNodeID(), counter);
    EXPECT_EQ(spec()->UseCase(1)->LSCs(), 0);

    answerOK();
    const std::shared_ptr<repLSC> lsc = explorer().NewLSC();
    ASSERT_NE(lsc, nullptr);
    // Both the ID and the default name come from the counter plus one. With a counter of 1 the
    // chart would be ID6002, named LSC2.
    EXPECT_EQ(lsc->ID(), repRepository::RepIndex(elem_type::kChart, counter + 1));
    EXPECT_EQ(lsc->Name(), QStringLiteral("LSC%1").arg(counter + 1));
    EXPECT_EQ(children("ID5001"), QStringList{lsc->ID()});
    // Universal: the cursor stands at the end of the prechart.
    ASSERT_NE(lsc->PreChart(), nullptr);
    EXPECT_EQ(lsc->Cursor()->PositionKind(), clsCursor::kMainBefore);
    EXPECT_EQ(dialogs, (QStringList{"LSC Properties", "LSC Properties"}));
}

TEST_F(ExplorerCommandsTest, AnExistentialNewChartHasNoPrechart)
{
    addUseCase(1);
    explorer().LoadSpecification(*spec());
    select("ID5001");
    onDialog = [](QDialog& d) {
        // Changes the mode in the dialog, before the new chart is finished. What is chosen here
        // decides whether it has a prechart and where its cursor starts.
        d.findChild<QRadioButton*>(QStringLiteral("optExistential"))->setChecked(true);
        press(d, "cmdOK");
    };
    const std::shared_ptr<repLSC> lsc = explorer().NewLSC();
    ASSERT_NE(lsc, nullptr);
    EXPECT_EQ(lsc->Mode(), repLSC::kExistential);
    EXPECT_EQ(lsc->PreChart(), nullptr);
    // Without a prechart the cursor starts at the end of the main chart, and not before it as for
    // a universal chart.
    EXPECT_EQ(lsc->Cursor()->PositionKind(), clsCursor::kMainEnd);
}

TEST_F(ExplorerCommandsTest, TheChartDialogWritesOnlyOnOK)
{
    auto lsc = std::make_shared<repLSC>();
    ASSERT_TRUE(lsc->InitSelf(3));
    // Set to symbolic on purpose. The value survives the cancelled dialog and is replaced by exact
    // on OK, which makes the moment of writing visible.
    lsc->SetTraceKind(repLSC::kTraceSymbolic);

    // Renamed, then closed by the close box: Cancel.
    onDialog = [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Renamed"));
        d.close();
    };
    EXPECT_FALSE(dlgLSC::Edit(lsc));
    EXPECT_EQ(lsc->Name(), QStringLiteral("LSC3"));
    EXPECT_EQ(lsc->TraceKind(), repLSC::kTraceSymbolic);

    // The translation toggles the height.
    onDialog = [](QDialog& d) {
        // The cast relies on dlgLSC being the dialog that Edit opens. This handler must not serve
        // other dialogs.
        auto& dialog = static_cast<dlgLSC&>(d);
        EXPECT_EQ(dialog.HeightTwips(), 3900);
        press(d, "cmdTranslate");
        // Opening the translation adds 4440 twips, from 3900 to 8340, and the second click takes
        // the same amount away.
        EXPECT_EQ(dialog.HeightTwips(), 8340);
        EXPECT_EQ(d.findChild<QAbstractButton*>(QStringLiteral("cmdTranslate"))->text(),
                  QStringLiteral("Hide Translation >>"));
        press(d, "cmdTranslate");
        EXPECT_EQ(dialog.HeightTwips(), 3900);
        d.findChild<QRadioButton*>(QStringLiteral("optExistential"))->setChecked(true);
        press(d, "cmdOK");
    };
    EXPECT_TRUE(dlgLSC::Edit(lsc));
    // The test did not touch the trace setting in the dialog, yet OK writes it: the chart was
    // symbolic before.
    EXPECT_EQ(lsc->TraceKind(), repLSC::kTraceExact);
    EXPECT_EQ(lsc->Mode(), repLSC::kExistential);
    // Confirming the existential mode leaves the chart without a prechart.
    EXPECT_EQ(lsc->PreChart(), nullptr);
}

TEST_F(ExplorerCommandsTest, CopyPasteTakesTheChartAtPasteTime)
{
    addUseCase(1, {2});
    addUseCase(3);
    explorer().LoadSpecification(*spec());
    select("ID5003");
    explorer().PasteLSC(); // empty clipboard
    EXPECT_TRUE(children("ID5003").isEmpty());
    // Read after the paste from the empty clipboard. The pasted charts are numbered from here.
    const int counter = explorer().GetLastNodeID();

    select("ID6002");
    explorer().CopyLSC();
    // Renamed between Copy and Paste. Since the pasted chart is called Gate(copy), the clipboard
    // refers to the chart itself and its content is read when pasting.
    spec()->GetLSCByID("ID6002")->SetName(QStringLiteral("Gate"));
    select("ID5003");
    explorer().PasteLSC();
    // Pasting does not empty the clipboard, and the second copy lands in the same use case without
    // a new selection.
    explorer().PasteLSC();
    const QString first = repRepository::RepIndex(elem_type::kChart, counter + 1);
    const QString second = repRepository::RepIndex(elem_type::kChart, counter + 2);
    EXPECT_EQ(children("ID5003"), (QStringList{first, second}));
    EXPECT_EQ(text(first), QStringLiteral("Gate(copy)"));
    // Both copies carry the same name. They are told apart by their IDs alone.
    EXPECT_EQ(spec()->GetLSCByID(second)->Name(), QStringLiteral("Gate(copy)"));
}

TEST_F(ExplorerCommandsTest, DeletingChartsClosesThemAndSelectsTheParent)
{
    auto useCase = addUseCase(1, {2, 3, 4});
    explorer().LoadSpecification(*spec());
    auto seam = LSCChartSeam::For(spec()->GetLSCByID("ID6003"));
    // Makes ID6003 the current chart, so that its deletion also has to close it.
    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(seam);

    select("ID6002");
    // Answering No must leave the use case with its three charts.
    prompts->Enqueue(MsgResult::No);
    explorer().DeleteLSC();
    EXPECT_EQ(useCase->LSCs(), 3);

    select("ID6003");
    // The name contains an ampersand, which has to reach the message unchanged.
    spec()->GetLSCByID(QStringLiteral("ID6003"))->SetName(QStringLiteral("Brew & serve"));
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteLSC();
    // The design's question comes first, then the chart it is about.
    EXPECT_EQ(prompts->Last().text,
              QStringLiteral("Are you sure you want to delete this LSC?\r\n\r\nLSC: Brew & serve"));
    EXPECT_EQ(useCase->LSCs(), 2);
    EXPECT_EQ(children("ID5001"), (QStringList{"ID6002", "ID6004"}));
    // The deleted chart may not remain current, or the sequence manager would go on working with a
    // chart that no longer belongs to the specification.
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("ID5001"));

    Singletons::Get<mgrSequenceMgr>().SetCurrentLSC(LSCChartSeam::For(spec()->GetLSCByID("ID6004")));
    prompts->Enqueue(MsgResult::Yes);
    // No select() is needed: the previous deletion left the parent use case selected, and this
    // command works on the selection.
    explorer().DeleteUseCase();
    EXPECT_EQ(spec()->UseCases(), 0);
    EXPECT_EQ(explorer().Node("ID5001"), nullptr);
    // Deleting the use case takes its remaining chart along, and since that chart was current, it
    // is closed as well.
    EXPECT_EQ(explorer().Node("ID6004"), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("Use Cases"));
}

// Walks through creation and deletion, where the selected node decides the result: the folder
// gives a top-level object, an object gives a sub-object, and a sub-object gives a refusal.
// Objects nest at most two levels deep by this command.
TEST_F(ExplorerCommandsTest, InternalObjectCommandsAndTheirRefusals)
{
    answerOK();
    select("Internal Objects");
    explorer().newInternalObject();
    ASSERT_EQ(app()->IntObjects(), 1);
    const QString top = app()->IntObject(1)->ID();
    EXPECT_EQ(children("Internal Objects"), QStringList{top});
    EXPECT_EQ(explorer().SelectedKey(), top);

    // The object just created has become the selection, so the same command now creates below it.
    explorer().newInternalObject(); // a sub-object of the selected one
    ASSERT_EQ(app()->IntObjects(), 2);
    const QString sub = app()->IntObject(2)->ID();
    EXPECT_EQ(children(top), QStringList{sub});
    EXPECT_EQ(app()->IntObject(2)->OwnerObject(), app()->IntObject(1));

    explorer().newInternalObject(); // under a sub-object: refused
    EXPECT_EQ(app()->IntObjects(), 2);
    EXPECT_TRUE(prompts->Last().text.startsWith(
        QStringLiteral("Sub objects may be added only to high level objects!\r\n\r\nObject: ")))
        << prompts->Last().text.toStdString();
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);

    // Edit > New > "Internal Object" with a chart selected: top level.
    explorer().AddNode("Use Cases", "ID5001", "UseCase1", 8, "Use Case");
    select("ID5001");
    explorer().newInternalObject();
    EXPECT_EQ(children("Internal Objects").size(), 2);

    // Cancelled dialog: nothing.
    answerCancel();
    select("Internal Objects");
    explorer().newInternalObject();
    // Three objects by now: the first one, its sub-object and the one created with ID5001
    // selected. The cancelled dialog added none.
    EXPECT_EQ(app()->IntObjects(), 3);

    // An owner cannot be deleted; its sub-object can, and the parent is selected.
    select(top);
    // Yes is ready as an answer, but it does not help: an object that still has sub-objects stays.
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteIntObject();
    EXPECT_EQ(app()->IntObjects(), 3);
    select(sub);
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteIntObject();
    EXPECT_EQ(app()->IntObjects(), 2);
    EXPECT_EQ(explorer().Node(sub), nullptr);
    EXPECT_EQ(explorer().SelectedKey(), top);
}

// A drop has to change the ownership in the model and the position in the tree together, so both
// are checked after each move. Refused drops return false and leave both as they were.
TEST_F(ExplorerCommandsTest, DropsMoveObjectsButNeverUnderThemselves)
{
    auto a = addObject(QStringLiteral("A"));
    auto b = addObject(QStringLiteral("B"));
    auto c = addObject(QStringLiteral("C"));
    // Puts B below A before the application is loaded, so that the tree is built with B as a
    // sub-object.
    ASSERT_TRUE(a->AddIntObject(b, false));
    explorer().LoadApplication(*app());

    // Onto itself or its own sub-object: refused, nothing changes.
    EXPECT_FALSE(explorer().DropNode(a->ID(), explorer().Node(a->ID())));
    // If A went below its own sub-object B, the two would own each other and neither could be
    // reached from the folder any more.
    EXPECT_FALSE(explorer().DropNode(a->ID(), explorer().Node(b->ID())));
    EXPECT_EQ(b->OwnerObject(), a);
    EXPECT_EQ(a->OwnerObject(), nullptr);
    EXPECT_EQ(children(a->ID()), QStringList{b->ID()});

    // A top-level object onto another: its last sub-object.
    EXPECT_TRUE(explorer().DropNode(c->ID(), explorer().Node(a->ID())));
    EXPECT_EQ(c->OwnerObject(), a);
    EXPECT_EQ(children(a->ID()), (QStringList{b->ID(), c->ID()}));
    // A sub-object onto the folder: top level again.
    EXPECT_TRUE(explorer().DropNode(b->ID(), explorer().Node("Internal Objects")));
    EXPECT_EQ(b->OwnerObject(), nullptr);
    // C is the one left below A.
    EXPECT_EQ(a->IntObjects(), 1);
    // B is appended behind A and does not return to an earlier position.
    EXPECT_EQ(children("Internal Objects"), (QStringList{a->ID(), b->ID()}));
    // Anything else changes nothing.
    EXPECT_FALSE(explorer().DropNode("Classes", explorer().Node(a->ID())));
    EXPECT_FALSE(explorer().DropNode(a->ID(), explorer().Node("Use Cases")));
}

TEST_F(ExplorerCommandsTest, DroppingAChartMovesItToTheEndOfTheTargetUseCase)
{
    auto one = addUseCase(1, {2, 3});
    auto four = addUseCase(4, {5});
    explorer().LoadSpecification(*spec());
    // Dropping a chart on the use case it already belongs to is a valid move: 2, 3 becomes 3, 2.
    EXPECT_TRUE(explorer().DropNode("ID6002", explorer().Node("ID5001"))); // its own: to the end
    EXPECT_EQ(children("ID5001"), (QStringList{"ID6003", "ID6002"}));
    // Charts are counted from 1, so LSC(2) is the last of the two. The model has the same order as
    // the tree.
    EXPECT_EQ(one->LSC(2)->ID(), QStringLiteral("ID6002"));
    EXPECT_TRUE(explorer().DropNode("ID6003", explorer().Node("ID5004")));
    EXPECT_EQ(children("ID5004"), (QStringList{"ID6005", "ID6003"}));
    // ID6002 stays behind, while use case 4 now has its own chart followed by the new one.
    EXPECT_EQ(one->LSCs(), 1);
    EXPECT_EQ(four->LSCs(), 2);
    // Charts can be dropped on a use case, but a use case cannot.
    EXPECT_FALSE(explorer().DropNode("ID5001", explorer().Node("ID5004")));
}

// A class counts as used both by internal objects and by GUI objects. The test ties one of each to
// it and expects both names in the refusal.
TEST_F(ExplorerCommandsTest, AClassInUseIsNotDeleted)
{
    answerOK();
    select("Classes");
    explorer().newClass();
    ASSERT_EQ(app()->Classes(), 1);
    const auto cls = app()->Class(1);
    EXPECT_EQ(children("Classes"), QStringList{cls->ID()});

    auto tank = addObject(QStringLiteral("Tank2"));
    tank->SetClass(cls);
    auto gauge = std::make_shared<repGUIObject>();
    gauge->SetID(QStringLiteral("ID1001"));
    gauge->SetstrName(QStringLiteral("Gauge"));
    gauge->SetClass(cls);
    ASSERT_TRUE(app()->AddGUIObject(gauge));

    select(cls->ID());
    // Even with Yes waiting as the answer, the class stays.
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteClass();
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Class is associated with the following objects:\r\nTank2\r\n"
                                                   "Gauge\r\n\r\nClass cannot be deleted!"));
    EXPECT_EQ(app()->Classes(), 1);

    // Create Instances, answered 2, twice: names repeat, IDs do not.
    prompts->EnqueueText(QStringLiteral("2"));
    select(cls->ID());
    explorer().newInstancesFromClass();
    // Selects the class again, so that the second run starts from the class and not from whatever
    // the first run left selected.
    select(cls->ID());
    prompts->EnqueueText(QStringLiteral("2"));
    explorer().newInstancesFromClass();
    QStringList names;
    // Tank2 was added to the model after the tree had been built, so it has no node here. The list
    // holds just the created instances.
    for (const QString& key : children("Internal Objects"))
        names << text(key);
    // The numbering starts at 1 again in each run, which is why names repeat. The word Class
    // stands for the class's real name: were it Class1, the instances would be Class11 and
    // Class12.
    EXPECT_EQ(names, (QStringList{"Class1", "Class2", "Class1", "Class2"}).replaceInStrings("Class", cls->strName()));
}

TEST_F(ExplorerCommandsTest, TypesOfTheApplicationAreNotDeleted)
{
    answerOK();
    select("Types");
    explorer().NewType();
    ASSERT_EQ(app()->AppTypes(), 1);
    const auto type = app()->AppType(1);
    // The default name ends in the number taken back out of the ID. For ID10001 that gives Type1.
    EXPECT_EQ(type->Name(), QStringLiteral("Type") + QString::number(repRepository::RevRepIndex(10, type->ID())));
    EXPECT_EQ(children("Types"), QStringList{type->ID()});
    EXPECT_EQ(dialogs.size(), 1);

    // Marks the type as coming from the GUI application. This is checked before the user is asked,
    // hence the single record below.
    type->SetIsOriginal(true);
    select(type->ID());
    explorer().DeleteType();
    ASSERT_EQ(prompts->Records().size(), 1u); // no confirmation first
    EXPECT_EQ(prompts->Last().text,
              QStringLiteral("Types from the GUI application cannot be deleted!\r\n\r\nType: ") + type->Name());
    // With the mark removed, the same selection can be deleted after a confirmation.
    type->SetIsOriginal(false);
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteType();
    EXPECT_EQ(app()->AppTypes(), 0);
    EXPECT_TRUE(children("Types").isEmpty());
}

TEST_F(ExplorerCommandsTest, ConvertWritesOneSafeFileInTheCurrentFolderWithoutAWorkspaceFile)
{
    auto useCase = addUseCase(1, {2});
    // The name looks like a path to another folder. It must not decide where the file goes: the
    // separators are replaced, and the result is _up_Gate.xml in the current folder.
    useCase->LSC(1)->SetName(QStringLiteral("../up/Gate"));
    explorer().LoadSpecification(*spec());
    select("ID6002");
    QString written;
    // Replaces the real export. It notes the path it was given and creates the file, which has to
    // exist for the overwrite question further down.
    mgrBrowserMgr::SetChartExporter([&written](const repLSC&, const QString& path) {
        written = path;
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        return QString();
    });
    explorer().ConvertLSCToBelgian();
    EXPECT_EQ(QFileInfo(written).absolutePath(), QDir::current().absolutePath());
    EXPECT_EQ(QFileInfo(written).fileName(), QStringLiteral("_up_Gate.xml"));
    // The message names the file in full.
    EXPECT_EQ(prompts->Last().text, QStringLiteral("Converted LSC to file ")
                                        + QDir::toNativeSeparators(QDir::current().absoluteFilePath("_up_Gate.xml")));

    // Overwriting asks first; No leaves the file alone.
    written.clear();
    prompts->Enqueue(MsgResult::No);
    explorer().ConvertLSCToBelgian();
    EXPECT_TRUE(written.isEmpty());
}

TEST_F(ExplorerCommandsTest, DoubleClicksAndPopupMenus)
{
    auto useCase = addUseCase(1, {2});
    auto obj = addObject(QStringLiteral("Tank"));
    explorer().LoadApplication(*app());
    explorer().LoadSpecification(*spec());

    // An object can be double-clicked before any chart is open, and this must pass without effect.
    explorer().DoubleClick(explorer().Node(obj->ID())); // no current chart: nothing
    explorer().DoubleClick(explorer().Node("ID6002"));  // opens the chart as current
    ASSERT_NE(Singletons::Get<mgrSequenceMgr>().CurrentLSC(), nullptr);
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), QStringLiteral("ID6002"));

    // The menu of the explorer's node runs the command on it.
    select("ID5001");
    // Set before the trigger, because the chart's dialog opens and has to be answered while
    // trigger() is still running.
    answerOK();
    QMenu* menu = explorer().PopupMenu(explorer().MenuKey());
    ASSERT_NE(menu, nullptr);
    // Menu entries are looked up by object name, so the test does not depend on their caption or
    // position.
    QAction* addLSC = menu->findChild<QAction*>(QStringLiteral("pmnuAddLSC"));
    ASSERT_NE(addLSC, nullptr);
    addLSC->trigger();
    EXPECT_EQ(useCase->LSCs(), 2);
    // A chart created through the menu becomes the current one, in place of ID6002.
    EXPECT_EQ(Singletons::Get<mgrSequenceMgr>().CurrentLSC()->ID(), useCase->LSC(2)->ID());
}

TEST_F(ExplorerCommandsTest, PropertiesRenameTheNodeOnlyOnOK)
{
    addUseCase(1, {2});
    explorer().LoadSpecification(*spec());
    // Prepares a handler that types a new name and leaves by the given button. The same edit is
    // thus made for Cancel and for OK, and only the button differs.
    auto rename = [this](const char* button) {
        onDialog = [button](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("txtName"))->setText(QStringLiteral("Renamed"));
            press(d, button);
        };
    };
    const struct {
        const char* key;
        const char* dialog;
    } cases[] = {{"ID5001", "Use Case Properties"}, {"ID6002", "LSC Properties"}};
    for (const auto& c : cases) {
        select(QLatin1String(c.key));
        const QString before = text(QLatin1String(c.key));
        rename("cmdCancel");
        explorer().ViewNodeProperties(); // View > Properties, by the node's tag
        EXPECT_EQ(text(QLatin1String(c.key)), before) << c.key;
        rename("cmdOK");
        explorer().ViewNodeProperties();
        EXPECT_EQ(text(QLatin1String(c.key)), QStringLiteral("Renamed")) << c.key;
        EXPECT_EQ(dialogs.last(), QLatin1String(c.dialog));
    }
    // The tree was checked inside the loop. This confirms that the names also arrived in the
    // model.
    EXPECT_EQ(spec()->UseCase(1)->Name(), QStringLiteral("Renamed"));
    EXPECT_EQ(spec()->GetLSCByID("ID6002")->Name(), QStringLiteral("Renamed"));
    // A tag without properties does nothing.
    select("Use Cases");
    // Clears the dialogs recorded in the loop, so that an empty list speaks for the folder alone.
    dialogs.clear();
    explorer().ViewNodeProperties();
    EXPECT_TRUE(dialogs.isEmpty());
}

// Jump starts and assumptions draw on the same counter. Loading leaves it at 2, the highest number
// in use, so the jump start becomes 3 and the assumption 4.
TEST_F(ExplorerCommandsTest, JumpStartsAndDefaultAssumptions)
{
    auto useCase = addUseCase(1, {2});
    explorer().LoadSpecification(*spec());

    explorer().NewInitConf();
    ASSERT_EQ(spec()->InitConfs(), 1);
    const auto conf = spec()->InitConf(1);
    EXPECT_EQ(conf->ID(), QStringLiteral("ID4003"));
    EXPECT_EQ(text("ID4003"), QStringLiteral("JumpStart3"));
    EXPECT_FALSE(Singletons::Get<mgrEnvironmentMgr>().InitConfMode()); // no window could open
    // Changes the name in the model directly. The node takes it over when the end of the window is
    // reported by the next call.
    conf->SetName(QStringLiteral("Start"));
    explorer().EndViewInitConfProperties(*conf); // the window ends
    EXPECT_EQ(text("ID4003"), QStringLiteral("Start"));

    std::shared_ptr<repAssumption> shown;
    // Takes the place of the assumption window and records what it is asked to show.
    mgrBrowserMgr::SetAssumptionWindow([&shown](const std::shared_ptr<repAssumption>& a) { shown = a; });
    explorer().NewAssumption();
    ASSERT_EQ(spec()->Assumptions(), 1);
    // Compares pointers: the window gets the very object that is in the specification, so edits
    // made there apply to it.
    EXPECT_EQ(shown, spec()->Assumption(1));
    EXPECT_EQ(text("ID11004"), QStringLiteral("Assumption4"));
    EXPECT_EQ(explorer().GetLastNodeID(), 4);

    // Used by a chart: refused, with the chart named.
    useCase->LSC(1)->SetDefaultAssumption(clsLSCAssumption::ForID(*useCase->LSC(1), QStringLiteral("ID11004"),
                                                                          spec()->DefaultAssumptions()));
    ASSERT_NE(useCase->LSC(1)->DefaultAssumption(), nullptr);
    select("ID11004");
    // The answer Yes does not override the refusal.
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteAssumption();
    EXPECT_EQ(prompts->Last().text,
              QStringLiteral("Default assumption cannot be deleted!\r\nIt is used in the following LSCs:\r\nLSC2"));
    EXPECT_EQ(spec()->Assumptions(), 1);
    // Once the chart lets go of it, nothing holds the assumption and the same command succeeds,
    // still on the same selection.
    useCase->LSC(1)->SetDefaultAssumption(nullptr);
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteAssumption();
    EXPECT_EQ(spec()->Assumptions(), 0);
    EXPECT_EQ(explorer().Node("ID11004"), nullptr);
    EXPECT_EQ(explorer().SelectedKey(), QStringLiteral("Default Assumptions"));

    select("ID4003");
    prompts->Enqueue(MsgResult::Yes);
    explorer().DeleteInitConf();
    EXPECT_EQ(spec()->InitConfs(), 0);
    EXPECT_TRUE(children("Jump Starts").isEmpty());
}

} // namespace
} // namespace korrin::test
