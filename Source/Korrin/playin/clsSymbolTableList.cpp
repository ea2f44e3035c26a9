/*
 * Turns the specification's symbol table into text rows and tells when those rows no longer match
 * it. Refill compares the stored RowSource entries with the live variables and, at the first
 * difference, rebuilds m_sources, m_entries, m_fields and m_rows together, so one index means the
 * same variable in all four. A ChartsOfRows object lives for one read and remembers the charts
 * found. The aligned texts are made from m_fields with common widths, and Apply and Purge change
 * the table and then call Refill.
 */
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
#include <QHash>

namespace korrin {

namespace {

repSymbolTable& specificationTable()
{
    // The reference belongs to the current specification, which has to exist when this is called.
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
    // Asked first, so that without an execution manager the chart's own name is used.
    if (Singletons::Exists<mgrExecutionMgr>()) {
        const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
        // The suffix decides where to look: "(c)" among the live copies, "(t)" among the traced
        // ones, and with another suffix or none the chart's own name stands.
        const clsLSCCopy* copy = suffix == QStringLiteral("(c)")   ? copies.LSCCopyByLSCID(chartID)
                                 : suffix == QStringLiteral("(t)") ? copies.TracedCopyByLSCID(chartID)
                                                                   : nullptr;
        if (copy)
            return copy->Name();
    }
    return chart.Name();
}

// The charts the rows name, each found once in a read: the specification's
// by one walk over its charts, the others (live copies, the played chart)
// through the chart sources, as repSymbolTable::GetLSCByID finds them.
class ChartsOfRows {
public:
    // A null chart means that no source knows the ID. That answer is kept too, so a missing chart
    // is also searched for once per read.
    struct Found {
        std::shared_ptr<repLSC> chart;
        QString suffix;
    };
    // Use the returned reference before calling Find again: an insert into a QHash may move the
    // values it holds.
    const Found& Find(const QString& chartID)
    {
        if (!m_read) {
            m_read = true;
            // The last of one ID wins, as the specification's own lookup.
            for (const auto& chart : Singletons::Get<repRepository>().Specification()->AllLSCs())
                if (chart)
                    m_found.insert(chart->ID(), Found{chart, QString()});
        }
        auto at = m_found.find(chartID);
        if (at == m_found.end()) {
            Found found;
            found.chart = repSymbolTable::GetLSCByID(chartID, &found.suffix);
            at = m_found.insert(chartID, found);
        }
        return at.value();
    }

private:
    bool m_read = false;
    QHash<QString, Found> m_found;
};

} // namespace

// What a row shows, as read from its variable and chart: compared with the
// variable as it now stands without making a text.
struct clsSymbolTableList::RowSource {
    // The raw pointers to variable, type and chart are compared or tested for null but never
    // followed, because their objects may be gone by the next read. What a row shows is therefore
    // copied into the other fields.
    const repVariable* variable = nullptr;
    int id = 0;
    QString chartID;
    QString name;
    QString value;
    const repType* type = nullptr;
    QString typeName;
    bool constant = false;
    bool bound = false;
    const repLSC* chart = nullptr;
    QString chartShown; // the chart's name as the row shows it
    QString suffix;

    static RowSource Of(const repVariable& variable, ChartsOfRows& charts)
    {
        RowSource row;
        row.variable = &variable;
        row.id = variable.ID();
        row.chartID = variable.LSCIDText();
        row.name = variable.Name();
        row.value = variable.ValueText();
        const auto type = variable.AppType();
        row.type = type.get();
        row.typeName = type ? type->Name() : QString();
        row.constant = variable.IsConstant();
        row.bound = variable.IsBound();
        const ChartsOfRows::Found& found = charts.Find(variable.LSCIDText());
        row.chart = found.chart.get();
        row.suffix = found.suffix;
        row.chartShown = found.chart ? chartName(*found.chart, variable.LSCIDText(), found.suffix) : QString();
        return row;
    }
    // The variable and its chart read as this row does.
    bool Reads(const repVariable& now, ChartsOfRows& charts) const
    {
        // The address alone proves little, since a new variable can be given the address of a
        // deleted one; the ID and the chart ID are compared as well.
        if (&now != variable || now.ID() != id || now.LSCIDText() != chartID || !now.IsNamed(name)
            || now.ValueText() != value || now.IsConstant() != constant || now.IsBound() != bound)
            return false;
        // A type can be renamed while its object stays the same, so its name is compared too.
        const auto nowType = now.AppType();
        if (nowType.get() != type || (nowType && nowType->Name() != typeName))
            return false;
        // Finding the chart again notices one that was deleted or renamed, or an ID that now leads
        // to another chart.
        const ChartsOfRows::Found& found = charts.Find(chartID);
        return found.chart.get() == chart && found.suffix == suffix
            && (!found.chart || chartName(*found.chart, chartID, suffix) == chartShown);
    }
    QStringList Fields() const
    {
        const QString chartText = chart ? chartShown + suffix : QStringLiteral("OBSOLETE");
        QString flags;
        if (constant)
            flags += QStringLiteral("(c)");
        if (bound)
            flags += QStringLiteral("(b)");
        // The order of these fields has to match kSymbolColumnWidths and the heads in
        // AlignedHeads. The name is cut here, so "Controller" is listed as "Controll".
        return {chartText, QString::number(id), name.left(8), value, type ? typeName : QStringLiteral("DELETED TYPE "),
                flags};
    }
};

namespace {

QStringList variableFields(const repVariable& variable, ChartsOfRows& charts)
{
    return clsSymbolTableList::RowSource::Of(variable, charts).Fields();
}

QString joinedColumns(const QStringList& fields, const int* widths)
{
    QString row;
    // leftJustified pads but does not cut: at width 4 the ID "12" becomes "12" and two blanks,
    // while "12345" stays whole and pushes the later columns right.
    for (int i = 0; i < fields.size(); ++i)
        row += widths[i] > 0 ? fields.at(i).leftJustified(widths[i]) : fields.at(i);
    return row;
}

} // namespace

QString clsSymbolTableList::FormatVariableRow(const repVariable& variable)
{
    // Each call starts with an empty chart cache and so walks the specification's charts again;
    // Refill shares one cache among its rows.
    ChartsOfRows charts;
    return joinedColumns(variableFields(variable, charts), kSymbolColumnWidths);
}

std::vector<int> clsSymbolTableList::alignedWidths() const
{
    std::vector<int> widths(std::begin(kSymbolColumnWidths), std::end(kSymbolColumnWidths));
    // The last column is left out because nothing follows it. The 1 added is the blank after the
    // entry: a chart text of 15 characters widens the first column from 12 to 16, while a 3-digit
    // ID leaves the second at 4.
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
    // The heads are not measured, as each of them is shorter than the least width of its column.
    // The temporary vector lives until the end of this statement, so its data stays valid for the
    // call.
    return joinedColumns(heads, alignedWidths().data());
}

void clsSymbolTableList::SetLSCFilter(const repLSC* chart)
{
    // Only the chart's ID is kept, not the chart. Clearing m_read makes the next Refill rebuild
    // and answer true; until then the old rows stay listed.
    m_filtered = chart != nullptr;
    m_filterID = chart ? chart->ID() : QString();
    m_read = false;
}

// Defined here because the vector of RowSource needs the complete type, which the header only
// declares.
clsSymbolTableList::clsSymbolTableList() = default;
clsSymbolTableList::~clsSymbolTableList() = default;

bool clsSymbolTableList::Refill()
{
    ChartsOfRows charts;
    const repSymbolTable& table = specificationTable();
    const int count = table.Variables();
    // Every row read as the variable now stands: what is listed is kept as
    // it is, and the window draws nothing.
    std::size_t row = 0;
    // False before the first read and after a filter change, which skips the comparison and goes
    // straight to the rebuild.
    bool same = m_read;
    for (int v = 1; same && v <= count; ++v) {
        const auto variable = table.Variable(v);
        if (!variable || (m_filtered && variable->LSCIDText() != m_filterID))
            continue;
        // row counts only the variables that pass the filter, so it stays in step with m_sources
        // while v runs over the whole table.
        same = row < m_sources.size() && m_sources[row].Reads(*variable, charts);
        ++row;
    }
    // The size test catches rows lost at the end: with three rows listed and two variables left,
    // both compare equal but row is 2.
    if (same && row == m_sources.size())
        return false;
    m_read = true;
    m_sources.clear();
    m_entries.clear();
    m_fields.clear();
    m_rows.clear();
    m_sources.reserve(static_cast<std::size_t>(count));
    for (int v = 1; v <= count; ++v) {
        const auto variable = table.Variable(v);
        if (!variable || (m_filtered && variable->LSCIDText() != m_filterID))
            continue;
        // The charts found during the comparison are used again here, so the rebuild does not
        // search for them a second time.
        m_sources.push_back(RowSource::Of(*variable, charts));
        m_entries.push_back({variable->ID(), variable->LSCID()});
        m_fields.push_back(m_sources.back().Fields());
        m_rows << joinedColumns(m_fields.back(), kSymbolColumnWidths);
    }
    return true;
}

int clsSymbolTableList::RowOf(const repVariable& variable) const
{
    // Matches the variable as it was when last read; one whose ID or chart ID has changed since is
    // not found until the next Refill.
    for (std::size_t row = 0; row < m_sources.size(); ++row)
        if (m_sources[row].variable == &variable && m_sources[row].id == variable.ID()
            && m_sources[row].chartID == variable.LSCIDText())
            return static_cast<int>(row);
    return -1;
}

std::shared_ptr<repVariable> clsSymbolTableList::VariableAt(int row) const
{
    if (row < 0 || row >= static_cast<int>(m_entries.size()))
        return nullptr;
    // The row keeps IDs and no pointer, so a click on a row whose variable was deleted meanwhile
    // ends in a failed lookup.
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
    // Without a current chart in play-in there is nothing to redraw, but the change is written all
    // the same and the answer is true.
    if (const auto lsc = LSCChartSeam::ChartOf(Singletons::Get<mgrSequenceMgr>().CurrentLSC()))
        lsc->NotifyLSCUpdated();
    return true;
}

void clsSymbolTableList::Purge()
{
    // The charts are gathered through the use cases, both counted from 1. A null use case is
    // passed over by the condition of the inner loop.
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
