#include "clsSymbolTableList.h"

#include <algorithm>
#include <iterator>

#include "mgrSequenceMgr.h"

#include "playout/clsLSCCopy.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"

#include "application/repType.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repUseCase.h"
#include "model/repVariable.h"
#include "model/LSCChartSeam.h"

#include "PromptService.h"

#include <QCoreApplication>

namespace korrin {

namespace {

repSymbolTable& specificationTable()
{
    return Singletons::Get<repRepository>().Specification()->SymbolTable();
}

} // namespace

namespace {

// The columns of a row and their least widths; the last (the flags) has
// none.
constexpr int kSymbolColumnWidths[] = {12, 4, 8, 12, 13, 0};

// The name of the chart the variable is entered under: a live copy's
// variables are under the copy's chart ID, and named by the copy (see
// clsLSCCopy::Name), the found chart being that copy's.
QString chartName(const repLSC& chart, const QString& chartID, const QString& suffix)
{
    if (Singletons::Exists<mgrExecutionMgr>()) {
        const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        const clsLSCCopy* copy = suffix == QStringLiteral("(c)")   ? copies.LSCCopyByLSCID(chartID)
                                 : suffix == QStringLiteral("(t)") ? copies.TracedCopyByLSCID(chartID)
                                                                   : nullptr;
        if (copy)
            return copy->Name();
    }
    return chart.Name();
}

QStringList variableFields(const repVariable& variable)
{
    QString suffix;
    const auto chart = repSymbolTable::GetLSCByID(variable.LSCID(), &suffix);
    const QString chartText = chart ? chartName(*chart, variable.LSCID(), suffix) + suffix : QStringLiteral("OBSOLETE");
    const auto type = variable.AppType();
    QString flags;
    if (variable.IsConstant())
        flags += QStringLiteral("(c)");
    if (variable.IsBound())
        flags += QStringLiteral("(b)");
    return {chartText, QString::number(variable.ID()), variable.Name().left(8), variable.Value(),
            type ? type->Name() : QStringLiteral("DELETED TYPE "), flags};
}

QString joinedColumns(const QStringList& fields, const int* widths)
{
    QString row;
    for (int i = 0; i < fields.size(); ++i)
        row += widths[i] > 0 ? fields.at(i).leftJustified(widths[i]) : fields.at(i);
    return row;
}

} // namespace

QString clsSymbolTableList::FormatVariableRow(const repVariable& variable)
{
    return joinedColumns(variableFields(variable), kSymbolColumnWidths);
}

std::vector<int> clsSymbolTableList::alignedWidths() const
{
    std::vector<int> widths(std::begin(kSymbolColumnWidths), std::end(kSymbolColumnWidths));
    for (const QStringList& fields : m_fields)
        for (std::size_t i = 0; i + 1 < widths.size(); ++i)
            widths[i] = std::max(widths[i], static_cast<int>(fields.at(static_cast<int>(i)).size()) + 1);
    return widths;
}

QStringList clsSymbolTableList::AlignedRows() const
{
    const std::vector<int> widths = alignedWidths();
    QStringList rows;
    for (const QStringList& fields : m_fields)
        rows << joinedColumns(fields, widths.data());
    return rows;
}

QString clsSymbolTableList::AlignedHeads() const
{
    const QStringList heads{QStringLiteral("LSC"), QStringLiteral("ID"), QStringLiteral("Name"),
                            QStringLiteral("Value"), QStringLiteral("Type"), QStringLiteral("(c)(b)")};
    return joinedColumns(heads, alignedWidths().data());
}

void clsSymbolTableList::SetLSCFilter(const repLSC* chart)
{
    m_filtered = chart != nullptr;
    m_filterID = chart ? chart->ID() : QString();
}

void clsSymbolTableList::Refill()
{
    m_rows.clear();
    m_fields.clear();
    m_entries.clear();
    const repSymbolTable& table = specificationTable();
    for (int v = 1; v <= table.Variables(); ++v) {
        const auto variable = table.Variable(v);
        if (!variable || (m_filtered && variable->LSCID() != m_filterID))
            continue;
        m_entries.push_back({variable->ID(), variable->LSCID()});
        m_fields.push_back(variableFields(*variable));
        m_rows << joinedColumns(m_fields.back(), kSymbolColumnWidths);
    }
}

std::shared_ptr<repVariable> clsSymbolTableList::VariableAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return nullptr;
    const Entry& entry = m_entries[static_cast<std::size_t>(row)];
    QString suffix;
    const auto chart = repSymbolTable::GetLSCByID(entry.chartID, &suffix);
    // A chart that is gone, or a played chart standing in under another ID,
    // does not hold the row's variable.
    if (!chart || chart->ID() != entry.chartID)
        return nullptr;
    return specificationTable().GetVariableByID(*chart, entry.id);
}

bool clsSymbolTableList::Apply(repVariable& variable, const QString& name, const QString& value)
{
    if (name.length() > 8) {
        Prompts::Warning(QStringLiteral("Variable names are limited to 8 characters!"),
                         QCoreApplication::applicationName());
        return false;
    }
    variable.SetName(name);
    variable.SetValue(value);
    Refill();
    if (const auto lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()))
        lsc->NotifyLSCUpdated();
    return true;
}

void clsSymbolTableList::Purge()
{
    std::vector<std::shared_ptr<repLSC>> charts;
    const auto specification = Singletons::Get<repRepository>().Specification();
    for (int u = 1; u <= specification->UseCases(); ++u) {
        const auto useCase = specification->UseCase(u);
        for (int c = 1; useCase && c <= useCase->LSCs(); ++c)
            charts.push_back(useCase->LSC(c));
    }
    specificationTable().DeleteUnusedVariables(charts);
    Refill();
}

} // namespace korrin
