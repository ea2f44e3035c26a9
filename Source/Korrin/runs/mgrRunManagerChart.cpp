// The run manager's Save Run As LSC: the run's send events as the messages
// of a new chart in a use case, as many as the chart can hold, and the
// anti-scenario's condition at its end.
#include "mgrRunManager.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "clsRun.h"
#include "clsRunEvent.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repInstance.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSubChartEnd.h"
#include "model/repSubLSC.h"

#include <QCoreApplication>
#include <QSet>
#include <QStringList>

#include <utility>
#include <vector>

namespace korrin {

namespace {

mgrRunManager::SaveDialog& runSaveDialog()
{
    static mgrRunManager::SaveDialog dialog;
    return dialog;
}

mgrRunManager::ChartPlacer& runChartPlacer()
{
    static mgrRunManager::ChartPlacer placer;
    return placer;
}

mgrRunManager::ChartNumberer& runChartNumberer()
{
    static mgrRunManager::ChartNumberer numberer;
    return numberer;
}

void runWarning(const QString& text)
{
    Prompts::Warning(text, QCoreApplication::applicationName());
}

// What of a run one chart can hold: its send events taken in order, each
// kept while the lifelines of its objects and its message still fit the
// chart (as the chart stands, with `reserved` elements kept free for what
// follows the run).
struct RunFit {
    std::vector<bool> kept; // by event index, 1..RunEvents()
    int sends = 0;
    int beyondLifelines = 0;
    int beyondElements = 0;
    int LeftOut() const { return beyondLifelines + beyondElements; }
};

RunFit fitRun(const clsRun& run, const repLSC& lsc, int reserved)
{
    RunFit fit;
    fit.kept.assign(static_cast<std::size_t>(run.RunEvents()) + 1, false);
    QSet<QString> lifelines;
    for (int c = 1; c <= lsc.Instances(); ++c)
        if (const repInstance* line = lsc.InstancePtr(c); line && !line->Symbolic())
            lifelines.insert(line->AppObjectID());
    int elements = lsc.Elements() + reserved;
    for (int i = 1; i <= run.RunEvents(); ++i) {
        const auto evnt = run.RunEvent(i);
        if (!evnt || evnt->EventKind() != clsRunEvent::kSend)
            continue;
        ++fit.sends;
        // An event that can never be a message takes no room; it is named
        // with its reason once the chart is made.
        if (!mgrRunManager::WhyNoMessage(*evnt).isEmpty())
            continue;
        const auto from = evnt->FromObj();
        const auto to = evnt->ToObj();
        if (!from || !to) {
            fit.kept[static_cast<std::size_t>(i)] = true; // refused when built, as before
            continue;
        }
        const QString fromID = from->ID();
        const QString toID = to->ID();
        const int needed = (lifelines.contains(fromID) ? 0 : 1) + (toID == fromID || lifelines.contains(toID) ? 0 : 1);
        if (lifelines.size() + needed > lsc.InstanceCapacity()) {
            ++fit.beyondLifelines;
            continue;
        }
        if (elements + 1 > lsc.ElementCapacity()) {
            ++fit.beyondElements;
            continue;
        }
        lifelines.insert(fromID);
        lifelines.insert(toID);
        ++elements;
        fit.kept[static_cast<std::size_t>(i)] = true;
    }
    return fit;
}

// Asks whether to make the chart without what does not fit; true to go on.
bool confirmLeftOut(const RunFit& fit, const repLSC& lsc)
{
    QString text = QStringLiteral("The run does not fit one LSC: %1 of its %2 send events would be left out.")
                       .arg(fit.LeftOut())
                       .arg(fit.sends);
    if (fit.beyondLifelines > 0)
        text += QStringLiteral("\n%1 name objects beyond the %2 instances an LSC can hold.")
                    .arg(fit.beyondLifelines)
                    .arg(lsc.InstanceCapacity());
    if (fit.beyondElements > 0)
        text += QStringLiteral("\n%1 come after the LSC holds %2 elements, the most it can hold.")
                    .arg(fit.beyondElements)
                    .arg(lsc.ElementCapacity());
    text += QStringLiteral("\nSave the other events as an LSC?");
    return Prompts::Question(text, QCoreApplication::applicationName());
}

} // namespace

void mgrRunManager::SetSaveDialog(SaveDialog dialog)
{
    runSaveDialog() = std::move(dialog);
}

void mgrRunManager::SetChartPlacer(ChartPlacer placer)
{
    runChartPlacer() = std::move(placer);
}

void mgrRunManager::SetChartNumberer(ChartNumberer numberer)
{
    runChartNumberer() = std::move(numberer);
}

void mgrRunManager::SaveRunAsLSC()
{
    if (const QString problem = RebindRun(QStringLiteral("saved as an LSC")); !problem.isEmpty()) {
        runWarning(problem);
        return;
    }
    // The dialog shows the number, ID and name the chart will take in its
    // use case.
    const ChartNumberer& numberer = runChartNumberer();
    const int number = numberer ? numberer() : 0;
    auto lsc = std::make_shared<repLSC>();
    lsc->InitSelf(number > 0 ? number : kReplayChart);
    const SaveDialog& dialog = runSaveDialog();
    const SaveRunChoice choice = dialog ? dialog(*lsc) : SaveRunChoice{};
    if (choice.canceled || !choice.useCase)
        return;
    // What the chart cannot hold is told once, before anything is made; the
    // anti-scenario's condition keeps its place at the end.
    const RunFit fit = fitRun(*m_run, *lsc, choice.antiScenario ? 1 : 0);
    if (fit.LeftOut() > 0 && !confirmLeftOut(fit, *lsc))
        return;
    const ChartPlacer& placer = runChartPlacer();
    if (!placer || !placer(choice.useCase, lsc))
        return;

    if (choice.inPrechart) {
        if (const auto pre = lsc->PreChart(); pre && pre->ChartEnd()) {
            lsc->Cursor()->SetPositionKind(clsCursor::kMainBefore);
            lsc->Cursor()->SetDisplayOrder(pre->ChartEnd()->DisplayOrder());
        }
    }
    // Each event left out for a reason of its own is named with it; those
    // beyond the chart's bounds were told in the question.
    QStringList unmade;
    int skipped = fit.LeftOut();
    for (int i = 1; i <= m_run->RunEvents(); ++i) {
        const auto evnt = m_run->RunEvent(i);
        if (evnt->EventKind() != clsRunEvent::kSend)
            continue;
        QString why = WhyNoMessage(*evnt);
        if (why.isEmpty()) {
            if (!fit.kept[static_cast<std::size_t>(i)] || CreateMsgFromEvent(*evnt, *lsc))
                continue;
            why = QStringLiteral("the LSC could not take its message");
        }
        ++skipped;
        unmade << QStringLiteral("Event %1 (%2): %3.").arg(i).arg(evnt->ListLine(), why);
    }
    if (choice.antiScenario)
        CreateAntiScenario(*lsc);
    // Named as the use case holds it: the chart took its own number there.
    if (skipped > 0) {
        QString text = QStringLiteral("%1 event(s) of the run could not be turned into messages of LSC \"%2\" (ID %3).")
                           .arg(skipped)
                           .arg(lsc->Name())
                           .arg(repRepository::RevRepIndex(elem_type::kChart, lsc->ID()));
        constexpr qsizetype kNamed = 10;
        for (qsizetype n = 0; n < unmade.size() && n < kNamed; ++n)
            text += QLatin1Char('\n') + unmade[n];
        if (unmade.size() > kNamed)
            text += QStringLiteral("\n... and %1 more.").arg(unmade.size() - kNamed);
        runWarning(text);
    }
}

void mgrRunManager::CreateAntiScenario(repLSC& lsc)
{
    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(&lsc);
    condition->SetSymbolic(true);
    condition->SetID(lsc.GetNewElemID());
    lsc.Cursor()->SetPositionKind(clsCursor::kMainEnd);
    condition->SetDisplayOrder(lsc.GetNextDisplayOrder());
    condition->SetPosition(lsc.GetNextPosition(LSCKind::Condition));
    condition->SetTemperature(Temperature::Hot);
    auto expression = std::make_shared<repCondExpression>();
    condition->SetExpression(expression);
    repRepository& repository = Singletons::Get<repRepository>();
    for (int c = 1; c <= lsc.Instances(); ++c) {
        const auto instance = lsc.Instance(c);
        if (!instance || repository.IsUserOrEnv(instance->AppObjectID()))
            continue;
        auto section = std::make_shared<repCondSection>();
        expression->AddSection(section);
        section->SetSectionKind(repCondSection::kSynchronization);
        section->SetAppObject(instance->AppObject());
        condition->AddInstance(instance);
    }
    auto never = std::make_shared<repCondSection>();
    never->SetSectionKind(repCondSection::kFreeText);
    never->SetValue(QStringLiteral("FALSE"));
    expression->AddSection(never);
    lsc.AddElement(condition, true);
}

} // namespace korrin
