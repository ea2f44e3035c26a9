#include "InternalError.h"

#include "PromptService.h"

namespace korrin {

void ReportInternalError(const QString& function, const QString& className, const QString& message)
{
    const QString text = QStringLiteral("Program Error at function ") + function
                         + QStringLiteral(" in file ") + className + QLatin1Char('\n') + message;
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Warning,
                              QStringLiteral("Program Internal Error"));
}

} // namespace korrin
