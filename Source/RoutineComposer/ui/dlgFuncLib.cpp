/*
 * Shows the functions of the application's library in a modal dialog and lets the user add, edit,
 * delete and name them. The list widget holds only names; its row plus one is the function's
 * position in the library, so the list is rebuilt after each change to keep the two in step.
 * Adding and editing hand the function to its details dialog. Changes to functions reach the
 * library immediately, while the library's name waits for an OK that passes the name checks.
 */
#include "RoutineComposer/ui/dlgFuncLib.h"

#include "ComposerShared/CppText.h"
#include "RoutineComposer/RoutineTitle.h"
#include "RoutineComposer/repApplication.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/ui/dlgFunc.h"

#include "PromptService.h"
#include "application/ImpFuncElement.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace korrin::routinecomposer {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

// The frame's corner in dialog coordinates. Controls inside the frame subtract it from their own:
// the ID label at 2640, 840 lands at 720, 240 within the frame.
constexpr int kInfoLeft = 1920;
constexpr int kInfoTop = 600;

} // namespace

// The parameter has been moved from by the time m_library is set, so the library is taken from the
// member m_app. This needs m_app to be declared before m_library.
dlgFuncLib::dlgFuncLib(std::shared_ptr<repApplication> app, QWidget* parent)
    : QDialog(parent), m_app(std::move(app)), m_library(m_app->FuncLib())
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Functions Library"), 6885, 2955);
    buildControls();
    m_txtName->setText(m_library->Name());
    fillList();
}

dlgFuncLib::~dlgFuncLib() = default;

void dlgFuncLib::buildControls()
{
    Place(Named(new QLabel(QStringLiteral("Library Name:"), this), QStringLiteral("Label1")), 240, 135, 1095, 255);
    m_txtName = Named(new QLineEdit(this), QStringLiteral("txtName"));
    Place(m_txtName, 1440, 120, 2175, 285);
    m_lstFunc = Named(new QListWidget(this), QStringLiteral("lstFunc"));
    m_lstFunc->setToolTip(QStringLiteral("Click a function to view its information"));
    Place(m_lstFunc, 120, 700, 1575, 1620);

    auto* frame = Named(new QGroupBox(QStringLiteral("Function Info"), this), QStringLiteral("Frame1"));
    Place(frame, kInfoLeft, kInfoTop, 4815, 1815);
    Place(Named(new QLabel(QStringLiteral("ID:"), frame), QStringLiteral("Label2")), 2640 - kInfoLeft,
          840 - kInfoTop, 375, 255);
    m_txtID = Named(new QLineEdit(frame), QStringLiteral("txtID"));
    m_txtID->setEnabled(false);
    Place(m_txtID, 3000 - kInfoLeft, 840 - kInfoTop, 615, 372);
    Place(Named(new QLabel(QStringLiteral("Description:"), frame), QStringLiteral("Label3")), 2040 - kInfoLeft,
          1200 - kInfoTop, 975, 375);
    // The description is edited in the function's own dialog.
    m_rtbDesc = Named(new QTextEdit(frame), QStringLiteral("rtbDesc"));
    m_rtbDesc->setReadOnly(true);
    m_rtbDesc->setTabChangesFocus(true);
    Place(m_rtbDesc, 3000 - kInfoLeft, 1320 - kInfoTop, 3495, 975);

    m_cmdAdd = Named(new QPushButton(QStringLiteral("Add ..."), this), QStringLiteral("cmdAdd"));
    Place(m_cmdAdd, 120, 2520, 975, 375);
    m_cmdEdit = Named(new QPushButton(QStringLiteral("Edit ..."), this), QStringLiteral("cmdEdit"));
    Place(m_cmdEdit, 1320, 2520, 975, 375);
    m_cmdDel = Named(new QPushButton(QStringLiteral("Delete"), this), QStringLiteral("cmdDel"));
    Place(m_cmdDel, 2520, 2520, 975, 375);
    m_cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), QStringLiteral("cmdOK"));
    m_cmdOK->setDefault(true);
    Place(m_cmdOK, 5520, 2520, 1215, 375);

    dialog_layout::LayOut(*this);

    // Following the current row covers both mouse and keyboard moves through the list.
    connect(m_lstFunc, &QListWidget::currentRowChanged, this, [this] { showSelected(); });
    connect(m_lstFunc, &QListWidget::itemDoubleClicked, this, [this] { editClicked(); });
    connect(m_cmdAdd, &QPushButton::clicked, this, [this] { addClicked(); });
    connect(m_cmdEdit, &QPushButton::clicked, this, [this] { editClicked(); });
    connect(m_cmdDel, &QPushButton::clicked, this, [this] { deleteClicked(); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
}

// Rebuilds the list in library order, so row r stands for position r + 1. The selection goes back
// to the first function, whichever one was added or edited before.
void dlgFuncLib::fillList()
{
    m_lstFunc->clear();
    for (int i = 1; i <= m_library->ImpFuncs(); ++i)
        m_lstFunc->addItem(m_library->ImpFunc(i)->Name());
    m_lstFunc->setCurrentRow(m_lstFunc->count() > 0 ? 0 : -1);
    // Called directly as well, so that the fields are emptied for an empty list even if the
    // current row did not change.
    showSelected();
}

// Turns the 0-based row into the library's 1-based position: the third row gives 3. That leaves 0
// free to mean that nothing is selected, which callers must test before using it.
int dlgFuncLib::selectedPosition() const
{
    const QList<QListWidgetItem*> selected = m_lstFunc->selectedItems();
    return selected.isEmpty() ? 0 : m_lstFunc->row(selected.first()) + 1;
}

void dlgFuncLib::showSelected()
{
    // Without a current row this asks for position -1 + 1 = 0. The fields are emptied whenever no
    // function comes back.
    const auto function = m_library->ImpFunc(m_lstFunc->currentRow() + 1);
    m_txtID->setText(function ? QString::number(function->ID()) : QString());
    m_rtbDesc->setPlainText(function ? function->Description() : QString());
}

void dlgFuncLib::addClicked()
{
    // Checked before the details dialog opens, so the user does not fill in a function that cannot
    // be added.
    if (m_library->ImpFuncs() >= repFuncLib::kMaxFunctions) {
        Prompts::Warning(QStringLiteral("A function library holds at most %1 functions.")
                                 .arg(repFuncLib::kMaxFunctions)
                             + kLineBreak + QStringLiteral("Delete one before adding another."),
                         kRoutineTitle);
        return;
    }
    auto function = std::make_shared<repImpFunc>();
    // The ID comes first because both names are built from it: ID 4 gives "Func_4".
    function->SetID(m_library->NewFunctionID());
    function->SetName(QStringLiteral("Func_%1").arg(function->ID()));
    // Its routine is proposed under the same name, which OK then takes.
    function->SetImpName(function->Name());
    // A return type is preset so that the details dialog opens with a loaded type selected. The
    // tool's menu command opens this dialog only when types are loaded.
    function->SetReturnType(TypeRef(m_app->AppType(1)));
    // The new function joins the library only on OK. After Cancel nothing else holds it, and it is
    // released at the end of this method.
    if (dlgFunc::Edit(function, m_app, this))
        m_library->AddImpFunc(function);
    fillList();
}

void dlgFuncLib::editClicked()
{
    const int position = selectedPosition();
    if (position == 0)
        return;
    // The result is not needed: on OK the details dialog has already written into this same shared
    // function, and on Cancel it has written nothing.
    dlgFunc::Edit(m_library->ImpFunc(position), m_app, this);
    fillList();
}

// Removes the function at once, without asking. The list must be refilled afterwards because the
// positions behind the removed one change.
void dlgFuncLib::deleteClicked()
{
    const int position = selectedPosition();
    if (position == 0)
        return;
    m_library->RemoveFuncAt(position);
    fillList();
}

void dlgFuncLib::okClicked()
{
    // The name makes the library's build target and the namespace of its
    // code, beside the names declared outside any namespace.
    const QString name = m_txtName->text();
    // The checks run on the name with "Lib" added, since that is what the code is called: "Math"
    // is tested as "MathLib". A name of blanks alone counts as empty and is caught before the
    // suffix could hide it.
    QString problem = name.trimmed().isEmpty() ? QStringLiteral("it is empty")
                                               : composer::CppText::GlobalNameProblem(name + QStringLiteral("Lib"));
    // The target check runs only when the first found nothing, so the message gives the first
    // problem.
    if (problem.isEmpty())
        problem = composer::CppText::TargetNameProblem(name + QStringLiteral("Lib"));
    // Korrin refuses a library of that name at its load: a function term
    // gives it the GUI application's own functions.
    if (name == QLatin1String(ImpFuncElement::kApplicationOwnLibrary)) {
        Prompts::Warning(QStringLiteral("A function library may not be named \"%1\": Korrin gives that name to the "
                                        "GUI application's own functions.")
                             .arg(name),
                         kRoutineTitle);
        m_txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    // Reached only for names other than the reserved one, which has its own message above. Both
    // refusals keep the dialog open and the library's old name in place.
    if (!problem.isEmpty()) {
        Prompts::Warning(QStringLiteral("The library's name \"%1\" cannot name its code (%2Lib): %3.")
                                 .arg(name, name, problem)
                             + kLineBreak + QStringLiteral("Type a name of letters, digits and \"_\"."),
                         kRoutineTitle);
        m_txtName->setFocus(Qt::OtherFocusReason);
        return;
    }
    m_library->SetName(name);
    accept();
}

// False means only that no new name was stored. Functions added, edited or deleted before the
// close box was used remain changed in the library.
bool dlgFuncLib::Edit(const std::shared_ptr<repApplication>& app, QWidget* parent)
{
    dlgFuncLib dialog(app, parent);
    DialogRunner::Exec(dialog);
    return dialog.result() == QDialog::Accepted;
}

} // namespace korrin::routinecomposer
