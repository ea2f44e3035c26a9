#include "PromptService.h"
#include "QtPrompts.h"
#include "core/Singletons.h"
#include "shell/ui/MainModule.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korrin"));
    korrin::Prompts::Install(std::make_unique<korrin::QtPrompts>());

    korrin::MainModule::Main();
    const int rc = QApplication::exec();

    // The main window releases the managers as it closes; this catches an
    // exit that bypassed it.
    korrin::Singletons::Release();
    korrin::Prompts::Install(nullptr);
    return rc;
}
