// The dialogs "Functions Library" and "Function Details" driven through
// their controls: add, edit and delete act on the selected function, new
// functions are numbered above the highest ID, Cancel and the close box
// change nothing, the count box shows the parameter rows and allows
// "Binary?" for two parameters only, and types not loaded stay as they are.
#include "RoutineTestSupport.h"

#include "DialogAnswers.h"

#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/repType.h"
#include "RoutineComposer/ui/dlgFunc.h"
#include "RoutineComposer/ui/dlgFuncLib.h"
#include "application/ui/ctlTypeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QListWidget>
#include <QSpinBox>
#include <QTextEdit>

#include <functional>

namespace korrin::routinecomposer::test {
namespace {

using Answer = korrin::test::DialogAnswers::Answer;

// Each test starts with the bakery types loaded and drives real dialogs. A click that opens a
// further dialog returns only once that dialog is closed, so its answer must be queued with
// expect() before the click; the answer then runs inside the click, makes its checks and closes
// the dialog.
class RoutineDialogsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(app->LoadFromXML(FileDocument(BakeryDescription())), QString());
        dialogs.emplace();
    }

    void TearDown() override
    {
        // A queued answer that was never used means that a dialog did not open. Without this check
        // the expectations inside that answer would be skipped unnoticed.
        EXPECT_TRUE(dialogs->AllGiven()) << "dialogs expected but not shown";
        dialogs.reset();
    }

    std::shared_ptr<repFuncLib> library() { return app->FuncLib(); }

    // Puts a function into the library without going through a dialog. Parameter j is named "Pj"
    // and gets the type at position j, so parameters differ in type and a mixed-up row shows; at
    // least as many types as params must be loaded.
    std::shared_ptr<repImpFunc> add(int id, const QString& name, int params = 0)
    {
        auto f = std::make_shared<repImpFunc>();
        f->SetID(id);
        f->SetName(name);
        f->SetImpName(name);
        f->SetDescription(name + QStringLiteral(" does it."));
        f->SetReturnType(TypeRef(app->AppType(1)));
        f->SetParams(params);
        for (int j = 1; j <= params; ++j) {
            f->SetParamName(j, QStringLiteral("P%1").arg(j));
            f->SetParamType(j, TypeRef(app->AppType(j)));
        }
        // EXPECT and not ASSERT, since a fatal assertion cannot be used in a function that returns
        // a value.
        EXPECT_TRUE(library()->AddImpFunc(f));
        return f;
    }

    void expect(Answer answer) { dialogs->Expect(std::move(answer)); }

    // Gives the names in the order of the list, so comparisons with it check the order as well as
    // the content.
    static QStringList listed(const QDialog& d)
    {
        QStringList names;
        const QListWidget* list = Child<QListWidget>(d, QStringLiteral("lstFunc"));
        for (int i = 0; i < list->count(); ++i)
            names << list->item(i)->text();
        return names;
    }

    // Rows count from 0 and library positions from 1: row 2 is ImpFunc(3).
    static void selectRow(const QDialog& d, int row)
    {
        Child<QListWidget>(d, QStringLiteral("lstFunc"))->setCurrentRow(row);
    }

    static QSpinBox* countBox(const QDialog& d) { return Child<QSpinBox>(d, QStringLiteral("txtParams")); }
    static QCheckBox* binary(const QDialog& d) { return Child<QCheckBox>(d, QStringLiteral("chkBinary")); }
    static ctlTypeCombo* typeBox(const QDialog& d, const QString& name) { return Child<ctlTypeCombo>(d, name); }

    // Counts the name boxes, which are numbered from 0: txtParName0 belongs to parameter 1.
    // isVisibleTo asks whether a box would show if the dialog did, so the result does not depend
    // on the dialog itself being on screen.
    static int visibleRows(const QDialog& d)
    {
        int rows = 0;
        for (int r = 0; r < dlgFunc::kRows; ++r)
            rows += Child<QLineEdit>(d, QStringLiteral("txtParName%1").arg(r))->isVisibleTo(&d) ? 1 : 0;
        return rows;
    }

    // Sets the count as the user types it into the count box.
    static void typeCount(const QDialog& d, const QString& text)
    {
        QSpinBox* box = countBox(d);
        // With the old text selected, the first key replaces it. Otherwise the digit would be
        // added to what is there, and a 2 typed after a 5 would make 52 or 25, both out of range.
        box->selectAll();
        QTest::keyClicks(box, text);
    }

    // Collects the messages shown during a test, which Messages(*prompts) reads. Being declared
    // first, it is destroyed last, after the application and the dialog answers.
    PromptScope prompts;
    std::shared_ptr<repApplication> app = std::make_shared<repApplication>();
    // Optional so that SetUp can start the answering after the types are loaded and TearDown can
    // end it at a fixed point, after the check for unused answers.
    std::optional<korrin::test::DialogAnswers> dialogs;
};

TEST_F(RoutineDialogsTest, AddOnAnEmptyLibraryGivesFunctionOneWithTheFirstType)
{
    dlgFuncLib dialog(app);
    dialog.show();
    EXPECT_TRUE(listed(dialog).isEmpty());
    // This runs during the click on cmdAdd below, while the library is still empty. The ID box is
    // disabled because the number is given, not typed.
    expect([this](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Function Details"));
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), QStringLiteral("1"));
        EXPECT_FALSE(Child<QLineEdit>(d, QStringLiteral("txtID"))->isEnabled());
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), QStringLiteral("Func_1"));
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtEngName"))->text(), QStringLiteral("Func_1"));
        EXPECT_EQ(countBox(d)->value(), 0);
        EXPECT_EQ(visibleRows(d), 0);
        // Type positions count from 1; position 0 stands for a type that is not loaded, as a later
        // test shows.
        EXPECT_EQ(typeBox(d, QStringLiteral("ctlTypeReturn"))->TypePosition(), 1);
        Click(d, QStringLiteral("OKButton"));
    });
    Click(dialog, QStringLiteral("cmdAdd"));
    // The click has returned, so the details dialog is closed and its result is already in the
    // library.
    ASSERT_EQ(library()->ImpFuncs(), 1);
    const auto f = library()->ImpFunc(1);
    EXPECT_EQ(f->ID(), 1);
    EXPECT_EQ(f->Name(), QStringLiteral("Func_1"));
    EXPECT_EQ(f->ImpName(), QStringLiteral("Func_1"));
    EXPECT_EQ(f->Params(), 0);
    EXPECT_EQ(f->ReturnType().Type(), app->AppType(1));
    EXPECT_EQ(listed(dialog), QStringList{QStringLiteral("Func_1")});
    EXPECT_EQ(Child<QListWidget>(dialog, QStringLiteral("lstFunc"))->currentRow(), 0);
    EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("txtID"))->text(), QStringLiteral("1"));
}

TEST_F(RoutineDialogsTest, CancelAndTheCloseBoxAddNothing)
{
    add(1, QStringLiteral("Area"));
    dlgFuncLib dialog(app);
    dialog.show();
    expect([](QDialog& d) {
        // A name is typed first, so that Cancel has something to drop and not just an untouched
        // proposal.
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Dropped"));
        Click(d, QStringLiteral("CancelButton"));
    });
    Click(dialog, QStringLiteral("cmdAdd"));
    expect([](QDialog& d) { d.close(); });
    Click(dialog, QStringLiteral("cmdAdd"));
    EXPECT_EQ(library()->ImpFuncs(), 1);
    EXPECT_EQ(listed(dialog), QStringList{QStringLiteral("Area")});

    // Cancel in an edit leaves the function as it was.
    expect([](QDialog& d) {
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Changed"));
        TypeInto(d, QStringLiteral("txtEngName"), QStringLiteral("Changed"));
        // The name, implementation name and row count change in the dialog's controls only; they
        // reach the function when OK is pressed, which is why Cancel has nothing to undo.
        typeCount(d, QStringLiteral("3"));
        Click(d, QStringLiteral("CancelButton"));
    });
    // The test selects no row itself. Edit needs a selection to open the details, so this also
    // shows that the list comes up with a row selected.
    Click(dialog, QStringLiteral("cmdEdit"));
    EXPECT_EQ(library()->ImpFunc(1)->Name(), QStringLiteral("Area"));
    EXPECT_EQ(library()->ImpFunc(1)->Params(), 0);
}

TEST_F(RoutineDialogsTest, EditAndDeleteActOnTheSelectedFunctionEvenWhenIDsRepeat)
{
    add(1, QStringLiteral("Area"));
    add(2, QStringLiteral("Dist"));
    // "Twin" shares ID 2 with "Dist", which stands before it. Code that looked up the selected
    // function by its ID would find "Dist", and the checks on names below would fail.
    add(2, QStringLiteral("Twin"));
    add(7, QStringLiteral("Cos"));
    dlgFuncLib dialog(app);
    dialog.show();

    // The third of four, edited; the list is refilled with the first
    // selected.
    selectRow(dialog, 2);
    // The description belongs to row 2, so the fields beside the list follow the selection and not
    // the ID.
    EXPECT_EQ(Child<QTextEdit>(dialog, QStringLiteral("rtbDesc"))->toPlainText(), QStringLiteral("Twin does it."));
    expect([](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), QStringLiteral("Twin"));
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Triplet"));
        Click(d, QStringLiteral("OKButton"));
    });
    Click(dialog, QStringLiteral("cmdEdit"));
    EXPECT_EQ(listed(dialog), (QStringList{"Area", "Dist", "Triplet", "Cos"}));
    EXPECT_EQ(Child<QListWidget>(dialog, QStringLiteral("lstFunc"))->currentRow(), 0);

    // Delete removes the selected one, not the first of its ID.
    selectRow(dialog, 2);
    Click(dialog, QStringLiteral("cmdDel"));
    EXPECT_EQ(listed(dialog), (QStringList{"Area", "Dist", "Cos"}));

    // A new function is numbered above the highest ID.
    expect([](QDialog& d) {
        // The IDs left are 1, 2 and 7, so the next is 7 + 1 = 8. Counting the three functions
        // would give 4.
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), QStringLiteral("Func_8"));
        Click(d, QStringLiteral("OKButton"));
    });
    Click(dialog, QStringLiteral("cmdAdd"));
    // The new function is at position 4, the end of the library, while its ID is 8.
    EXPECT_EQ(library()->ImpFunc(4)->ID(), 8);

    // Without a selection Edit and Delete do nothing.
    Child<QListWidget>(dialog, QStringLiteral("lstFunc"))->clearSelection();
    // clearSelection leaves the list's current row as it is, so the buttons must go by the
    // selection. No answer is queued either: Edit must not open a dialog here.
    Click(dialog, QStringLiteral("cmdEdit"));
    Click(dialog, QStringLiteral("cmdDel"));
    EXPECT_EQ(library()->ImpFuncs(), 4);

    // Deleting every function leaves an empty list with nothing selected.
    while (library()->ImpFuncs() > 0) {
        // Each deletion changes the list, so the first row is selected anew on each pass. The loop
        // ends only because every click removes one function.
        selectRow(dialog, 0);
        Click(dialog, QStringLiteral("cmdDel"));
    }
    EXPECT_TRUE(listed(dialog).isEmpty());
    // With nothing selected, the fields of the last function shown must be emptied too.
    EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("txtID"))->text(), QString());
}

TEST_F(RoutineDialogsTest, AFullLibraryRefusesAddBeforeOpeningTheDetails)
{
    // Fills the library exactly to its limit, so that one more function is the first too many.
    for (int i = 1; i <= repFuncLib::kMaxFunctions; ++i)
        add(i, QStringLiteral("F%1").arg(i));
    dlgFuncLib dialog(app);
    dialog.show();
    Click(dialog, QStringLiteral("cmdAdd"));
    // No details dialog was shown: the limit is checked before the user could type anything that
    // would then be lost.
    EXPECT_TRUE(dialogs->Shown().isEmpty());
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].startsWith(QStringLiteral("A function library holds at most 50 functions.")));
    EXPECT_EQ(library()->ImpFuncs(), 50);
    // Still usable: a deletion makes room.
    selectRow(dialog, 49);
    Click(dialog, QStringLiteral("cmdDel"));
    expect([](QDialog& d) { Click(d, QStringLiteral("OKButton")); });
    Click(dialog, QStringLiteral("cmdAdd"));
    EXPECT_EQ(library()->ImpFuncs(), 50);
    // The deleted function's number is not given again.
    EXPECT_EQ(library()->ImpFunc(50)->ID(), 51);
}

TEST_F(RoutineDialogsTest, OKStoresANameThatCanNameTheCodeAndTheCloseBoxDropsIt)
{
    library()->SetName(QStringLiteral("Old"));
    expect([](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Functions Library"));
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), QStringLiteral("Old"));
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Ignored"));
        d.close();
    });
    // Edit returns true only when the dialog was left with OK. The close box gives false, and the
    // name typed before it is dropped.
    EXPECT_FALSE(dlgFuncLib::Edit(app));
    EXPECT_EQ(library()->Name(), QStringLiteral("Old"));

    expect([this](QDialog& d) {
        // "IFunction" would make the namespace IFunctionLib, the contract's
        // class.
        for (const char* bad : {"", "Bake Kit", "2Bake", "IFunction"}) {
            // Every refused name leaves the dialog open and adds one message, so one answer can
            // try them all in turn: an empty name, one with a space, one starting with a digit and
            // one that clashes with an existing class.
            TypeInto(d, QStringLiteral("txtName"), QLatin1String(bad));
            Click(d, QStringLiteral("cmdOK"));
            EXPECT_TRUE(d.isVisible()) << bad;
        }
        // Four names were refused, so there are four messages in the order of the names. The
        // indexes used at the end follow from it: 1 is "Bake Kit" and 3 is "IFunction".
        EXPECT_EQ(Messages(*prompts).size(), 4);
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("BakeKit"));
        Click(d, QStringLiteral("cmdOK"));
    });
    EXPECT_TRUE(dlgFuncLib::Edit(app));
    EXPECT_EQ(library()->Name(), QStringLiteral("BakeKit"));
    EXPECT_TRUE(Messages(*prompts)[1].contains(QStringLiteral("\"Bake Kit\" cannot name its code")));
    EXPECT_TRUE(Messages(*prompts)[3].contains(QStringLiteral(
        "\"IFunction\" cannot name its code (IFunctionLib): the C, C++ or Qt headers or the plug-in contract use")));
}

TEST_F(RoutineDialogsTest, TheCountShowsTheRowsAndAllowsBinaryForTwoParametersOnly)
{
    const auto f = add(1, QStringLiteral("Sum"));
    // The dialog is used directly and not through dlgFunc::Edit, so no answer is queued and the
    // test can look at the controls between two keystrokes.
    dlgFunc d(app);
    d.SetImpFunc(f);
    d.show();
    EXPECT_EQ(visibleRows(d), 0);
    EXPECT_FALSE(binary(d)->isEnabled());
    typeCount(d, QStringLiteral("5"));
    EXPECT_EQ(visibleRows(d), 5);
    typeCount(d, QStringLiteral("2"));
    EXPECT_EQ(visibleRows(d), 2);
    ASSERT_TRUE(binary(d)->isEnabled());
    // The click goes near the left edge, at half the height, where the tick box is drawn. The
    // middle of a wide check box can lie beyond its label, where a click does nothing.
    QTest::mouseClick(binary(d), Qt::LeftButton, {}, QPoint(4, binary(d)->height() / 2));
    EXPECT_TRUE(binary(d)->isChecked());
    // One step up makes three parameters, which must both remove the tick and disable the box. The
    // step back to two enables it again but does not bring the tick back.
    QTest::keyClick(countBox(d), Qt::Key_Up);
    EXPECT_EQ(countBox(d)->value(), 3);
    EXPECT_FALSE(binary(d)->isChecked());
    EXPECT_FALSE(binary(d)->isEnabled());
    QTest::keyClick(countBox(d), Qt::Key_Down);
    EXPECT_TRUE(binary(d)->isEnabled());
    EXPECT_FALSE(binary(d)->isChecked());

    // Only whole numbers from 0 to 5 are taken.
    for (const char* typed : {"9", "-1", "2.5", "x"}) {
        typeCount(d, QLatin1String(typed));
        // The keys arrive one at a time and the box may take some of them, so the test asks for a
        // value in range and not for an exact one. The text must differ from what was typed, which
        // shows that the whole input was not accepted.
        EXPECT_GE(countBox(d)->value(), 0) << typed;
        EXPECT_LE(countBox(d)->value(), 5) << typed;
        EXPECT_NE(countBox(d)->text(), QLatin1String(typed)) << typed;
    }
}

TEST_F(RoutineDialogsTest, OKWritesTheParametersAndAFlagOnlyForTwo)
{
    const auto f = add(1, QStringLiteral("Sum"));
    // The flag together with three parameters is a state the controls do not allow, since a third
    // parameter removes the tick. It is set on the function directly to see how the dialog treats
    // it.
    f->SetIsBinaryOp(true);
    f->SetParams(3);
    for (int j = 1; j <= 3; ++j)
        f->SetParamType(j, TypeRef(app->AppType(j)));
    // Shown ticked and disabled; OK stores it off.
    expect([this](QDialog& d) {
        EXPECT_TRUE(binary(d)->isChecked());
        EXPECT_FALSE(binary(d)->isEnabled());
        EXPECT_EQ(visibleRows(d), 3);
        // The type boxes count from 0, so ctlType2 belongs to parameter 3, which was given the
        // type at position 3 above.
        EXPECT_EQ(typeBox(d, QStringLiteral("ctlType2"))->TypePosition(), 3);
        Click(d, QStringLiteral("OKButton"));
    });
    ASSERT_TRUE(dlgFunc::Edit(f, app));
    EXPECT_FALSE(f->IsBinaryOp());

    expect([](QDialog& d) {
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("+"));
        TypeInto(d, QStringLiteral("txtEngName"), QStringLiteral("Plus"));
        Child<QTextEdit>(d, QStringLiteral("rtbDesc"))->setPlainText(QStringLiteral("Adds two\ntemperatures."));
        // The count goes from three to two before the check box is clicked further down, because
        // that box is enabled for two parameters only.
        typeCount(d, QStringLiteral("2"));
        TypeInto(d, QStringLiteral("txtParName0"), QStringLiteral("Left"));
        TypeInto(d, QStringLiteral("txtParName1"), QStringLiteral("Right"));
        Choose(*Child<ctlTypeCombo>(d, QStringLiteral("ctlType0")), QStringLiteral("cmbType"),
               QStringLiteral("Temperature"));
        Choose(*Child<ctlTypeCombo>(d, QStringLiteral("ctlType1")), QStringLiteral("cmbType"), QStringLiteral("Degrees"));
        Choose(*Child<ctlTypeCombo>(d, QStringLiteral("ctlTypeReturn")), QStringLiteral("cmbType"),
               QStringLiteral("Temperature"));
        QTest::mouseClick(binary(d), Qt::LeftButton, {}, QPoint(4, binary(d)->height() / 2));
        Click(d, QStringLiteral("OKButton"));
    });
    // Edit changes the function passed in, so the new values are read from the same f.
    ASSERT_TRUE(dlgFunc::Edit(f, app));
    EXPECT_EQ(f->Name(), QStringLiteral("+"));
    EXPECT_EQ(f->ImpName(), QStringLiteral("Plus"));
    EXPECT_EQ(f->Description(), QStringLiteral("Adds two\ntemperatures."));
    ASSERT_EQ(f->Params(), 2);
    EXPECT_EQ(f->ParamName(2), QStringLiteral("Right"));
    EXPECT_EQ(f->ParamType(1).Type(), app->GetAppTypeByName(QStringLiteral("Temperature")));
    EXPECT_EQ(f->ParamType(2).Type(), app->GetAppTypeByName(QStringLiteral("Degrees")));
    EXPECT_EQ(f->ReturnType().Type(), app->GetAppTypeByName(QStringLiteral("Temperature")));
    EXPECT_TRUE(f->IsBinaryOp());
    // Everything else was changed in the dialog; the ID must stay.
    EXPECT_EQ(f->ID(), 1);
}

TEST_F(RoutineDialogsTest, ATypeNotLoadedShowsAsSuchAndStaysWhileABoxNamingNoTypeRefusesOK)
{
    const auto f = add(1, QStringLiteral("Price"), 1);
    // add() gave the function a loaded return type; this replaces it with one known by name only,
    // while its single parameter keeps a loaded type.
    f->SetReturnType(TypeRef::Unloaded(QStringLiteral("Money")));
    expect([this](QDialog& d) {
        ctlTypeCombo* returns = typeBox(d, QStringLiteral("ctlTypeReturn"));
        EXPECT_EQ(returns->TypePosition(), 0);
        // The words "(not loaded)" are for display. The stored name stays plain "Money", as
        // checked after OK.
        EXPECT_EQ(returns->cmbType()->currentText(), QStringLiteral("Money (not loaded)"));
        // Another choice and back: the entry of the type not loaded stays.
        Choose(*returns, QStringLiteral("cmbType"), QStringLiteral("Level"));
        EXPECT_EQ(returns->TypePosition(), 3);
        Choose(*returns, QStringLiteral("cmbType"), QStringLiteral("Money (not loaded)"));
        EXPECT_EQ(returns->TypePosition(), 0);
        // A typed name that is no type is refused, naming the box.
        QComboBox* param = typeBox(d, QStringLiteral("ctlType0"))->cmbType();
        // A parameter's type box can be typed into, so its text may name no type at all. The
        // message counts parameters from 1, so the box ctlType0 is "Parameter 1".
        param->setEditText(QStringLiteral("Nothing"));
        Click(d, QStringLiteral("OKButton"));
        EXPECT_TRUE(d.isVisible());
        EXPECT_EQ(Messages(*prompts),
                  QStringList{QStringLiteral("Parameter 1 names no loaded type: choose one of the list.")});
        // Typing the exact name of a loaded type is as good as choosing it from the list, and OK
        // then accepts it.
        param->setEditText(QStringLiteral("Level"));
        Click(d, QStringLiteral("OKButton"));
    });
    ASSERT_TRUE(dlgFunc::Edit(f, app));
    // The return type went to "Level" and back before OK, and it must still be the unloaded
    // reference and not a loaded type or an empty one.
    EXPECT_TRUE(f->ReturnType().IsUnloaded());
    EXPECT_EQ(f->ReturnType().Name(), QStringLiteral("Money"));
    EXPECT_EQ(f->ParamType(1).Type(), app->GetAppTypeByName(QStringLiteral("Level")));
}

// OK refuses an implementation name the generated code cannot call,
// naming why; the dialog stays open and the function keeps its fields.
TEST_F(RoutineDialogsTest, OKRefusesAnImplementationNameTheCodeCannotCall)
{
    const auto f = add(1, QStringLiteral("Area"));
    // Each message holds the start of the text expected for that input, so what follows it in the
    // dialog's message is not checked.
    const struct {
        const char* typed;
        const char* message;
    } cases[] = {
        {"", "The function has no implementation name.\r\nType the name of the C++ routine that computes it."},
        {"Bake Time", "The implementation name \"Bake Time\" cannot name a routine: it is not a C++ identifier"},
        {"2Bake", "The implementation name \"2Bake\" cannot name a routine: it is not a C++ identifier"},
        {"class", "The implementation name \"class\" cannot name a routine: it is a keyword of C++ or Qt."},
        {"NULL", "The implementation name \"NULL\" cannot name a routine: it is a macro of"},
        {"clsFuncs", "The implementation name \"clsFuncs\" cannot name a routine: it is the name of the library's "
                     "class."},
    };
    expect([&](QDialog& d) {
        // The name is changed once and is valid throughout, yet the function must still be "Area"
        // after each refusal: OK checks the implementation name before it stores any field.
        TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Surface"));
        for (const auto& c : cases) {
            SCOPED_TRACE(c.typed);
            // Cleared for every case, so the count of one below means exactly one message for this
            // input and not a sum over the earlier ones.
            prompts->Clear();
            TypeInto(d, QStringLiteral("txtEngName"), QLatin1String(c.typed));
            Click(d, QStringLiteral("OKButton"));
            EXPECT_TRUE(d.isVisible());
            ASSERT_EQ(Messages(*prompts).size(), 1);
            EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String(c.message)))
                << Messages(*prompts)[0].toStdString();
            // The refused box gets the focus, so the user can correct the name at once.
            EXPECT_EQ(d.focusWidget(), Child<QLineEdit>(d, QStringLiteral("txtEngName")));
            EXPECT_EQ(f->ImpName(), QStringLiteral("Area"));
            EXPECT_EQ(f->Name(), QStringLiteral("Area"));
        }
        prompts->Clear();
        TypeInto(d, QStringLiteral("txtEngName"), QStringLiteral("SurfaceArea"));
        Click(d, QStringLiteral("OKButton"));
        EXPECT_TRUE(Messages(*prompts).isEmpty());
    });
    ASSERT_TRUE(dlgFunc::Edit(f, app));
    EXPECT_EQ(f->Name(), QStringLiteral("Surface"));
    EXPECT_EQ(f->ImpName(), QStringLiteral("SurfaceArea"));
}

// The return type is a choice of the loaded types: the box takes no
// typing, and a letter typed picks the first type that starts with it.
TEST_F(RoutineDialogsTest, TheReturnTypeIsChosenFromTheLoadedTypes)
{
    const auto f = add(1, QStringLiteral("Count"));
    expect([this](QDialog& d) {
        QComboBox* returns = typeBox(d, QStringLiteral("ctlTypeReturn"))->cmbType();
        EXPECT_FALSE(returns->isEditable());
        EXPECT_EQ(returns->lineEdit(), nullptr);
        QStringList entries;
        for (int i = 0; i < returns->count(); ++i)
            entries << returns->itemText(i);
        // The return type is loaded, so the list holds the loaded types and nothing else, in the
        // application's order. An extra entry such as "Money (not loaded)" appears only for a type
        // that is missing.
        EXPECT_EQ(entries, app->TypeNames());
        EXPECT_EQ(returns->currentText(), QStringLiteral("Button"));
        // The box takes no text, so the key does not edit anything: it moves the choice from
        // "Button" to the entry starting with N. OK must then store the type found this way.
        QTest::keyClick(returns, Qt::Key_N);
        EXPECT_EQ(returns->currentText(), QStringLiteral("Number"));
        Click(d, QStringLiteral("OKButton"));
    });
    ASSERT_TRUE(dlgFunc::Edit(f, app));
    EXPECT_EQ(f->ReturnType().Type(), app->GetAppTypeByName(QStringLiteral("Number")));
    EXPECT_TRUE(Messages(*prompts).isEmpty());
}

} // namespace
} // namespace korrin::routinecomposer::test
