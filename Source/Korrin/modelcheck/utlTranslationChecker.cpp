#include "utlTranslationChecker.h"

#include "utlCMUUtils.h"
#include "utlSMVTranslation.h"

#include "PromptService.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"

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
        m_moduleBlocks = m_front->ModuleBlocks();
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
