#include "clsSymbolTableList.h"

#include "mgrSequenceMgr.h"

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

QString clsSymbolTableList::FormatVariableRow(const repVariable& variable)
{
    QString suffix;
    const auto chart = repSymbolTable::GetLSCByID(variable.LSCID(), &suffix);
    const QString chartText = chart ? chart->Name() + suffix : QStringLiteral("OBSOLETE");
    const auto type = variable.AppType();
    QString flags;
    if (variable.IsConstant())
        flags += QStringLiteral("(c)");
    if (variable.IsBound())
        flags += QStringLiteral("(b)");
    return chartText.leftJustified(12) + QString::number(variable.ID()).leftJustified(4)
        + variable.Name().leftJustified(8, QLatin1Char(' '), true) + variable.Value().leftJustified(12)
        + (type ? type->Name() : QStringLiteral("DELETED TYPE ")).leftJustified(13) + flags;
}

void clsSymbolTableList::SetLSCFilter(const repLSC* chart)
{
    m_filtered = chart != nullptr;
    m_filterID = chart ? chart->ID() : QString();
}

void clsSymbolTableList::Refill()
{
    m_rows.clear();
    m_entries.clear();
    const repSymbolTable& table = specificationTable();
    for (int v = 1; v <= table.Variables(); ++v) {
        const auto variable = table.Variable(v);
        if (!variable || (m_filtered && variable->LSCID() != m_filterID))
            continue;
        m_entries.push_back({variable->ID(), variable->LSCID()});
        m_rows << FormatVariableRow(*variable);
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
