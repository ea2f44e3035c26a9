#include "utlTranslationChecker.h"

#include "utlCMUUtils.h"
#include "utlSMVTranslation.h"

#include "PromptService.h"
#include "application/IAppObject.h"
#include "smv/spoData.h"
#include "smv/spoModelText.h"
#include "smv/spoRefusal.h"
#include "smv/spoSMVTrans.h"
#include "smv/utlMCUtils.h"

#include <QCoreApplication>

namespace korrin {

utlTranslationChecker::utlTranslationChecker() : m_front(std::make_unique<utlSMVTranslation>()) {}

utlTranslationChecker::~utlTranslationChecker() = default;

QString utlTranslationChecker::ComputeSuperStep(const QString& defDirName)
{
    (void)defDirName;
    m_moduleBlocks.clear();
    Singletons::Get<spoData>().Init();
    const spoData::Batch batch;
    if (m_front->FindPlayoutCharts() == 0)
        return QString();
    writeModel(kSuperStep);
    return QString();
}

QString utlTranslationChecker::SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random)
{
    m_moduleBlocks.clear();
    Singletons::Get<spoData>().Init();
    const spoData::Batch batch;
    m_front->FindSatisfyExistentialCharts(chart);
    writeModel(random ? kSatisfyAny : kSatisfyCurrent);
    return kModelcheckerFailure;
}

void utlTranslationChecker::writeModel(int analysis)
{
    (void)analysis;
    try {
        m_front->EventNames();
        m_front->Parameters();
        spoModelText text;
        {
            const spoModelText::Open open(text);
            for (const auto& object : utlMCUtils::ModelObjects())
                spoSMVTrans::ModuleTransitions(*object);
        }
        m_moduleBlocks = text.Text();
        spoSMVTrans::LogPrechartsNeverCompleted();
    } catch (const spoRefusal& refusal) {
        Prompts::Warning(refusal.Message(), QCoreApplication::applicationName());
    }
}

std::shared_ptr<clsMCRun> utlTranslationChecker::CreateRunFromFile(const QString& fileName,
                                                                   bool withInitialConfiguration)
{
    return utlCMUUtils::CreateRunFromFile(fileName, withInitialConfiguration, nullptr);
}

std::shared_ptr<repMessage> utlTranslationChecker::GetMessageByEventName(const QString& eventName)
{
    return m_front->GetMessageByEventName(eventName);
}

} // namespace korrin
