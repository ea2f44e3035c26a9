/*
 * Lists the application's function libraries and, for the current one, its functions, then stores
 * the chosen function in the term. The constructor loads the libraries, and a change of the
 * current library refills the function list through fillFunctions. SetFuncInfo relies on that same
 * signal to bring up the library of the term's function before it looks for the function itself.
 * Rows in the two list boxes are used as indexes into m_libraries and m_functions, so a box and
 * its vector must be filled together.
 */
#include "dlgSetFunction.h"
#include "application/ui/DialogLayout.h"

#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/repFunctionInfo.h"
#include "application/repImpFunc.h"
#include "application/ui/DialogRunner.h"
#include "core/Singletons.h"
#include "model/repRepository.h"

#include "PromptService.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QSet>
#include <QVBoxLayout>

namespace korrin {

dlgSetFunction::dlgSetFunction(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("dlgSetFunction"));
    setWindowTitle(QStringLiteral("Select a Function"));
    auto* libFrame = new QGroupBox(QStringLiteral("Function Libraries"), this);
    m_libs = new QListWidget(libFrame);
    m_libs->setObjectName(QStringLiteral("lstLib"));
    (new QVBoxLayout(libFrame))->addWidget(m_libs);
    auto* funcFrame = new QGroupBox(QStringLiteral("Implemented Functions"), this);
    m_funcs = new QListWidget(funcFrame);
    m_funcs->setObjectName(QStringLiteral("lstFunc"));
    (new QVBoxLayout(funcFrame))->addWidget(m_funcs);
    m_ok = new QPushButton(QStringLiteral("OK"), this);
    m_ok->setObjectName(QStringLiteral("OKButton"));
    m_ok->setDefault(true);
    m_cancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("CancelButton"));
    auto* lists = new QHBoxLayout;
    lists->addWidget(libFrame);
    lists->addWidget(funcFrame);
    auto* buttons = dialog_layout::ButtonRow({m_ok, m_cancel});
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(lists);
    layout->addLayout(buttons);

    if (const auto application = Singletons::Get<repRepository>().Application()) {
        for (int i = 1; i <= application->FuncLibs(); ++i) {
            // A missing library is left out of both the vector and the list box, which keeps their
            // indexes equal.
            if (const auto library = application->FuncLib(i)) {
                m_libraries.push_back(library);
                m_libs->addItem(library->Name());
            }
        }
    }
    connect(m_libs, &QListWidget::currentRowChanged, this, [this](int row) {
        fillFunctions(row);
        m_canceled = false;
    });
    // Comes after the connection above, so that selecting the first library also fills the
    // function list.
    if (m_libs->count() > 0)
        m_libs->setCurrentRow(0);
    connect(m_funcs, &QListWidget::itemDoubleClicked, this, &dlgSetFunction::ok);
    connect(m_ok, &QPushButton::clicked, this, &dlgSetFunction::ok);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Cancel, Escape and the close box all end in QDialog's reject(), so this one connection
    // covers them.
    connect(this, &QDialog::rejected, this, [this] { m_canceled = true; });
}

// Lists a name once, with the first function that has it: functions A, B, A give row 0 for the
// first A and row 1 for B. The third is put in neither list, so row numbers still match
// m_functions. A row outside the libraries, such as -1 for no current row, leaves the list empty.
void dlgSetFunction::fillFunctions(int libraryRow)
{
    m_funcs->clear();
    m_functions.clear();
    if (libraryRow < 0 || libraryRow >= static_cast<int>(m_libraries.size()))
        return;
    const auto& library = m_libraries[static_cast<std::size_t>(libraryRow)];
    QSet<QString> names;
    for (int i = 1; i <= library->ImpFuncs(); ++i) {
        const auto function = library->ImpFunc(i);
        if (!function || names.contains(function->Name()))
            continue;
        names.insert(function->Name());
        m_functions.push_back(function);
        m_funcs->addItem(function->Name());
    }
}

void dlgSetFunction::SetFuncInfo(const std::shared_ptr<repFunctionInfo>& term)
{
    m_term = term;
    // Starts with no function chosen, so a term without an implemented function cannot be
    // confirmed by accident with a row left over from before.
    m_funcs->setCurrentRow(-1);
    if (!term || term->FuncKind() != repFunctionInfo::kImpFunc)
        return;
    const auto function = term->ImpFunc();
    const auto library = function ? function->FuncLib() : nullptr;
    if (!library)
        return;
    for (int row = 0; row < m_libs->count(); ++row) {
        if (m_libs->item(row)->text() == library->Name()) {
            // Moving to another row refills m_functions through currentRowChanged before the
            // searches below run. If the row is already current no signal comes, but the list then
            // holds this library's functions already.
            m_libs->setCurrentRow(row);
            break;
        }
    }
    m_funcs->setCurrentRow(-1);
    // The function listed with the term's number; none when no listed
    // function has it.
    for (std::size_t i = 0; i < m_functions.size(); ++i) {
        if (m_functions[i]->ID() == function->ID() && m_functions[i]->Name() == function->Name()) {
            m_funcs->setCurrentRow(static_cast<int>(i));
            return;
        }
    }
    for (std::size_t i = 0; i < m_functions.size(); ++i) {
        if (m_functions[i]->ID() == function->ID()) {
            m_funcs->setCurrentRow(static_cast<int>(i));
            return;
        }
    }
}

void dlgSetFunction::ok()
{
    const int row = m_funcs->currentRow();
    // A list can have a current row that is not selected, for instance when it gets the keyboard
    // focus, so the row number alone does not count as a choice.
    if (row < 0 || row >= static_cast<int>(m_functions.size()) || !m_funcs->currentItem()->isSelected()) {
        Prompts::Warning(QStringLiteral("No function was selected. Please select one or choose Cancel."),
                         QCoreApplication::applicationName());
        return;
    }
    if (m_term) {
        m_term->SetFuncKind(repFunctionInfo::kImpFunc);
        m_term->SetImpFunc(m_functions[static_cast<std::size_t>(row)]);
    }
    m_canceled = false;
    accept();
}

bool dlgSetFunction::PickFunction(const std::shared_ptr<repFunctionInfo>& term, QWidget* parent)
{
    dlgSetFunction dialog(parent);
    dialog.SetFuncInfo(term);
    DialogRunner::Exec(dialog);
    // The result is read while the dialog still exists; it lives on the stack and ends with this
    // function.
    return dialog.result() == QDialog::Accepted && !dialog.Canceled();
}

} // namespace korrin
