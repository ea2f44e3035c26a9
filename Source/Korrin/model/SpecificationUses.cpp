#include "SpecificationUses.h"

#include "ChartHooks.h"
#include "repLSC.h"
#include "repUseCase.h"

#include "PromptService.h"

namespace korrin {

namespace {

const QString kRemovalTitle = QStringLiteral("Korrin");
const QString kRemovalLineBreak = QStringLiteral("\r\n");

} // namespace

QString SpecificationUses::ChartRemovalRefusal(const repLSC& chart)
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The LSC \"%1\" cannot be deleted during play-out, which plays it.").arg(chart.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::UseCaseRemovalRefusal(const repUseCase& useCase)
{
    if (useCase.LSCs() == 0 || !ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The use case \"%1\" cannot be deleted during play-out, which plays its LSCs.")
               .arg(useCase.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::ElementRemovalRefusal()
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("Elements cannot be deleted during play-out, which plays the LSCs as they stand.")
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::KindChangeRefusal(const repLSC& chart, int mode)
{
    const bool changes = mode != chart.Mode() || (mode == repLSC::kExistential && chart.PreChart());
    if (!changes || !ChartHooks::Get().ChartsInPlay())
        return QString();
    return QStringLiteral("The kind of the LSC \"%1\" cannot be changed during play-out, which plays it.")
               .arg(chart.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

bool SpecificationUses::Refused(const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    Prompts::Warning(refusal, kRemovalTitle);
    return true;
}

} // namespace korrin
