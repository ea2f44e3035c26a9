/*
 * Shows a graph's text with its legend in a read-only box and saves the same text to a file the
 * user picks. SetGraph builds the text once and keeps it in m_text; Save writes that member, not
 * the box's content. Show ties the steps together: it creates the window, fills it and then runs
 * it modally.
 */
#include "dlgPartOrdGraph.h"

#include "export/clsPartOrderGraphText.h"

#include "FileNames.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/ui/DialogLayout.h"
#include "application/ui/DialogRunner.h"

#include <QDir>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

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
    // The graph's text already ends with a line break, so the extra one leaves an empty line
    // before the legend.
    m_text = clsPartOrderGraphText::Text(graph) + kGraphWindowLineBreak + clsPartOrderGraphText::Legend(graph);
    // Works on a copy, so m_text keeps its carriage returns for the file. Without the replacement
    // each line split off below would count its carriage return as a character.
    const QString shown = QString(m_text).replace(kGraphWindowLineBreak, QStringLiteral("\n"));
    m_rtbGraph->setPlainText(shown);
    // Wide enough for the legend's longest line, up to 100 characters;
    // longer lines scroll.
    qsizetype longest = 48;
    // Two spare characters are added before the cap: a longest line of 70 characters gives 72, one
    // of 120 gives 100, and short texts stay at 48.
    for (const QString& line : shown.split(QLatin1Char('\n')))
        longest = std::max(longest, std::min<qsizetype>(line.size() + 2, 100));
    const QFontMetrics metrics(m_rtbGraph->font());
    // The scroll bar takes its room from inside the box, so its width is added to that of the
    // text.
    m_rtbGraph->setMinimumWidth(metrics.horizontalAdvance(QLatin1Char('0')) * static_cast<int>(longest)
                                + m_rtbGraph->verticalScrollBar()->sizeHint().width());
}

void dlgPartOrdGraph::Save()
{
    // The function is tested first because calling an empty std::function throws.
    const QString name = SafeFileName(m_chartName ? m_chartName() : QString(), QStringLiteral("LSC"))
        + QStringLiteral("_POGraph.txt");
    QString chosen = Prompts::Get().SaveFileName(QStringLiteral("Save Partial Order Graph"),
                                                 QStringLiteral("Text Files (*.txt)|*.txt"),
                                                 QDir::current().filePath(name));
    if (chosen.isEmpty())
        return;
    // A name typed without a suffix gets ".txt".
    if (QFileInfo(chosen).suffix().isEmpty()) {
        // A name that ends in a dot also has an empty suffix. Its dots go first, so "graph."
        // becomes "graph.txt" and not "graph..txt"; "graph.log" has a suffix and stays as it is.
        while (chosen.endsWith(QLatin1Char('.')))
            chosen.chop(1);
        chosen += QStringLiteral(".txt");
    }
    // Only the messages use this absolute form with native separators; the file is written under
    // the chosen name.
    const QString path = QDir::toNativeSeparators(QFileInfo(chosen).absoluteFilePath());
    const QString error = xml::SaveText(chosen, m_text);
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
