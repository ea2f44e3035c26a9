/*
 * Builds a window that lists the functions of a library and shows details of the selected one.
 * Selection drives the display: SetFuncLib stores the library, fills the list and selects row 0,
 * and the list's row signal then calls showFunction, which reads the function from the stored
 * library again. List rows count from 0 and library functions from 1, so the two meet with an
 * offset of one. Controls are placed in twips inside a window of fixed size.
 */
#include "application/ui/dlgImpFunc.h"

#include "application/repFuncLib.h"
#include "application/repImpFunc.h"
#include "application/repType.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"

#include <QFontMetrics>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextEdit>

namespace korrin {

using dialog_layout::Named;
using dialog_layout::Place;

namespace {

constexpr int kLabelTop = 120;    // twips
constexpr int kLabelLeft = 120;   // twips
constexpr int kLabelHeight = 255; // twips
constexpr int kLabelGap = 20;     // twips between the name and the signature

} // namespace

dlgImpFunc::dlgImpFunc(QWidget* parent) : QDialog(parent)
{
    dialog_layout::MakeFixedDialog(*this, QStringLiteral("Functions Library"), 7200, 3960);
    buildControls();
}

dlgImpFunc::~dlgImpFunc() = default;

void dlgImpFunc::buildControls()
{
    QFont bold = font();
    bold.setBold(true);
    // The name and the signature share a line, the signature directly after.
    auto* heading = new QWidget(this);
    // Left 120 plus width 6960 ends at 7080, which leaves a margin of 120 in the width of 7200.
    // The frame (2640 + 4440) and the OK button (5865 + 1215) end at the same edge, so a change to
    // one width affects that alignment.
    Place(heading, kLabelLeft, kLabelTop, 6960, kLabelHeight);
    auto* headingRow = new QHBoxLayout(heading);
    headingRow->setContentsMargins(0, 0, 0, 0);
    // Layout spacing is given in pixels, so the gap in twips has to be converted here.
    headingRow->setSpacing(TwipsToPixels(kLabelGap));
    m_lblFnc = Named(new QLabel(heading), "lblFnc");
    m_lblFnc->setFont(bold);
    m_lblParams = Named(new QLabel(heading), "lblParams");
    m_lblParams->setFont(bold);
    headingRow->addWidget(m_lblFnc);
    headingRow->addWidget(m_lblParams);
    // The stretch takes up the spare width. Without it the two labels would share that width, and
    // the signature would no longer start right after the name.
    headingRow->addStretch(1);

    m_lstFunc = Named(new QListWidget(this), "lstFunc");
    m_lstFunc->setToolTip(QStringLiteral("Click a function to view its information"));
    Place(m_lstFunc, 120, 480, 2415, 2775);

    auto* frame = Named(new QGroupBox(QStringLiteral("Function Info"), this), "Frame1");
    Place(frame, 2640, 480, 4440, 2775);
    Place(Named(new QLabel(QStringLiteral("ID:"), frame), "Label1"), 120, 300, 375, 255);
    m_txtID = Named(new QLineEdit(frame), "txtID");
    m_txtID->setEnabled(false);
    Place(m_txtID, 600, 285, 735, 285);
    Place(Named(new QLabel(QStringLiteral("Description:"), frame), "Label2"), 120, 720, 1095, 255);
    m_rtbDesc = Named(new QTextEdit(frame), "rtbDesc");
    m_rtbDesc->setReadOnly(true);
    Place(m_rtbDesc, 120, 1020, 4200, 1635);

    m_cmdOK = Named(new QPushButton(QStringLiteral("OK"), this), "cmdOK");
    m_cmdOK->setDefault(true);
    Place(m_cmdOK, 5865, 3420, 1215, 375);

    dialog_layout::LayOut(*this);

    connect(m_lstFunc, &QListWidget::currentRowChanged, this, [this](int row) { showFunction(row); });
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
}

// Parameters are read from 1 to Params(). Two parameters a and b of types T and U with return type
// V give "(a:T, b:U) returns V"; with no parameters the join is empty and the text starts with "()
// returns ".
QString dlgImpFunc::Signature(const repImpFunc& function)
{
    QStringList params;
    for (int i = 1; i <= function.Params(); ++i)
        params << function.ParamName(i) + QLatin1Char(':') + dialog_layout::TypeName(function.ParamType(i).Type());
    return QLatin1Char('(') + params.join(QStringLiteral(", ")) + QLatin1Char(')') + QStringLiteral(" returns ") +
           dialog_layout::TypeName(function.ReturnType().Type());
}

void dlgImpFunc::SetFuncLib(const std::shared_ptr<repFuncLib>& library)
{
    // Must be set before the list is filled, because selecting a row calls showFunction, which
    // looks the function up in m_library.
    m_library = library;
    m_lstFunc->clear();
    if (!m_library)
        return;
    for (int i = 1; i <= m_library->ImpFuncs(); ++i)
        m_lstFunc->addItem(m_library->ImpFunc(i)->Name());
    // Selecting row 0 of the freshly filled list emits currentRowChanged, so showFunction runs
    // without a direct call.
    if (m_lstFunc->count() > 0)
        m_lstFunc->setCurrentRow(0);
    else
        showFunction(-1); // a library without functions shows empty fields
}

void dlgImpFunc::showFunction(int row)
{
    // Row 0 is function 1. Row -1, meaning no selection, asks for function 0; a null function,
    // like a null library, blanks all four fields.
    const auto function = m_library ? m_library->ImpFunc(row + 1) : nullptr;
    const QString name = function ? function->Name() : QString();
    const QString signature = function ? Signature(*function) : QString();
    m_lblFnc->setText(name);
    m_lblParams->setText(signature);
    m_rtbDesc->setPlainText(function ? function->Description() : QString());
    m_txtID->setText(function ? QString::number(function->ID()) : QString());
}

void dlgImpFunc::okClicked()
{
    // Drops this dialog's share of the library, so FuncLib() returns null after OK.
    m_library.reset();
    accept();
}

void dlgImpFunc::Show(const std::shared_ptr<repFuncLib>& library, QWidget* parent)
{
    dlgImpFunc dialog(parent);
    dialog.SetFuncLib(library);
    DialogRunner::Exec(dialog);
}

} // namespace korrin
