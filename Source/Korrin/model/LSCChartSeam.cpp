/*
 * Hands out, through For, one shared seam per chart object and passes the seam's calls on to that
 * chart. A table for the whole process finds the seam again by the chart's address; it holds seams
 * weakly while a seam owns its chart, so the table alone keeps neither alive. ChartOf leads back
 * from a seam to its chart.
 */
#include "LSCChartSeam.h"

#include "model/clsCursor.h"
#include "model/repLSC.h"

#include <map>

namespace korrin {

namespace {

std::map<const repLSC*, std::weak_ptr<LSCChartSeam>>& seams()
{
    static std::map<const repLSC*, std::weak_ptr<LSCChartSeam>> map;
    return map;
}

} // namespace

LSCChartSeam::LSCChartSeam(const std::shared_ptr<repLSC>& lsc) : m_lsc(lsc) {}

std::shared_ptr<LSCChartSeam> LSCChartSeam::For(const std::shared_ptr<repLSC>& lsc)
{
    if (!lsc)
        return nullptr;
    auto& map = seams();
    // Drop the entries of seams that are gone, so a new chart at a reused
    // address never finds a stale one.
    for (auto it = map.begin(); it != map.end();)
        it = it->second.expired() ? map.erase(it) : std::next(it);
    // For a chart not yet in the table, the lookup adds an empty entry whose lock gives null; the
    // new seam then fills that entry below.
    if (auto found = map[lsc.get()].lock(); found && found->m_lsc == lsc)
        return found;
    auto seam = std::make_shared<LSCChartSeam>(lsc);
    map[lsc.get()] = seam;
    return seam;
}

std::shared_ptr<repLSC> LSCChartSeam::ChartOf(const std::shared_ptr<IChartSeam>& seam)
{
    // A seam of another class, or a null one, fails the cast and gives null.
    const auto own = std::dynamic_pointer_cast<LSCChartSeam>(seam);
    return own ? own->m_lsc : nullptr;
}

QString LSCChartSeam::ID() const
{
    return m_lsc->ID();
}

QString LSCChartSeam::Name() const
{
    return m_lsc->Name();
}

bool LSCChartSeam::CursorIsForbidden() const
{
    const std::shared_ptr<clsCursor> cursor = m_lsc->Cursor();
    return cursor
           && (cursor->PositionKind() == clsCursor::kForbiddenEnd || cursor->PositionKind() == clsCursor::kForbiddenBefore);
}

void LSCChartSeam::NotifyLSCUpdated()
{
    m_lsc->NotifyLSCUpdated();
}

bool LSCChartSeam::SameChart(const IChartSeam& other) const
{
    const auto* seam = dynamic_cast<const LSCChartSeam*>(&other);
    return seam && seam->m_lsc == m_lsc;
}

void LSCChartSeam::AddNewInstance(const QString& appObjectId, qint16 position)
{
    m_lsc->AddNewInstance(appObjectId, position);
}

} // namespace korrin
