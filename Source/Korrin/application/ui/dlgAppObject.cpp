/*
 * Edits one application object or class: its name, external flag, class, properties and methods.
 * Edit creates the dialog, SetAppObject fills the controls from the object, DialogRunner shows it,
 * and Canceled() tells the outcome. Changes to members and class are written to the object as soon
 * as they are made, while the name and the external flag wait for OK, so Cancel holds back these
 * two alone. Each list line carries its member's ID, by which the Edit and Delete handlers find
 * the member again. The handlers for members first pass refuseClassInstance, since an object with
 * a class does not have its members edited here.
 */
#include "application/ui/dlgAppObject.h"

#include "application/ItemMeanings.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ProgramModel.h"
#include "application/ui/dlgMethod.h"
#include "application/ui/dlgProperty.h"
#include "model/repRepository.h"
#include "application/MemberNumbers.h"
#include "application/ObjectMapHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// The item data role that holds a member's ID in both lists; the text of a line is for display and
// is never parsed.
constexpr int kIdRole = Qt::UserRole;
const QString kMessageLineBreak = QStringLiteral("\r\n");

// One query shared by every dialog of this class, held in a function's static so that it exists at
// first use. It is empty until SetUsageQueries installs one, and the delete handler tests for
// that.
dlgAppObject::PropertyUsage& propertyUsage()
{
    static dlgAppObject::PropertyUsage query;
    return query;
}

dlgAppObject::MethodUsage& methodUsage()
{
    static dlgAppObject::MethodUsage query;
    return query;
}

void warn(const QString& text)
{
    Prompts::Warning(text, dialog_layout::MessageTitle());
}

// Warns, naming them, when a member has users: the charts the where-used
// query names (once per message), then those the work's index names
// besides, then the index's other users. True when it warned.
bool refusedByUsers(const QString& kind, repApplication::MemberUsers users, const QStringList& queried)
{
    QStringList charts = queried;
    for (const QString& chart : users.charts)
        if (!queried.contains(chart))
            charts << chart;
    // The merged list goes back into the local copy of `users`, so the emptiness test and the
    // refusal text both see the queried charts. With A and B queried and B and C indexed, it holds
    // A, B, C.
    users.charts = charts;
    if (users.empty())
        return false;
    warn(repApplication::MemberRefusal(kind, users));
    return true;
}

// True for Yes alone; whatever else the message box returns counts as a refusal.
bool ask(const QString& text)
{
    return Prompts::Get().MessageBox(text, MsgButtons::YesNo, MsgIcon::None, dialog_layout::MessageTitle()) == MsgResult::Yes;
}

// Left-aligned in a field of `width` blanks; a longer text is kept whole.
QString field(const QString& text, int width)
{
    // A text longer than its field pushes the rest of the line to the right: a name of 15
    // characters in a field of 12 moves the later columns by 3.
    return text.leftJustified(width, QLatin1Char(' '));
}

QString boolText(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

QString syncText(bool synchronous)
{
    return synchronous ? QStringLiteral("(Sync)") : QStringLiteral("(Async)");
}

QFont boldFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

dlgAppObject::dlgAppObject(QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Object Properties"), 7920, 4665);
    buildControls();
}

dlgAppObject::~dlgAppObject() = default;

void dlgAppObject::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("Name:"), this), "Label1"), 120, 120, 615, 255);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 600, 120, 1212, 288);
    Place(Named(new QLabel(QStringLiteral("ID:"), this), "Label3"), 2040, 120, 495, 375);
    m_txtID = Named(new QLineEdit(this), "txtID");
    m_txtID->setReadOnly(true);
    // The ID is shown for information; OK does not write it back.
    m_txtID->setEnabled(false);
    Place(m_txtID, 2280, 120, 855, 288);
    m_chkClass = Named(new QCheckBox(QStringLiteral("Instance of class:"), this), "chkClass");
    Place(m_chkClass, 3360, 120, 1575, 252);
    m_cmbClasses = Named(new QComboBox(this), "cmbClasses");
    m_cmbClasses->setEditable(true);
    // Typed text stays out of the list, so entry i keeps standing for class i + 1 of the model.
    m_cmbClasses->setInsertPolicy(QComboBox::NoInsert);
    Place(m_cmbClasses, 4920, 120, 1695, 315);
    m_chkExternal = Named(new QCheckBox(QStringLiteral("External"), this), "chkExternal");
    Place(m_chkExternal, 6840, 120, 975, 255);

    // The lines pad their columns with blanks, which line up in a fixed-pitch font alone.
    const QFont listFont = dialog_layout::FixedFont(9);
    auto* frame2 = Named(new QGroupBox(QStringLiteral("Properties"), this), "Frame2");
    frame2->setFont(boldFont(frame2->font()));
    Place(frame2, 120, 480, 7695, 1935);
    const char* headings[] = {"ID", "Name", "Type", "Default", "In Only", "Prefix", "ExtChg", "Affects(Sync)"};
    const int lefts[] = {240, 600, 1800, 3120, 3960, 4680, 5400, 6240};
    for (std::size_t i = 0; i < std::size(headings); ++i) {
        auto* heading = new QLabel(QLatin1String(headings[i]), frame2);
        heading->setObjectName(QStringLiteral("lblHeading%1").arg(i));
        heading->setFont(boldFont(font()));
        // A heading reaches to the left edge of the next one, so "ID" is 600 - 240 = 360 twips
        // wide. The last one ends at 7575, the right edge of the list placed below (120 + 7455).
        const int next = i + 1 < std::size(lefts) ? lefts[i + 1] : 7575;
        Place(heading, lefts[i], 240, next - lefts[i], 255);
    }
    m_lstProps = Named(new QListWidget(frame2), "lstProps");
    m_lstProps->setFont(listFont);
    Place(m_lstProps, 120, 480, 7455, 900);
    m_cmdEditProperty = Named(new QPushButton(QStringLiteral("Edit ..."), frame2), "cmdEditProperty");
    m_cmdEditProperty->setFont(font());
    Place(m_cmdEditProperty, 5160, 1440, 975, 375);

    auto* frame4 = Named(new QGroupBox(QStringLiteral("Methods"), this), "Frame4");
    frame4->setFont(boldFont(frame4->font()));
    Place(frame4, 120, 2400, 7695, 1695);
    m_lstMethods = Named(new QListWidget(frame4), "lstMethods");
    m_lstMethods->setFont(listFont);
    Place(m_lstMethods, 120, 240, 7455, 900);

    // The list buttons stand inside their frame, beside its Edit button.
    m_cmdAddProperty = Named(new QPushButton(QStringLiteral("Add ..."), frame2), "cmdAddProperty");
    m_cmdAddProperty->setFont(font());
    Place(m_cmdAddProperty, 4080, 1440, 975, 375);
    m_cmdDelProperty = Named(new QPushButton(QStringLiteral("Delete"), frame2), "cmdDelProperty");
    m_cmdDelProperty->setFont(font());
    Place(m_cmdDelProperty, 6240, 1440, 975, 375);
    m_cmdAddMethod = Named(new QPushButton(QStringLiteral("Add ..."), frame4), "cmdAddMethod");
    m_cmdAddMethod->setFont(font());
    Place(m_cmdAddMethod, 4080, 1200, 975, 375);
    m_cmdEditMethod = Named(new QPushButton(QStringLiteral("Edit ..."), frame4), "cmdEditMethod");
    m_cmdEditMethod->setFont(font());
    Place(m_cmdEditMethod, 5160, 1200, 975, 375);
    m_cmdDelMethod = Named(new QPushButton(QStringLiteral("Delete"), frame4), "cmdDelMethod");
    m_cmdDelMethod->setFont(font());
    Place(m_cmdDelMethod, 6240, 1200, 975, 375);
    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    Place(m_cmdCancel, 4920, 4200, 1215, 375);
    m_OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    m_OKButton->setDefault(true);
    Place(m_OKButton, 6480, 4200, 1215, 375);

    dialog_layout::LayOut(*this);

    // The signal is clicked, not toggled: it follows the user's action and not setChecked.
    // SetAppObject can therefore set the box, and classClicked can put it back, without starting a
    // class change.
    connect(m_chkClass, &QCheckBox::clicked, this, [this](bool checked) { classClicked(checked); });
    connect(m_cmdAddProperty, &QPushButton::clicked, this, [this] { addPropertyClicked(); });
    connect(m_cmdEditProperty, &QPushButton::clicked, this, [this] { editPropertyClicked(); });
    connect(m_lstProps, &QListWidget::itemDoubleClicked, this, [this] { editPropertyClicked(); });
    connect(m_cmdDelProperty, &QPushButton::clicked, this, [this] { deletePropertyClicked(); });
    connect(m_cmdAddMethod, &QPushButton::clicked, this, [this] { addMethodClicked(); });
    connect(m_cmdEditMethod, &QPushButton::clicked, this, [this] { editMethodClicked(); });
    connect(m_lstMethods, &QListWidget::itemDoubleClicked, this, [this] { editMethodClicked(); });
    connect(m_cmdDelMethod, &QPushButton::clicked, this, [this] { deleteMethodClicked(); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Replaces both queries for all dialogs of this class, open ones included. An empty function
// switches its query off, and the delete handlers then rely on the application's own record of
// users.
void dlgAppObject::SetUsageQueries(PropertyUsage properties, MethodUsage methods)
{
    propertyUsage() = std::move(properties);
    methodUsage() = std::move(methods);
}

// Builds one line of the property list in the order of the headings. The fields start at
// characters 0, 3, 15, 29, 36, 43, 51 and 58, so a change of width here moves the text against its
// headings.
QString dlgAppObject::GetPropertyLine(const repProperty& p)
{
    QString line = field(QString::number(p.ID()), 3) + field(p.Name(), 12);
    // A group ends its line after the ID and name: ID 4 named "Pos" gives "4", "Pos" and "Property
    // Group" at characters 0, 3 and 15.
    if (p.IsGroup())
        return line + QStringLiteral("Property Group");
    line += field(dialog_layout::TypeName(p.AppType()), 14);
    line += field(boolText(p.IsDefault()), 7);
    line += field(boolText(p.InOnly()), 7);
    line += field(p.Prefix(), 8);
    line += field(boolText(p.CanBeChangedExternally()), 7);
    line += field(repProperty::AffectObj2String(p.Affects()) + syncText(p.Synchronous()), 13);
    return line;
}

// Parameters are numbered from 1 and shown as name:type. A synchronous method 2 named Move with
// parameters x and y of type int reads "2  Move(x:int,y:int) (Sync)"; one without parameters keeps
// its empty brackets.
QString dlgAppObject::GetMethodLine(const repMethod& m)
{
    QStringList params;
    for (int i = 1; i <= m.Params(); ++i)
        params << m.ParamName(i) + QLatin1Char(':') + dialog_layout::TypeName(m.ParamType(i));
    return QString::number(m.ID()) + QStringLiteral("  ") + m.Name() + QLatin1Char('(') +
           params.join(QLatin1Char(',')) + QStringLiteral(") ") + syncText(m.Synchronous());
}

int dlgAppObject::NewMemberID(const std::vector<int>& numbers)
{
    // The namespace must be written out: the bare name would find this member function first and
    // call itself without end.
    return korrin::NewMemberID(numbers);
}

// Fills the controls from `object`, which the dialog shares until it is closed. A null object
// leaves the controls as they are, and the handlers that need an object then do nothing.
void dlgAppObject::SetAppObject(const std::shared_ptr<IAppObject>& object)
{
    m_object = object;
    if (!m_object)
        return;
    m_txtName->setText(m_object->strName());
    m_txtID->setText(m_object->ID());
    m_chkExternal->setChecked(m_object->IsExternal());
    m_chkExternal->setEnabled(m_object->Kind() != app_kind::kClass);
    fillLists();
    // Must come before the selection below, because refilling the box discards its current entry.
    fillClasses();

    const auto app = dialog_layout::CurrentApplication();
    // An object without a class is offered the first one, so ticking the box has a class to work
    // with. An object's own class is looked up by identity: the third class gives entry 2, and a
    // class the model does not list gives -1.
    int selected = app->Classes() > 0 ? 0 : -1;
    if (const auto cls = m_object->Class()) {
        selected = -1;
        for (int i = 1; i <= app->Classes(); ++i) {
            if (app->Class(i) == cls) {
                selected = i - 1;
                break;
            }
        }
    }
    m_cmbClasses->setCurrentIndex(selected);
    // Clears the field so that no leftover text names a class, as selectedClassIndex goes by the
    // text.
    if (selected < 0)
        m_cmbClasses->setEditText(QString());

    m_txtName->setReadOnly(m_object->IsOriginal());
    // A class cannot be made an instance of another here, and without classes there is nothing to
    // choose.
    m_chkClass->setEnabled(m_object->Kind() != app_kind::kClass && app->Classes() > 0);
    // Ticking the box here does not assign the class again: the object's
    // values stay as they are.
    m_chkClass->setChecked(m_object->Class() != nullptr);
}

void dlgAppObject::fillClasses()
{
    m_cmbClasses->clear();
    const auto app = dialog_layout::CurrentApplication();
    for (int i = 1; i <= app->Classes(); ++i)
        m_cmbClasses->addItem(app->Class(i)->strName());
}

// Rebuilds both lists from the object, which also drops the selection. Members are numbered from 1
// in the object, and a null one is left out.
void dlgAppObject::fillLists()
{
    m_lstProps->clear();
    m_lstMethods->clear();
    if (!m_object)
        return;
    for (int i = 1; i <= m_object->AppProperties(); ++i) {
        if (const auto p = m_object->AppProperty(i))
            addPropertyLine(*p);
    }
    for (int i = 1; i <= m_object->AppMethods(); ++i) {
        if (const auto m = m_object->AppMethod(i))
            addMethodLine(*m);
    }
}

void dlgAppObject::addPropertyLine(const repProperty& property)
{
    // Constructing the item with the list as its parent appends it there and makes the list its
    // owner.
    auto* item = new QListWidgetItem(GetPropertyLine(property), m_lstProps);
    item->setData(kIdRole, property.ID());
}

void dlgAppObject::addMethodLine(const repMethod& method)
{
    auto* item = new QListWidgetItem(GetMethodLine(method), m_lstMethods);
    item->setData(kIdRole, method.ID());
}

// The text in the edit field decides, not the current entry alone. The current entry is tried
// first, so when two classes share a name the one picked is kept; otherwise the first exact,
// case-sensitive match counts, and -1 means none.
int dlgAppObject::selectedClassIndex() const
{
    int index = m_cmbClasses->currentIndex();
    if (index >= 0 && m_cmbClasses->itemText(index) == m_cmbClasses->currentText())
        return index;
    index = m_cmbClasses->findText(m_cmbClasses->currentText(), Qt::MatchExactly | Qt::MatchCaseSensitive);
    return index;
}

// Gives -1 when nothing is selected, which the callers test before looking up a member.
int dlgAppObject::selectedID(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : selected.first()->data(kIdRole).toInt();
}

// True tells the caller to stop. An object with a class gets a warning, while a missing object
// stops the handler without one.
bool dlgAppObject::refuseClassInstance()
{
    if (m_object && m_object->Class()) {
        warn(QStringLiteral("Object is associated with a class. Operation not allowed!"));
        return true;
    }
    return !m_object;
}

// Puts the object into the chosen class or takes it out. `checked` is the state of the box after
// the click, so each refusal puts back !checked.
void dlgAppObject::classClicked(bool checked)
{
    if (!m_object)
        return;
    const int index = selectedClassIndex();
    if (index < 0) {
        warn(QStringLiteral("A class must be specified first!"));
        // Nothing changes, the box included.
        m_chkClass->setChecked(!checked);
        return;
    }
    // What the work names of the object's members keeps its meaning: a
    // class that does not give them under the same number and name (or, to
    // leave a class, the object's own members) is refused, naming them.
    const std::shared_ptr<repApplication> app = dialog_layout::CurrentApplication();
    // Entries count from 0 and classes from 1, hence the + 1: entry 2 is class 3. A null class
    // stands for leaving the present one.
    const std::shared_ptr<repClass> cls = checked ? app->Class(index + 1) : nullptr;
    const std::shared_ptr<repClass> had = m_object->Class();
    // Asked before SetClass, while the object still has its former class, so a refusal has nothing
    // to undo.
    if (const std::vector<ItemMeanings::Change> changes = ItemMeanings::ClassChanges(*app, *m_object, cls);
        !changes.empty()) {
        const QString name = m_object->strName();
        const QString text = checked
            ? QStringLiteral("%1 cannot become an instance of class %2: the work names members of %1 that the class "
                             "does not give under the same number and name:")
                  .arg(name, cls ? cls->strName() : QString())
            : QStringLiteral("%1 cannot stop being an instance of class %2: the work names members of the class on %1 "
                             "that %1 does not give itself under the same number and name:")
                  .arg(name, had ? had->strName() : QString());
        warn(text + kMessageLineBreak
             + ItemMeanings::Lines(changes, checked ? QStringLiteral("in class ") + (cls ? cls->strName() : QString())
                                                    : QStringLiteral("without the class"))
                   .join(kMessageLineBreak));
        // Nothing changes, the box included.
        m_chkClass->setChecked(!checked);
        return;
    }
    m_object->SetClass(cls);
    // The object's values follow its new property list.
    if (auto* internal = dynamic_cast<repInternalObject*>(m_object.get()))
        internal->RefreshPropertyValues();
    else if (auto* gui = dynamic_cast<repGUIObject*>(m_object.get()))
        gui->RefreshPropertyValues();
    // Read again because the object's properties and methods may differ once its class has
    // changed.
    fillLists();
}

// Fills a new property with starting values and lets the user edit it before it belongs to the
// object. Until AddProperty takes it, nothing but this function and the dialog deals with it, so a
// cancelled one simply goes away.
void dlgAppObject::addPropertyClicked()
{
    if (refuseClassInstance())
        return;
    auto property = std::make_shared<repProperty>();
    property->SetID(dialog_layout::CurrentApplication()->NewPropertyNumber(*m_object));
    property->SetInOnly(false);
    property->SetAffects(affects::kSelf);
    auto type = dialog_layout::CurrentApplication()->AppType(1);
    // A model without types still gives every property a type.
    if (!type)
        type = dialog_layout::CurrentApplication()->GetAppTypeByName(QStringLiteral("EngineVariant"), false);
    property->SetAppType(type);
    property->SetCanBeChangedExternally(false);
    property->SetIsDefault(false);
    property->SetIsOriginal(false);
    property->SetPrefix(QString());
    property->SetName(QStringLiteral("Prop1"));

    dlgProperty dialog(this);
    dialog.SetAppObject(m_object);
    dialog.SetAppProperty(property);
    DialogRunner::Exec(dialog);
    // AddProperty is not called after a cancel, and when it answers false no line is added. An
    // accepted property needs its own line alone, so the list keeps its selection.
    if (!dialog.Canceled() && m_object->AddProperty(property))
        addPropertyLine(*property);
}

// The dialog is given the object's own property, not a copy, so there is nothing to hand back
// afterwards; the lists are just rebuilt to show the new values.
void dlgAppObject::editPropertyClicked()
{
    if (refuseClassInstance())
        return;
    const int id = selectedID(m_lstProps);
    const auto property = id < 0 ? nullptr : m_object->GetPropertyByID(id);
    if (!property)
        return;
    // Original properties are locked on objects but not on classes, whose properties can be edited
    // whatever their origin.
    if (m_object->Kind() != app_kind::kClass && property->IsOriginal()) {
        warn(QStringLiteral("Properties exported by the GUI application cannot be modified!"));
        return;
    }
    dlgProperty dialog(this);
    dialog.SetAppObject(m_object);
    dialog.SetAppProperty(property);
    DialogRunner::Exec(dialog);
    if (!dialog.Canceled())
        fillLists();
}

// Goes through the refusals first and asks the user last, so the question appears only when the
// deletion can go ahead: no class on the object, a member selected, not an original one of an
// object, and no users.
void dlgAppObject::deletePropertyClicked()
{
    if (refuseClassInstance())
        return;
    const int id = selectedID(m_lstProps);
    const auto property = id < 0 ? nullptr : m_object->GetPropertyByID(id);
    if (!property)
        return;
    if (m_object->Kind() != app_kind::kClass && property->IsOriginal()) {
        warn(QStringLiteral("Properties exported by the GUI application cannot be deleted!"));
        return;
    }
    const std::shared_ptr<repApplication> app = dialog_layout::CurrentApplication();
    // The installed query adds its charts to the users the application knows; without one an empty
    // list is passed and the application's answer decides alone.
    if (refusedByUsers(QStringLiteral("Property"), app->PropertyUsers(*m_object, *property),
                       propertyUsage() ? propertyUsage()(*m_object, *property) : QStringList()))
        return;
    if (ask(QStringLiteral("Are you sure you want to delete this property?") + kMessageLineBreak + kMessageLineBreak
            + QStringLiteral("Property: ") + m_object->strName() + QLatin1Char('.') + property->Name())) {
        // The application does the deletion, not the object directly. The local shared pointer
        // keeps the property alive during the call, even if the object lets go of it.
        app->DeleteProperty(*m_object, *property);
        fillLists();
    }
}

// Works as addPropertyClicked does: the new method, with a free number and no parameters, joins
// the object after the dialog was accepted and AddMethod agreed.
void dlgAppObject::addMethodClicked()
{
    if (refuseClassInstance())
        return;
    auto method = std::make_shared<repMethod>();
    method->SetID(dialog_layout::CurrentApplication()->NewMethodNumber(*m_object));
    method->SetName(QStringLiteral("Method1"));
    method->SetParams(0);

    dlgMethod dialog(this);
    dialog.SetMethod(method);
    DialogRunner::Exec(dialog);
    if (!dialog.Canceled() && m_object->AddMethod(method))
        addMethodLine(*method);
}

void dlgAppObject::editMethodClicked()
{
    if (refuseClassInstance())
        return;
    const int id = selectedID(m_lstMethods);
    const auto method = id < 0 ? nullptr : m_object->GetMethodByID(id);
    if (!method)
        return;
    // Unlike properties, original methods are locked on classes as well; deleteMethodClicked keeps
    // the same rule.
    if (method->IsOriginal()) {
        warn(QStringLiteral("Methods exported by the GUI application cannot be modified!"));
        return;
    }
    dlgMethod dialog(this);
    dialog.SetMethod(method);
    DialogRunner::Exec(dialog);
    if (!dialog.Canceled())
        fillLists();
}

void dlgAppObject::deleteMethodClicked()
{
    if (refuseClassInstance())
        return;
    const int id = selectedID(m_lstMethods);
    const auto method = id < 0 ? nullptr : m_object->GetMethodByID(id);
    if (!method)
        return;
    if (method->IsOriginal()) {
        warn(QStringLiteral("Methods exported by the GUI application cannot be deleted!"));
        return;
    }
    const std::shared_ptr<repApplication> app = dialog_layout::CurrentApplication();
    // As for properties, a method with users is refused before the user is asked to confirm.
    if (refusedByUsers(QStringLiteral("Method"), app->MethodUsers(*m_object, *method),
                       methodUsage() ? methodUsage()(*m_object, *method) : QStringList()))
        return;
    if (ask(QStringLiteral("Are you sure you want to delete this method?") + kMessageLineBreak + kMessageLineBreak
            + QStringLiteral("Method: ") + m_object->strName() + QLatin1Char('.') + method->Name())) {
        app->DeleteMethod(*m_object, *method);
        fillLists();
    }
}

// Writes the name and external flag, then closes. An empty name returns early with the dialog
// still open and the object untouched by this step; without an object the dialog just closes as
// accepted.
void dlgAppObject::okClicked()
{
    const bool isClass = std::dynamic_pointer_cast<repClass>(m_object) != nullptr;
    if (m_object && !dialog_layout::NameGiven(*m_txtName, isClass ? QStringLiteral("class") : QStringLiteral("object")))
        return;
    if (m_object) {
        m_object->SetstrName(m_txtName->text());
        m_object->SetIsExternal(m_chkExternal->isChecked());
    }
    // Called after the writes above, so that whoever reads the object in response finds the new
    // name and flag.
    ObjectMapHooks::Get().MapUpdated();
    // Set before accept(), which ends the modal loop and lets Edit read the outcome.
    m_canceled = false;
    m_object.reset();
    accept();
}

// Qt brings Escape and the close box here as well as the Cancel button, so each of them counts as
// a cancel and releases the object.
void dlgAppObject::reject()
{
    m_canceled = true;
    m_object.reset();
    QDialog::reject();
}

// Runs the dialog to its end and answers true when it was closed with OK. A false answer does not
// mean the object is unchanged, since member and class changes are made at once.
bool dlgAppObject::Edit(const std::shared_ptr<IAppObject>& object, QWidget* parent)
{
    dlgAppObject dialog(parent);
    dialog.SetAppObject(object);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin
