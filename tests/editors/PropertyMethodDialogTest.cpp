// The property dialog, the type box and the method dialog, driven through
// their controls.
#include "EditorTestSupport.h"

#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlTypeCombo.h"
#include "application/ui/dlgMethod.h"
#include "application/ui/dlgProperty.h"

#include <QCheckBox>
#include <QDomDocument>
#include <QSpinBox>

namespace korrin::test {
namespace {

// Opens property and method dialogs on small models, changes fields through the widgets and checks
// what OK writes back and what Cancel or closing leaves alone. The two text helpers turn a
// property or method into a string, so that one comparison covers its saved state.
// PropertyDialogTest supplies the types, a parent object and an Open that shows the dialog without
// a modal loop; MethodDialogTest builds on it with its own Open for methods. A running theme is
// the type box, which may hold text that names no type, and what becomes of the old type then.
QString propertyText(const repProperty& p)
{
    QDomDocument doc;
    doc.appendChild(p.SaveXML(doc));
    // An indent of -1 makes Qt write the XML without added line breaks or blanks. The group number
    // is appended, so a change to it shows in the comparison whatever the XML holds.
    return doc.toString(-1) + QStringLiteral("|group=%1").arg(p.PropertyGroupID());
}

QString methodText(const repMethod& m)
{
    QDomDocument doc;
    doc.appendChild(m.SaveXML(doc));
    return doc.toString(-1);
}

// Unlike the object dialog's fixture, this one does not register the object with the application;
// the dialog receives it directly from Open.
class PropertyDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        number = AddType("Number", type_kind::kString, 1);
        colour = AddType("Colour", type_kind::kEnum, 2);
        // Added last, so the type box lists Number, Colour, EngineVariant in positions 0, 1 and 2.
        App().AddAppType(repType::BuiltInEngineVariant());
        object = std::make_shared<repInternalObject>();
        object->SetID("ID2001");
        object->SetName("Tank");
    }

    // Appends a property or, with group set, a property group to the shared object. Groups get a
    // type and an affects value as well, so a group that is turned back into a plain property has
    // something to show.
    std::shared_ptr<repProperty> AddProperty(int id, const QString& name, bool group = false)
    {
        auto p = std::make_shared<repProperty>();
        p->SetID(id);
        p->SetName(name);
        p->SetIsGroup(group);
        p->SetAppType(number);
        p->SetAffects(affects::kSelf);
        EXPECT_TRUE(object->AddProperty(p));
        return p;
    }

    // The dialog needs both parts: the property fills the fields, and the object supplies the
    // groups offered in cmbGroup.
    std::unique_ptr<dlgProperty> Open(const std::shared_ptr<repProperty>& property)
    {
        auto dialog = std::make_unique<dlgProperty>();
        dialog->SetAppObject(object);
        dialog->SetAppProperty(property);
        dialog->show();
        return dialog;
    }

    std::shared_ptr<repType> number;
    std::shared_ptr<repType> colour;
    std::shared_ptr<repInternalObject> object;
};

TEST_F(PropertyDialogTest, LoadsEveryFieldAndOkWritesThem)
{
    const auto p = AddProperty(4, "Level");
    // Default and synchronous start on, external change and original stay off, so the clicks below
    // flip boxes in both directions.
    p->SetPrefix("lvl");
    p->SetIsDefault(true);
    p->SetSynchronous(true);
    const auto dialog = Open(p);
    EXPECT_EQ(dialog->windowTitle(), "Property Details");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtID")->text(), "4");
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "txtID")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtName")->text(), "Level");
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbType")->currentText(), "Number");
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbAffects")->currentText(), "Self");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtPrefix")->text(), "lvl");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkDefault")->isChecked());
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkSync")->isChecked());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkExtChange")->isChecked());
    EXPECT_EQ(Child<QCheckBox>(*dialog, "chkExtChange")->text(), "Can be changed by the environment");

    TypeInto(*dialog, "txtName", "Height");
    Choose(*dialog, "cmbType", "Colour");
    Choose(*dialog, "cmbAffects", "Env");
    TypeInto(*dialog, "txtPrefix", "h");
    // Each click inverts the loaded state: default and synchronous go from true to false, external
    // change and original from false to true.
    Click(*dialog, "chkDefault");
    Click(*dialog, "chkExtChange");
    Click(*dialog, "chkSync");
    Click(*dialog, "chkOrig");
    Click(*dialog, "OKButton");
    EXPECT_FALSE(dialog->Canceled());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(p->Name(), "Height");
    // The property now points to the registered Colour instance itself.
    EXPECT_EQ(p->AppType(), colour);
    EXPECT_EQ(p->Affects(), affects::kEnv);
    EXPECT_EQ(p->Prefix(), "h");
    EXPECT_FALSE(p->IsDefault());
    EXPECT_TRUE(p->CanBeChangedExternally());
    EXPECT_FALSE(p->Synchronous());
    EXPECT_TRUE(p->IsOriginal());
    EXPECT_EQ(p->ID(), 4);
}

TEST_F(PropertyDialogTest, AffectsTextIsComparedExactly)
{
    // "Env" and "Self" must match in full and in case; other text, such as "env" or an empty box,
    // is stored as kUser.
    const std::pair<const char*, int> cases[] = {
        {"Env", affects::kEnv}, {"Self", affects::kSelf}, {"User", affects::kUser},
        {"env", affects::kUser}, {"", affects::kUser}};
    for (const auto& [text, code] : cases) {
        const auto p = std::make_shared<repProperty>();
        p->SetAppType(number);
        const auto dialog = Open(p);
        QComboBox* box = Child<QComboBox>(*dialog, "cmbAffects");
        box->lineEdit()->selectAll();
        // The Delete key clears the old text first. For the empty case keyClicks types nothing, so
        // selecting alone would leave the old text standing.
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), text);
        Click(*dialog, "OKButton");
        EXPECT_EQ(p->Affects(), code) << text;
    }
}

TEST_F(PropertyDialogTest, GroupListAndSubProperty)
{
    // Groups and a plain property alternate, so the positions in the box differ from the positions
    // in the object: Sizes is entry 0, Colours entry 1 although it is the third property.
    AddProperty(3, "Sizes", true);
    const auto level = AddProperty(4, "Level");
    AddProperty(5, "Colours", true);
    level->SetPropertyGroupID(5);
    const auto dialog = Open(level);
    QComboBox* groups = Child<QComboBox>(*dialog, "cmbGroup");
    ASSERT_EQ(groups->count(), 2);
    EXPECT_EQ(groups->itemText(0), "Sizes");
    // An entry carries the group's number as its data, which is what ends up in PropertyGroupID.
    EXPECT_EQ(groups->itemData(1).toInt(), 5);
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkSubProp")->isEnabled());
    // The box is ticked because the property has group number 5, and that number selects Colours.
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkSubProp")->isChecked());
    EXPECT_EQ(groups->currentText(), "Colours");

    Choose(*dialog, "cmbGroup", "Sizes");
    Click(*dialog, "OKButton");
    EXPECT_EQ(level->PropertyGroupID(), 3);
}

TEST_F(PropertyDialogTest, WithoutGroupsSubPropertyIsDisabledAndGroupIdKept)
{
    const auto p = AddProperty(1, "Level");
    // Number 7 belongs to no group of the object. With no groups to choose from, OK must leave the
    // number alone instead of clearing it.
    p->SetPropertyGroupID(7);
    const auto dialog = Open(p);
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkSubProp")->isEnabled());
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbGroup")->count(), 0);
    Click(*dialog, "OKButton");
    EXPECT_EQ(p->PropertyGroupID(), 7);
}

TEST_F(PropertyDialogTest, GroupShowsOnlyIdNameAndGroup)
{
    // Another group exists, so the group controls are hidden because the edited property is itself
    // a group, not because there is nothing to offer.
    AddProperty(1, "Other", true);
    const auto g = AddProperty(2, "Sizes", true);
    const auto dialog = Open(g);
    for (const char* hidden : {"ctlType", "lblType", "cmbAffects", "lblAffects", "txtPrefix", "lblPrefix", "chkDefault",
                               "chkExtChange", "chkSync", "chkOrig", "cmbGroup", "chkSubProp"})
        EXPECT_FALSE(Child<QWidget>(*dialog, hidden)->isVisible()) << hidden;
    for (const char* shown : {"txtID", "txtName", "chkGroup", "OKButton", "CancelButton"})
        EXPECT_TRUE(Child<QWidget>(*dialog, shown)->isVisible()) << shown;

    // Unticking brings the other fields back at once, before OK; the property itself still counts
    // as a group until then.
    Click(*dialog, "chkGroup");
    EXPECT_TRUE(Child<QWidget>(*dialog, "ctlType")->isVisible());
    EXPECT_TRUE(Child<QWidget>(*dialog, "chkSubProp")->isVisible());
    Click(*dialog, "OKButton");
    EXPECT_FALSE(g->IsGroup());
}

TEST_F(PropertyDialogTest, TypeBoxWithoutValidEntryKeepsTheType)
{
    const auto variant = AddProperty(1, "Any");
    // EngineVariant is in the model's list here, so it can be shown by name and survives OK
    // unchanged.
    variant->SetAppType(repType::BuiltInEngineVariant());
    {
        const auto dialog = Open(variant);
        EXPECT_EQ(Child<QComboBox>(*dialog, "cmbType")->currentText(), "EngineVariant");
        Click(*dialog, "OKButton");
        EXPECT_EQ(variant->AppType(), repType::BuiltInEngineVariant());
    }
    const auto p = AddProperty(2, "Level");
    // A word that is no type, an empty box and a name in the wrong case: none of them chooses a
    // type, so the property keeps Number.
    for (const char* typed : {"Nonsense", "", "number"}) {
        const auto dialog = Open(p);
        QComboBox* box = Child<QComboBox>(*dialog, "cmbType");
        box->lineEdit()->selectAll();
        QTest::keyClick(box->lineEdit(), Qt::Key_Delete);
        QTest::keyClicks(box->lineEdit(), typed);
        Click(*dialog, "OKButton");
        EXPECT_EQ(p->AppType(), number) << typed;
    }
    // A type the model does not list shows no name, even when a listed
    // type has the same name, and stays the property's type.
    auto unlisted = std::make_shared<repType>();
    // Shares its name with a listed type on purpose. The box must compare instances; a comparison
    // by name would show Number and replace the property's type on OK.
    unlisted->SetName("Number");
    p->SetAppType(unlisted);
    {
        const auto dialog = Open(p);
        // Leaving the box without an entry is what lets OK keep the unlisted type.
        EXPECT_EQ(Child<QComboBox>(*dialog, "cmbType")->currentIndex(), -1);
        EXPECT_TRUE(Child<QComboBox>(*dialog, "cmbType")->currentText().isEmpty());
        Click(*dialog, "OKButton");
        EXPECT_EQ(p->AppType(), unlisted);
    }
    // The exact name of a type chooses it.
    const auto dialog = Open(p);
    QComboBox* box = Child<QComboBox>(*dialog, "cmbType");
    box->lineEdit()->selectAll();
    // The property still has the unlisted type and the box starts out empty, so the typed text
    // alone must lead to Colour.
    QTest::keyClicks(box->lineEdit(), "Colour");
    Click(*dialog, "OKButton");
    EXPECT_EQ(p->AppType(), colour);
}

TEST_F(PropertyDialogTest, CancelAndCloseBoxLeaveThePropertyAsItWas)
{
    // A group must exist, or chkSubProp would be disabled and clicking it would change nothing.
    AddProperty(1, "Sizes", true);
    const auto p = AddProperty(2, "Level");
    // Taken before the first dialog opens and used for both passes, so a change leaking out of
    // either pass is caught.
    const QString before = propertyText(*p);
    for (const bool closeBox : {false, true}) {
        const auto dialog = Open(p);
        TypeInto(*dialog, "txtName", "Changed");
        Choose(*dialog, "cmbType", "Colour");
        Choose(*dialog, "cmbAffects", "User");
        TypeInto(*dialog, "txtPrefix", "x");
        // chkGroup comes last because ticking it hides the other boxes in this list, which then
        // could not be clicked like visible ones.
        for (const char* box : {"chkDefault", "chkExtChange", "chkSync", "chkOrig", "chkSubProp", "chkGroup"})
            Click(*dialog, box);
        if (closeBox)
            dialog->close();
        else
            Click(*dialog, "CancelButton");
        EXPECT_TRUE(dialog->Canceled());
        EXPECT_EQ(propertyText(*p), before);
    }
}

TEST_F(PropertyDialogTest, TypeBoxListsTheModelsTypes)
{
    ctlTypeCombo box;
    // Without an argument the types come from the application's model, in the order SetUp added
    // them.
    box.LoadTypes();
    QComboBox* combo = Child<QComboBox>(box, "cmbType");
    ASSERT_EQ(combo->count(), 3);
    EXPECT_EQ(combo->itemText(2), "EngineVariant");
    // Loading selects the first entry, so the box gives a type before anyone has chosen one.
    EXPECT_EQ(combo->currentIndex(), 0);
    EXPECT_EQ(box.AppType(), number);
    box.SetAppType(colour);
    EXPECT_EQ(box.AppType(), colour);

    // Drops the application's model, so the next box finds no types. The fixture's own pointers
    // keep number and colour alive.
    Singletons::Release();
    ctlTypeCombo empty;
    empty.LoadTypes();
    EXPECT_EQ(Child<QComboBox>(empty, "cmbType")->count(), 0);
    EXPECT_EQ(Child<QComboBox>(empty, "cmbType")->currentIndex(), -1);
    // With no entry AppType returns null, and callers have to allow for that.
    EXPECT_EQ(empty.AppType(), nullptr);
}

TEST_F(PropertyDialogTest, TypeBoxListsTheTypesItIsGiven)
{
    // Another model's types, not the repository's: entries stand for the
    // given list's types by position, whatever their names.
    auto first = std::make_shared<repType>();
    first->SetName(QStringLiteral("Level"));
    auto twin = std::make_shared<repType>();
    // Both types have the same name, so just their position in the list can tell them apart.
    twin->SetName(QStringLiteral("Level"));
    ctlTypeCombo box;
    box.LoadTypes({first, twin});
    QComboBox* combo = Child<QComboBox>(box, "cmbType");
    ASSERT_EQ(combo->count(), 2);
    EXPECT_EQ(box.AppType(), first);
    // Setting by instance moves to entry 1. A search by name would stop at entry 0 and give back
    // the wrong twin.
    box.SetAppType(twin);
    EXPECT_EQ(combo->currentIndex(), 1);
    EXPECT_EQ(box.AppType(), twin);

    // A type the list no longer holds: no entry, no type.
    box.SetAppType(number);
    EXPECT_EQ(combo->currentIndex(), -1);
    EXPECT_EQ(combo->currentText(), "");
    EXPECT_EQ(box.AppType(), nullptr);
}

TEST_F(PropertyDialogTest, EditRunsTheDialogModally)
{
    const auto p = AddProperty(1, "Level");
    DialogRunner::HandlerScope scope([](QDialog& d) {
        TypeInto(d, "txtName", "Depth");
        Click(d, "OKButton");
    });
    // Edit takes the parent object as well as the property and returns true after OK; the handler
    // must exist before the call, which does not return until the dialog is closed.
    EXPECT_TRUE(dlgProperty::Edit(object, p));
    EXPECT_EQ(p->Name(), "Depth");
}

// Reuses the types from the base fixture. Declaring Open here hides the base version for
// properties, so Open means the method dialog in these tests. Rows in the dialog count from 0 and
// parameters in the method from 1: parameter 1 is edited in txtParName0 and ctlType0.
class MethodDialogTest : public PropertyDialogTest {
protected:
    // The two parameters differ in name and type, so rows that are swapped or shifted by one would
    // show.
    std::shared_ptr<repMethod> MakeMethod()
    {
        auto m = std::make_shared<repMethod>();
        m->SetID(4);
        m->SetName("Fill");
        m->SetDescription("Fills the tank");
        m->SetParams(2);
        m->SetParamName(1, "a");
        m->SetParamType(1, number);
        m->SetParamName(2, "b");
        m->SetParamType(2, colour);
        m->SetSynchronous(true);
        return m;
    }
    std::unique_ptr<dlgMethod> Open(const std::shared_ptr<repMethod>& method)
    {
        auto dialog = std::make_unique<dlgMethod>();
        dialog->SetMethod(method);
        dialog->show();
        return dialog;
    }
    // Types the number as a user would; the selected old value is replaced by it. The check at the
    // end catches a count that the box did not accept.
    static void SetCount(const QWidget& dialog, int count)
    {
        QSpinBox* box = Child<QSpinBox>(dialog, "txtParams");
        box->selectAll();
        QTest::keyClicks(box, QString::number(count));
        EXPECT_EQ(box->value(), count);
    }
    // A row is a name field and a type box that must appear and vanish together. The test fails if
    // they disagree, and the name field decides the result.
    static bool RowShown(const QWidget& dialog, int row)
    {
        const bool name = Child<QWidget>(dialog, QStringLiteral("txtParName%1").arg(row))->isVisible();
        EXPECT_EQ(name, Child<QWidget>(dialog, QStringLiteral("ctlType%1").arg(row))->isVisible());
        return name;
    }
};

TEST_F(MethodDialogTest, ShowsTheMethodAndItsParameterRows)
{
    {
        // No method is set, so this is the dialog's own starting state: a count of 1 and one
        // visible row.
        dlgMethod fresh;
        fresh.show();
        EXPECT_EQ(fresh.windowTitle(), "Method Details");
        EXPECT_EQ(Child<QSpinBox>(fresh, "txtParams")->value(), 1);
        EXPECT_TRUE(RowShown(fresh, 0));
        EXPECT_FALSE(RowShown(fresh, 1));
    }
    const auto m = MakeMethod();
    const auto dialog = Open(m);
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtID")->text(), "4");
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "txtID")->isEnabled());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtName")->text(), "Fill");
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkSync")->isChecked());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtParName1")->text(), "b");
    EXPECT_EQ(Child<ctlTypeCombo>(*dialog, "ctlType1")->AppType(), colour);
    // A count of 2 shows rows 0 and 1 and hides rows 2 to 4.
    for (int row = 0; row < 5; ++row)
        EXPECT_EQ(RowShown(*dialog, row), row < 2) << row;

    SetCount(*dialog, 5);
    for (int row = 0; row < 5; ++row)
        EXPECT_TRUE(RowShown(*dialog, row)) << row;
    SetCount(*dialog, 0);
    for (int row = 0; row < 5; ++row)
        EXPECT_FALSE(RowShown(*dialog, row)) << row;
    // The count box holds only 0 to 5.
    Child<QSpinBox>(*dialog, "txtParams")->stepUp();
    SetCount(*dialog, 5);
    Child<QSpinBox>(*dialog, "txtParams")->stepUp();
    // The step up from 5 has no effect, so the count cannot exceed the five rows that exist.
    EXPECT_EQ(Child<QSpinBox>(*dialog, "txtParams")->value(), 5);
}

TEST_F(MethodDialogTest, OkWritesNameCountParametersAndFlag)
{
    const auto m = MakeMethod();
    const auto dialog = Open(m);
    TypeInto(*dialog, "txtName", "Drain");
    // Goes from two parameters to three, which makes row 2 visible. Row 1 is left untouched to
    // show that OK keeps its "b".
    SetCount(*dialog, 3);
    TypeInto(*dialog, "txtParName0", "x");
    TypeInto(*dialog, "txtParName2", "z");
    // Every row contains a box named cmbType, so a search from the dialog meets the first row's
    // before the others.
    Choose(*dialog, "cmbType", "Colour"); // the first row's box
    Click(*dialog, "chkSync");
    Click(*dialog, "cmdOK");
    EXPECT_FALSE(dialog->Canceled());
    EXPECT_EQ(m->Name(), "Drain");
    EXPECT_EQ(m->Params(), 3);
    EXPECT_EQ(m->ParamName(1), "x");
    EXPECT_EQ(m->ParamType(1), colour);
    EXPECT_EQ(m->ParamName(2), "b");
    // Row 2 holds parameter 3, because rows count from 0 and parameters from 1.
    EXPECT_EQ(m->ParamName(3), "z");
    EXPECT_EQ(m->ParamType(3), number); // a new row starts on the first type
    EXPECT_FALSE(m->Synchronous());
    EXPECT_EQ(m->ID(), 4);
    // The test changes no description, and OK writes back the fields without losing it.
    EXPECT_EQ(m->Description(), "Fills the tank");
}

TEST_F(MethodDialogTest, LoweringTheCountKeepsLaterParametersBehindIt)
{
    const auto m = MakeMethod();
    const auto dialog = Open(m);
    SetCount(*dialog, 1);
    Click(*dialog, "cmdOK");
    EXPECT_EQ(m->Params(), 1);
    // Parameter 2 can still be read although the count is 1, so code that walks the parameters
    // must stop at Params().
    EXPECT_EQ(m->ParamName(2), "b");
    EXPECT_EQ(m->ParamType(2), colour);
}

TEST_F(MethodDialogTest, RowWithoutValidTypeKeepsOrGetsAType)
{
    const auto m = MakeMethod();
    const auto dialog = Open(m);
    SetCount(*dialog, 3);
    // ctlType1 belongs to parameter 2, which already has the type Colour; ctlType2 belongs to
    // parameter 3, which is new and has no type.
    for (const char* row : {"ctlType1", "ctlType2"}) {
        // The row's type box is looked up first and cmbType inside it, since the inner name is the
        // same in the rows.
        QComboBox* box = Child<QComboBox>(*Child<QWidget>(*dialog, row), "cmbType");
        box->lineEdit()->selectAll();
        QTest::keyClicks(box->lineEdit(), "Nonsense");
    }
    Click(*dialog, "cmdOK");
    EXPECT_EQ(m->ParamType(2), colour);
    // A new parameter has no earlier type to fall back on, so it gets the built-in EngineVariant
    // and is not left without a type.
    EXPECT_EQ(m->ParamType(3), repType::BuiltInEngineVariant());
}

TEST_F(MethodDialogTest, CancelAndCloseBoxLeaveTheMethodAsItWas)
{
    const auto m = MakeMethod();
    const QString before = methodText(*m);
    for (const bool closeBox : {false, true}) {
        const auto dialog = Open(m);
        TypeInto(*dialog, "txtName", "Other");
        // Setting the count to 0 hides both used rows; Cancel must still bring no change to the
        // stored count or parameters.
        SetCount(*dialog, 0);
        Click(*dialog, "chkSync");
        if (closeBox)
            dialog->close();
        else
            Click(*dialog, "cmdCancel");
        EXPECT_TRUE(dialog->Canceled());
        EXPECT_EQ(methodText(*m), before);
    }
    // Needed just for Edit below, which runs the dialog modally; the dialogs in the loop are shown
    // by Open and driven directly.
    DialogRunner::HandlerScope scope([](QDialog& d) {
        TypeInto(d, "txtName", "Run");
        Click(d, "cmdOK");
    });
    EXPECT_TRUE(dlgMethod::Edit(m));
    EXPECT_EQ(m->Name(), "Run");
}

} // namespace
} // namespace korrin::test
