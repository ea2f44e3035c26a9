/*
 * Installs the user interface's hooks, turning the charts found by the where-used queries into
 * lists of names for the dialog.
 */
#include "PlayoutPrimitivesUi.h"

#include "dlgChartTraceQuestion.h"

#include "playout/utlLSCHandler.h"

#include "application/ui/dlgAppObject.h"
#include "model/repLSC.h"

#include <QStringList>

namespace korrin {

namespace {

QStringList chartNames(const std::vector<std::shared_ptr<repLSC>>& charts)
{
    QStringList names;
    // Each pointer is dereferenced, so none may be null; order and duplicates are kept.
    for (const auto& chart : charts)
        names << chart->Name();
    return names;
}

} // namespace

void PlayoutPrimitivesUi::Install()
{
    dlgChartTraceQuestion::Install();
    // The property query comes first, the method query second.
    dlgAppObject::SetUsageQueries(
        [](const IAppObject& object, const repProperty& property) {
            return chartNames(utlLSCHandler::WhereIsObjectPropertyUsed(object, property));
        },
        [](const IAppObject& object, const repMethod& method) {
            return chartNames(utlLSCHandler::WhereIsObjectMethodUsed(object, method));
        });
}

} // namespace korrin
