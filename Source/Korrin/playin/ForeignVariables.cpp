/*
 * Finds and refuses variables that belong to another chart than the element about to use them.
 * ParamsOf collects the variables bound to a call's parameters, FirstForeign compares their chart
 * IDs with the element's, and Refused joins that test with the warning, so that a caller only has
 * to stop when it returns true.
 */
#include "ForeignVariables.h"

#include "application/repFunctionInfo.h"
#include "model/repMethodInfo.h"
#include "model/repVariable.h"

#include "PromptService.h"

namespace korrin::foreign_variables {

std::vector<std::shared_ptr<repVariable>> ParamsOf(const repFunctionInfo* term)
{
    std::vector<std::shared_ptr<repVariable>> params;
    // Parameters count from 1, and a null term gives an empty list. A null parameter is kept in
    // the list; FirstForeign passes over it.
    for (int i = 1; term && i <= term->Params(); ++i)
        params.push_back(term->Param(i));
    return params;
}

std::vector<std::shared_ptr<repVariable>> ParamsOf(const repMethodInfo* call)
{
    std::vector<std::shared_ptr<repVariable>> params;
    for (int i = 1; call && i <= call->Params(); ++i)
        params.push_back(call->Param(i));
    return params;
}

std::shared_ptr<repVariable> FirstForeign(const QString& chartID,
                                          const std::vector<std::shared_ptr<repVariable>>& variables)
{
    // Without a chart ID there is nothing to compare with; going on would report every variable
    // that has a chart as foreign.
    if (chartID.isEmpty())
        return nullptr;
    for (const auto& variable : variables) {
        if (variable && variable->LSCIDText() != chartID)
            return variable;
    }
    return nullptr;
}

QString RefusalText(const QString& variable, const QString& user)
{
    return QStringLiteral("The variable \"%1\" belongs to another LSC: %2 can use only the variables of its own LSC.")
        .arg(variable, user);
}

bool Refused(const QString& chartID, const std::vector<std::shared_ptr<repVariable>>& variables,
             const QString& user, const QString& title)
{
    const auto foreign = FirstForeign(chartID, variables);
    if (!foreign)
        return false;
    // Only the first foreign variable is named; if there are more, the next one shows up when the
    // caller tries again.
    Prompts::Warning(RefusalText(foreign->Name(), user), title);
    return true;
}

} // namespace korrin::foreign_variables
