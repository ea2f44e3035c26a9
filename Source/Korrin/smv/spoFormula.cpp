/*
 * Writes pieces of model expressions over the charts in scope: a disjunction of active charts, a
 * disjunction of prechart assignment locations and a sum of the universal charts' activity
 * variables. Each piece is empty when no chart contributes, so the caller has to allow for that.
 */
#include "spoFormula.h"

#include "spoLocations.h"
#include "spoNames.h"

#include "model/ElementKinds.h"
#include "model/ILSCElement.h"
#include "model/repInstLocation.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repSubLSC.h"

#include <QStringList>

namespace korrin {

QString spoFormula::ActiveChartsFormula()
{
    QStringList terms;
    for (int c = 1; c <= Charts(); ++c) {
        // The blank ending each term completes the separator: variables a and b give "a = 1 | b =
        // 1 ".
        if (const auto chart = Chart(c))
            terms << spoNames(Scope()).GetNameLSC(*chart, false) + QStringLiteral(" = 1 ");
    }
    return terms.join(QStringLiteral("| "));
}

QString spoFormula::PrechartsFormula()
{
    QString formula;
    for (int c = 1; c <= Charts(); ++c) {
        const auto chart = Chart(c);
        const auto prechart = chart ? chart->PreChart() : nullptr;
        if (!prechart)
            continue;
        for (int i = 1; i <= chart->Instances(); ++i) {
            const auto instance = chart->Instance(i);
            if (!instance || !prechart->InstanceParticipates(*instance))
                continue;
            const int marker = spoLocations::GetFirstMain(*instance);
            for (int order = 1; order < marker; ++order) {
                const auto location = instance->Location(order);
                const auto element = location ? location->LSCElem() : nullptr;
                // Each term begins with "| ", so the text is a continuation to put after another
                // expression, not one that stands alone. An assignment at order 5 is written as
                // location value 2.
                if (element && element->ElemKind() == ElementKind::Assignment)
                    formula += QStringLiteral("| ") + spoNames(Scope()).GetNameLOC(*instance, true) +
                               QStringLiteral(" = ") + QString::number(order - 3);
            }
        }
    }
    return formula;
}

QString spoFormula::SumActiveUniversalChartsFormula()
{
    QStringList terms;
    for (int c = 1; c <= Charts(); ++c) {
        if (const auto chart = Chart(c); chart && chart->Mode() == repLSC::kUniversal)
            terms << spoNames(Scope()).GetNameLSC(*chart, false);
    }
    return terms.join(QStringLiteral(" + "));
}

} // namespace korrin
