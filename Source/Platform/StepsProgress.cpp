#include "StepsProgress.h"

namespace korrin {

void RecordingStepsProgress::AddStep(const QString& caption)
{
    m_calls << QStringLiteral("AddStep ") + caption;
}

void RecordingStepsProgress::Start()
{
    m_cancelled = false;
    m_calls << QStringLiteral("Start");
}

void RecordingStepsProgress::FinishStep(int status)
{
    m_calls << QStringLiteral("FinishStep %1").arg(status);
}

void RecordingStepsProgress::End()
{
    m_calls << QStringLiteral("End");
}

namespace {

StepsProgressDialogs::Factory& installedFactory()
{
    static StepsProgressDialogs::Factory factory;
    return factory;
}

} // namespace

std::unique_ptr<IStepsProgress> StepsProgressDialogs::Create()
{
    if (const Factory& factory = installedFactory())
        return factory();
    return std::make_unique<RecordingStepsProgress>();
}

StepsProgressDialogs::Factory StepsProgressDialogs::Install(Factory factory)
{
    Factory previous = std::move(installedFactory());
    installedFactory() = std::move(factory);
    return previous;
}

} // namespace korrin
