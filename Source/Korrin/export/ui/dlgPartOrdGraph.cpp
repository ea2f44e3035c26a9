#include "dlgPartOrdGraph.h"

#include "export/clsPartOrderGraphText.h"

#include "FileNames.h"
#include "PromptService.h"
#include "WorkingFolder.h"
#include "XmlUtil.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"

#include <QDir>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace korrin {

namespace {

const QString kGraphTitle = QStringLiteral("Partial Order Graph");
const QString kGraphWindowLineBreak = QStringLiteral("\r\n");

} // namespace

dlgPartOrdGraph::dlgPartOrdGraph(std::function<QString()> chartName, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_chartName(std::move(chartName))
    , m_rtbGraph(new QPlainTextEdit(this))
    , m_cmdSave(new QPushButton(QStringLiteral("&Save"), this))
{
    setObjectName(QStringLiteral("dlgPartOrdGraph"));
    setWindowTitle(kGraphTitle);
    m_rtbGraph->setObjectName(QStringLiteral("rtbGraph"));
    m_rtbGraph->setReadOnly(true);
    m_rtbGraph->setLineWrapMode(QPlainTextEdit::NoWrap);
    m_rtbGraph->setFont(dialog_layout::FixedFont(10));
    const QFontMetrics metrics(m_rtbGraph->font());
    m_rtbGraph->setMinimumSize(metrics.horizontalAdvance(QLatin1Char('0')) * 48, metrics.lineSpacing() * 20);
    m_cmdSave->setObjectName(QStringLiteral("cmdSave"));
    connect(m_cmdSave, &QPushButton::clicked, this, &dlgPartOrdGraph::Save);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_rtbGraph, 1);
    layout->addLayout(dialog_layout::ButtonRow({m_cmdSave}));
}

void dlgPartOrdGraph::SetGraph(const clsPartOrderGraph& graph)
{
    m_text = clsPartOrderGraphText::Text(graph);
    m_rtbGraph->setPlainText(QString(m_text).replace(kGraphWindowLineBreak, QStringLiteral("\n")));
}

void dlgPartOrdGraph::Save()
{
    const QString folder = WorkingFolder::Path();
    if (folder.isEmpty()) {
        Prompts::Warning(QStringLiteral("The partial-order graph was not saved: neither the program's folder nor "
                                        "the per-user data folder can be written."),
                         kGraphTitle);
        return;
    }
    const QString name = SafeFileName(m_chartName ? m_chartName() : QString(), QStringLiteral("LSC"))
        + QStringLiteral("_POGraph.txt");
    const QString path = QDir::toNativeSeparators(QDir(folder).filePath(name));
    const QString error = xml::SaveText(QDir(folder).filePath(name), m_text);
    if (!error.isEmpty()) {
        Prompts::Warning(QStringLiteral("The file %1 could not be saved.").arg(path) + kGraphWindowLineBreak + error, kGraphTitle);
        return;
    }
    Prompts::Information(QStringLiteral("The partial-order graph was saved to file %1.").arg(path), kGraphTitle);
}

void dlgPartOrdGraph::Show(const clsPartOrderGraph& graph, std::function<QString()> chartName, QWidget* parent)
{
    dlgPartOrdGraph window(std::move(chartName), parent);
    window.SetGraph(graph);
    DialogRunner::Exec(window);
}

} // namespace korrin
