/*
 * Takes a check as far as its model files and stops there. Each check first calls newScope, which
 * gives the front a fresh scope, then lets the front find the charts, and then calls writeModel;
 * the order matters because the front works on the scope it was last given. Failures inside
 * writeModel end there as a warning, so a check's answer does not depend on whether the files were
 * written.
 */
#include "utlTranslationChecker.h"

#include "utlCMUUtils.h"
#include "utlSMVTranslation.h"

#include "PromptService.h"
#include "utlCheckerDriver.h"
#include "smv/spoData.h"
#include "smv/spoRefusal.h"
#include "smv/utlSMVUtils.h"

#include <QCoreApplication>
#include <QDir>

namespace korrin {

utlTranslationChecker::utlTranslationChecker() : m_front(std::make_unique<utlSMVTranslation>()) {}

utlTranslationChecker::~utlTranslationChecker() = default;

QString utlTranslationChecker::ComputeSuperStep(const QString& defDirName)
{
    // The batch lives until the function returns, so it spans both the search for charts and the
    // writing of the model.
    const spoData::Batch batch(newScope());
    // With no chart to play, the folder is not made and files of an earlier check stay as they
    // are.
    if (m_front->FindPlayoutCharts() == 0)
        return QString();
    writeModel(defDirName, kSuperStep);
    return QString();
}

QString utlTranslationChecker::SatisfyExistentialLSC(const std::shared_ptr<repLSC>& chart, bool random)
{
    const spoData::Batch batch(newScope());
    m_front->FindSatisfyExistentialCharts(chart);
    writeModel(QString(), random ? kSatisfyAny : kSatisfyCurrent);
    return kModelcheckerFailure;
}

void utlTranslationChecker::writeModel(const QString& folder, int analysis)
{
    try {
        const QString path = folder.isEmpty() ? utlCheckerDriver::UserFolder() : folder;
        // mkpath also succeeds when the folder already exists, so only a folder that really cannot
        // be made is refused.
        if (path.isEmpty() || !QDir().mkpath(path))
            throw spoRefusal(QStringLiteral("The model cannot be written: the folder %1 cannot be made.")
                                 .arg(QDir::toNativeSeparators(path)));
        const QDir dir(path);
        QString error = m_front->SaveSpecAsSMV(dir.filePath(utlSMVUtils::ModelFileName()), analysis, false);
        // Each step runs only if the one before gave an empty error text, so the warning names the
        // first failure and later files are not attempted.
        if (error.isEmpty())
            error = m_front->SaveSpecAsSMV(dir.filePath(utlSMVUtils::SimulationFileName()), analysis, true);
        if (error.isEmpty())
            error = m_front->BuildOrder(dir.filePath(utlSMVUtils::OrderFileName()));
        if (!error.isEmpty())
            throw spoRefusal(error);
    } catch (const spoRefusal& refusal) {
        Prompts::Warning(refusal.Message(), QCoreApplication::applicationName());
    }
}

spoData& utlTranslationChecker::newScope()
{
    // A new object is made rather than the old one emptied, so whoever still holds the pointer
    // from Scope() keeps the earlier check's data unchanged.
    m_scope = std::make_shared<spoData>();
    m_front->SetScope(m_scope);
    return *m_scope;
}

void utlTranslationChecker::FindExistentialAndCopyCharts()
{
    m_front->FindExistentialAndCopyCharts();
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
