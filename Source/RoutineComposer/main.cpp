/*
 * Starts Qt, installs the prompt service, then runs the tool's start routine and the event loop.
 */
#include "RoutineComposer/ui/RoutineModule.h"

#include "PromptService.h"
#include "QtPrompts.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("RoutineComposer"));
    korrin::Prompts::Install(std::make_unique<korrin::QtPrompts>());

    korrin::routinecomposer::RoutineModule::Main();
    const int rc = QApplication::exec();

    // Done while app still exists, not after its destructor.
    korrin::Prompts::Install(nullptr);
    return rc;
}
