/*
 * Lets the user view and change one library function in a modal dialog. Edit builds the dialog,
 * copies the function's values into the controls and runs it; OK checks the entries first and
 * writes them back only when nothing was refused. The parameter count drives which rows show and
 * whether the binary flag can be set. Types pass between model and boxes as 1-based positions in
 * the application's type list, and a type that is not loaded travels as a marked text instead.
 */
#include "RoutineComposer/ui/dlgFunc.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/RoutineTitle.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"

#include "PromptService.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"
#include "application/ui/ctlTypeCombo.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTextEdit>

namespace korrin::routinecomposer {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// The parameter rows inside their frame, in twips.
constexpr int kFrameLeft = 1440;
constexpr int kFrameTop = 960;
// Measured from the top of the frame, since the rows are its children. The rows start at 360, 720,
// 1080, 1440 and 1800, which fits the frame's height of 2295.
constexpr int kRowTop = 360;
constexpr int kRowSpacing = 360;

} // namespace

// The application must not be null. The boxes are filled after buildControls because they do not
// exist before it, and before SetImpFunc selects entries in them.
dlgFunc::dlgFunc(std::shared_ptr<repApplication> app, QWidget* parent) : QDialog(parent), m_app(std::move(app))
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Function Details"), 5235, 5385);
    buildControls();
    const QStringList types = m_app->TypeNames();
    for (ctlTypeCombo* box : m_ctlType)
        box->LoadTypes(types);
    m_ctlTypeReturn->LoadTypes(types);
}

dlgFunc::~dlgFunc() = default;

// Both showType, which displays this text, and chosenType, which recognises it again, rely on the
// same wording; build it nowhere else.
QString dlgFunc::UnloadedText(const QString& name)
{
    return QStringLiteral("%1 (not loaded)").arg(name);
}

// Creates the controls at fixed places, lays them out and connects them last, so that no handler
// runs on a control that is still missing.
void dlgFunc::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("ID:"), this), QStringLiteral("Label1")), 120, 120, 495, 375);
    m_txtID = Named(new QLineEdit(this), QStringLiteral("txtID"));
    m_txtID->setEnabled(false);
    Place(m_txtID, 480, 120, 495, 285);
    Place(Named(new QLabel(QStringLiteral("Function Name:"), this), QStringLiteral("Label2")), 1200, 120, 1215, 375);
    m_txtName = Named(new QLineEdit(this), QStringLiteral("txtName"));
    Place(m_txtName, 2880, 120, 1815, 285);
    Place(Named(new QLabel(QStringLiteral("Implementation Name:"), this), QStringLiteral("Label3")), 1200, 480, 1815,
          375);
    m_txtEngName = Named(new QLineEdit(this), QStringLiteral("txtEngName"));
    Place(m_txtEngName, 2880, 480, 1815, 285);

    // The count stands level with the top of the parameters' frame.
    Place(Named(new QLabel(QStringLiteral("#Params:"), this), QStringLiteral("Label4")), 120, kFrameTop, 735, 288);
    m_txtParams = Named(new QSpinBox(this), QStringLiteral("txtParams"));
    // The count is used as the bound for the row arrays, so kRows must not be smaller than
    // repImpFunc::kMaxParams.
    m_txtParams->setRange(0, repImpFunc::kMaxParams);
    Place(m_txtParams, 840, kFrameTop, 495, 288);

    auto* frame = Named(new QGroupBox(QStringLiteral("Function Parameters"), this), QStringLiteral("Frame1"));
    Place(frame, kFrameLeft, kFrameTop, 3615, 2295);
    for (int r = 0; r < kRows; ++r) {
        const auto row = static_cast<std::size_t>(r);
        const int top = kRowTop + r * kRowSpacing;
        m_txtParName[row] = Named(new QLineEdit(frame), QStringLiteral("txtParName%1").arg(r));
        // The horizontal places are written in dialog coordinates and shifted into the frame: 1560
        // - 1440 puts the name at 120, and 3240 - 1440 puts the type at 1800.
        Place(m_txtParName[row], 1560 - kFrameLeft, top, 1455, 285);
        m_ctlType[row] = Named(new ctlTypeCombo(frame), QStringLiteral("ctlType%1").arg(r));
        Place(m_ctlType[row], 3240 - kFrameLeft, top, 1695, 375);
    }

    m_chkBinary = Named(new QCheckBox(QStringLiteral("Binary?"), this), QStringLiteral("chkBinary"));
    Place(m_chkBinary, 240, 3360, 1215, 255);
    // The return type's box is wide enough for a type shown as not loaded.
    Place(Named(new QLabel(QStringLiteral("Returns:"), this), QStringLiteral("Label5")), 1560, 3360, 735, 255);
    m_ctlTypeReturn = Named(new ctlTypeCombo(this), QStringLiteral("ctlTypeReturn"));
    // The return type is chosen from the loaded types; typing would only
    // add to the name shown.
    m_ctlTypeReturn->cmbType()->setEditable(false);
    Place(m_ctlTypeReturn, 2400, 3360, 2655, 375);
    Place(Named(new QLabel(QStringLiteral("Description:"), this), QStringLiteral("Label6")), 120, 3840, 975, 375);
    m_rtbDesc = Named(new QTextEdit(this), QStringLiteral("rtbDesc"));
    // Pasted text loses its formatting at once, which matches okClicked storing plain text only.
    m_rtbDesc->setAcceptRichText(false);
    m_rtbDesc->setTabChangesFocus(true);
    Place(m_rtbDesc, 1080, 3840, 3855, 975);

    m_cancelButton = Named(new QPushButton(QStringLiteral("Cancel"), this), QStringLiteral("CancelButton"));
    Place(m_cancelButton, 2280, 4920, 1215, 375);
    m_okButton = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("OKButton"));
    m_okButton->setDefault(true);
    Place(m_okButton, 3720, 4920, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_txtParams, &QSpinBox::valueChanged, this, [this] { countChanged(); });
    connect(m_okButton, &QPushButton::clicked, this, [this] { okClicked(); });
    connect(m_cancelButton, &QPushButton::clicked, this, [this] { reject(); });
    // The spin box starts at 0 and has sent no signal yet, so the rows are hidden by hand here.
    countChanged();
}

// Applying the count: the rows up to it show; "Binary?" is enabled for two
// parameters only, and cleared for any other count.
void dlgFunc::countChanged()
{
    const int count = m_txtParams->value();
    for (int r = 0; r < kRows; ++r) {
        // A count of 3 shows rows 0, 1 and 2. Hidden rows keep their text and type, so lowering
        // the count and raising it again brings the entries back.
        m_txtParName[static_cast<std::size_t>(r)]->setVisible(count > r);
        m_ctlType[static_cast<std::size_t>(r)]->setVisible(count > r);
    }
    m_chkBinary->setEnabled(count == 2);
    if (count != 2)
        m_chkBinary->setChecked(false);
}

// Finds the type's position by comparing object identity, not names. A reference without a type
// object skips the search and leaves position 0, and only then can the marked name of an unloaded
// type be shown.
void dlgFunc::showType(ctlTypeCombo& box, const TypeRef& type)
{
    int position = 0;
    for (int i = 1; i <= m_app->AppTypes() && type.Type(); ++i)
        if (m_app->AppType(i) == type.Type())
            position = i;
    box.SetTypePosition(position);
    if (position == 0 && type.IsUnloaded()) {
        QComboBox* combo = box.cmbType();
        if (combo->isEditable()) {
            combo->setEditText(UnloadedText(type.Name()));
        } else {
            // A box that takes no typing offers the type not loaded as an
            // entry of its own after the loaded ones.
            combo->addItem(UnloadedText(type.Name()));
            // The added entry is selected so that the box shows the function's current type. If
            // the user leaves it, chosenType recognises it by its text.
            combo->setCurrentIndex(combo->count() - 1);
        }
    }
}

// Copies the function into the controls without changing it. A null function leaves the controls
// as they are, and OK then closes the dialog without writing.
void dlgFunc::SetImpFunc(const std::shared_ptr<repImpFunc>& function)
{
    m_function = function;
    if (!m_function)
        return;
    m_txtName->setText(m_function->Name());
    m_txtID->setText(QString::number(m_function->ID()));
    m_rtbDesc->setPlainText(m_function->Description());
    m_txtEngName->setText(m_function->ImpName());
    m_txtParams->setValue(m_function->Params());
    // setValue sends no signal when the number stays the same, as for a function without
    // parameters in a new dialog, so the count is applied explicitly.
    countChanged();
    // Set after the count has been applied, because countChanged clears the box for a count other
    // than 2.
    m_chkBinary->setChecked(m_function->IsBinaryOp());
    m_chkBinary->setEnabled(m_function->Params() == 2);
    // Parameters count from 1 and rows from 0, so parameter 1 goes into row 0.
    for (int i = 1; i <= m_function->Params(); ++i) {
        m_txtParName[static_cast<std::size_t>(i - 1)]->setText(m_function->ParamName(i));
        showType(*m_ctlType[static_cast<std::size_t>(i - 1)], m_function->ParamType(i));
    }
    showType(*m_ctlTypeReturn, m_function->ReturnType());
}

// Tries the selected position first and only then the text. If the box still reads "Foo (not
// loaded)" for a function that refers to the unloaded type "Foo", the reference it had is returned
// unchanged. On false, chosen is not touched and the caller must refuse the entry.
bool dlgFunc::chosenType(const ctlTypeCombo& box, const TypeRef& shown, TypeRef& chosen) const
{
    if (const int position = box.TypePosition(); position > 0) {
        chosen = TypeRef(m_app->AppType(position));
        return true;
    }
    if (shown.IsUnloaded() && box.cmbType()->currentText() == UnloadedText(shown.Name())) {
        chosen = shown;
        return true;
    }
    return false;
}

// Works in two phases: each check runs before the first write, so a refused OK leaves the function
// exactly as it was. A refusal puts the focus on the offending control and keeps the dialog open.
void dlgFunc::okClicked()
{
    if (!m_function) {
        accept();
        return;
    }
    // The generated code calls the routine by this name; a name it cannot
    // take is refused here rather than at the generation.
    if (const QString problem = LibraryCode::RoutineNameProblem(m_txtEngName->text()); !problem.isEmpty()) {
        Prompts::Warning(m_txtEngName->text().isEmpty()
                             ? QStringLiteral("The function has no implementation name.") + kLineBreak
                                   + QStringLiteral("Type the name of the C++ routine that computes it.")
                             : QStringLiteral("The implementation name \"%1\" cannot name a routine: %2.")
                                   .arg(m_txtEngName->text(), problem),
                         kRoutineTitle);
        m_txtEngName->setFocus(Qt::OtherFocusReason);
        m_txtEngName->selectAll();
        return;
    }
    // A call names the function by this name: a second function of it
    // would never be called.
    if (const std::shared_ptr<repFuncLib> library = m_app->FuncLib();
        library && library->OtherNamed(m_txtName->text(), m_function.get())) {
        // The function being edited is passed to the check as the one to leave out, so keeping its
        // own name is not a clash.
        Prompts::Warning(QStringLiteral("The library holds another function named \"%1\".").arg(m_txtName->text())
                             + kLineBreak + QStringLiteral("Give the function a name of its own."),
                         kRoutineTitle);
        m_txtName->setFocus(Qt::OtherFocusReason);
        m_txtName->selectAll();
        return;
    }
    const int count = m_txtParams->value();
    // The types are gathered here and written later. If parameter 3 is refused, parameters 1 and 2
    // have not been changed in the function either.
    std::array<TypeRef, kRows> types;
    for (int i = 1; i <= count; ++i) {
        const ctlTypeCombo& box = *m_ctlType[static_cast<std::size_t>(i - 1)];
        // A row shown for the first time offers no type of the function's.
        const TypeRef shown = i <= m_function->Params() ? m_function->ParamType(i) : TypeRef();
        if (!chosenType(box, shown, types[static_cast<std::size_t>(i - 1)])) {
            Prompts::Warning(QStringLiteral("Parameter %1 names no loaded type: choose one of the list.").arg(i),
                             kRoutineTitle);
            box.cmbType()->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    TypeRef returnType;
    // The return type follows the same rule as the parameters: a loaded type, or the unloaded one
    // the function already had.
    if (!chosenType(*m_ctlTypeReturn, m_function->ReturnType(), returnType)) {
        Prompts::Warning(QStringLiteral("The return type names no loaded type: choose one of the list."),
                         kRoutineTitle);
        m_ctlTypeReturn->cmbType()->setFocus(Qt::OtherFocusReason);
        return;
    }

    // Edit tests this flag besides the dialog's result, so it is reset in case an earlier reject
    // set it.
    m_canceled = false;
    m_function->SetName(m_txtName->text());
    m_function->SetDescription(m_rtbDesc->toPlainText());
    m_function->SetImpName(m_txtEngName->text());
    // The count is stored before the names and types, which are then written for positions 1 to
    // count. Text left in hidden rows is not stored.
    m_function->SetParams(count);
    for (int i = 1; i <= count; ++i) {
        m_function->SetParamName(i, m_txtParName[static_cast<std::size_t>(i - 1)]->text());
        m_function->SetParamType(i, types[static_cast<std::size_t>(i - 1)]);
    }
    m_function->SetReturnType(returnType);
    // The flag is stored only together with a count of 2, whatever the box holds.
    m_function->SetIsBinaryOp(m_chkBinary->isChecked() && count == 2);
    accept();
}

// Qt routes Escape and the close box through reject as well as the Cancel button, so this one
// override marks each of these ways out as canceled.
void dlgFunc::reject()
{
    m_canceled = true;
    QDialog::reject();
}

// The function is changed in place, so the result only tells whether OK was taken. On false its
// values are those from before the call.
bool dlgFunc::Edit(const std::shared_ptr<repImpFunc>& function, const std::shared_ptr<repApplication>& app,
                   QWidget* parent)
{
    dlgFunc dialog(app, parent);
    dialog.SetImpFunc(function);
    DialogRunner::Exec(dialog);
    return dialog.result() == QDialog::Accepted && !dialog.Canceled();
}

} // namespace korrin::routinecomposer
