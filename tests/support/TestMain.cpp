// main() of every test executable: a Qt application object for the test
// run, the settings store redirected into a temporary folder so no test
// reads or writes the user's settings, and the scripted prompt service.
#include "PromptService.h"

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
    korrin::Prompts::Install(nullptr);
    return RUN_ALL_TESTS();
}
