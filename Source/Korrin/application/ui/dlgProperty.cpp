/*
 * Edits one property through controls that hold a copy of its values; the property is written only
 * in okClicked. The object supplies the choices for the group box: SetAppObject lists its group
 * properties, and SetAppProperty then looks for the property's own group among them, so the object
 * has to be set first. The Group check box switches the dialog between a full property and a bare
 * header through groupToggled. Canceled starts out false and is meaningful once the modal run has
 * ended.
 */
#include "application/ui/dlgProperty.h"

#include "application/IAppObject.h"
#include "application/repProperty.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlTypeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

dlgProperty::dlgProperty(QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Property Details"), 7695, 2145);
    buildControls();
}

dlgProperty::~dlgProperty() = default;

void dlgProperty::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("ID:"), this), "Label3"), 120, 120, 495, 375);
    m_txtID = Named(new QLineEdit(this), "txtID");
    m_txtID->setEnabled(false);
    Place(m_txtID, 480, 120, 495, 285);
    Place(Named(new QLabel(QStringLiteral("Property Name:"), this), "Label1"), 1200, 135, 1215, 255);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 2400, 120, 1215, 285);
    m_chkSubProp = Named(new QCheckBox(QStringLiteral("Sub-property of:"), this), "chkSubProp");
    Place(m_chkSubProp, 3840, 90, 1515, 375);
    m_cmbGroup = Named(new QComboBox(this), "cmbGroup");
    Place(m_cmbGroup, 5400, 120, 1335, 315);
    m_chkGroup = Named(new QCheckBox(QStringLiteral("Group"), this), "chkGroup");
    Place(m_chkGroup, 6960, 90, 735, 375);
    m_lblType = Named(new QLabel(QStringLiteral("Property Type:"), this), "lblType");
    Place(m_lblType, 2160, 615, 1095, 255);
    m_ctlType = Named(new ctlTypeCombo(this), "ctlType");
    Place(m_ctlType, 3360, 555, 1695, 375);
    m_lblPrefix = Named(new QLabel(QStringLiteral("Property Prefix:"), this), "lblPrefix");
    Place(m_lblPrefix, 5160, 615, 1215, 255);
    m_txtPrefix = Named(new QLineEdit(this), "txtPrefix");
    Place(m_txtPrefix, 6360, 600, 1215, 285);
    m_chkDefault = Named(new QCheckBox(QStringLiteral("Default property"), this), "chkDefault");
    Place(m_chkDefault, 240, 600, 1455, 375);
    m_chkExtChange = Named(new QCheckBox(QStringLiteral("Can be changed by the environment"), this), "chkExtChange");
    Place(m_chkExtChange, 240, 960, 2895, 375);
    m_lblAffects = Named(new QLabel(QStringLiteral("Property change affects"), this), "lblAffects");
    Place(m_lblAffects, 4080, 1110, 1815, 255);
    m_cmbAffects = Named(new QComboBox(this), "cmbAffects");
    m_cmbAffects->setEditable(true);
    // Text typed by the user stays in the edit field and is not added to the list when Enter is
    // pressed.
    m_cmbAffects->setInsertPolicy(QComboBox::NoInsert);
    m_cmbAffects->addItems({QStringLiteral("User"), QStringLiteral("Self"), QStringLiteral("Env")});
    Place(m_cmbAffects, 5880, 1080, 1695, 315);
    m_chkSync = Named(new QCheckBox(QStringLiteral("Synchronous"), this), "chkSync");
    Place(m_chkSync, 240, 1320, 1455, 375);
    m_chkOrig = Named(new QCheckBox(QStringLiteral("Based on a GUI property"), this), "chkOrig");
    Place(m_chkOrig, 240, 1680, 2295, 375);
    m_CancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), "CancelButton");
    Place(m_CancelButton, 5040, 1680, 1215, 375);
    m_OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    Place(m_OKButton, 6480, 1680, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_chkGroup, &QCheckBox::toggled, this, [this] { groupToggled(); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_CancelButton, &QPushButton::clicked, this, [this] { reject(); });
}

// Offers the object's group properties as possible parents. Each entry shows the name but carries
// the property's ID as data, and that ID is what gets looked up and stored. A null object, or one
// without groups, leaves the list empty and the sub-property box disabled.
void dlgProperty::SetAppObject(const std::shared_ptr<IAppObject>& object)
{
    m_object = object;
    m_cmbGroup->clear();
    if (object) {
        for (int i = 1; i <= object->AppProperties(); ++i) {
            const auto property = object->AppProperty(i);
            if (property && property->IsGroup())
                m_cmbGroup->addItem(property->Name(), property->ID());
        }
    }
    m_chkSubProp->setEnabled(m_cmbGroup->count() > 0);
    m_cmbGroup->setCurrentIndex(m_cmbGroup->count() > 0 ? 0 : -1);
}

// Loads the property into the controls. A null property leaves them as they are, and okClicked
// then closes the dialog without writing anything.
void dlgProperty::SetAppProperty(const std::shared_ptr<repProperty>& property)
{
    m_property = property;
    if (!m_property)
        return;
    m_txtName->setText(m_property->Name());
    m_txtID->setText(QString::number(m_property->ID()));
    m_chkGroup->setChecked(m_property->IsGroup());
    // setChecked emits toggled only when the state changes, so this direct call makes the visible
    // fields match the box in either case.
    groupToggled();
    // The types must be in the box before one of them is selected below.
    m_ctlType->LoadTypes();
    if (m_property->AppType())
        m_ctlType->SetAppType(m_property->AppType());
    const QString affects = repProperty::AffectObj2String(m_property->Affects());
    // A text found in the list selects its entry, and any other text goes into the edit field as
    // it is. Filling the list made its first entry current, so without the second branch such a
    // property would show "User", and OK would write that.
    const int affectsIndex = affects.isEmpty() ? -1 : m_cmbAffects->findText(affects);
    if (affectsIndex >= 0)
        m_cmbAffects->setCurrentIndex(affectsIndex);
    else
        m_cmbAffects->setEditText(affects);
    m_txtPrefix->setText(m_property->Prefix());
    m_chkDefault->setChecked(m_property->IsDefault());
    m_chkExtChange->setChecked(m_property->CanBeChangedExternally());
    m_chkSync->setChecked(m_property->Synchronous());
    m_chkOrig->setChecked(m_property->IsOriginal());
    if (m_property->PropertyGroupID() > 0) {
        m_chkSubProp->setChecked(true);
        // The lookup is by ID, not by position or name: with groups of ID 3 and 7 in the list, a
        // group ID of 7 gives index 1.
        const int groupIndex = m_cmbGroup->findData(m_property->PropertyGroupID());
        if (groupIndex >= 0)
            m_cmbGroup->setCurrentIndex(groupIndex);
    }
}

// The Group box itself, the ID, the name and the buttons stay visible. Hiding does not clear the
// other fields, so their values return when the box is unchecked, and okClicked still writes most
// of them for a group.
void dlgProperty::groupToggled()
{
    // A group is only a header: it has an ID and a name, nothing else.
    const bool show = !m_chkGroup->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{m_ctlType, m_lblType, m_cmbAffects, m_lblAffects, m_txtPrefix,
                                                      m_lblPrefix, m_chkDefault, m_chkExtChange, m_chkSync, m_chkOrig,
                                                      m_cmbGroup, m_chkSubProp})
        w->setVisible(show);
}

void dlgProperty::okClicked()
{
    m_canceled = false;
    if (m_property) {
        m_property->SetName(m_txtName->text());
        // Set before the group ID is handled, because the condition further down reads IsGroup()
        // back from the property.
        m_property->SetIsGroup(m_chkGroup->isChecked());
        // Every property needs a type: a box without a valid entry keeps
        // the property's type.
        if (const auto type = m_ctlType->AppType())
            m_property->SetAppType(type);
        m_property->SetPrefix(m_txtPrefix->text());
        m_property->SetIsDefault(m_chkDefault->isChecked());
        m_property->SetCanBeChangedExternally(m_chkExtChange->isChecked());
        m_property->SetSynchronous(m_chkSync->isChecked());
        // Takes the text of the edit field, whether it was picked or typed, and converts it with
        // the counterpart of the function that produced it in SetAppProperty.
        m_property->SetAffects(repProperty::String2AffectedObject(m_cmbAffects->currentText()));
        m_property->SetIsOriginal(m_chkOrig->isChecked());
        // A parent is stored only for a property that is not itself a group and when an entry is
        // selected. The check of IsGroup() is needed because the sub-property box may still be
        // checked while hidden.
        if (m_chkSubProp->isChecked() && !m_property->IsGroup() && m_cmbGroup->currentIndex() >= 0)
            m_property->SetPropertyGroupID(m_cmbGroup->currentData().toInt());
    }
    accept();
}

// The Cancel button calls this directly, and QDialog calls it for Escape and the close box, so
// each of these ways out sets the flag.
void dlgProperty::reject()
{
    m_canceled = true;
    QDialog::reject();
}

bool dlgProperty::Edit(const std::shared_ptr<IAppObject>& object, const std::shared_ptr<repProperty>& property,
                       QWidget* parent)
{
    dlgProperty dialog(parent);
    // The order matters: the group list has to be filled before SetAppProperty searches it for the
    // property's group.
    dialog.SetAppObject(object);
    dialog.SetAppProperty(property);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin
