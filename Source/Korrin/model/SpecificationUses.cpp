/*
 * Decides whether an edit may go ahead while charts are in play, and words the reason when it may
 * not. Each check returns an empty string for "go ahead"; otherwise it returns one sentence on
 * what is blocked and one on what to close or stop first. The checks ask ChartHooks for the state
 * at each call and word the refusal for the tracer if it gives a name, else for play-out. They
 * change nothing themselves, so a caller has to pass the text to Refused and stop when that
 * answers true.
 */
#include "SpecificationUses.h"

#include "ChartHooks.h"
#include "repLSC.h"
#include "repUseCase.h"

#include "PromptService.h"

namespace korrin {

namespace {

const QString kRemovalTitle = QStringLiteral("Korrin");
const QString kRemovalLineBreak = QStringLiteral("\r\n");

// The tool that alone plays the charts in design (Chart Trace), when the
// charts are in play for it: the refusals name it, not play-out.
ChartHooks::Tracer tracerInDesign()
{
    const ChartHooks& hooks = ChartHooks::Get();
    // The hook may be unset; the checks read an empty tracer name as play-out.
    return hooks.TracerInDesign ? hooks.TracerInDesign() : ChartHooks::Tracer{};
}

QString closeFirst(const ChartHooks::Tracer& tracer)
{
    return kRemovalLineBreak + QStringLiteral("Close %1 first.").arg(tracer.name);
}

QString tracedName(const ChartHooks::Tracer& tracer)
{
    return tracer.chart ? tracer.chart->Name() : QString();
}

} // namespace

QString SpecificationUses::ChartRemovalRefusal(const repLSC& chart)
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    // The tracer is matched by address, so `chart` must be the very object in play; a copy would
    // count as another chart and pass.
    if (const ChartHooks::Tracer tracer = tracerInDesign(); !tracer.name.isEmpty()) {
        // Another chart goes: the tool lets go of it.
        if (tracer.chart != &chart)
            return QString();
        // Both values go into one arg call, so a chart named "%2" keeps its name; chained calls
        // would put the tracer's name there.
        return QStringLiteral("The LSC \"%1\" cannot be deleted while %2 traces it.").arg(chart.Name(), tracer.name)
            + closeFirst(tracer);
    }
    return QStringLiteral("The LSC \"%1\" cannot be deleted during play-out, which plays it.").arg(chart.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::UseCaseRemovalRefusal(const repUseCase& useCase)
{
    // A use case without charts may go even during play.
    if (useCase.LSCs() == 0 || !ChartHooks::Get().ChartsInPlay())
        return QString();
    if (const ChartHooks::Tracer tracer = tracerInDesign(); !tracer.name.isEmpty()) {
        for (int i = 1; i <= useCase.LSCs(); ++i)
            if (useCase.LSC(i).get() == tracer.chart)
                return QStringLiteral("The use case \"%1\" cannot be deleted while %2 traces its LSC \"%3\".")
                           .arg(useCase.Name(), tracer.name, tracedName(tracer))
                    + closeFirst(tracer);
        return QString();
    }
    return QStringLiteral("The use case \"%1\" cannot be deleted during play-out, which plays its LSCs.")
               .arg(useCase.Name())
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::ElementRemovalRefusal()
{
    if (!ChartHooks::Get().ChartsInPlay())
        return QString();
    if (const ChartHooks::Tracer tracer = tracerInDesign(); !tracer.name.isEmpty())
        return QStringLiteral("Elements cannot be deleted while %1 plays the LSCs as they stand.").arg(tracer.name)
            + closeFirst(tracer);
    return QStringLiteral("Elements cannot be deleted during play-out, which plays the LSCs as they stand.")
        + kRemovalLineBreak + QStringLiteral("Stop play-out first.");
}

QString SpecificationUses::KindChangeRefusal(const repLSC& chart, int mode)
{
    // Asking for the mode the chart already has is no change, except that kExistential still
    // counts as one while the chart has a prechart.
    const bool changes = mode != chart.Mode() || (mode == repLSC::kExistential && chart.PreChart());
    if (!changes || !ChartHooks::Get().ChartsInPlay())
        return QString();
    if (const ChartHooks::Tracer tracer = tracerInDesign(); !tracer.name.isEmpty()) {
        // Only the wording differs here: unlike removal, a kind change is refused for charts the
        // tracer does not trace, too.
        if (tracer.chart == &chart)
            return QStringLiteral("The kind of the LSC \"%1\" cannot be changed while %2 traces it.")
                       .arg(chart.Name(), tracer.name)
                + closeFirst(tracer);
        return QStringLiteral("The kind of the LSC \"%1\" cannot be changed while %2 plays the LSCs as they stand.")
                   .arg(chart.Name(), tracer.name)
            + closeFirst(tracer);
    }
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
