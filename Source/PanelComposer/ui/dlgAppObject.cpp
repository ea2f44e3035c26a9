/*
 * Shows one GUI object in a dialog and carries the developer's changes back to it. Edit builds the
 * dialog, SetAppObject fills it, and okClicked, deleteObjectClicked or reject ends it, setting the
 * two flags from which Edit derives its outcome. Name, ID and layout flag reach the object only
 * when OK passes its checks, while adding and deleting a property work on the object at once. The
 * object counts its properties from 1, so a property's position is its list row plus one.
 */
#include "PanelComposer/ui/dlgAppObject.h"

#include "PanelComposer/ComposerTitle.h"
#include "PanelComposer/PanelChecks.h"
#include "PanelComposer/repApplication.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repProperty.h"
#include "PanelComposer/ui/dlgProperty.h"

#include "NumberText.h"
#include "PromptService.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/MemberNumbers.h"

#include <QCheckBox>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QTextDocument>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace korrin::panelcomposer {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// Left-aligned in a column of `width` characters; a longer text is kept
// whole.
QString column(const QString& text, int width)
{
    return text.leftJustified(width, QLatin1Char(' '));
}

QString trueFalse(bool value)
{
    return value ? QStringLiteral("True") : QStringLiteral("False");
}

// Only a Yes counts; any other way the question ends is taken as a refusal.
bool confirmed(const QString& question)
{
    return Prompts::Get().MessageBox(question, MsgButtons::YesNo, MsgIcon::Question, kComposerTitle)
           == MsgResult::Yes;
}

// The columns of a property's line: caption and width in characters.
struct PropertyColumn {
    const char* caption;
    int width;
};
// Headings and lines both read this table, so its order must match the values in GetPropertyLine.
// The widths add up from the left: ID starts at character 0, Name at 3, Type at 15, Default at 29.
constexpr std::array<PropertyColumn, 8> kColumns{{{"ID", 3},
                                                  {"Name", 12},
                                                  {"Type", 14},
                                                  {"Default", 7},
                                                  {"In Only", 7},
                                                  {"Prefix", 8},
                                                  {"ExtChg", 7},
                                                  {"Affects(Sync)", 13}}};

// A 16-bit whole number typed into a box: "12", "-3"; not "1.5" or "x".
std::optional<int> wholeNumber16(const QString& text)
{
    const std::optional<double> number = contract::ParseNumber(text.toStdString());
    // A fraction must be refused here, before the conversion below rounds it: "1.5" truncates to
    // 1, which differs, and yields nothing. A number that passes must still fit 16 bits, which
    // 40000 does not.
    if (!number || std::trunc(*number) != *number)
        return std::nullopt;
    const std::optional<std::int16_t> value = contract::RoundToInteger16(*number);
    return value ? std::optional<int>(*value) : std::nullopt;
}

} // namespace

// `app` must not be null: adding and editing properties use it for the types, and OK uses it to
// check the object's number, all without a test.
dlgAppObject::dlgAppObject(std::shared_ptr<repApplication> app, QWidget* parent)
    : QDialog(parent), m_app(std::move(app))
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("GUI Object"), 8115, 3480);
    buildControls();
}

dlgAppObject::~dlgAppObject() = default;

void dlgAppObject::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("Name:"), this), "Label1"), 120, 150, 495, 255);
    m_txtName = Named(new QLineEdit(this), "txtName");
    Place(m_txtName, 600, 120, 1455, 315);
    Place(Named(new QLabel(QStringLiteral("ID:"), this), "Label2"), 2160, 150, 300, 255);
    m_txtID = Named(new QLineEdit(this), "txtID");
    Place(m_txtID, 2460, 120, 735, 315);
    m_chkExpLayout = Named(new QCheckBox(QStringLiteral("Exports layout"), this), "chkExpLayout");
    Place(m_chkExpLayout, 3360, 150, 1575, 255);
    auto* controlLabel = Named(new QLabel(QStringLiteral("VB Control:"), this), "Label3");
    Place(controlLabel, 5040, 150, 975, 255);
    m_txtControl = Named(new QLineEdit(this), "txtControl");
    // The binding to the form's control is shown but cannot be changed here; okClicked writes
    // neither the control's name nor its index back.
    m_txtControl->setReadOnly(true);
    Place(m_txtControl, 6000, 120, 1095, 315);
    auto* indexLabel = Named(new QLabel(QStringLiteral("Indx:"), this), "Label4");
    Place(indexLabel, 7200, 150, 420, 255);
    m_txtIndex = Named(new QLineEdit(this), "txtIndex");
    m_txtIndex->setReadOnly(true);
    Place(m_txtIndex, 7620, 120, 375, 315);
    // What the three fields of the description file hold, in this
    // platform's words; each label and its box tell the same. As rich text
    // a tool tip wraps its lines.
    m_chkExpLayout->setToolTip(Qt::convertFromPlainText(QStringLiteral(
        "Whether the panel gives this object's place and size on the form when it is asked for the object's layout "
        "(ENGExportsLayout in the description file)."), Qt::WhiteSpaceNormal));
    const QString controlTip = Qt::convertFromPlainText(QStringLiteral(
        "The form's control this object is bound to: its objectName in Qt Designer (ENGName in the description "
        "file)."), Qt::WhiteSpaceNormal);
    const QString indexTip = Qt::convertFromPlainText(QStringLiteral(
        "The control's index in its control array: its dynamic property engIndex in Qt Designer, or -1 for a control "
        "outside any array (EngCtrlIndx in the description file)."), Qt::WhiteSpaceNormal);
    for (QWidget* w : {static_cast<QWidget*>(controlLabel), static_cast<QWidget*>(m_txtControl)})
        w->setToolTip(controlTip);
    for (QWidget* w : {static_cast<QWidget*>(indexLabel), static_cast<QWidget*>(m_txtIndex)})
        w->setToolTip(indexTip);

    m_fraProperties = Named(new QGroupBox(QStringLiteral("Properties"), this), "fraProperties");
    Place(m_fraProperties, 120, 600, 7875, 2175);
    m_lstProps = Named(new QListWidget(m_fraProperties), "lstProps");
    // A fixed-pitch font lines the padded columns up.
    const QFont listFont = dialog_layout::FixedFont(9);
    m_lstProps->setFont(listFont);
    Place(m_lstProps, 120, 480, 7635, 1080);
    // The captions stand over the columns of the lines, each from where
    // its column starts, in the lines' font a little smaller, so captions
    // as long as their columns keep apart.
    auto* headings = Named(new QWidget(m_fraProperties), "wHeadings");
    auto* row = new QHBoxLayout(headings);
    // Where the list draws the first character of a line: inside its frame, after the item margin,
    // which Qt's common style takes as the focus frame margin plus one pixel.
    const int textStart = m_lstProps->frameWidth()
                          + m_lstProps->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, m_lstProps) + 1;
    row->setContentsMargins(textStart, 0, 0, 0);
    row->setSpacing(0);
    const QFontMetricsF lineMetrics(listFont);
    QFont headingFont = dialog_layout::FixedFont(8);
    headingFont.setBold(true);
    // Gives the distance of a column edge from the start of the line. Rounding edges instead of
    // widths keeps rounding errors from adding up: at 7.2 pixels a character, edges 3 and 15 fall
    // at 21.6 and 108, rounded 22 and 108, so the Name column gets 86 pixels.
    const auto columnEdge = [&lineMetrics](int characters) {
        return qRound(lineMetrics.horizontalAdvance(QString(characters, QLatin1Char('0'))));
    };
    int start = 0;
    for (std::size_t i = 0; i < kColumns.size(); ++i) {
        auto* heading = new QLabel(QLatin1String(kColumns[i].caption), headings);
        heading->setObjectName(QStringLiteral("lblHeading%1").arg(i));
        heading->setFont(headingFont);
        const int end = start + kColumns[i].width;
        // Taking the larger width keeps a caption from being cut when it needs more room than its
        // column.
        heading->setFixedWidth(std::max(columnEdge(end) - columnEdge(start), heading->sizeHint().width()));
        row->addWidget(heading);
        start = end;
    }
    row->addStretch();
    Place(headings, 120, 240, 7635, 255);
    m_cmdAdd = Named(new QPushButton(QStringLiteral("Add ..."), m_fraProperties), "cmdAdd");
    Place(m_cmdAdd, 4080, 1680, 1095, 375);
    m_cmdEdit = Named(new QPushButton(QStringLiteral("Edit ..."), m_fraProperties), "cmdEdit");
    Place(m_cmdEdit, 5280, 1680, 1095, 375);
    m_cmdDelete = Named(new QPushButton(QStringLiteral("Delete"), m_fraProperties), "cmdDelete");
    Place(m_cmdDelete, 6480, 1680, 1095, 375);

    // Shown in place of the properties for the elements of a control array
    // after the first.
    m_lblObjectArray = Named(new QLabel(this), "lblObjectArray");
    m_lblObjectArray->setWordWrap(true);
    m_lblObjectArray->setMargin(8);
    m_lblObjectArray->setAutoFillBackground(true);
    QPalette note = m_lblObjectArray->palette();
    // Background and text colour are set together, so the note stays readable under a dark theme,
    // whose light text would vanish on the pale ground.
    note.setColor(QPalette::Window, QColor(255, 255, 192));
    note.setColor(QPalette::WindowText, Qt::black);
    m_lblObjectArray->setPalette(note);
    m_lblObjectArray->setVisible(false);
    // Covers the same rectangle as the Properties box, since SetAppObject shows just one of the
    // two.
    Place(m_lblObjectArray, 120, 600, 7875, 2175);
    dialog_layout::MarkAlternative(m_fraProperties, 1);
    dialog_layout::MarkAlternative(m_lblObjectArray, 2);

    m_cmdDeleteObject = Named(new QPushButton(QStringLiteral("Delete Object"), this), "cmdDeleteObject");
    Place(m_cmdDeleteObject, 120, 2940, 1455, 375);
    m_cmdCancel = Named(new QPushButton(QStringLiteral("Cancel"), this), "cmdCancel");
    Place(m_cmdCancel, 5280, 2940, 1215, 375);
    m_OKButton = Named(new QPushButton(QStringLiteral("OK"), this), "OKButton");
    m_OKButton->setDefault(true);
    Place(m_OKButton, 6780, 2940, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(m_lstProps, &QListWidget::itemDoubleClicked, this, [this] { editClicked(); });
    connect(m_cmdDelete, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_cmdDeleteObject, &QPushButton::clicked, this, [this] { deleteObjectClicked(); });
    connect(m_cmdCancel, &QPushButton::clicked, this, [this] { reject(); });
    connect(m_OKButton, &QPushButton::clicked, this, [this] { okClicked(); });
}

QString dlgAppObject::GetPropertyLine(const repProperty& p)
{
    const auto type = p.AppType();
    const QString values[] = {QString::number(p.ID()),
                              p.Name(),
                              type ? type->Name() : QString(),
                              trueFalse(p.IsDefault()),
                              trueFalse(p.InOnly()),
                              p.Prefix(),
                              trueFalse(p.CanBeChangedExternally()),
                              repProperty::AffectObj2String(p.Affects())
                                  + (p.Synchronous() ? QStringLiteral("(Sync)") : QStringLiteral("(Async)"))};
    QString line;
    for (std::size_t i = 0; i < kColumns.size(); ++i)
        line += column(values[i], kColumns[i].width);
    return line;
}

void dlgAppObject::SetAppObject(const std::shared_ptr<repGUIObject>& object)
{
    m_object = object;
    if (!m_object)
        return;
    m_txtName->setText(m_object->Name());
    m_txtID->setText(QString::number(m_object->ID()));
    m_txtControl->setText(m_object->EngName());
    m_txtIndex->setText(QString::number(m_object->EngCtrlIndx()));
    m_chkExpLayout->setChecked(m_object->ExportsLayout());
    // Index 0 is the first element, where the properties of an array are edited, and -1 marks a
    // control outside any array; both get the property list. From 1 up the note takes its place.
    const bool arrayElement = m_object->EngCtrlIndx() > 0;
    if (!arrayElement) {
        fillList();
    } else {
        m_lblObjectArray->setText(QStringLiteral("This object is part of an object array.\n"
                                                 "Its properties can be edited only within the object with index "
                                                 "0.\n"
                                                 "Name the object and give it an ID, which is the number following "
                                                 "the ID of the \n"
                                                 "previous control in the array."));
    }
    m_lblObjectArray->setVisible(arrayElement);
    m_fraProperties->setVisible(!arrayElement);
    for (QPushButton* button : {m_cmdAdd, m_cmdDelete, m_cmdEdit})
        button->setEnabled(!arrayElement);
}

void dlgAppObject::fillList()
{
    // Remembered because clear() drops it. After a deletion the same row selects the property that
    // moved up; if the last one was deleted, the row lies past the end and nothing is selected.
    const int row = m_lstProps->currentRow();
    m_lstProps->clear();
    for (int i = 1; i <= m_object->Properties(); ++i)
        m_lstProps->addItem(GetPropertyLine(*m_object->AppProperty(i)));
    if (row >= 0 && row < m_lstProps->count())
        m_lstProps->setCurrentRow(row);
}

int dlgAppObject::selectedPosition() const
{
    // The result counts from 1, so that 0 can mean nothing is selected: row 0 gives 1. The callers
    // must test for 0 before they hand it to AppProperty or RemovePropertyAt.
    const QList<QListWidgetItem*> selected = m_lstProps->selectedItems();
    return selected.isEmpty() ? 0 : m_lstProps->row(selected.first()) + 1;
}

void dlgAppObject::addClicked()
{
    if (!m_object || !m_object->CanAddProperty())
        return;
    std::vector<int> numbers;
    for (int i = 1; i <= m_object->Properties(); ++i)
        numbers.push_back(m_object->AppProperty(i)->ID());
    // The new property stays outside the object until AddProperty takes it. If the property dialog
    // returns false or the object refuses it, it is dropped and the list stays as it was.
    auto property = std::make_shared<repProperty>();
    // One above the last property's number, unless another property has
    // that number already or the object gave it before (to a property
    // deleted since, which a chart may still name).
    property->SetID(m_object->NumbersGiven().NewNumber(true, numbers));
    property->SetInOnly(false);
    property->SetAffects(affected::kSelf);
    property->SetAppType(m_app->AppType(1));
    property->SetCanBeChangedExternally(false);
    property->SetIsDefault(false);
    property->SetIsOriginal(true);
    property->SetPrefix(QString());
    property->SetName(QStringLiteral("Prop1"));
    if (!dlgProperty::Edit(m_object, property, m_app->Types(), this))
        return;
    if (m_object->AddProperty(property)) {
        m_lstProps->addItem(GetPropertyLine(*property));
        m_lstProps->setCurrentRow(m_lstProps->count() - 1);
    }
}

void dlgAppObject::editClicked()
{
    const int position = selectedPosition();
    if (position == 0)
        return;
    // The list is rebuilt because a line is plain text made once from the property and does not
    // follow its changes; fillList puts the selection back on the same row.
    if (dlgProperty::Edit(m_object, m_object->AppProperty(position), m_app->Types(), this))
        fillList();
}

void dlgAppObject::deleteClicked()
{
    const int position = selectedPosition();
    if (position == 0)
        return;
    const auto property = m_object->AppProperty(position);
    // The question shows the name the object holds, not one newly typed into the Name box, which
    // reaches the object only on OK.
    if (!confirmed(QStringLiteral("Are you sure you want to delete this property?") + kLineBreak + kLineBreak
                   + QStringLiteral("Property: ") + m_object->Name() + QLatin1Char('.') + property->Name()))
        return;
    m_object->RemovePropertyAt(position);
    fillList();
}

void dlgAppObject::deleteObjectClicked()
{
    if (!confirmed(QStringLiteral("Are you sure you want to remove this object from the GUI application?")))
        return;
    // Nothing is taken out of the application here: the flag makes Edit return Outcome::Deleted,
    // and acting on that is left to the caller.
    m_objectDeleted = true;
    m_canceled = false;
    m_object.reset();
    accept();
}

// Checks that bar closing come first, then the question about a zero ID, then a mere warning. The
// boxes are written to the object after the last of them, so a return on the way leaves the object
// unchanged and the dialog open.
void dlgAppObject::okClicked()
{
    const std::optional<int> id = wholeNumber16(m_txtID->text());
    if (!id) {
        Prompts::Warning(QStringLiteral("The ID \"%1\" is not a whole number from -32768 to 32767.")
                                 .arg(m_txtID->text())
                             + kLineBreak + QStringLiteral("Type the object's number and press OK again."),
                         kComposerTitle);
        m_txtID->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Korrin finds the object by its number.
    if (m_object) {
        // The answer is the reason for the clash as text; an empty one lets the number through.
        if (const QString held = m_app->ObjectClash(*id, m_object.get()); !held.isEmpty()) {
            Prompts::Warning(QStringLiteral("The object was not changed: %1").arg(held) + kLineBreak
                                 + QStringLiteral("Give the object a number of its own."),
                             kComposerTitle);
            m_txtID->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    // An ID of 0 counts as none assigned and is accepted once the developer agrees. Negative
    // numbers do not raise this question.
    if (*id == 0
        && !confirmed(QStringLiteral("No ID was assigned to this object. Are you sure you want to close the dialog?")))
        return;
    // Taken all the same: the developer may number the objects anew before
    // the description goes to Korrin.
    if (const QString line = PanelChecks::ObjectIDLine(m_txtName->text(), *id); !line.isEmpty())
        PanelChecks::Warn({line});
    if (m_object) {
        m_object->SetName(m_txtName->text());
        m_object->SetID(*id);
        m_object->SetExportsLayout(m_chkExpLayout->isChecked());
    }
    m_canceled = false;
    m_objectDeleted = false;
    m_object.reset();
    accept();
}

// QDialog also calls this for Escape and the window's close button, so leaving the dialog that way
// is reported as a cancel too. Properties already added or deleted are not put back.
void dlgAppObject::reject()
{
    m_canceled = true;
    m_objectDeleted = false;
    m_object.reset();
    QDialog::reject();
}

dlgAppObject::Outcome dlgAppObject::Edit(const std::shared_ptr<repApplication>& app,
                                         const std::shared_ptr<repGUIObject>& object, QWidget* parent)
{
    dlgAppObject dialog(app, parent);
    dialog.SetAppObject(object);
    DialogRunner::Exec(dialog);
    // Deletion is tested first: Delete Object clears the cancel flag as well, so Canceled() alone
    // would report it as Ok. The dialog's own result code could not tell them apart either,
    // because both end in accept().
    if (dialog.ObjectDeleted())
        return Outcome::Deleted;
    return dialog.Canceled() ? Outcome::Canceled : Outcome::Ok;
}

} // namespace korrin::panelcomposer
