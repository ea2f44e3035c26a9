#include "PanelComposer/ui/ComposerModule.h"

#include "PromptService.h"
#include "QtPrompts.h"
#include "XmlUtil.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("PanelComposer"));
    korrin::Prompts::Install(std::make_unique<korrin::QtPrompts>());

    // A save past the file-size limit fails and says so rather than ending
    // the tool.
    korrin::xml::IgnoreFileSizeSignal();
    korrin::panelcomposer::ComposerModule::Main();
    const int rc = QApplication::exec();

    korrin::Prompts::Install(nullptr);
    return rc;
}
