// main() of every test executable: a Qt application object for the test
// run, the settings store and the program's working folder redirected into
// a temporary folder so no test reads or writes the user's settings or
// writes beside the program, and the scripted prompt service.
#include "PromptService.h"
#include "WorkingFolder.h"

#include <gtest/gtest.h>

#include <QSettings>
#include <QTemporaryDir>

#ifdef KORRIN_TEST_UI
#include <QApplication>
using TestApplication = QApplication;
#else
#include <QGuiApplication>
using TestApplication = QGuiApplication;
#endif

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    TestApplication app(argc, argv);
    QTemporaryDir settingsDir;
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsDir.path());
    korrin::WorkingFolder::SetFolders(settingsDir.path(), settingsDir.path());
    korrin::Prompts::Install(nullptr);
    return RUN_ALL_TESTS();
}
