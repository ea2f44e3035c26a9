// The object dialog, driven through its controls and the property and
// method dialogs it opens.
#include "EditorTestSupport.h"

#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/dlgAppObject.h"
#include "application/ui/dlgMethod.h"
#include "application/ui/dlgProperty.h"
#include "diagram/mgrObjectMapMgr.h"

#include <QCheckBox>
#include <QListWidget>
#include <QSignalSpy>
#include <QSpinBox>

namespace korrin::test {
namespace {

// Puts model objects into a dlgAppObject, clicks and types into its child widgets by object name,
// then checks the model, the list rows and the recorded prompts. SetUp registers the types and the
// plain object the tests share, and Open shows the dialog without a modal loop, so the test body
// keeps control between clicks. A dialog or question opened by a button runs inside that click, so
// its DialogRunner handler or queued answer must be in place beforehand. The name and external
// flag reach the object on OK, whereas member and class changes are made at once and outlast
// Cancel.
class ObjectDialogTest : public EditorTest {
protected:
    void SetUp() override
    {
        // Number is registered before Colour, so it is the type a new property starts on;
        // AddPropertyGivesAFreeNumberAndDefaults depends on this order.
        number = AddType("Number", type_kind::kString, 1);
        colour = AddType("Colour", type_kind::kEnum, 2);
        // The order of the values matters: an object that is given a class starts an Enum property
        // on the first one, here Red.
        colour->AddValue("Red");
        colour->AddValue("Blue");
        object = std::make_shared<repInternalObject>();
        object->SetID("ID2001");
        object->SetName("Tank");
        ASSERT_TRUE(App().AddIntObject(object));
    }
    void TearDown() override
    {
        // The usage queries are set through a static function and so belong to no single dialog.
        // Without this reset, the queries one test installs would still answer in the tests that
        // run after it.
        dlgAppObject::SetUsageQueries({}, {});
        EditorTest::TearDown();
    }

    // Builds a property that belongs to no object yet. The id is given freely, so tests can create
    // gaps and unsorted numbers.
    static std::shared_ptr<repProperty> MakeProperty(int id, const QString& name,
                                                     const std::shared_ptr<repType>& type)
    {
        auto p = std::make_shared<repProperty>();
        p->SetID(id);
        p->SetName(name);
        p->SetAppType(type);
        p->SetAffects(affects::kSelf);
        return p;
    }
    // Leaves parameters and the synchronous flag unset, which is why rows made from such a method
    // end in "() (Async)".
    static std::shared_ptr<repMethod> MakeMethod(int id, const QString& name)
    {
        auto m = std::make_shared<repMethod>();
        m->SetID(id);
        m->SetName(name);
        return m;
    }
    // Registers a class holding one property, number 1 of type Colour, and no methods. Tests use
    // the missing methods too: a class-bound object shows an empty method list.
    std::shared_ptr<repClass> AddClass(int n, const QString& name)
    {
        auto cls = std::make_shared<repClass>();
        cls->SetID(repRepository::RepIndex(elem_type::kClass, n));
        cls->SetstrName(name);
        cls->AddProperty(MakeProperty(1, "Shade", colour));
        EXPECT_TRUE(App().AddClass(cls));
        return cls;
    }

    // The object is set before the dialog is shown, and show() returns at once instead of waiting
    // for OK or Cancel. The caller owns the dialog and can still ask Canceled() after it has
    // closed.
    std::unique_ptr<dlgAppObject> Open(const std::shared_ptr<IAppObject>& o)
    {
        auto dialog = std::make_unique<dlgAppObject>();
        dialog->SetAppObject(o);
        dialog->show();
        return dialog;
    }
    // Reads the rows in display order, top to bottom, so comparisons check order as well as text.
    static QStringList Rows(const QWidget& dialog, const char* list)
    {
        QStringList out;
        const auto* l = Child<QListWidget>(dialog, list);
        for (int i = 0; i < l->count(); ++i)
            out << l->item(i)->text();
        return out;
    }
    // Rows count from 0, while AppProperty and AppMethod count from 1: row 0 shows AppProperty(1).
    static void Select(const QWidget& dialog, const char* list, int row)
    {
        Child<QListWidget>(dialog, list)->setCurrentRow(row);
    }
    // Returns the texts of the prompts recorded so far, oldest first. A test that wants just the
    // later ones calls prompts->Clear() before acting.
    QStringList PromptTexts()
    {
        QStringList out;
        for (const auto& r : prompts->Records())
            out << r.text;
        return out;
    }

    std::shared_ptr<repType> number;
    std::shared_ptr<repType> colour;
    std::shared_ptr<repInternalObject> object;
};

// The candidate is the last number in list order plus one; if that is taken, the result is the
// highest number plus one. {5, 2} gives 3 because 3 is free. {3, 5, 2} also tries 3, finds it
// taken and gives 6, not the free 4, so gaps are not searched.
TEST_F(ObjectDialogTest, NewNumberTakesLastPlusOneUnlessTaken)
{
    const std::pair<std::vector<int>, int> cases[] = {
        {{}, 1}, {{1}, 2}, {{1, 2, 5}, 6}, {{5, 2}, 3}, {{3, 5, 2}, 6}, {{4, 1, 2}, 3}, {{4, 1, 3}, 5}, {{2, 3, 1}, 4}};
    for (const auto& [numbers, expected] : cases)
        EXPECT_EQ(dlgAppObject::NewMemberID(numbers), expected) << ::testing::PrintToString(numbers);
}

TEST_F(ObjectDialogTest, RowTexts)
{
    auto p = MakeProperty(7, "Level", number);
    p->SetIsDefault(true);
    p->SetPrefix("lv");
    p->SetAffects(affects::kEnv);
    p->SetSynchronous(true);
    // Fields are padded with blanks so that rows line up: "Level" fills 12 characters and "Number"
    // 14. The trailing blanks are part of the expected text.
    EXPECT_EQ(dlgAppObject::GetPropertyLine(*p),
              "7  Level       Number        True   False  lv      False  Env(Sync)    ");
    p->SetAffects(affects::kUser);
    p->SetSynchronous(false);
    // The last column keeps its width of 13: "User(Async)" has 11 characters and two blanks,
    // "Env(Sync)" has 9 and four.
    EXPECT_TRUE(dlgAppObject::GetPropertyLine(*p).endsWith("User(Async)  "));
    p->SetIsGroup(true);
    // For a group the type, flags, prefix and affects columns give way to a fixed text without
    // trailing blanks, although the property still holds those values.
    EXPECT_EQ(dlgAppObject::GetPropertyLine(*p), "7  Level       Property Group");

    auto m = MakeMethod(4, "M");
    m->SetParams(2);
    // Parameters are numbered from 1, and the count is set before the names and types are filled
    // in.
    m->SetParamName(1, "a");
    m->SetParamType(1, number);
    m->SetParamName(2, "b");
    m->SetParamType(2, colour);
    m->SetSynchronous(true);
    // Parameters are joined as name:type with a comma and no blank after it.
    EXPECT_EQ(dlgAppObject::GetMethodLine(*m), "4  M(a:Number,b:Colour) (Sync)");
    EXPECT_EQ(dlgAppObject::GetMethodLine(*MakeMethod(12, "Stop")), "12  Stop() (Async)");
}

TEST_F(ObjectDialogTest, FillsFromAUserObjectAndOkWritesNameAndExternal)
{
    object->AddProperty(MakeProperty(1, "Level", number));
    object->AddMethod(MakeMethod(1, "Fill"));
    const auto dialog = Open(object);
    EXPECT_EQ(dialog->windowTitle(), "Object Properties");
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtName")->text(), "Tank");
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "txtName")->isReadOnly());
    EXPECT_EQ(Child<QLineEdit>(*dialog, "txtID")->text(), "ID2001");
    EXPECT_FALSE(Child<QLineEdit>(*dialog, "txtID")->isEnabled());
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkExternal")->isEnabled());
    // The expected row comes from GetPropertyLine itself, so this checks what is listed; the
    // layout is pinned down in RowTexts.
    EXPECT_EQ(Rows(*dialog, "lstProps"), QStringList({dlgAppObject::GetPropertyLine(*object->AppProperty(1))}));
    EXPECT_EQ(Rows(*dialog, "lstMethods"), QStringList({"1  Fill() (Async)"}));
    // No class in the application.
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkClass")->isEnabled());
    // With no classes the box is empty and has no current entry, hence -1.
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbClasses")->currentIndex(), -1);

    TypeInto(*dialog, "txtName", "Boiler");
    Click(*dialog, "chkExternal");
    EXPECT_EQ(object->strName(), "Tank"); // only on OK
    // The spy is created after the typing and ticking, so it counts the signals sent by OK alone.
    // The map has to be told because it may show the object's name.
    QSignalSpy redraw(&Singletons::Get<mgrObjectMapMgr>(), &mgrObjectMapMgr::ObjectMapChanged);
    Click(*dialog, "OKButton");
    EXPECT_FALSE(dialog->Canceled());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(object->strName(), "Boiler");
    EXPECT_TRUE(object->IsExternal());
    // Exactly one signal is expected, even though both the name and the external flag changed.
    EXPECT_EQ(redraw.count(), 1);
}

TEST_F(ObjectDialogTest, CancelAndCloseBoxKeepNameAndExternal)
{
    // Closing the window must count as Cancel, so both ways out run through the same checks.
    // Neither pass changes the object, so the second starts from the same state as the first.
    for (const bool closeBox : {false, true}) {
        const auto dialog = Open(object);
        TypeInto(*dialog, "txtName", "Other");
        Click(*dialog, "chkExternal");
        if (closeBox)
            dialog->close();
        else
            Click(*dialog, "cmdCancel");
        EXPECT_TRUE(dialog->Canceled());
        EXPECT_EQ(object->strName(), "Tank");
        EXPECT_FALSE(object->IsExternal());
    }
}

TEST_F(ObjectDialogTest, GuiObjectShowsReadOnlyNameAndRefusesChangingItsOwnProperties)
{
    auto gui = std::make_shared<repGUIObject>();
    gui->SetID("ID1001");
    gui->SetstrName("Button");
    auto original = MakeProperty(1, "Pressed", number);
    // The original flag is what makes the dialog refuse. Members that the user added to a GUI
    // object do not carry it, as AddPropertyGivesAFreeNumberAndDefaults checks for new properties.
    original->SetIsOriginal(true);
    gui->AddProperty(original);
    auto originalMethod = MakeMethod(1, "Press");
    originalMethod->SetIsOriginal(true);
    gui->AddMethod(originalMethod);
    const auto dialog = Open(gui);
    EXPECT_TRUE(Child<QLineEdit>(*dialog, "txtName")->isReadOnly());

    // A row has to be selected first, because without a selection edit and delete return silently
    // and no refusal would be recorded.
    Select(*dialog, "lstProps", 0);
    Click(*dialog, "cmdEditProperty");
    Click(*dialog, "cmdDelProperty");
    Select(*dialog, "lstMethods", 0);
    Click(*dialog, "cmdEditMethod");
    Click(*dialog, "cmdDelMethod");
    // Comparing the whole list also shows that no delete question was asked before or after a
    // refusal.
    EXPECT_EQ(PromptTexts(), QStringList({"Properties exported by the GUI application cannot be modified!",
                                          "Properties exported by the GUI application cannot be deleted!",
                                          "Methods exported by the GUI application cannot be modified!",
                                          "Methods exported by the GUI application cannot be deleted!"}));
    EXPECT_EQ(Warnings(), 4);
    // The counts confirm that the refused deletions removed nothing.
    EXPECT_EQ(gui->AppProperties(), 1);
    EXPECT_EQ(gui->AppMethods(), 1);
}

// A class may edit and delete its original properties, while its original methods stay locked as
// they are in a GUI object. The refusal text for methods is the same, so it speaks of the GUI
// application here too.
TEST_F(ObjectDialogTest, ClassEditsItsOriginalPropertiesButNotOriginalMethods)
{
    const auto cls = AddClass(1, "Valve");
    cls->AppProperty(1)->SetIsOriginal(true);
    auto method = MakeMethod(1, "Open");
    method->SetIsOriginal(true);
    cls->AddMethod(method);
    const auto dialog = Open(cls);
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkExternal")->isEnabled());
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkClass")->isEnabled());

    Select(*dialog, "lstProps", 0);
    {
        // The handler is called with the property dialog while the click on cmdEditProperty is
        // still running. The inner braces end the scope right after that click, so the handler
        // cannot answer a later dialog.
        DialogRunner::HandlerScope scope([](QDialog& d) {
            TypeInto(d, "txtName", "Tint");
            Click(d, "OKButton");
        });
        Click(*dialog, "cmdEditProperty");
    }
    EXPECT_EQ(cls->AppProperty(1)->Name(), "Tint");
    // The row is rebuilt from the edited property without reopening the dialog.
    EXPECT_TRUE(Rows(*dialog, "lstProps").at(0).startsWith("1  Tint"));
    Select(*dialog, "lstMethods", 0);
    Click(*dialog, "cmdEditMethod");
    EXPECT_EQ(prompts->Last().text, "Methods exported by the GUI application cannot be modified!");

    Select(*dialog, "lstProps", 0);
    // The answer is queued ahead of the click because the question is asked, and answered, before
    // Click returns.
    prompts->Enqueue(MsgResult::Yes);
    Click(*dialog, "cmdDelProperty");
    // The property is deleted although it is marked original, which the GUI object test refuses.
    EXPECT_EQ(cls->AppProperties(), 0);
}

TEST_F(ObjectDialogTest, ClassSelectionFollowsTheObjectsClass)
{
    const auto first = AddClass(1, "Valve");
    const auto second = AddClass(2, "Pump");
    {
        const auto dialog = Open(object);
        EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkClass")->isEnabled());
        EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkClass")->isChecked());
        EXPECT_EQ(Child<QComboBox>(*dialog, "cmbClasses")->count(), 2);
        // An object without a class leaves the box unticked, yet the list already stands on its
        // first class, so ticking would assign Valve.
        EXPECT_EQ(Child<QComboBox>(*dialog, "cmbClasses")->currentText(), "Valve");
    }
    // Pump is second in the list until Valve is deleted, then first. The dialog must therefore
    // find the entry by the object's class and not by a remembered position.
    object->SetClass(second);
    App().DeleteClass(*first);
    const auto dialog = Open(object);
    EXPECT_TRUE(Child<QCheckBox>(*dialog, "chkClass")->isChecked());
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbClasses")->currentIndex(), 0);
    EXPECT_EQ(Child<QComboBox>(*dialog, "cmbClasses")->currentText(), "Pump");
}

TEST_F(ObjectDialogTest, TickingInstanceOfClassAssignsAndFreesTheClass)
{
    const auto cls = AddClass(1, "Valve");
    AddClass(2, "Pump");
    object->AddProperty(MakeProperty(1, "Level", number));
    const auto dialog = Open(object);

    // No entry chosen: refused, nothing changes.
    QComboBox* classes = Child<QComboBox>(*dialog, "cmbClasses");
    // Selecting the text first makes the typed word replace "Valve". "Nothing" matches no class,
    // so the box has text but no valid entry.
    classes->lineEdit()->selectAll();
    QTest::keyClicks(classes->lineEdit(), "Nothing");
    Click(*dialog, "chkClass");
    EXPECT_EQ(prompts->Last().text, "A class must be specified first!");
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    // The click had already ticked the box, so the dialog has to untick it again when it refuses.
    EXPECT_FALSE(Child<QCheckBox>(*dialog, "chkClass")->isChecked());
    EXPECT_EQ(object->Class(), nullptr);

    Choose(*dialog, "cmbClasses", "Valve");
    Click(*dialog, "chkClass");
    // The object refers to the very class instance that is registered, not to a copy.
    EXPECT_EQ(object->Class(), cls);
    EXPECT_EQ(object->PropertyValue(1), "Red"); // the class's Enum property starts on its first value
    // While a class is assigned, the list shows the class's properties in place of the object's
    // own "Level".
    EXPECT_EQ(Rows(*dialog, "lstProps"), QStringList({dlgAppObject::GetPropertyLine(*cls->AppProperty(1))}));

    // Every property and method button now refuses.
    prompts->Clear();
    Select(*dialog, "lstProps", 0);
    // No method row is selected, since neither the class nor the object has methods, and still the
    // method buttons refuse. The class check thus comes before the selection check, which would
    // have returned silently.
    for (const char* button : {"cmdAddProperty", "cmdEditProperty", "cmdDelProperty", "cmdAddMethod", "cmdEditMethod",
                               "cmdDelMethod"})
        Click(*dialog, button);
    // QStringList(6, text) holds the same text six times, one for each button clicked.
    EXPECT_EQ(PromptTexts(), QStringList(6, "Object is associated with a class. Operation not allowed!"));

    Click(*dialog, "chkClass");
    EXPECT_EQ(object->Class(), nullptr);
    // The object's own property was kept while the class was assigned and reappears when the class
    // is freed.
    EXPECT_TRUE(Rows(*dialog, "lstProps").at(0).startsWith("1  Level"));
    // Cancel keeps the change of class, as it keeps every member change.
    Click(*dialog, "chkClass");
    Click(*dialog, "cmdCancel");
    EXPECT_EQ(object->Class(), cls);
}

TEST_F(ObjectDialogTest, AddPropertyGivesAFreeNumberAndDefaults)
{
    // Added in the order 3, 5, 2, the last number is 2; 3 is taken, so the new number is the
    // highest plus one, 6.
    for (const int id : {3, 5, 2})
        object->AddProperty(MakeProperty(id, QStringLiteral("P%1").arg(id), colour));
    const auto dialog = Open(object);
    // Keeps the property the dialog worked on, so that it can be compared with the one that ends
    // up in the object.
    std::shared_ptr<repProperty> shown;
    {
        DialogRunner::HandlerScope scope([&](QDialog& d) {
            // The cast to a reference throws if some other dialog was opened, so a wrong dialog
            // cannot pass unnoticed.
            auto& propertyDialog = dynamic_cast<dlgProperty&>(d);
            shown = propertyDialog.AppProperty();
            EXPECT_EQ(Child<QLineEdit>(d, "txtID")->text(), "6");
            EXPECT_EQ(Child<QLineEdit>(d, "txtName")->text(), "Prop1");
            EXPECT_EQ(Child<QComboBox>(d, "cmbAffects")->currentText(), "Self");
            EXPECT_EQ(Child<QComboBox>(d, "cmbType")->currentText(), "Number");
            Click(d, "OKButton");
        });
        Click(*dialog, "cmdAddProperty");
    }
    ASSERT_EQ(object->AppProperties(), 4);
    const auto added = object->AppProperty(4);
    // Compares pointers: the instance edited in the property dialog is itself added.
    EXPECT_EQ(added, shown);
    EXPECT_EQ(added->ID(), 6);
    EXPECT_EQ(added->AppType(), number);
    EXPECT_EQ(added->Affects(), affects::kSelf);
    EXPECT_FALSE(added->IsOriginal() || added->IsDefault() || added->InOnly() || added->CanBeChangedExternally());
    EXPECT_EQ(Rows(*dialog, "lstProps").size(), 4);
    // The row carries the property's number, 6, as item data. This differs from its position,
    // which is 4 in the object and 3 in the list.
    EXPECT_EQ(Child<QListWidget>(*dialog, "lstProps")->item(3)->data(Qt::UserRole).toInt(), 6);

    // Cancelled in the property dialog: nothing is added.
    {
        DialogRunner::HandlerScope scope([](QDialog& d) { Click(d, "CancelButton"); });
        Click(*dialog, "cmdAddProperty");
    }
    EXPECT_EQ(object->AppProperties(), 4);

    // Cancelling the object dialog keeps the added property.
    Click(*dialog, "cmdCancel");
    EXPECT_EQ(object->AppProperties(), 4);
}

TEST_F(ObjectDialogTest, AddAndEditMethods)
{
    object->AddMethod(MakeMethod(5, "Fill"));
    object->AddMethod(MakeMethod(2, "Drain"));
    const auto dialog = Open(object);
    {
        DialogRunner::HandlerScope scope([](QDialog& d) {
            EXPECT_NE(dynamic_cast<dlgMethod*>(&d), nullptr);
            // The methods are numbered 5, 2 in list order, so the last plus one is 3, and 3 is
            // free.
            EXPECT_EQ(Child<QLineEdit>(d, "txtID")->text(), "3");
            EXPECT_EQ(Child<QLineEdit>(d, "txtName")->text(), "Method1");
            EXPECT_EQ(Child<QSpinBox>(d, "txtParams")->value(), 0);
            Click(d, "cmdOK");
        });
        Click(*dialog, "cmdAddMethod");
    }
    ASSERT_EQ(object->AppMethods(), 3);
    EXPECT_EQ(object->AppMethod(3)->ID(), 3);
    EXPECT_FALSE(object->AppMethod(3)->IsOriginal());
    EXPECT_EQ(Rows(*dialog, "lstMethods").last(), "3  Method1() (Async)");

    // Row 1 is the second method added, Drain with number 2; rows follow the order of adding, not
    // the numbers.
    Select(*dialog, "lstMethods", 1);
    {
        DialogRunner::HandlerScope scope([](QDialog& d) {
            TypeInto(d, "txtName", "Empty");
            Click(d, "cmdOK");
        });
        Click(*dialog, "cmdEditMethod");
    }
    EXPECT_EQ(object->GetMethodByID(2)->Name(), "Empty");
    EXPECT_EQ(Rows(*dialog, "lstMethods").at(1), "2  Empty() (Async)");

    // A double-click on a row edits it too; Cancel leaves it.
    {
        DialogRunner::HandlerScope scope([](QDialog& d) {
            TypeInto(d, "txtName", "Ignored");
            Click(d, "cmdCancel");
        });
        auto* list = Child<QListWidget>(*dialog, "lstMethods");
        // The row is made current as well as passed with the signal, as a real double-click would
        // do both. Row 0 is the method with number 5.
        list->setCurrentRow(0);
        emit list->itemDoubleClicked(list->item(0));
    }
    EXPECT_EQ(object->GetMethodByID(5)->Name(), "Fill");
}

TEST_F(ObjectDialogTest, EditAndDeleteDoNothingWithoutSelection)
{
    object->AddProperty(MakeProperty(1, "Level", number));
    object->AddMethod(MakeMethod(1, "Fill"));
    const auto dialog = Open(object);
    // Stays in force until the test ends, so any dialog opened by one of the clicks is reported as
    // a failure. The add buttons are left out because they need no selection.
    DialogRunner::HandlerScope scope([](QDialog&) { ADD_FAILURE() << "no dialog expected"; });
    for (const char* button : {"cmdEditProperty", "cmdDelProperty", "cmdEditMethod", "cmdDelMethod"})
        Click(*dialog, button);
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_EQ(object->AppProperties(), 1);
    EXPECT_EQ(object->AppMethods(), 1);
}

TEST_F(ObjectDialogTest, DeleteAsksAndRefusesWhatATestUsageQueryReports)
{
    object->AddProperty(MakeProperty(1, "Level", number));
    object->AddProperty(MakeProperty(2, "Used", number));
    object->AddMethod(MakeMethod(1, "Fill"));
    object->AddMethod(MakeMethod(2, "Used"));
    // Stands in for the search through the LSCs. An empty list means the member is unused and may
    // be deleted; number 2 of either kind is reported as used.
    dlgAppObject::SetUsageQueries(
        [](const IAppObject&, const repProperty& p) {
            return p.ID() == 2 ? QStringList({"A", "A", "B"}) : QStringList();
        },
        [](const IAppObject&, const repMethod& m) { return m.ID() == 2 ? QStringList({"C"}) : QStringList(); });
    const auto dialog = Open(object);

    Select(*dialog, "lstProps", 1);
    Click(*dialog, "cmdDelProperty");
    // The names are listed one per line as the query returned them, with the repeated A kept. No
    // answer is queued, because a used member is refused before the delete question is asked.
    EXPECT_EQ(prompts->Last().text, "Property cannot be deleted!\r\nIt is used in the following LSCs:\r\nA\r\nA\r\nB");
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    Select(*dialog, "lstMethods", 1);
    Click(*dialog, "cmdDelMethod");
    EXPECT_EQ(prompts->Last().text, "Method cannot be deleted!\r\nIt is used in the following LSCs:\r\nC");
    EXPECT_EQ(object->AppProperties(), 2);
    EXPECT_EQ(object->AppMethods(), 2);

    // No keeps, Yes deletes.
    Select(*dialog, "lstProps", 0);
    // Property 1 is unused, so this time the question is reached.
    prompts->Enqueue(MsgResult::No);
    Click(*dialog, "cmdDelProperty");
    // The design's question first, then the property it is about.
    EXPECT_TRUE(prompts->Last().text.startsWith("Are you sure you want to delete this property?\r\n\r\nProperty: "
                                                + object->strName() + "."))
        << prompts->Last().text.toStdString();
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::None);
    EXPECT_EQ(object->AppProperties(), 2);
    prompts->Enqueue(MsgResult::Yes);
    // The row is not selected again: answering No leaves the selection in place, so the same
    // property is asked about.
    Click(*dialog, "cmdDelProperty");
    EXPECT_EQ(object->AppProperties(), 1);
    // The remaining property moves up to position 1 but keeps its number 2; deleting does not
    // renumber.
    EXPECT_EQ(object->AppProperty(1)->ID(), 2);
    EXPECT_EQ(Rows(*dialog, "lstProps").size(), 1);

    Select(*dialog, "lstMethods", 0);
    prompts->Enqueue(MsgResult::Yes);
    Click(*dialog, "cmdDelMethod");
    EXPECT_TRUE(prompts->Last().text.startsWith("Are you sure you want to delete this method?\r\n\r\nMethod: "
                                                + object->strName() + "."));
    EXPECT_EQ(object->AppMethods(), 1);
    EXPECT_EQ(Rows(*dialog, "lstMethods"), QStringList({"2  Used() (Async)"}));
}

TEST_F(ObjectDialogTest, EditRunsTheDialogModally)
{
    DialogRunner::HandlerScope scope([](QDialog& d) {
        TypeInto(d, "txtName", "Vessel");
        Click(d, "OKButton");
    });
    // Edit returns after the dialog has closed, so the handler has to be installed first; true
    // means it was left with OK.
    EXPECT_TRUE(dlgAppObject::Edit(object));
    EXPECT_EQ(object->strName(), "Vessel");
}

} // namespace
} // namespace korrin::test
