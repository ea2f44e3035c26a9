/*
 * Stores charts and event names in numbered slots and, beside them, answers derived from the
 * charts. Each change to a chart slot or to the chart count, and Init, drops the derived answers
 * through scopeChanged. The Keep functions store something only while a batch is open, and the
 * matching readers return null when nothing is kept, so callers must be ready to work the answer
 * out themselves. Chart name parts are the exception: they are kept outside batches too and last
 * until the scope changes.
 */
#include "spoData.h"

#include "spoNames.h"

#include "model/repLSC.h"

#include <QSet>

namespace korrin {

void spoData::SetCharts(int count)
{
    // A negative count becomes 0. The slots are not resized, so a count of 5 over 3 slots makes
    // Chart return null for 4 and 5.
    m_charts = std::max(0, count);
    scopeChanged();
}

std::shared_ptr<repLSC> spoData::Chart(int index) const
{
    // Both upper limits are needed: a slot may be written before the count reaches it, and the
    // count may exceed the slots.
    if (index < 1 || index > m_charts || index > static_cast<int>(m_chartSlots.size()))
        return nullptr;
    return m_chartSlots[static_cast<std::size_t>(index - 1)];
}

void spoData::AddChart(const std::shared_ptr<repLSC>& chart, int index)
{
    if (index < 1)
        return;
    // The slots only grow here; writing slot 5 first leaves 1 to 4 null until they are filled.
    if (index > static_cast<int>(m_chartSlots.size()))
        m_chartSlots.resize(static_cast<std::size_t>(index));
    m_chartSlots[static_cast<std::size_t>(index - 1)] = chart;
    scopeChanged();
}

void spoData::SetEventNames(int count)
{
    m_eventNames = std::max(0, count);
}

QString spoData::EventName(int index) const
{
    if (index < 1 || index > m_eventNames || index > static_cast<int>(m_eventSlots.size()))
        return QString();
    return m_eventSlots[static_cast<std::size_t>(index - 1)];
}

void spoData::AddEventName(const QString& name, int index)
{
    if (index < 1)
        return;
    if (index > static_cast<int>(m_eventSlots.size()))
        m_eventSlots.resize(static_cast<std::size_t>(index));
    m_eventSlots[static_cast<std::size_t>(index - 1)] = name;
}

QStringList spoData::CachedEventNames() const
{
    QStringList names;
    for (int i = 1; i <= m_eventNames; ++i)
        names << EventName(i);
    return names;
}

void spoData::Init()
{
    // Open batches stay open across this call, so answers worked out from the refilled scope are
    // kept again until the last batch closes.
    m_chartSlots.clear();
    m_charts = 0;
    m_eventSlots.clear();
    m_eventNames = 0;
    scopeChanged();
}

spoData::Batch::Batch(spoData& scope) : m_scope(scope)
{
    // Batches nest by counting: closing the inner of two takes the count from 2 to 1 and drops
    // nothing. The scope is held by reference and must outlive the batch.
    ++m_scope.m_batches;
}

spoData::Batch::~Batch()
{
    spoData& data = m_scope;
    if (--data.m_batches == 0) {
        data.m_concrete.reset();
        data.m_propertiesInUse.reset();
        data.m_instanceNames.clear();
        data.m_chartsByID.reset();
        data.m_onlyEvents.clear();
        data.m_variableValues.clear();
    }
}

const spoKeyedList<std::shared_ptr<repVariable>>* spoData::BatchVariableValues(const repVariable& variable) const
{
    // The key is the variable's address, not its ID. The result points into the hash, so it must
    // not be held across a later insert, a scope change or the end of the batch.
    const auto it = m_variableValues.constFind(&variable);
    return it != m_variableValues.cend() ? &*it : nullptr;
}

void spoData::KeepBatchVariableValues(const repVariable& variable,
                                      const spoKeyedList<std::shared_ptr<repVariable>>& values) const
{
    if (InBatch())
        m_variableValues.insert(&variable, values);
}

const QHash<QString, std::shared_ptr<repLSC>>* spoData::BatchChartsByID() const
{
    if (!InBatch())
        return nullptr;
    if (!m_chartsByID) {
        m_chartsByID = std::make_unique<QHash<QString, std::shared_ptr<repLSC>>>();
        for (int i = 1; i <= m_charts; ++i) {
            if (const auto chart = Chart(i))
                m_chartsByID->insert(chart->ID(), chart);
        }
    }
    return m_chartsByID.get();
}

const QString* spoData::BatchOnlyEvent(const QString& eventName) const
{
    const auto it = m_onlyEvents.constFind(eventName);
    return it != m_onlyEvents.cend() ? &*it : nullptr;
}

void spoData::KeepBatchOnlyEvent(const QString& eventName, const QString& condition) const
{
    if (InBatch())
        m_onlyEvents.insert(eventName, condition);
}

void spoData::KeepBatchPropertiesInUse(const QSet<QString>& keys) const
{
    if (InBatch())
        m_propertiesInUse = std::make_unique<QSet<QString>>(keys);
}

const QString* spoData::BatchInstanceName(const repInstance& instance) const
{
    const auto it = m_instanceNames.constFind(&instance);
    return it != m_instanceNames.cend() ? &*it : nullptr;
}

void spoData::KeepBatchInstanceName(const repInstance& instance, const QString& name) const
{
    if (InBatch())
        m_instanceNames.insert(&instance, name);
}

void spoData::KeepBatchConcreteMessages(const spoMessageList& messages) const
{
    if (InBatch())
        m_concrete = std::make_unique<spoMessageList>(messages);
}

QString spoData::ChartNamePart(const repLSC& chart) const
{
    // All parts are assigned together in scope order on the first request, so a chart's part does
    // not depend on which chart is asked about first.
    if (m_nameParts.isEmpty() && m_charts > 0) {
        // The parts given so far. A part P names "active_P" and, for a
        // prechart, "active_P_pre" (and so for locations): a part that is
        // another's with "_pre" added, or the other way round, collides as
        // much as one that is the same.
        QSet<QString> taken;
        const QString pre = QStringLiteral("_pre");
        const auto collides = [&](const QString& part) {
            return taken.contains(part) || taken.contains(part + pre)
                   || (part.endsWith(pre) && taken.contains(part.chopped(pre.size())));
        };
        for (int i = 1; i <= m_charts; ++i) {
            const auto lsc = Chart(i);
            if (!lsc || m_nameParts.contains(lsc.get()))
                continue;
            QString part = spoNames::GetMCName(lsc->Name());
            // With "Heat" taken, a second "Heat" with ID 8 becomes "Heat_8", and a "Heat_pre" with
            // ID 9 becomes "Heat_pre_9". If the longer text collides too, the ID is added again;
            // the part grows on each pass, so the loop ends.
            while (collides(part))
                part += QLatin1Char('_') + lsc->ID();
            m_nameParts.insert(lsc.get(), part);
            taken.insert(part);
        }
    }
    const auto it = m_nameParts.constFind(&chart);
    return it != m_nameParts.cend() ? *it : spoNames::GetMCName(chart.Name());
}

} // namespace korrin
