/*
 * Answers translation requests by passing each one to helper code from smv/ that works on a single
 * shared scope. The helper objects built inside the methods last for one call, so anything needed
 * later has to be in the scope or the query object. The chart searches fill the scope, and the
 * model, order, formulas and names are then drawn from it.
 */
#include "utlSMVTranslation.h"

#include "smv/spoCharts.h"
#include "smv/spoData.h"
#include "smv/spoMessages.h"
#include "smv/spoSMVTrans.h"
#include "smv/utlMCUtils.h"
#include "smv/utlSMVUtils.h"

namespace korrin {

utlSMVTranslation::utlSMVTranslation()
    : m_scope(std::make_shared<spoData>())
    , m_queries(std::make_unique<utlMCUtils>())
{
}

utlSMVTranslation::~utlSMVTranslation() = default;

IStepsProgress& utlSMVTranslation::StepsProgress()
{
    return m_queries->StepsProgress();
}

void utlSMVTranslation::SetScope(std::shared_ptr<spoData> scope)
{
    // A null scope is replaced by a new empty one, so m_scope is never null and the other methods
    // can dereference it unchecked.
    m_scope = scope ? std::move(scope) : std::make_shared<spoData>();
}

int utlSMVTranslation::FindPlayoutCharts()
{
    return spoCharts(*m_scope).FindPlayoutCharts();
}

void utlSMVTranslation::FindSatisfyExistentialCharts(const std::shared_ptr<repLSC>& chart)
{
    spoCharts(*m_scope).FindSatisfyExistentialCharts(chart);
}

int utlSMVTranslation::FindExistentialAndCopyCharts()
{
    return utlMCUtils::FindExistentialAndCopyCharts(*m_scope);
}

QString utlSMVTranslation::SaveSpecAsSMV(const QString& fileName, int analysis, bool simulation)
{
    const QString error = utlSMVUtils(*m_scope, *m_queries).SaveSpecAsSMV(fileName, analysis, simulation);
    // The log pass needs an error-free write, the non-simulation model and at least one chart in
    // scope. It does not alter the returned text.
    if (error.isEmpty() && !simulation && m_scope->Charts() > 0)
        spoSMVTrans(*m_scope).LogPrechartsNeverCompleted();
    return error;
}

QString utlSMVTranslation::BuildOrder(const QString& fileName)
{
    return utlSMVUtils(*m_scope, *m_queries).BuildOrder(fileName);
}

QString utlSMVTranslation::ActiveChartsFormula() const
{
    // The const covers just the two pointers, so the helper still receives the scope and the query
    // object as modifiable objects.
    return utlSMVUtils(*m_scope, *m_queries).ActiveChartsFormula();
}

QString utlSMVTranslation::PrechartsFormula() const
{
    return utlSMVUtils(*m_scope, *m_queries).PrechartsFormula();
}

bool utlSMVTranslation::PropUsedInSpec(const IAppObject& object, const repProperty& property) const
{
    return utlSMVUtils(*m_scope, *m_queries).PropUsedInSpec(object, property);
}

QString utlSMVTranslation::GetNameProperty(const repProperty& property, const QString& objectName) const
{
    return utlSMVUtils::GetNameProperty(property, objectName);
}

QStringList utlSMVTranslation::EventNames() const
{
    return spoMessages(*m_scope).GetEventNames(nullptr, true);
}

std::shared_ptr<repMessage> utlSMVTranslation::GetMessageByEventName(const QString& eventName) const
{
    return utlMCUtils::GetMessageByEventName(*m_scope, eventName);
}

} // namespace korrin
