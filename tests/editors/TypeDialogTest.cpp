// The type dialog and its tree editor, driven through their controls.
#include "EditorTestSupport.h"

#include "application/clsTree.h"
#include "application/clsTreeNode.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlHType.h"
#include "application/ui/dlgType.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QListWidget>
#include <QSignalSpy>
#include <QTextEdit>
#include <QTreeWidget>

namespace korrin::test {
namespace {

// Flattens a tree to its saved XML, so that a test can take a snapshot before some action and
// compare it with the tree afterwards as one string.
QString treeText(const clsTree& tree)
{
    QDomDocument doc;
    doc.appendChild(tree.SaveXML(doc));
    // An indent of -1 adds no whitespace at all, not even line breaks.
    return doc.toString(-1);
}

// A tree Vehicle with Car (and Sedan below it) and Bike; with `sorted` the
// sons stand in alphabetical order.
std::shared_ptr<clsTree> vehicles(bool sorted = false)
{
    auto tree = std::make_shared<clsTree>();
    tree->SetTreeName(QStringLiteral("Vehicle"));
    // Bike goes in before or after Car depending on the flag. The unsorted order (Car, Bike) is
    // what makes the editor's own sorting visible, and the sorted one is for tests that expect the
    // tree back unchanged.
    if (sorted)
        tree->AddNode(QStringLiteral("Bike"), QStringLiteral("Vehicle"));
    tree->AddNode(QStringLiteral("Car"), QStringLiteral("Vehicle"));
    if (!sorted)
        tree->AddNode(QStringLiteral("Bike"), QStringLiteral("Vehicle"));
    // Added last, since it names Car as its parent.
    tree->AddNode(QStringLiteral("Sedan"), QStringLiteral("Car"));
    return tree;
}

// Lists the captions of the direct children in display order. Deeper nodes are left out, so Sedan
// does not show up when the root is asked.
QStringList childCaptions(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

using TreeEditorTest = EditorTest;

// Loads a tree whose sons stand as Car, Bike, and reads it back through GetTree. The result
// follows the order shown in the view, not the order in which the sons were loaded.
TEST_F(TreeEditorTest, ShowsTreeSortedAndGivesItBackInThatOrder)
{
    ctlHType editor;
    // Before a tree is loaded the editor already has a root. Its caption and its key are separate:
    // the caption changes with the tree, while the key sits in the item's user data.
    EXPECT_EQ(editor.RootNode()->text(0), "Type");
    EXPECT_EQ(editor.RootNode()->data(0, Qt::UserRole).toString(), "_Root");

    editor.LoadTree(*vehicles());
    EXPECT_EQ(editor.RootNode()->text(0), "Vehicle");
    EXPECT_TRUE(editor.RootNode()->isExpanded());
    EXPECT_EQ(childCaptions(editor.RootNode()), QStringList({"Bike", "Car"}));
    ASSERT_NE(editor.FindNode("Sedan"), nullptr);

    editor.SetRootName(QStringLiteral("Speed"));
    // The new root caption comes back as the name of the tree, so renaming the root is enough to
    // rename what GetTree returns.
    const auto tree = editor.GetTree();
    EXPECT_EQ(tree->TreeName(), "Speed");
    ASSERT_EQ(tree->Root()->Sons().size(), 2u);
    EXPECT_EQ(tree->Root()->Sons()[0]->Key(), "Bike");
    EXPECT_EQ(tree->Root()->Sons()[1]->Key(), "Car");
    EXPECT_TRUE(tree->AIsUnderB(QStringLiteral("Sedan"), QStringLiteral("Car")));
}

// Each answer has to be queued before AddClicked, because the prompt is opened and answered within
// that call.
TEST_F(TreeEditorTest, AddPutsValueBelowSelectionInAlphabeticalPlace)
{
    ctlHType editor;
    editor.LoadTree(*vehicles());

    // Nothing selected: below the root.
    prompts->EnqueueText(QStringLiteral("Airplane"));
    editor.AddClicked();
    EXPECT_EQ(prompts->Last().kind, PromptRecord::Kind::InputBox);
    EXPECT_EQ(prompts->Last().text, "Enter new value");
    EXPECT_EQ(childCaptions(editor.RootNode()), QStringList({"Airplane", "Bike", "Car"}));

    editor.TreeView()->setCurrentItem(editor.FindNode("Car"));
    prompts->EnqueueText(QStringLiteral("Coupe"));
    editor.AddClicked();
    EXPECT_EQ(childCaptions(editor.FindNode("Car")), QStringList({"Coupe", "Sedan"}));
    EXPECT_TRUE(editor.FindNode("Car")->isExpanded());
    const auto tree = editor.GetTree();
    // Sons are counted from 0 here: Airplane, Bike, Car, so index 2 is Car, and its first son is
    // now Coupe, ahead of Sedan.
    EXPECT_EQ(tree->Root()->Sons()[2]->Sons()[0]->Key(), "Coupe");

    // Empty answer, Cancel, a value already shown and the root's key add nothing.
    const QString before = treeText(*editor.GetTree());
    prompts->EnqueueText(QString());
    editor.AddClicked();
    prompts->EnqueueCancel();
    editor.AddClicked();
    // Bike stands directly below the root, while the test last selected Car. A value is therefore
    // refused wherever in the tree it already is, not just among the sons of the selected node.
    prompts->EnqueueText(QStringLiteral("Bike"));
    editor.AddClicked();
    prompts->EnqueueText(QStringLiteral("_Root"));
    editor.AddClicked();
    EXPECT_EQ(treeText(*editor.GetTree()), before);
    // Four attempts but two warnings: not each kind of refused input is reported to the user.
    EXPECT_EQ(Warnings(), 2);
}

// Tries deletion with no selection, on the root and on an inner node. The first warns, the second
// is ignored silently, and the third takes the whole subtree without asking for confirmation.
TEST_F(TreeEditorTest, DeleteRemovesSubtreeButNeverTheRoot)
{
    ctlHType editor;
    editor.LoadTree(*vehicles());
    const QString before = treeText(*editor.GetTree());

    editor.DeleteClicked();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_EQ(prompts->Last().text, "Select a value to be deleted.");
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);

    editor.TreeView()->setCurrentItem(editor.RootNode());
    editor.DeleteClicked();
    EXPECT_EQ(treeText(*editor.GetTree()), before);

    editor.TreeView()->setCurrentItem(editor.FindNode("Car"));
    editor.DeleteClicked();
    EXPECT_EQ(editor.FindNode("Car"), nullptr);
    // Sedan stood below Car and goes with it.
    EXPECT_EQ(editor.FindNode("Sedan"), nullptr);
    EXPECT_EQ(childCaptions(editor.RootNode()), QStringList({"Bike"}));
    // Still the single record from the click without a selection, so neither the ignored root nor
    // the deletion of Car opened a prompt.
    EXPECT_EQ(prompts->Records().size(), 1u);
}

TEST_F(TreeEditorTest, ClickingAValueReportsIt)
{
    ctlHType editor;
    // The fixed size matters for the second click: the four rows must end well above the point
    // (190, 190), so that it hits empty space.
    editor.resize(200, 200);
    editor.LoadTree(*vehicles());
    // The view has to be shown and laid out before visualItemRect can give a usable rectangle for
    // a node.
    editor.show();
    QSignalSpy clicked(&editor, &ctlHType::ValueClicked);
    QSignalSpy released(&editor, &ctlHType::MouseUp);
    QTreeWidget* view = editor.TreeView();
    const QRect rect = view->visualItemRect(editor.FindNode("Bike"));
    ASSERT_TRUE(rect.isValid());
    // visualItemRect answers in viewport coordinates, so the click goes to the viewport and not to
    // the tree widget itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, rect.center());
    ASSERT_EQ(clicked.count(), 1);
    EXPECT_EQ(clicked.at(0).at(0).toString(), "Bike");
    EXPECT_EQ(released.count(), 1);

    // Released over no node: no MouseUp.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, QPoint(190, 190));
    EXPECT_EQ(released.count(), 1);
}

// Fixture for the dialog tests. Open shows the dialog on a type, and the two list helpers read the
// same values from both sides: listValues what the dialog shows, values what the type holds. The
// two may differ until OK is clicked.
class TypeDialogTest : public EditorTest {
protected:
    // Opens the dialog on `type`, shown but not modal.
    std::unique_ptr<dlgType> Open(const std::shared_ptr<repType>& type)
    {
        // Shown with show(), which returns at once, so the test clicks the controls itself. The
        // caller owns the dialog and can still ask for Canceled() and isVisible() after it has
        // closed.
        auto dialog = std::make_unique<dlgType>();
        dialog->SetAppType(type);
        dialog->show();
        return dialog;
    }
    static QStringList listValues(const dlgType& dialog)
    {
        QStringList out;
        const auto* list = Child<QListWidget>(dialog, "lstValues");
        for (int i = 0; i < list->count(); ++i)
            out << list->item(i)->text();
        return out;
    }
    static QStringList values(const repType& type)
    {
        QStringList out;
        // Values of a type are counted from 1, so the upper bound is included. List rows, in
        // contrast, start at 0.
        for (int i = 1; i <= type.Values(); ++i)
            out << type.Value(i);
        return out;
    }
};

// Checks which fields belong to a string type, then edits them and confirms that OK carries each
// edit into the type.
TEST_F(TypeDialogTest, NewStringTypeShowsItsLength)
{
    const auto type = AddType("Type1", type_kind::kString, 1);
    const auto dialog = Open(type);
    EXPECT_EQ(dialog->windowTitle(), "Application Defined Type");
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbKind")->currentText(), "String");
    // The number 1 given to AddType appears in the ID, padded to three digits.
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtID")->text(), "ID10001");
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "txtID")->isReadOnly());
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "txtLength")->isVisible());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtLength")->text(), "256");
    for (const char* hidden : {"txtMinVal", "txtMaxVal", "txtDelta", "lstValues", "ctlHType1", "cmdAdd", "cmdDelete"})
        EXPECT_FALSE(Child<QWidget>(*dialog, hidden)->isVisible()) << hidden;

    TypeInto(*dialog, "txtName", "Speed");
    TypeInto(*dialog, "txtLength", "12");
    Child<QTextEdit>(*dialog, "rtbDesc")->setPlainText("How fast");
    Click(*dialog, "chkSymbolic");
    Click(*dialog, "OKButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_FALSE(dialog->Canceled());
    EXPECT_EQ(type->Name(), "Speed");
    EXPECT_EQ(type->Length(), 12);
    EXPECT_EQ(type->Description(), "How fast");
    EXPECT_TRUE(type->IsSymbolic());
}

// The length is checked before anything is written. A bad length therefore leaves the whole type
// as it was, including a name that was valid in itself.
TEST_F(TypeDialogTest, BadLengthWarnsAndKeepsDialogOpen)
{
    const auto type = AddType("Type1", type_kind::kString, 1);
    const auto dialog = Open(type);
    TypeInto(*dialog, "txtName", "Renamed");
    // Not a number, empty, too large, negative and not whole. The loop works on one dialog, which
    // must stay usable after each refusal.
    for (const char* bad : {"abc", "", "40000", "-1", "1.5"}) {
        // Without this the warnings of earlier rounds would be counted too, and the expected count
        // of 1 would hold for the first round alone.
        prompts->Clear();
        TypeInto(*dialog, "txtLength", bad);
        Click(*dialog, "OKButton");
        EXPECT_EQ(Warnings(), 1) << bad;
        EXPECT_TRUE(dialog->isVisible()) << bad;
        // The name box says Renamed by now, so the old name here shows that nothing was written in
        // part.
        EXPECT_EQ(type->Name(), "Type1") << bad;
        EXPECT_EQ(type->Length(), 256) << bad;
    }
    // 32767 is still accepted. The name typed before the loop has stayed in its box and is written
    // together with the length.
    TypeInto(*dialog, "txtLength", "32767");
    Click(*dialog, "OKButton");
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(type->Length(), 32767);
    EXPECT_EQ(type->Name(), "Renamed");
}

TEST_F(TypeDialogTest, SwitchingToEnumAndAddingValues)
{
    const auto type = AddType("Colour", type_kind::kString, 1);
    const auto dialog = Open(type);
    Choose(*dialog, "cmbKind", "Enum");
    EXPECT_TRUE(Child<QWidget>(*dialog, "lstValues")->isVisible());
    EXPECT_TRUE(Child<QWidget>(*dialog, "cmdAdd")->isVisible());
    EXPECT_FALSE(Child<QWidget>(*dialog, "txtLength")->isVisible());

    prompts->EnqueueText("Red");
    Click(*dialog, "cmdAdd");
    EXPECT_EQ(prompts->Last().text, "Enter new value");
    prompts->EnqueueText("Green");
    Click(*dialog, "cmdAdd");
    // An empty answer adds no value, so the list below has two entries after three clicks.
    prompts->EnqueueText("");
    Click(*dialog, "cmdAdd");
    // The enum list keeps the order of entry, Red before Green. The tree editor would have sorted
    // them.
    EXPECT_EQ(listValues(*dialog), QStringList({"Red", "Green"}));

    Click(*dialog, "OKButton");
    EXPECT_EQ(type->Kind(), type_kind::kEnum);
    EXPECT_EQ(values(*type), QStringList({"Red", "Green"}));
    // The length box is hidden for an enum, and the length the type had as a string is left alone.
    EXPECT_EQ(type->Length(), 256);
}

TEST_F(TypeDialogTest, ChoosingEnumAgainDropsAdditionsAndDeleteRemovesSelection)
{
    const auto type = AddType("Colour", type_kind::kEnum, 1);
    type->AddValue("Red");
    type->AddValue("Blue");
    const auto dialog = Open(type);
    EXPECT_EQ(listValues(*dialog), QStringList({"Red", "Blue"}));
    prompts->EnqueueText("Green");
    Click(*dialog, "cmdAdd");
    // Choosing the kind that is already current still counts as a choice: the list is filled again
    // from the type. Green was in the list but not yet in the type, so it is lost.
    Choose(*dialog, "cmbKind", "Enum");
    EXPECT_EQ(listValues(*dialog), QStringList({"Red", "Blue"}));

    Click(*dialog, "cmdDelete"); // nothing selected: nothing happens
    EXPECT_EQ(listValues(*dialog), QStringList({"Red", "Blue"}));
    // Row 0 is Red. Its removal reaches the type when OK is clicked.
    Child<QListWidget>(*dialog, "lstValues")->setCurrentRow(0);
    Click(*dialog, "cmdDelete");
    EXPECT_EQ(listValues(*dialog), QStringList({"Blue"}));
    Click(*dialog, "OKButton");
    EXPECT_EQ(values(*type), QStringList({"Blue"}));
}

TEST_F(TypeDialogTest, EnumListRefusesMoreThanTheTypeHolds)
{
    const auto type = AddType("Many", type_kind::kEnum, 1);
    // Fills the type up to its limit, so that the next addition would be one too many.
    for (int i = 1; i <= repType::kMaxValues; ++i)
        type->AddValue(QString::number(i));
    const auto dialog = Open(type);
    // No answer is queued, because the limit is checked before the user is asked for a value.
    Click(*dialog, "cmdAdd");
    EXPECT_EQ(Warnings(), 1);
    EXPECT_EQ(prompts->Records().size(), 1u); // no input box
    // A full list is still valid for OK, and the count below shows that no value is lost on the
    // way back.
    Click(*dialog, "OKButton");
    EXPECT_EQ(type->Values(), repType::kMaxValues);
}

TEST_F(TypeDialogTest, CancelAndCloseBoxKeepTheType)
{
    const auto type = AddType("Colour", type_kind::kEnum, 1);
    type->AddValue("Red");
    // Both passes open the same type, so the second also starts from what the first left behind.
    // Each changes the name, a value and the kind before giving up.
    for (const bool closeBox : {false, true}) {
        const auto dialog = Open(type);
        TypeInto(*dialog, "txtName", "Other");
        prompts->EnqueueText("Green");
        Click(*dialog, "cmdAdd");
        Choose(*dialog, "cmbKind", "Range");
        if (closeBox)
            dialog->close();
        else
            Click(*dialog, "cmdCancel");
        // Closing the window counts as Cancel, just as the button does.
        EXPECT_TRUE(dialog->Canceled());
        EXPECT_FALSE(dialog->isVisible());
        EXPECT_EQ(type->Name(), "Colour");
        EXPECT_EQ(type->Kind(), type_kind::kEnum);
        EXPECT_EQ(values(*type), QStringList({"Red"}));
    }
}

TEST_F(TypeDialogTest, RangeFieldsAreWrittenAsTexts)
{
    const auto type = AddType("Level", type_kind::kString, 1);
    const auto dialog = Open(type);
    Choose(*dialog, "cmbKind", "Range");
    for (const char* shown : {"lblMinVal", "txtMinVal", "txtMaxVal", "txtDelta"})
        EXPECT_TRUE(Child<QWidget>(*dialog, shown)->isVisible()) << shown;
    EXPECT_FALSE(Child<QWidget>(*dialog, "cmdAdd")->isVisible());
    TypeInto(*dialog, "txtMinVal", "0");
    TypeInto(*dialog, "txtMaxVal", "10");
    TypeInto(*dialog, "txtDelta", "0.5");
    Click(*dialog, "OKButton");
    EXPECT_EQ(type->Kind(), type_kind::kRange);
    // Limits and step are kept as the typed text and not converted to numbers, so "0.5" comes back
    // exactly as entered.
    EXPECT_EQ(type->MinValue(), "0");
    EXPECT_EQ(type->MaxValue(), "10");
    EXPECT_EQ(type->Delta(), "0.5");
}

TEST_F(TypeDialogTest, TreeTypeIsEditedInTheTreeEditor)
{
    const auto type = AddType("Vehicle", type_kind::kTree, 1);
    // The tree goes in as Car, Bike. The dialog's editor shows it sorted.
    type->SetTree(vehicles());
    const auto dialog = Open(type);
    auto* editor = Child<ctlHType>(*dialog, "ctlHType1");
    EXPECT_TRUE(editor->isVisible());
    EXPECT_EQ(childCaptions(editor->RootNode()), QStringList({"Bike", "Car"}));

    // The root follows the name as it is typed.
    TypeInto(*dialog, "txtName", "Auto");
    EXPECT_EQ(editor->RootNode()->text(0), "Auto");

    editor->TreeView()->setCurrentItem(editor->FindNode("Bike"));
    // Add and Delete of the dialog act on the tree editor when the type is a tree. With Bike
    // selected, the new value goes below Bike.
    prompts->EnqueueText("eBike");
    Click(*dialog, "cmdAdd");
    EXPECT_NE(editor->FindNode("eBike"), nullptr);
    editor->TreeView()->setCurrentItem(editor->FindNode("Car"));
    Click(*dialog, "cmdDelete");
    Click(*dialog, "OKButton");

    EXPECT_EQ(type->Name(), "Auto");
    // The name box supplies both the type's name and the name of its tree, so the two stay equal
    // after OK.
    EXPECT_EQ(type->Tree()->TreeName(), "Auto");
    EXPECT_TRUE(type->Tree()->AIsUnderB("eBike", "Bike"));
    EXPECT_FALSE(type->Tree()->AIsUnderB("Car", "Auto"));
}

// Choosing Tree puts an empty-handed type in possession of a tree at once, while the kind waits
// for OK. After Cancel the type is a string again in kind but keeps the tree, so a tree being
// present does not mean that the kind is kTree.
TEST_F(TypeDialogTest, SwitchingToTreeGivesTheTypeATreeEvenWhenCancelled)
{
    const auto type = AddType("Shape", type_kind::kString, 1);
    const auto dialog = Open(type);
    Choose(*dialog, "cmbKind", "Tree");
    ASSERT_NE(type->Tree(), nullptr);
    EXPECT_EQ(type->Tree()->TreeName(), "Shape");
    Click(*dialog, "cmdCancel");
    EXPECT_EQ(type->Kind(), type_kind::kString);
    EXPECT_NE(type->Tree(), nullptr);
}

TEST_F(TypeDialogTest, OriginalTypeIsReadOnlyAndOkWritesBackWhatItShows)
{
    const auto type = AddType("Vehicle", type_kind::kTree, 1);
    type->SetIsOriginal(true);
    // The sorted tree is needed here. Given as Car, Bike, it would come back as Bike, Car, and the
    // comparison with the earlier text would fail although nothing was edited.
    type->SetTree(vehicles(true));
    const QString before = treeText(*type->Tree());
    const auto dialog = Open(type);
    // Text boxes are made read-only, whereas buttons, the kind and the check box are disabled.
    for (const char* locked : {"txtName", "txtLength", "txtMinVal", "txtMaxVal", "txtDelta"})
        EXPECT_TRUE(Child<QLineEdit>(*dialog, locked)->isReadOnly()) << locked;
    EXPECT_TRUE(Child<QTextEdit>(*dialog, "rtbDesc")->isReadOnly());
    for (const char* disabled : {"cmdAdd", "cmdDelete", "cmbKind", "chkSymbolic"})
        EXPECT_FALSE(Child<QWidget>(*dialog, disabled)->isEnabled()) << disabled;
    EXPECT_TRUE(Child<QWidget>(*dialog, "OKButton")->isEnabled());
    EXPECT_TRUE(Child<QWidget>(*dialog, "cmdCancel")->isEnabled());

    const auto oldTree = type->Tree();
    Click(*dialog, "OKButton");
    // OK writes back even for a read-only type: the type gets a new tree object with the same
    // content. A pointer to the tree taken before OK is no longer the type's tree.
    EXPECT_NE(type->Tree(), oldTree);
    EXPECT_EQ(treeText(*type->Tree()), before);
    EXPECT_EQ(type->Name(), "Vehicle");
}

// Another type's name is refused only where the user gives the name: an
// original type shown read-only closes on OK under a name that another type
// also has (as a description read from a file may hold), while an editable
// one is refused.
TEST_F(TypeDialogTest, ATakenNameIsRefusedOnlyWhereTheNameCanBeChanged)
{
    struct Case {
        const char* what;
        bool original;
        bool closes;
        // Number for AddType, different in each case so that the two types get different IDs.
        int n;
    };
    for (const Case& c : {Case{"read-only original", true, true, 1}, Case{"editable", false, false, 2}}) {
        SCOPED_TRACE(c.what);
        prompts->Clear();
        const auto type = AddType("Level", type_kind::kString, c.n);
        type->SetIsOriginal(c.original);
        const auto dialog = Open(type);
        dialog->SetTakenNames({QStringLiteral("Level")});
        Click(*dialog, "OKButton");
        EXPECT_EQ(dialog->isVisible(), !c.closes);
        // The dialog closes exactly when there was no prompt, so a refusal is also reported to the
        // user.
        EXPECT_EQ(prompts->Records().empty(), c.closes);
        EXPECT_EQ(type->Name(), "Level");
    }
}

TEST_F(TypeDialogTest, UnknownKindShowsNoFieldsAndKeepsKindOnOk)
{
    const auto type = AddType("Odd", type_kind::kNone, 1);
    const auto dialog = Open(type);
    // No entry of the box matches this kind, so the box shows this text instead of a kind.
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbKind")->currentText(), "Combo1");
    for (const char* hidden : {"txtLength", "txtMinVal", "lstValues", "ctlHType1"})
        EXPECT_FALSE(Child<QWidget>(*dialog, hidden)->isVisible()) << hidden;
    // OK must not turn the unmatched kind into one of the real ones.
    Click(*dialog, "OKButton");
    EXPECT_EQ(type->Kind(), type_kind::kNone);
}

TEST_F(TypeDialogTest, EditRunsTheDialogModally)
{
    const auto type = AddType("Type1", type_kind::kString, 1);
    {
        // The handler acts on the dialog while Edit runs it, since Edit does not return before the
        // dialog has closed. The scope limits the handler to this block, and the next block
        // installs its own.
        DialogRunner::HandlerScope scope([](QDialog& d) {
            TypeInto(d, "txtName", "Named");
            Click(d, "OKButton");
        });
        EXPECT_TRUE(dlgType::Edit(type));
    }
    EXPECT_EQ(type->Name(), "Named");
    {
        // Left open: closed as by the close box, which cancels.
        DialogRunner::HandlerScope scope([](QDialog& d) { TypeInto(d, "txtName", "Other"); });
        EXPECT_FALSE(dlgType::Edit(type));
    }
    EXPECT_EQ(type->Name(), "Named");
}

} // namespace
} // namespace korrin::test
