// The tool's dialogs driven through their controls: the types window, the
// property dialog and the GUI-object dialog act on the selected item, their
// Cancel changes nothing, and their refusals leave the model as it was.
#include "ComposerTestSupport.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repProperty.h"
#include "PanelComposer/ui/ControlFactory.h"
#include "PanelComposer/ui/DefineObject.h"
#include "PanelComposer/ui/dlgAppObject.h"
#include "PanelComposer/ui/dlgProperty.h"
#include "PanelComposer/ui/dlgTypes.h"
#include "application/repType.h"
#include "application/ui/DialogRunner.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QTextDocumentFragment>
#include <QTextEdit>

#include <functional>

namespace korrin::panelcomposer::test {
namespace {

// The text a tool tip shows, without its markup.
QString ToolTipText(const QWidget& w)
{
    // Tool tips hold rich text, so a phrase may be broken up by tags. Turning it into plain text
    // lets the tests look for the words as the user reads them.
    return QTextDocumentFragment::fromHtml(w.toolTip()).toPlainText();
}

// Gives the dialog tests a fresh application, the fixture project's form and recorded prompts.
// Message boxes are answered from the queue in prompts, which a test fills before the click that
// asks. Dialogs opened by a click are driven by the handler passed to withDialogs, while dialogs a
// test creates itself are shown and operated directly.
class ComposerDialogTest : public ::testing::Test {
protected:
    std::shared_ptr<repType> addType(const QString& name)
    {
        auto type = std::make_shared<repType>();
        type->SetName(name);
        type->SetKind(type_kind::kString);
        EXPECT_TRUE(app->AddAppType(type));
        return type;
    }

    // Takes the first type of app, so a test calls addType before this. The number is not checked
    // for being free, which lets a test give two properties the same one.
    std::shared_ptr<repProperty> addProperty(repGUIObject& object, int id, const QString& name)
    {
        auto p = std::make_shared<repProperty>();
        p->SetID(id);
        p->SetName(name);
        p->SetAppType(app->AppType(1));
        p->SetAffects(affected::kSelf);
        EXPECT_TRUE(object.AddProperty(p));
        return p;
    }

    // An object bound to the fixture form's control `name`(`index`).
    std::shared_ptr<repGUIObject> boundObject(const QString& name, int index)
    {
        // The object is bound to its control but not added to app; a test that needs it in the
        // description adds it. Its name equals the control's name, which is why messages read like
        // "btnOn.Second".
        auto o = std::make_shared<repGUIObject>();
        o->SetName(name);
        o->SetEngName(name);
        o->SetEngCtrlIndx(index);
        o->SetVBControl(form->GetControlByNameAndIndex(name, index));
        return o;
    }

    // Runs `body` with every dialog shown handed to `handler`; the titles
    // of the dialogs shown are recorded.
    void withDialogs(const std::function<void(QDialog&)>& handler, const std::function<void()>& body)
    {
        // The scope ends with this function, so the handler serves just the dialogs that body
        // opens. The title is noted before the handler runs, and is therefore kept even when the
        // handler stops at a failed assertion.
        DialogRunner::HandlerScope scope([&](QDialog& d) {
            shown << d.windowTitle();
            handler(d);
        });
        body();
    }

    // Declared first, so it is built before the other members and destroyed after them.
    PromptScope prompts;
    std::shared_ptr<repApplication> app = std::make_shared<repApplication>();
    std::shared_ptr<const DesignForm> form = FormOf(ReadText(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui")));
    // Grows over all withDialogs calls of one test and is not cleared between them.
    QStringList shown;
};

TEST_F(ComposerDialogTest, TypesWindowAddsEditsAndDeletesTheSelectedEntry)
{
    dlgTypes dialog(app);
    dialog.show();
    // New... twice: two types named apart, numbered one after the other,
    // each opened at once with every field editable.
    int opened = 0;
    // The handler runs once for each of the two clicks, and opened is still 0 in the first run.
    // The proposed names are therefore Type0 and then Type1.
    withDialogs(
        [&](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "Application Defined Type");
            EXPECT_FALSE(Child<QLineEdit>(d, QStringLiteral("txtName"))->isReadOnly());
            EXPECT_TRUE(Child<QWidget>(d, QStringLiteral("cmbKind"))->isEnabled());
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), QStringLiteral("Type%1").arg(opened));
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtLength"))->text(), "256");
            // The second is cancelled: it stays, with its first values.
            if (++opened == 1)
                Click(d, QStringLiteral("OKButton"));
            else
                Click(d, QStringLiteral("cmdCancel"));
        },
        [&] {
            Click(dialog, QStringLiteral("cmdAdd"));
            Click(dialog, QStringLiteral("cmdAdd"));
        });
    ASSERT_EQ(app->AppTypes(), 2);
    EXPECT_EQ(app->AppType(1)->ID(), "1");
    EXPECT_EQ(app->AppType(2)->ID(), "2");
    EXPECT_EQ(app->AppType(1)->Name(), "Type0");
    EXPECT_EQ(app->AppType(2)->Name(), "Type1");
    for (const auto& type : app->Types()) {
        EXPECT_TRUE(type->IsOriginal());
        EXPECT_TRUE(type->IsSymbolic());
        EXPECT_EQ(type->Kind(), type_kind::kString);
    }

    // Edit... on the second entry opens the second type.
    SelectRow(dialog, QStringLiteral("lstTypes"), 1);
    withDialogs(
        [&](QDialog& d) {
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), "2");
            TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Second"));
            Click(d, QStringLiteral("OKButton"));
        },
        [&] { Click(dialog, QStringLiteral("cmdEdit")); });
    EXPECT_EQ(app->AppType(1)->Name(), "Type0");
    EXPECT_EQ(app->AppType(2)->Name(), "Second");
    // The list shows the new name after OK, without the window being opened again.
    EXPECT_EQ(Child<QListWidget>(dialog, QStringLiteral("lstTypes"))->item(1)->text(), "Second");

    // Delete acts on the selected entry, also when a description read from
    // a file gave two types one name.
    app->AppType(2)->SetName(QStringLiteral("Type0"));
    // Kept as a pointer because both types are now called Type0. The comparison after the deletion
    // is by identity, so it shows that the second type went; a deletion by name could have taken
    // the first.
    const auto first = app->AppType(1);
    SelectRow(dialog, QStringLiteral("lstTypes"), 1);
    Click(dialog, QStringLiteral("cmdDelete"));
    EXPECT_EQ(app->Types(), std::vector<std::shared_ptr<repType>>{first});
    EXPECT_TRUE(prompts->Records().empty());
}

// Enter in the type dialog's name box confirms the name typed there, as OK
// does. A name another type has is refused, naming it: the dialog stays
// open and Escape then leaves the type as it was.
TEST_F(ComposerDialogTest, EnterInTheTypeDialogKeepsTheTypedNameAndAnotherTypesNameIsRefused)
{
    addType(QStringLiteral("Level"));
    addType(QStringLiteral("Text"));
    dlgTypes dialog(app);
    dialog.show();
    // The cases build on one another. The list starts as Level, Text. New... stores Sig, which
    // leaves Type0 free for the next new type; that one is refused Level and stays Type0. Entry 0
    // may keep its own name Level. Entry 1 is refused Sig and Type0, then becomes Signal. Adding
    // or moving a case changes what the later ones find.
    const struct {
        const char* button; // New... or Edit...
        int row;            // the entry Edit... opens
        const char* typed;
        const char* refused; // the name the warning names, if any
        const char* stored;  // the type's name afterwards
    } cases[] = {
        {"cmdAdd", -1, "Sig", nullptr, "Sig"},
        {"cmdAdd", -1, "Level", "Level", "Type0"},
        {"cmdEdit", 0, "Level", nullptr, "Level"},
        {"cmdEdit", 1, "Sig", "Sig", "Text"},
        {"cmdEdit", 1, "Type0", "Type0", "Text"},
        {"cmdEdit", 1, "Signal", nullptr, "Signal"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        prompts->Clear();
        const int types = app->AppTypes();
        if (c.row >= 0)
            SelectRow(dialog, QStringLiteral("lstTypes"), c.row);
        std::shared_ptr<repType> edited;
        withDialogs(
            [&](QDialog& d) {
                // A new type is in the model before its dialog opens, as the last one, so it can
                // be picked up here. For Edit... the row is turned into a position by adding 1.
                edited = c.row >= 0 ? app->AppType(c.row + 1) : app->AppType(app->AppTypes());
                const QString before = edited->Name();
                QLineEdit* name = Child<QLineEdit>(d, QStringLiteral("txtName"));
                // Selects the proposed name so that the typed keys replace it instead of being
                // added to it.
                name->selectAll();
                QTest::keyClicks(name, QLatin1String(c.typed));
                QTest::keyClick(name, Qt::Key_Return);
                if (!c.refused) {
                    EXPECT_FALSE(d.isVisible());
                    return;
                }
                EXPECT_TRUE(d.isVisible());
                // The refused name must not reach the type even for a moment, so this is checked
                // while the dialog is still open.
                EXPECT_EQ(edited->Name(), before);
                const QString warning =
                    QStringLiteral("A type named \"%1\" already exists.\r\nGive this type another name.");
                EXPECT_EQ(Messages(*prompts), QStringList{warning.arg(QLatin1String(c.refused))});
                QTest::keyClick(&d, Qt::Key_Escape);
                EXPECT_FALSE(d.isVisible());
            },
            [&] { Click(dialog, QLatin1String(c.button)); });
        // Stays null if no dialog opened, since the checks in the handler would then not have run
        // and could not have failed.
        ASSERT_NE(edited, nullptr);
        EXPECT_EQ(edited->Name(), QLatin1String(c.stored));
        // New... adds one type even when its dialog is left with Escape, as in the second case.
        // Edit... leaves the number unchanged.
        EXPECT_EQ(app->AppTypes(), types + (c.row < 0 ? 1 : 0));
        const int row = c.row >= 0 ? c.row : app->AppTypes() - 1;
        // The row must show the stored name after a refusal too, and not the text that was typed.
        EXPECT_EQ(Child<QListWidget>(dialog, QStringLiteral("lstTypes"))->item(row)->text(), QLatin1String(c.stored));
    }
    QStringList names;
    for (const auto& type : app->Types())
        names << type->Name();
    EXPECT_EQ(names, (QStringList{"Level", "Signal", "Sig", "Type0"}));
}

TEST_F(ComposerDialogTest, ATypeThatAPropertyUsesIsNotDeleted)
{
    addType(QStringLiteral("Level"));
    const auto dial = boundObject(QStringLiteral("sldLevel"), -1);
    addProperty(*dial, 1, QStringLiteral("Value"));
    // The object has to be part of the application, because the check for use looks for properties
    // of the description's objects.
    app->AddGUIObject(dial);
    dlgTypes dialog(app);
    dialog.show();
    SelectRow(dialog, QStringLiteral("lstTypes"), 0);
    Click(dialog, QStringLiteral("cmdDelete"));
    EXPECT_EQ(app->AppTypes(), 1);
    // The message names the property that stands in the way as object name, dot, property name, so
    // the user knows where to change the type.
    EXPECT_EQ(Messages(*prompts), QStringList{"Type Level is used by the property sldLevel.Value.\r\nType cannot be "
                                              "deleted!"});
    // Nothing selected: nothing happens.
    prompts->Clear();
    Child<QListWidget>(dialog, QStringLiteral("lstTypes"))->clearSelection();
    Click(dialog, QStringLiteral("cmdDelete"));
    Click(dialog, QStringLiteral("cmdEdit"));
    EXPECT_TRUE(prompts->Records().empty());
    EXPECT_TRUE(shown.isEmpty());
}

TEST_F(ComposerDialogTest, APropertyIsAddedWithItsInitialValuesAndTheControlsProperties)
{
    // The order counts: a new property starts with the first type, Button, and index 1 chosen in
    // the type box below is Text.
    addType(QStringLiteral("Button"));
    addType(QStringLiteral("Text"));
    const auto on = boundObject(QStringLiteral("btnOn"), -1);
    dlgAppObject dialog(app);
    dialog.SetAppObject(on);
    dialog.show();
    // The first half of the handler checks what a new property starts with. The second half
    // changes fields of several kinds, and the checks after the dialog show that OK carried them
    // to the property.
    withDialogs(
        [&](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), "Property Details");
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), "Prop1");
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), "1");
            EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("cmbType"))->currentText(), "Button");
            EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("cmbAffects"))->currentText(), "Self");
            for (const char* box : {"chkDefault", "chkInOnly", "chkExtChange", "chkSync", "chkStdProp"})
                EXPECT_FALSE(Child<QCheckBox>(d, QLatin1String(box))->isChecked()) << box;
            EXPECT_TRUE(Child<QCheckBox>(d, QStringLiteral("chkOrig"))->isChecked());
            // Maps to: the push button's own properties, sorted.
            QComboBox* mapsTo = Child<QComboBox>(d, QStringLiteral("cmbMapsTo"));
            EXPECT_EQ(mapsTo->currentIndex(), -1);
            QStringList entries;
            for (int i = 0; i < mapsTo->count(); ++i)
                entries << mapsTo->itemText(i);
            EXPECT_TRUE(entries.contains(QStringLiteral("text")));
            EXPECT_TRUE(entries.contains(QStringLiteral("autoRepeat")));
            // The expected order ignores case, so the entries are compared with a copy of
            // themselves sorted that way.
            QStringList sorted = entries;
            sorted.sort(Qt::CaseInsensitive);
            EXPECT_EQ(entries, sorted);

            TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Caption"));
            Child<QComboBox>(d, QStringLiteral("cmbType"))->setCurrentIndex(1);
            Child<QCheckBox>(d, QStringLiteral("chkStdProp"))->setChecked(true);
            mapsTo->setCurrentIndex(static_cast<int>(entries.indexOf(QStringLiteral("text"))));
            // The box can be edited. A text that is none of its choices is stored as User, which
            // the check of Affects below expects.
            Child<QComboBox>(d, QStringLiteral("cmbAffects"))->setEditText(QStringLiteral("anything"));
            TypeInto(d, QStringLiteral("txtConvToStr"), QStringLiteral("CStr"));
            TypeInto(d, QStringLiteral("txtUpdateFunc"), QStringLiteral("Click"));
            Click(d, QStringLiteral("OKButton"));
        },
        [&] { Click(dialog, QStringLiteral("cmdAdd")); });
    ASSERT_EQ(on->Properties(), 1);
    const auto caption = on->AppProperty(1);
    EXPECT_EQ(caption->Name(), "Caption");
    EXPECT_EQ(caption->AppType(), app->AppType(2));
    EXPECT_TRUE(caption->bIsStandard);
    EXPECT_TRUE(caption->IsOriginal());
    EXPECT_EQ(caption->strMapsTo, "text");
    EXPECT_EQ(caption->strConversionToString, "CStr");
    EXPECT_EQ(caption->VBUpdateProperty(), "Click");
    EXPECT_EQ(caption->Affects(), affected::kUser);
    EXPECT_EQ(Child<QListWidget>(dialog, QStringLiteral("lstProps"))->item(0)->text(),
              dlgAppObject::GetPropertyLine(*caption));
    // Spelled out because the comparison above has GetPropertyLine on both sides and could not
    // notice a changed column width. The spaces count, as they keep the columns of the list in
    // line.
    EXPECT_EQ(dlgAppObject::GetPropertyLine(*caption),
              "1  Caption     Text          False  False          False  User(Async)  ");

    // Cancel after editing leaves every value; a name the control does not
    // have leaves Maps to empty, and OK then stores none.
    caption->strMapsTo = QStringLiteral("noSuchProperty");
    SelectRow(dialog, QStringLiteral("lstProps"), 0);
    withDialogs(
        [&](QDialog& d) {
            EXPECT_EQ(Child<QComboBox>(d, QStringLiteral("cmbMapsTo"))->currentIndex(), -1);
            TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Changed"));
            Child<QCheckBox>(d, QStringLiteral("chkSync"))->setChecked(true);
            Click(d, QStringLiteral("cmdCancel"));
        },
        [&] { Click(dialog, QStringLiteral("cmdEdit")); });
    // Neither the typed name nor the ticked box reached the property, so the dialog writes its
    // fields on OK and not while they are being edited.
    EXPECT_EQ(caption->Name(), "Caption");
    EXPECT_FALSE(caption->Synchronous());
    withDialogs([&](QDialog& d) { Click(d, QStringLiteral("OKButton")); },
                [&] { Click(dialog, QStringLiteral("cmdEdit")); });
    // Opening the dialog and pressing OK without touching anything is enough to clear a mapping
    // that the control does not offer, because OK stores the empty selection.
    EXPECT_EQ(caption->strMapsTo, "");
}

// Where a property is bound, a button's dialog says how its presses reach
// Korrin (a property mapped to its text reports none); other controls show
// no such note. The update function says in its tool tip what it holds.
TEST_F(ComposerDialogTest, ThePropertyDialogOfAButtonSaysHowItsPressesAreReported)
{
    addType(QStringLiteral("Text"));
    // Two buttons, one of them an array element, are set against a label and a slider. What
    // decides is the control the object is bound to, as the property is made the same way in all
    // four cases.
    const struct {
        const char* control;
        int index;
        bool note;
    } cases[] = {
        {"btnOn", -1, true},
        {"btnPreset", 0, true},
        {"lblLevel", -1, false},
        {"sldLevel", -1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        const auto o = boundObject(QLatin1String(c.control), c.index);
        const auto p = addProperty(*o, 1, QStringLiteral("Caption"));
        withDialogs(
            [&](QDialog& d) {
                QLabel* note = Child<QLabel>(d, QStringLiteral("lblButtonNote"));
                EXPECT_EQ(note->isVisible(), c.note);
                // The text is the same for all controls; just its visibility changes.
                EXPECT_EQ(note->text(), dlgProperty::ButtonNote());
                if (c.note) {
                    // The note is not cut off: the dialog is tall enough.
                    EXPECT_GE(note->height(), note->heightForWidth(note->width()));
                    EXPECT_GE(d.height(), d.minimumSizeHint().height());
                }
                // Both the label and the field carry the tip, so the user finds it over either
                // one.
                for (const char* w : {"Label9", "txtUpdateFunc"})
                    EXPECT_TRUE(ToolTipText(*Child<QWidget>(d, QLatin1String(w)))
                                    .contains(QLatin1String("\"Click\" (its clicked signal)")))
                        << w;
                Click(d, QStringLiteral("cmdCancel"));
            },
            [&] { dlgProperty::Edit(o, p, app->Types()); });
    }
    for (const char* says : {"only through a property of the type named \"Button\"",
                             "whose update function is \"Click\"", "only maps to the button's text reports nothing"})
        EXPECT_TRUE(dlgProperty::ButtonNote().contains(QLatin1String(says))) << says;
}

TEST_F(ComposerDialogTest, TheTypeBoxShowsNoTypeForATypeNoLongerListed)
{
    const auto kept = addType(QStringLiteral("Kept"));
    // Never added to the application, so the list given to the dialog holds Kept alone while the
    // property points to a type outside it.
    auto gone = std::make_shared<repType>();
    gone->SetName(QStringLiteral("Gone"));
    const auto o = boundObject(QStringLiteral("btnOn"), -1);
    const auto p = addProperty(*o, 1, QStringLiteral("P"));
    p->SetAppType(gone);
    dlgProperty dialog(app->Types());
    dialog.SetGUIObj(o);
    dialog.SetAppProperty(p);
    dialog.show();
    // The box shows nothing rather than falling back to Kept, which would hide that the property's
    // type is gone.
    EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("cmbType"))->currentIndex(), -1);
    EXPECT_EQ(Child<QComboBox>(dialog, QStringLiteral("cmbType"))->currentText(), "");
    Click(dialog, QStringLiteral("OKButton"));
    // OK stores what the box shows, and an empty selection means no type: the reference to Gone is
    // dropped.
    EXPECT_EQ(p->AppType(), nullptr);

    // A class the factory does not know has nothing to map to.
    const auto unknown = FormOf(UiText(WidgetText(QStringLiteral("Mystery"), QStringLiteral("m"), 0, 0, 5, 5)));
    o->SetVBControl(unknown->Controls()[0]);
    dlgProperty other(app->Types());
    other.SetGUIObj(o);
    EXPECT_EQ(Child<QComboBox>(other, QStringLiteral("cmbMapsTo"))->count(), 0);
    (void)kept;
}

TEST_F(ComposerDialogTest, ObjectDialogEditsAndDeletesTheSelectedLine)
{
    addType(QStringLiteral("Button"));
    const auto on = boundObject(QStringLiteral("btnOn"), -1);
    // Two properties with one number, as a file may bring them.
    addProperty(*on, 1, QStringLiteral("First"));
    addProperty(*on, 1, QStringLiteral("Second"));
    dlgAppObject dialog(app);
    dialog.SetAppObject(on);
    dialog.show();
    SelectRow(dialog, QStringLiteral("lstProps"), 1);
    withDialogs(
        [&](QDialog& d) {
            // Looking the property up by its number would have opened First.
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), "Second");
            Click(d, QStringLiteral("OKButton"));
        },
        [&] { Click(dialog, QStringLiteral("cmdEdit")); });

    // Delete asks; No keeps it, Yes removes the selected line's property.
    SelectRow(dialog, QStringLiteral("lstProps"), 1);
    // The answer is queued before the click, because the question is asked and answered while the
    // click is being handled.
    prompts->Enqueue(MsgResult::No);
    Click(dialog, QStringLiteral("cmdDelete"));
    EXPECT_EQ(on->Properties(), 2);
    EXPECT_EQ(Messages(*prompts),
              QStringList{"Are you sure you want to delete this property?\r\n\r\nProperty: btnOn.Second"});
    // The row is not selected again: after No, the selection still stands and Delete asks about
    // the same property.
    prompts->Enqueue(MsgResult::Yes);
    Click(dialog, QStringLiteral("cmdDelete"));
    ASSERT_EQ(on->Properties(), 1);
    EXPECT_EQ(on->AppProperty(1)->Name(), "First");

    // A new property takes a number no other property has.
    withDialogs([&](QDialog& d) { Click(d, QStringLiteral("OKButton")); },
                [&] { Click(dialog, QStringLiteral("cmdAdd")); });
    // First still holds number 1, so the new property gets 2.
    EXPECT_EQ(on->AppProperty(2)->ID(), 2);
}

TEST_F(ComposerDialogTest, ObjectDialogOkRefusesAnIdThatIsNoWholeNumberAndAsksAboutZero)
{
    const auto on = boundObject(QStringLiteral("btnOn"), -1);
    on->SetID(3);
    dlgAppObject dialog(app);
    dialog.SetAppObject(on);
    dialog.show();
    EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("txtControl"))->text(), "btnOn");
    EXPECT_EQ(Child<QLineEdit>(dialog, QStringLiteral("txtIndex"))->text(), "-1");
    // The new name is typed before the wrong IDs, so that the loop can show that a refused OK
    // stores no other field either.
    TypeInto(dialog, QStringLiteral("txtName"), QStringLiteral("Power"));
    // In turn: no number at all, a fraction, a number above the 16-bit limit of 32767, and an
    // empty box.
    for (const char* bad : {"abc", "1.5", "40000", ""}) {
        prompts->Clear();
        TypeInto(dialog, QStringLiteral("txtID"), QLatin1String(bad));
        Click(dialog, QStringLiteral("OKButton"));
        EXPECT_TRUE(dialog.isVisible()) << bad;
        ASSERT_EQ(Messages(*prompts).size(), 1) << bad;
        EXPECT_TRUE(Messages(*prompts)[0].startsWith(QStringLiteral("The ID \"%1\" is not a whole number")
                                                          .arg(QLatin1String(bad))));
        // The object keeps both its old ID and its old name, so the ID is checked before anything
        // is written to it.
        EXPECT_EQ(on->ID(), 3);
        EXPECT_EQ(on->Name(), "btnOn");
    }
    prompts->Clear();
    TypeInto(dialog, QStringLiteral("txtID"), QStringLiteral("0"));
    // Zero is a valid number but means that no ID was assigned, so OK asks first. No keeps the
    // dialog open, and Yes closes it and stores the 0.
    prompts->Enqueue(MsgResult::No);
    Click(dialog, QStringLiteral("OKButton"));
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(Messages(*prompts),
              QStringList{"No ID was assigned to this object. Are you sure you want to close the dialog?"});
    prompts->Enqueue(MsgResult::Yes);
    Child<QCheckBox>(dialog, QStringLiteral("chkExpLayout"))->setChecked(true);
    Click(dialog, QStringLiteral("OKButton"));
    EXPECT_FALSE(dialog.isVisible());
    // Canceled tells the caller how the dialog ended, so it must be false once OK has gone
    // through.
    EXPECT_FALSE(dialog.Canceled());
    EXPECT_EQ(on->ID(), 0);
    EXPECT_EQ(on->Name(), "Power");
    EXPECT_TRUE(on->ExportsLayout());
}

// The fields named after the description file's fields say in a tool tip
// what they hold; the labels keep their names.
TEST_F(ComposerDialogTest, ObjectDialogFieldsSayWhatTheyHold)
{
    dlgAppObject dialog(app);
    dialog.SetAppObject(boundObject(QStringLiteral("btnOn"), -1));
    dialog.show();
    EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("Label3"))->text(), "VB Control:");
    EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("Label4"))->text(), "Indx:");
    EXPECT_EQ(Child<QCheckBox>(dialog, QStringLiteral("chkExpLayout"))->text(), "Exports layout");
    // The same tip is expected on a label and on its field. The cases look for parts of the text,
    // so the wording around them may change freely.
    const struct {
        const char* widget;
        const char* says;
    } cases[] = {
        {"chkExpLayout", "place and size on the form"},
        {"chkExpLayout", "(ENGExportsLayout in the description file)"},
        {"Label3", "its objectName in Qt Designer (ENGName in the description file)"},
        {"txtControl", "its objectName in Qt Designer (ENGName in the description file)"},
        {"Label4", "engIndex in Qt Designer, or -1 for a control outside any array"},
        {"txtIndex", "(EngCtrlIndx in the description file)"},
    };
    for (const auto& c : cases)
        EXPECT_TRUE(ToolTipText(*Child<QWidget>(dialog, QLatin1String(c.widget))).contains(QLatin1String(c.says)))
            << c.widget << ": " << Child<QWidget>(dialog, QLatin1String(c.widget))->toolTip().toStdString();
}

TEST_F(ComposerDialogTest, AnArrayElementAfterTheFirstShowsTheNoteInPlaceOfItsProperties)
{
    addType(QStringLiteral("Button"));
    // A single control and element 0 own their properties and can edit them here. Element 2 shares
    // those of element 0, so editing them in its dialog would have no place to go.
    const struct {
        int index;
        bool note;
    } cases[] = {{-1, false}, {0, false}, {2, true}};
    for (const auto& c : cases) {
        const auto o = boundObject(c.index < 0 ? QStringLiteral("btnOn") : QStringLiteral("btnPreset"), c.index);
        dlgAppObject dialog(app);
        dialog.SetAppObject(o);
        // Must come before the visibility checks, as a widget inside a dialog that is not shown
        // never counts as visible.
        dialog.show();
        EXPECT_EQ(Child<QLabel>(dialog, QStringLiteral("lblObjectArray"))->isVisible(), c.note) << c.index;
        EXPECT_EQ(Child<QGroupBox>(dialog, QStringLiteral("fraProperties"))->isVisible(), !c.note) << c.index;
        // The buttons are disabled as well, in addition to the hidden frame around the properties.
        for (const char* button : {"cmdAdd", "cmdEdit", "cmdDelete"})
            EXPECT_EQ(Child<QWidget>(dialog, QLatin1String(button))->isEnabled(), !c.note) << button;
        if (c.note) {
            EXPECT_TRUE(Child<QLabel>(dialog, QStringLiteral("lblObjectArray"))
                            ->text()
                            .startsWith(QLatin1String("This object is part of an object array.\nIts properties can "
                                                      "be edited only within the object with index 0.")));
        }
    }
}

// Runs the same command as the form's user would, on a session with the fixture form open. The
// description under test is session.Application(); the app inherited from the base fixture plays
// no part here, although boundObject still serves, because session and fixture share one form.
class DefineObjectTest : public ComposerDialogTest {
protected:
    void SetUp() override
    {
        // Passes the fixture's own form, so a control found through either the session or the
        // fixture is the same object and can be compared by pointer.
        session.OpenProject(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui"), form);
        // One type is needed because DefineObject refuses to open a dialog while the description
        // has none.
        auto type = std::make_shared<repType>();
        type->SetName(QStringLiteral("Button"));
        session.Application()->AddAppType(type);
    }

    std::shared_ptr<const FormControl> control(const QString& name, int index) const
    {
        return session.Form()->GetControlByNameAndIndex(name, index);
    }

    // Passes the control as the one selected on the form; null stands for no selection. The
    // handler then operates the object dialog if one opens.
    void define(const std::shared_ptr<const FormControl>& selected, const std::function<void(QDialog&)>& handler)
    {
        withDialogs(handler, [&] { DefineProperty::DefineObject(session, selected); });
    }

    ComposerSession session;
};

TEST_F(DefineObjectTest, BindsTheSelectedControlToANewObjectOnOkOnly)
{
    // Cancel and Delete Object on a control without an object add nothing.
    define(control(QStringLiteral("btnPreset"), 1), [](QDialog& d) { Click(d, QStringLiteral("cmdCancel")); });
    // Answers the question whether to remove the object, should it be asked, so that Delete Object
    // is carried through and still leaves the description empty.
    prompts->Enqueue(MsgResult::Yes);
    define(control(QStringLiteral("btnPreset"), 1), [](QDialog& d) { Click(d, QStringLiteral("cmdDeleteObject")); });
    EXPECT_EQ(session.Application()->GUIObjects(), 0);

    // Cancel and Delete Object before this used up no number, so 1 is still proposed. The name
    // comes from the control, and the layout box starts ticked even for element 1 of an array.
    define(control(QStringLiteral("btnPreset"), 1), [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "GUI Object");
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtName"))->text(), "btnPreset");
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), "1");
        EXPECT_TRUE(Child<QCheckBox>(d, QStringLiteral("chkExpLayout"))->isChecked());
        // Replaces the proposed 1 by 7, so that the next dialog can be recognised as showing the
        // stored object and not a new proposal.
        TypeInto(d, QStringLiteral("txtID"), QStringLiteral("7"));
        Click(d, QStringLiteral("OKButton"));
    });
    ASSERT_EQ(session.Application()->GUIObjects(), 1);
    const auto preset = session.Application()->GUIObject(1);
    EXPECT_EQ(preset->EngName(), "btnPreset");
    EXPECT_EQ(preset->EngCtrlIndx(), 1);
    EXPECT_EQ(preset->ID(), 7);
    // The object holds the form's control itself, not just its name and index.
    EXPECT_EQ(preset->VBControl(), control(QStringLiteral("btnPreset"), 1));

    // The second time the same object opens.
    define(control(QStringLiteral("btnPreset"), 1), [](QDialog& d) {
        EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), "7");
        Click(d, QStringLiteral("cmdCancel"));
    });
    EXPECT_EQ(session.Application()->GUIObjects(), 1);
    // Cancel, Delete Object, OK and the second opening make four dialogs: the control without an
    // object got one each time too.
    EXPECT_EQ(shown.size(), 4);
}

// A new object is proposed a number no object has, so OK asks nothing:
// element k of a control array gets element 0's number plus k, which the
// generated code reports it as, while that is free.
TEST_F(DefineObjectTest, ANewObjectIsProposedAFreeNumberAndOkAsksNothing)
{
    // An object that is in the description before the dialog opens.
    struct Held {
        const char* control;
        int index;
        int id;
    };
    // Normally the highest number plus 1: 1 and 4 give 5, and -3 still gives 1. With element 0 at
    // 5, element 2 gets 5 + 2 = 7; element 1 would get 6, which is taken, so it falls back to 8 +
    // 1 = 9. Without an element 0 the normal rule holds: 5 gives 6. When highest plus 1 passes
    // 999, the lowest free number is used: 1 and 999 give 2. With element 0 at 998, element 2
    // would need 1000, so it gets 999.
    const struct {
        std::vector<Held> held;
        const char* control;
        int index;
        int proposed;
    } cases[] = {
        {{}, "btnOn", -1, 1},
        {{{"btnOn", -1, 1}, {"btnOff", -1, 4}}, "lblLevel", -1, 5},
        {{{"btnOn", -1, -3}}, "btnOff", -1, 1},
        {{{"btnPreset", 0, 5}, {"btnOn", -1, 9}}, "btnPreset", 2, 7},
        {{{"btnPreset", 0, 5}, {"btnOn", -1, 6}, {"btnOff", -1, 8}}, "btnPreset", 1, 9},
        {{{"btnPreset", 1, 5}}, "btnPreset", 2, 6},
        {{{"btnOn", -1, 32767}, {"btnOff", -1, 1}}, "lblLevel", -1, 2},
        // Korrin reads numbers up to 999 only.
        {{{"btnOn", -1, 999}, {"btnOff", -1, 1}}, "lblLevel", -1, 2},
        {{{"btnPreset", 0, 998}}, "btnPreset", 2, 999},
    };
    // Hides the inherited app and is taken once, before SetUp opens the project again for each
    // case. The loop therefore relies on the session keeping the same application object when a
    // project is opened.
    const auto app = session.Application();
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.control << "(" << c.index << ") proposed " << c.proposed);
        // Each case starts from a new description: one whose objects were
        // removed keeps their numbers given.
        SetUp();
        for (const Held& h : c.held) {
            auto o = boundObject(QLatin1String(h.control), h.index);
            o->SetID(h.id);
            ASSERT_TRUE(app->AddGUIObject(o));
        }
        prompts->Clear();
        define(control(QLatin1String(c.control), c.index), [&](QDialog& d) {
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtID"))->text(), QString::number(c.proposed));
            // OK is pressed with the proposed number untouched. The dialog has to close at once,
            // without the question about a missing ID and without a refusal.
            Click(d, QStringLiteral("OKButton"));
            EXPECT_FALSE(d.isVisible());
        });
        EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();
        ASSERT_EQ(app->GUIObjects(), static_cast<int>(c.held.size()) + 1);
        // A new object is added at the end, so the last position is the one just made.
        EXPECT_EQ(app->GUIObject(app->GUIObjects())->ID(), c.proposed);
    }
}

TEST_F(DefineObjectTest, DeleteObjectRemovesTheObjectShownWhateverItsNumber)
{
    // Two objects of one number (the dialog refuses the second number,
    // the model takes it): deleting the second must not take the first.
    for (const char* name : {"btnOn", "btnOff"})
        define(control(QLatin1String(name), -1), [name](QDialog& d) {
            TypeInto(d, QStringLiteral("txtID"), QLatin1String(name) == QLatin1String("btnOn") ? QStringLiteral("4")
                                                                                            : QStringLiteral("5"));
            Click(d, QStringLiteral("OKButton"));
        });
    ASSERT_EQ(session.Application()->GUIObjects(), 2);
    // Changes the number in the model directly, past the dialog's check, so that both objects now
    // have number 4.
    session.Application()->GUIObject(2)->SetID(4);
    prompts->Clear();
    prompts->Enqueue(MsgResult::Yes);
    define(control(QStringLiteral("btnOff"), -1), [](QDialog& d) { Click(d, QStringLiteral("cmdDeleteObject")); });
    EXPECT_EQ(Messages(*prompts),
              QStringList{"Are you sure you want to remove this object from the GUI application?"});
    ASSERT_EQ(session.Application()->GUIObjects(), 1);
    // btnOn is left, so the removal went by the object shown in the dialog. A search for number 4
    // would have met btnOn first.
    EXPECT_EQ(session.Application()->GUIObject(1)->EngName(), "btnOn");
}

TEST_F(DefineObjectTest, RefusesWithoutTypesFormOrSelectionAndChangesNothing)
{
    // The session has a form and a type here, so the missing selection is the one reason left to
    // refuse.
    define(nullptr, [](QDialog&) { FAIL() << "no dialog may open"; });
    EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String("No control is selected.")));

    // No project was opened in this session, so it has no form. It gets a type on the next line,
    // as the refusal for missing types would otherwise come first.
    ComposerSession empty;
    empty.Application()->AddAppType(std::make_shared<repType>());
    prompts->Clear();
    withDialogs([](QDialog&) { FAIL() << "no dialog may open"; },
                [&] { DefineProperty::DefineObject(empty, control(QStringLiteral("btnOn"), -1)); });
    EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String("No panel form is open.")));

    // Takes the type away again while the form is still missing. The message is now about types,
    // which shows that they are checked before the form.
    empty.Application()->ClearApplication();
    prompts->Clear();
    withDialogs([](QDialog&) { FAIL() << "no dialog may open"; },
                [&] { DefineProperty::DefineObject(empty, control(QStringLiteral("btnOn"), -1)); });
    EXPECT_EQ(Messages(*prompts), QStringList{"You should define some types first."});
    // Covers both sessions: none of the refused calls left an object behind.
    EXPECT_EQ(session.Application()->GUIObjects() + empty.Application()->GUIObjects(), 0);
}

// "Maps to:" offers a panel control's own properties, which the generated
// code reaches by name.
TEST(ControlFactory, MapsToListsThePanelControlsOwnProperties)
{
    struct Case {
        const char* className;
        QStringList own;
    };
    const Case cases[] = {
        {"ctlSwitch2", {"Picture", "State"}},
        {"threewaytoggle::ctlSwitch3", {"State"}},
        {"ctlTank", {"Quantity"}},
        {"ctlTap", {"Flow", "State"}},
        {"ctlThermometer", {"Temperature"}},
        {"UserControl1", {"Value"}},
        {"Phone", {"Digit", "Display", "Number", "Operation"}},
    };
    for (const Case& c : cases) {
        // The name is looked up as it would stand in a form file, including one with a namespace
        // in front, as for ctlSwitch3.
        const QStringList names = ControlFactory::PropertyNames(QLatin1String(c.className));
        for (const QString& own : c.own)
            EXPECT_TRUE(names.contains(own)) << c.className << " " << own.toStdString();
        // enabled comes from QWidget, so the list holds inherited properties next to the control's
        // own. That is why the test looks for names in the list and does not compare the whole of
        // it.
        EXPECT_TRUE(names.contains(QStringLiteral("enabled"))) << c.className;
    }
}

} // namespace
} // namespace korrin::panelcomposer::test
