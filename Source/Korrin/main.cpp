#include "PromptService.h"
#include "QtPrompts.h"
#include "shell/Singletons.h"
#include "shell/ui/frmMain.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Korrin"));
    korrin::Prompts::Install(std::make_unique<korrin::QtPrompts>());

    int rc = 0;
    {
        korrin::frmMain window;
        window.show();
        rc = QApplication::exec();
    }
    korrin::Singletons::Release();
    korrin::Prompts::Install(nullptr);
    return rc;
}
