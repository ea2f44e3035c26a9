/*
 * Runs the chart translation for the text, warnings and log lines it leaves behind. The public
 * routines reset the shared spoData, open a batch and then fill the scope, so translate() reads a
 * scope filled for this check alone. A spoRefusal thrown inside translate() is shown there and
 * goes no further.
 */
#include "spoTranslationCheck.h"

#include "spoCharts.h"
#include "spoMessages.h"
#include "spoModelText.h"
#include "spoSMVTrans.h"
#include "spoRefusal.h"
#include "utlMCUtils.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "model/repLSC.h"
#include "playout/clsRunningCopies.h"
#include "playout/mgrExecutionMgr.h"

#include <QCoreApplication>

namespace korrin {

void spoTranslationCheck::ComputeSuperStep()
{
    spoData& data = Singletons::Get<spoData>();
    data.Init();
    const spoData::Batch batch;
    if (spoCharts::FindPlayoutCharts() > 0)
        translate();
}

void spoTranslationCheck::SatisfyLSC(bool anyConf)
{
    (void)anyConf;
    spoData& data = Singletons::Get<spoData>();
    data.Init();
    const clsRunningCopies& copies = Singletons::Get<mgrExecutionMgr>().RunningCopies();
    // Registered charts count from 1, and the first is read only when it is the sole one; with 0
    // or 2 registered the pointer is null and the check ends below.
    const auto chart = copies.RegistLSCs() == 1 ? copies.RegistLSC(1) : nullptr;
    if (!chart || chart->Mode() != repLSC::kExistential)
        return;
    const spoData::Batch batch;
    spoCharts::FindSatisfyExistentialCharts(chart);
    translate();
}

void spoTranslationCheck::translate()
{
    // Emptied before the try, so that a refusal part-way leaves no text of an earlier check.
    m_moduleBlocks.clear();
    try {
        spoMessages::GetEventNames(nullptr, true);
        utlMCUtils().GetParameters();
        spoModelText text;
        {
            const spoModelText::Open open(text);
            for (const auto& object : utlMCUtils::ModelObjects())
                spoSMVTrans::ModuleTransitions(*object);
        }
        // Reached only after every module was written; a throw in the loop skips it.
        m_moduleBlocks = text.Text();
        spoSMVTrans::LogPrechartsNeverCompleted();
    } catch (const spoRefusal& refusal) {
        Prompts::Warning(refusal.Message(), QCoreApplication::applicationName());
    }
}

} // namespace korrin
