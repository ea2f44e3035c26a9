/*
 * Fills a fixed-size dialog from one shared repType and, on OK, writes the fields back into that
 * same object. The text of the kind box steers everything: showKindFields uses it to pick which of
 * four overlapping field groups is visible, and the Add, Delete and OK handlers branch on it
 * again. Data flows from the type into the widgets in SetAppType and showKindFields, and back in
 * okClicked, which makes its checks before its first write. SetAppType has to run before the
 * dialog is shown, because the handlers work on the type it keeps.
 */
#include "application/ui/dlgType.h"

#include "PromptService.h"
#include "application/clsTree.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlHType.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// These texts are both the entries of the kind box and the values its text is compared with.
// SetAppType looks up repType::KindText among them, so a changed spelling here must match that
// function too.
const QString kString = QStringLiteral("String");
const QString kRange = QStringLiteral("Range");
const QString kEnum = QStringLiteral("Enum");
const QString kTree = QStringLiteral("Tree");

// A String's length is kept as a 16-bit number; a negative length means nothing.
constexpr int kMaxLength = 32767;

} // namespace

// The dialog starts without a type: no kind field is visible and OK would write nothing until
// SetAppType is called.
dlgType::dlgType(QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Application Defined Type"), 5490, 3720);
    buildControls();
}

dlgType::~dlgType() = default;

void dlgType::buildControls()
{
    auto* label1 = Named(new QLabel(QStringLiteral("Name: "), this), "Label1");
    Place(label1, 120, 120, 612, 252);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 720, 120, 1335, 372);
    auto* label3 = Named(new QLabel(QStringLiteral("ID:"), this), "Label3");
    Place(label3, 2160, 120, 255, 375);
    m_txtID = Named(new QLineEdit(this), "txtID");
    m_txtID->setReadOnly(true);
    Place(m_txtID, 2400, 120, 972, 372);
    m_chkSymbolic = Named(new QCheckBox(QStringLiteral("Symbolic"), this), "chkSymbolic");
    Place(m_chkSymbolic, 3720, 120, 972, 252);
    auto* label2 = Named(new QLabel(QStringLiteral("Description:"), this), "Label2");
    Place(label2, 240, 600, 975, 255);
    m_rtbDesc = Named(new QTextEdit(this), "rtbDesc");
    m_rtbDesc->setAcceptRichText(false);
    Place(m_rtbDesc, 240, 960, 2655, 975);
    auto* label4 = Named(new QLabel(QStringLiteral("Kind:"), this), "Label4");
    Place(label4, 3480, 600, 612, 252);
    m_cmbKind = Named(new QComboBox(this), "cmbKind");
    // The box is editable, so its text can be something other than one of the four kinds. NoInsert
    // keeps typed text from becoming a new entry.
    m_cmbKind->setEditable(true);
    m_cmbKind->setInsertPolicy(QComboBox::NoInsert);
    m_cmbKind->addItems({kString, kRange, kEnum, kTree});
    // Index -1 selects no entry, and the text set next equals no kind. Until a type is set, the
    // handlers that compare the text therefore match no branch.
    m_cmbKind->setCurrentIndex(-1);
    m_cmbKind->setEditText(QStringLiteral("Combo1"));
    Place(m_cmbKind, 4080, 600, 1215, 315);

    m_lblLength = Named(new QLabel(QStringLiteral("Length:"), this), "lblLength");
    Place(m_lblLength, 3480, 1080, 612, 252);
    m_txtLength = Named(new QLineEdit(this), "txtLength");
    Place(m_txtLength, 4080, 1080, 492, 372);
    m_lblMinVal = Named(new QLabel(QStringLiteral("Min Value:"), this), "lblMinVal");
    Place(m_lblMinVal, 3240, 1080, 972, 252);
    m_txtMinVal = Named(new QLineEdit(this), "txtMinVal");
    Place(m_txtMinVal, 4200, 1080, 972, 372);
    m_lblMaxVal = Named(new QLabel(QStringLiteral("Max Value:"), this), "lblMaxVal");
    Place(m_lblMaxVal, 3240, 1560, 972, 252);
    m_txtMaxVal = Named(new QLineEdit(this), "txtMaxVal");
    Place(m_txtMaxVal, 4200, 1560, 972, 372);
    m_lblDelta = Named(new QLabel(QStringLiteral("Delta:"), this), "lblDelta");
    Place(m_lblDelta, 3240, 2040, 972, 252);
    m_txtDelta = Named(new QLineEdit(this), "txtDelta");
    Place(m_txtDelta, 4200, 2040, 972, 372);
    m_lblValues = Named(new QLabel(QStringLiteral("Values:"), this), "lblValues");
    Place(m_lblValues, 3240, 1080, 612, 252);
    m_lstValues = Named(new QListWidget(this), "lstValues");
    Place(m_lstValues, 3960, 1080, 1212, 1035);
    m_ctlHType1 = Named(new ctlHType(this), "ctlHType1");
    Place(m_ctlHType1, 3000, 1080, 2415, 2055);

    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    Place(m_cmdCancel, 120, 3240, 1215, 375);
    m_OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    // Enter in the name box confirms the name typed, not the first button
    // in tab order (Cancel).
    m_OKButton->setDefault(true);
    Place(m_OKButton, 1440, 3240, 1215, 375);
    m_cmdAdd = Named(new QPushButton(QStringLiteral("Add Value..."), this), "cmdAdd");
    Place(m_cmdAdd, 3000, 3240, 1095, 375);
    m_cmdDelete = Named(new QPushButton(QStringLiteral("Delete Value"), this), "cmdDelete");
    Place(m_cmdDelete, 4320, 3240, 1095, 375);

    // The kinds' fields share one place: one kind's are shown at a time.
    for (QWidget* w : {static_cast<QWidget*>(m_lblLength), static_cast<QWidget*>(m_txtLength)})
        dialog_layout::MarkAlternative(w, 1);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblMinVal, m_txtMinVal, m_lblMaxVal, m_txtMaxVal, m_lblDelta,
                                                      m_txtDelta})
        dialog_layout::MarkAlternative(w, 2);
    for (QWidget* w : {static_cast<QWidget*>(m_lblValues), static_cast<QWidget*>(m_lstValues)})
        dialog_layout::MarkAlternative(w, 3);
    dialog_layout::MarkAlternative(m_ctlHType1, 4);

    // Only the fields of the kind shown are visible; none until a type is set.
    setKindFieldsVisible(false, false, false, false);
    // The two buttons serve both Enum and Tree, so they belong to no single group and are switched
    // apart from setKindFieldsVisible.
    m_cmdAdd->setVisible(false);
    m_cmdDelete->setVisible(false);

    dialog_layout::LayOut(*this);

    // The activated signal comes from a choice by the user, not from setCurrentIndex in code. That
    // is why SetAppType calls showKindFields itself.
    connect(m_cmbKind, &QComboBox::activated, this, [this](int) { showKindFields(); });
    // Unlike activated, textChanged also fires when SetAppType fills the box, so nameChanged must
    // cope with being called before the tree is loaded.
    connect(m_txtName, &QLineEdit::textChanged, this, [this] { nameChanged(); });
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
}

// Callers pass true for one group at most, since the groups lie on the same spot: the length box
// and the first range box both start at height 1080. The Add and Delete buttons are left to the
// caller.
void dlgType::setKindFieldsVisible(bool length, bool range, bool values, bool tree)
{
    m_lblLength->setVisible(length);
    m_txtLength->setVisible(length);
    for (QWidget* w : std::initializer_list<QWidget*>{m_lblMinVal, m_txtMinVal, m_lblMaxVal, m_txtMaxVal, m_lblDelta,
                                                      m_txtDelta})
        w->setVisible(range);
    m_lblValues->setVisible(values);
    m_lstValues->setVisible(values);
    m_ctlHType1->setVisible(tree);
}

// Needs a type that is not null. A tree already there is kept; a new one takes its name from the
// name box, not from the type, so the box must be filled first.
void dlgType::ensureTree()
{
    if (!m_type->Tree()) {
        auto tree = std::make_shared<clsTree>();
        tree->SetTreeName(m_txtName->text());
        m_type->SetTree(tree);
    }
}

// A null type is kept as such and leaves the widgets as they are. Read-only states are set here
// but nowhere lifted, so Edit makes a new dialog for each type.
void dlgType::SetAppType(const std::shared_ptr<repType>& type, OriginalTypes original)
{
    m_type = type;
    if (!m_type)
        return;
    m_txtName->setText(m_type->Name());
    m_rtbDesc->setPlainText(m_type->Description());
    m_txtID->setText(m_type->ID());
    m_chkSymbolic->setChecked(m_type->IsSymbolic());

    const QString kindText = repType::KindText(m_type->Kind());
    // A kind without a text, or with one not in the list, leaves the box as it was; showKindFields
    // then finds no match and changes no field.
    const int index = kindText.isEmpty() ? -1 : m_cmbKind->findText(kindText);
    if (index >= 0)
        m_cmbKind->setCurrentIndex(index);
    if (m_type->Kind() == type_kind::kTree)
        ensureTree();

    // Disabling is independent of visibility: showKindFields still shows Add and Delete for an
    // Enum or Tree, but they stay greyed. The read-only state of the name box also tells okClicked
    // to skip the check for taken names.
    if (m_type->IsOriginal() && original == OriginalTypes::ReadOnly) {
        for (QLineEdit* box : {m_txtName, m_txtLength, m_txtMinVal, m_txtMaxVal, m_txtDelta})
            box->setReadOnly(true);
        m_rtbDesc->setReadOnly(true);
        for (QWidget* w : std::initializer_list<QWidget*>{m_cmdAdd, m_cmdDelete, m_cmbKind, m_chkSymbolic})
            w->setEnabled(false);
    }
    showKindFields();
}

// Fields are loaded from the type, not remembered from the screen. With a stored length of 20,
// typing 30, choosing Range and then String again shows 20. Text that is no known kind leaves the
// visible group unchanged.
void dlgType::showKindFields()
{
    if (!m_type)
        return;
    const QString kind = m_cmbKind->currentText();
    if (kind == kString) {
        setKindFieldsVisible(true, false, false, false);
        m_txtLength->setText(QString::number(m_type->Length()));
        m_cmdAdd->setVisible(false);
        m_cmdDelete->setVisible(false);
    } else if (kind == kRange) {
        setKindFieldsVisible(false, true, false, false);
        m_txtMinVal->setText(m_type->MinValue());
        m_txtMaxVal->setText(m_type->MaxValue());
        m_txtDelta->setText(m_type->Delta());
        m_cmdAdd->setVisible(false);
        m_cmdDelete->setVisible(false);
    } else if (kind == kEnum) {
        setKindFieldsVisible(false, false, true, false);
        m_lstValues->clear();
        // The type counts its values from 1 and the list box its rows from 0: with three values,
        // Value(1) to Value(3) become rows 0 to 2.
        for (int i = 1; i <= m_type->Values(); ++i)
            m_lstValues->addItem(m_type->Value(i));
        m_cmdAdd->setVisible(true);
        m_cmdDelete->setVisible(true);
    } else if (kind == kTree) {
        setKindFieldsVisible(false, false, false, true);
        // The kind may just have been switched to Tree on a type that has none, and the next line
        // dereferences the pointer.
        ensureTree();
        m_ctlHType1->LoadTree(*m_type->Tree());
        m_cmdAdd->setVisible(true);
        m_cmdDelete->setVisible(true);
    }
}

// Keeps the root of the tree shown equal to the name while it is typed, matching what okClicked
// stores as the tree's name.
void dlgType::nameChanged()
{
    if (m_cmbKind->currentText() == kTree)
        m_ctlHType1->SetRootName(m_txtName->text());
}

// For an Enum the new value goes into the list box only; the type receives it in okClicked. For a
// Tree the control does the work.
void dlgType::addClicked()
{
    const QString kind = m_cmbKind->currentText();
    if (kind == kTree) {
        m_ctlHType1->AddClicked();
    } else if (kind == kEnum) {
        // The type holds at most kMaxValues values: refuse before asking.
        if (m_lstValues->count() >= repType::kMaxValues) {
            Prompts::Warning(QStringLiteral("A type cannot hold more than %1 values.").arg(repType::kMaxValues),
                             dialog_layout::MessageTitle());
            return;
        }
        const std::optional<QString> answer =
            Prompts::Get().InputBox(QStringLiteral("Enter new value"), dialog_layout::MessageTitle(), QString());
        // No answer and an empty answer both add nothing. Duplicates are not filtered: the same
        // value entered twice gives two rows.
        if (answer && !answer->isEmpty())
            m_lstValues->addItem(*answer);
    }
}

void dlgType::deleteClicked()
{
    const QString kind = m_cmbKind->currentText();
    if (kind == kTree) {
        m_ctlHType1->DeleteClicked();
    } else if (kind == kEnum) {
        const QList<QListWidgetItem*> selected = m_lstValues->selectedItems();
        // Deleting a QListWidgetItem also takes it out of its list, so no separate removal is
        // needed. The type keeps the value until OK.
        if (!selected.isEmpty())
            delete selected.first();
    }
}

// Works in two phases: each check that fails returns with the dialog open and the type untouched,
// and the writing starts only after the last check. Without a type there is nothing to write, and
// the dialog closes as accepted.
void dlgType::okClicked()
{
    if (!m_type) {
        m_canceled = false;
        accept();
        return;
    }
    if (!dialog_layout::NameGiven(*m_txtName, QStringLiteral("type")))
        return;
    // A name shown read-only is not the user's to change: it is not refused,
    // or OK could never close the dialog.
    if (!m_txtName->isReadOnly() && m_takenNames.contains(m_txtName->text())) {
        Prompts::Warning(QStringLiteral("A type named \"%1\" already exists.\r\n").arg(m_txtName->text())
                             + QStringLiteral("Give this type another name."),
                         dialog_layout::MessageTitle());
        m_txtName->setFocus(Qt::OtherFocusReason);
        m_txtName->selectAll();
        return;
    }
    // Read once, so that the check of the length and the choice of fields to write rest on the
    // same kind.
    const QString kind = m_cmbKind->currentText();
    // The length is checked before anything is written, so a refused OK
    // leaves the type as it was and the dialog open.
    int length = 0;
    if (kind == kString) {
        bool ok = false;
        // Spaces around the number are allowed: \" 12 \" gives 12. An empty box, \"3.5\", \"-1\"
        // and \"40000\" are refused.
        length = m_txtLength->text().trimmed().toInt(&ok);
        if (!ok || length < 0 || length > kMaxLength) {
            Prompts::Warning(QStringLiteral("The length must be a whole number from 0 to %1.").arg(kMaxLength),
                             dialog_layout::MessageTitle());
            m_txtLength->setFocus();
            return;
        }
    }

    m_type->SetName(m_txtName->text());
    m_type->SetDescription(m_rtbDesc->toPlainText());
    m_type->SetIsSymbolic(m_chkSymbolic->isChecked());
    // Only the fields of the chosen kind are written; what the type holds for other kinds is not
    // cleared here. Text that names no kind leaves the type's kind as it is.
    if (kind == kString) {
        m_type->SetKind(type_kind::kString);
        m_type->SetLength(length);
    } else if (kind == kRange) {
        m_type->SetKind(type_kind::kRange);
        m_type->SetMinValue(m_txtMinVal->text());
        m_type->SetMaxValue(m_txtMaxVal->text());
        m_type->SetDelta(m_txtDelta->text());
    } else if (kind == kEnum) {
        m_type->SetKind(type_kind::kEnum);
        // The list box holds the complete new set, including the values loaded from the type, so
        // the old ones must go before the rows are added.
        m_type->CleanValues();
        for (int i = 0; i < m_lstValues->count(); ++i)
            m_type->AddValue(m_lstValues->item(i)->text());
    } else if (kind == kTree) {
        m_type->SetKind(type_kind::kTree);
        auto tree = m_ctlHType1->GetTree();
        // The root stands for the type: it carries the type's name.
        tree->SetTreeName(m_type->Name());
        m_type->SetTree(tree);
    }
    // Gives up the dialog's share only; the caller's object lives on with the new values. A
    // further okClicked would take the branch for no type.
    m_type.reset();
    m_canceled = false;
    accept();
}

// Cancel calls this directly, and QDialog routes Escape and the close box here too, so this is the
// one place that sets the flag to true.
void dlgType::reject()
{
    m_canceled = true;
    QDialog::reject();
}

// The taken names may be set after the type because only okClicked reads them. The result is false
// only if reject ran; a null type confirmed with OK gives true.
bool dlgType::Edit(const std::shared_ptr<repType>& type, QWidget* parent, OriginalTypes original,
                   const QStringList& takenNames)
{
    dlgType dialog(parent);
    dialog.SetAppType(type, original);
    dialog.SetTakenNames(takenNames);
    DialogRunner::Exec(dialog);
    return !dialog.Canceled();
}

} // namespace korrin
