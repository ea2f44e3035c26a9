/*
 * Carries the values of one property between a repProperty and the widgets. SetAppProperty copies
 * them into the fields, okClicked copies them back, and nothing in between writes to the property,
 * so a dialog that ends in reject leaves it untouched. SetGUIObj has to run before SetAppProperty,
 * because it fills the list in which the property's mapping is then looked up. How the dialog
 * ended is kept in m_canceled, which okClicked clears and reject sets; Edit reads that flag rather
 * than the dialog's result code.
 */
#include "PanelComposer/ui/dlgProperty.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/DesignForm.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repProperty.h"
#include "PanelComposer/ui/ControlFactory.h"

#include "PromptService.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlTypeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextDocument>

namespace korrin::panelcomposer {

using dialog_layout::Named;
using dialog_layout::Place;

// The types are only kept here. They reach the type box in SetAppProperty, so the box is not
// loaded until a property is set.
dlgProperty::dlgProperty(std::vector<std::shared_ptr<repType>> types, QWidget* parent)
    : QDialog(parent), m_types(std::move(types))
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Property Details"), 7815, 4800);
    buildControls();
}

dlgProperty::~dlgProperty() = default;

void dlgProperty::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("ID:"), this), "Label1"), 120, 150, 375, 255);
    m_txtID = Named(new QLineEdit(this), "txtID");
    // The number is for display: okClicked does not read this field, so an edit here would have no
    // effect.
    m_txtID->setEnabled(false);
    Place(m_txtID, 480, 120, 615, 315);
    Place(Named(new QLabel(QStringLiteral("Property Name:"), this), "Label2"), 1320, 150, 1215, 255);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 2640, 120, 1575, 315);
    Place(Named(new QLabel(QStringLiteral("Property Type:"), this), "Label3"), 4440, 150, 1215, 255);
    m_ctlType = Named(new ctlTypeCombo(this), "ctlType");
    Place(m_ctlType, 5760, 120, 1935, 315);

    m_chkDefault = Named(new QCheckBox(QStringLiteral("Default property"), this), "chkDefault");
    Place(m_chkDefault, 120, 600, 1815, 255);
    m_chkInOnly = Named(new QCheckBox(QStringLiteral("In Only"), this), "chkInOnly");
    Place(m_chkInOnly, 2640, 600, 1215, 255);
    Place(Named(new QLabel(QStringLiteral("Property Prefix:"), this), "Label4"), 4440, 600, 1215, 255);
    m_txtPrefix = Named(new QLineEdit(this), "txtPrefix");
    Place(m_txtPrefix, 5760, 570, 1935, 315);

    m_chkExtChange = Named(new QCheckBox(QStringLiteral("Can be changed by the environment"), this), "chkExtChange");
    Place(m_chkExtChange, 120, 1020, 2895, 255);
    Place(Named(new QLabel(QStringLiteral("Property change affects"), this), "Label5"), 4440, 1050, 1815, 255);
    m_cmbAffects = Named(new QComboBox(this), "cmbAffects");
    // Editable, so that SetAppProperty can show a text that is not one of the entries. NoInsert
    // keeps a typed text from becoming a new entry when Enter is pressed.
    m_cmbAffects->setEditable(true);
    m_cmbAffects->setInsertPolicy(QComboBox::NoInsert);
    m_cmbAffects->addItems({QStringLiteral("User"), QStringLiteral("Env"), QStringLiteral("Self")});
    Place(m_cmbAffects, 6360, 1020, 1335, 315);

    m_chkSync = Named(new QCheckBox(QStringLiteral("Synchronous"), this), "chkSync");
    Place(m_chkSync, 120, 1440, 1815, 255);
    m_chkOrig = Named(new QCheckBox(QStringLiteral("Based on a GUI property"), this), "chkOrig");
    // Every property of a panel is based on a GUI property: the box only
    // shows it.
    m_chkOrig->setEnabled(false);
    Place(m_chkOrig, 2640, 1440, 2415, 255);

    // The widgets of the implementation part have the frame as parent, so their positions count
    // from its corner and not the dialog's. The update function's label at 1770, for example,
    // would otherwise lie above the frame's own top at 1920.
    auto* frame = Named(new QGroupBox(QStringLiteral("Implementation"), this), "fraImplementation");
    Place(frame, 120, 1920, 7575, 2175);
    m_chkStdProp = Named(new QCheckBox(QStringLiteral("Standard property"), frame), "chkStdProp");
    Place(m_chkStdProp, 240, 360, 1935, 255);
    Place(Named(new QLabel(QStringLiteral("Maps to:"), frame), "Label6"), 2640, 390, 855, 255);
    m_cmbMapsTo = Named(new QComboBox(frame), "cmbMapsTo");
    Place(m_cmbMapsTo, 3600, 360, 2295, 315);
    Place(Named(new QLabel(QStringLiteral("Conversion to string"), frame), "Label7"), 240, 870, 2295, 255);
    m_txtConvToStr = Named(new QLineEdit(frame), "txtConvToStr");
    Place(m_txtConvToStr, 2640, 840, 1935, 315);
    Place(Named(new QLabel(QStringLiteral("Conversion from string"), frame), "Label8"), 240, 1320, 2295, 255);
    m_txtConvFromStr = Named(new QLineEdit(frame), "txtConvFromStr");
    Place(m_txtConvFromStr, 2640, 1290, 1935, 315);
    auto* updateLabel = Named(new QLabel(QStringLiteral("Property update function"), frame), "Label9");
    Place(updateLabel, 240, 1770, 2295, 255);
    m_txtUpdateFunc = Named(new QLineEdit(frame), "txtUpdateFunc");
    Place(m_txtUpdateFunc, 2640, 1740, 1935, 315);
    // As rich text the tool tip wraps its lines.
    const QString updateTip = Qt::convertFromPlainText(QStringLiteral(
        "The control's event that reports a change of this property to Korrin: \"Click\" (its clicked signal), "
        "\"Change\" (valueChanged, textChanged or currentIndexChanged) or the name of one of its signals. "
        "Left empty, the property's changes are never reported."), Qt::WhiteSpaceNormal);
    // The casts give both list elements one type; from a QLabel* and a QLineEdit* the compiler
    // could not deduce the type of the braced list.
    for (QWidget* w : {static_cast<QWidget*>(updateLabel), static_cast<QWidget*>(m_txtUpdateFunc)})
        w->setToolTip(updateTip);

    m_lblButtonNote = Named(new QLabel(this), "lblButtonNote");
    m_lblButtonNote->setWordWrap(true);
    m_lblButtonNote->setText(ButtonNote());
    // Hidden until SetGUIObj finds that the bound control is a button.
    m_lblButtonNote->setVisible(false);
    Place(m_lblButtonNote, 120, 4200, 7575, 735);

    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    Place(m_cmdCancel, 5040, 5040, 1215, 375);
    m_OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    m_OKButton->setDefault(true);
    Place(m_OKButton, 6480, 5040, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_OKButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

QString dlgProperty::ButtonNote()
{
    return QStringLiteral(
        "A button reports its presses to Korrin only through a property of the type named \"Button\" (each press "
        "then reports \"Click\", or \"LongClick\" when held a second or more) or through a property whose update "
        "function is \"Click\" (each click then reports the property's value). A property that only maps to the "
        "button's text reports nothing.");
}

// Adapts the dialog to the control bound to the object. A null object, or one without a control,
// leaves "Maps to:" empty and the button note hidden. The method may be called again for another
// object, as it clears the old entries first.
void dlgProperty::SetGUIObj(const std::shared_ptr<repGUIObject>& object)
{
    m_object = object;
    m_cmbMapsTo->clear();
    // The bound control's properties; none when the form has no such
    // control or the control's class is not known.
    const auto control = object ? object->VBControl() : nullptr;
    if (control)
        m_cmbMapsTo->addItems(ControlFactory::PropertyNames(control->ClassName));
    // Filling an empty combo box selects its first entry. Without this reset okClicked would store
    // that entry as a mapping nobody chose.
    m_cmbMapsTo->setCurrentIndex(-1);
    m_lblButtonNote->setVisible(control && ControlFactory::IsButton(control->ClassName));
    // Showing or hiding the note changes the height the dialog needs.
    adjustSize();
}

// Copies the property into the fields and keeps it as the target of okClicked. With null the
// fields stay as they are, and OK later closes the dialog without writing anything.
void dlgProperty::SetAppProperty(const std::shared_ptr<repProperty>& property)
{
    m_property = property;
    if (!m_property)
        return;
    m_txtName->setText(m_property->Name());
    m_txtID->setText(QString::number(m_property->ID()));
    m_ctlType->LoadTypes(m_types);
    // A property without a type skips this call and leaves the box as LoadTypes set it up.
    if (m_property->AppType())
        m_ctlType->SetAppType(m_property->AppType());
    const QString affects = repProperty::AffectObj2String(m_property->Affects());
    const int affectsIndex = affects.isEmpty() ? -1 : m_cmbAffects->findText(affects);
    // The index is set before the text because setCurrentIndex replaces the edit text. "Env" gives
    // index 1; a text outside the list gives -1, which empties the field until the next line puts
    // the text in.
    m_cmbAffects->setCurrentIndex(affectsIndex);
    m_cmbAffects->setEditText(affects);
    m_txtPrefix->setText(m_property->Prefix());
    m_chkDefault->setChecked(m_property->IsDefault());
    m_chkInOnly->setChecked(m_property->InOnly());
    m_chkExtChange->setChecked(m_property->CanBeChangedExternally());
    m_chkSync->setChecked(m_property->Synchronous());
    m_chkOrig->setChecked(m_property->IsOriginal());
    m_chkStdProp->setChecked(m_property->bIsStandard);
    // The search is exact and minds upper and lower case. A name that is not among the bound
    // control's properties gives -1 and so an empty box.
    m_cmbMapsTo->setCurrentIndex(m_cmbMapsTo->findText(m_property->strMapsTo, Qt::MatchExactly | Qt::MatchCaseSensitive));
    m_txtConvFromStr->setText(m_property->strConversionFromString);
    m_txtConvToStr->setText(m_property->strConversionToString);
    m_txtUpdateFunc->setText(m_property->VBUpdateProperty());
}

// Checks first and writes afterwards: a name clash returns before the first setter runs, so the
// property is either written in full or not at all, and the dialog stays open with the focus in
// the name field. The check needs the object as well; without one the fields are written
// unchecked.
void dlgProperty::okClicked()
{
    if (m_property && m_object) {
        // The generated code names the property by it (its number is given).
        if (const QString held = m_object->PropertyNameClash(m_txtName->text(), m_property.get()); !held.isEmpty()) {
            Prompts::Warning(QStringLiteral("The property was not changed: %1").arg(held) + kLineBreak
                                 + QStringLiteral("Give the property a name of its own."),
                             kComposerTitle);
            m_txtName->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    if (m_property) {
        m_property->SetName(m_txtName->text());
        m_property->SetAppType(m_ctlType->AppType());
        m_property->SetPrefix(m_txtPrefix->text());
        m_property->SetIsDefault(m_chkDefault->isChecked());
        m_property->SetInOnly(m_chkInOnly->isChecked());
        m_property->SetCanBeChangedExternally(m_chkExtChange->isChecked());
        m_property->SetSynchronous(m_chkSync->isChecked());
        // The box can hold free text, so the text is converted and not the index. This is the way
        // back from AffectObj2String in SetAppProperty.
        m_property->SetAffects(repProperty::String2AffectedObject(m_cmbAffects->currentText()));
        // Stored as true whatever the disabled box showed, so a property loaded with false is
        // changed by OK.
        m_property->SetIsOriginal(true);
        m_property->bIsStandard = m_chkStdProp->isChecked();
        m_property->strConversionFromString = m_txtConvFromStr->text();
        m_property->strConversionToString = m_txtConvToStr->text();
        m_property->SetVBUpdateProperty(m_txtUpdateFunc->text());
        // An empty box (index -1) is stored as an empty string, which replaces any earlier
        // mapping.
        m_property->strMapsTo = m_cmbMapsTo->currentIndex() >= 0 ? m_cmbMapsTo->currentText() : QString();
    }
    // Clears what an earlier reject may have left, so that a dialog object run a second time
    // reports its latest ending.
    m_canceled = false;
    accept();
}

// QDialog sends Escape and the close box through this virtual method too, and the Cancel button
// calls it, so setting the flag here covers all three.
void dlgProperty::reject()
{
    m_canceled = true;
    QDialog::reject();
}

bool dlgProperty::Edit(const std::shared_ptr<repGUIObject>& object, const std::shared_ptr<repProperty>& property,
                       std::vector<std::shared_ptr<repType>> types, QWidget* parent)
{
    dlgProperty dialog(std::move(types), parent);
    // In the other order SetGUIObj would clear "Maps to:" after the property had selected its
    // entry, and OK would then store an empty mapping.
    dialog.SetGUIObj(object);
    dialog.SetAppProperty(property);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin::panelcomposer
