/*
 * Checks the About box: its texts and version list, the ways to close it, and how it finds and
 * starts a system information viewer. The fixture points the settings store at a file in a
 * temporary folder, replaces the function that starts programs with one that only notes the name,
 * and captures message boxes. A test writes settings, calls the box and then looks at the noted
 * programs and messages. Both replacements are static, so they must be set before the box is used
 * and put back after each test.
 */
#include "TestSupport.h"
#include "core/SystemSettingsStore.h"
#include "shell/VersionHistory.h"
#include "shell/ui/frmAbout.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>

using namespace korrin;

namespace {

// Without a viewer the box tells what the program knows of the system.
bool toldTheSystem(const PromptRecord& r)
{
    // Only the fixed beginning and the Qt line are compared, because the rest of the text depends
    // on the machine.
    return r.title == QStringLiteral("System Information") && r.text.startsWith(QStringLiteral("Operating system: "))
        && r.text.contains(QStringLiteral("\r\nQt: ")) && r.icon == MsgIcon::Information;
}

class AboutBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The file does not exist until store writes to it, so a test that stores nothing runs
        // without any settings.
        ini = dir.filePath(QStringLiteral("system.ini"));
        SystemSettingsStore::SetLocation(ini);
        // Nothing is really started. The program is noted even when the start is made to fail, so
        // a test can tell a failed start from one that was never tried.
        frmAbout::SetProgramStarter([this](const QString& program) {
            started << program;
            return startSucceeds;
        });
    }
    void TearDown() override
    {
        // The starter captures this fixture, so leaving it in place would let a later box call
        // into a destroyed object.
        SystemSettingsStore::SetLocation(QString());
        frmAbout::SetProgramStarter(nullptr);
    }

    void store(const QString& key, const QVariant& value)
    {
        // QSettings writes its changes at the latest when it is destroyed at the end of this
        // function, so the box reads the new value from the file afterwards.
        QSettings settings(ini, QSettings::IniFormat);
        settings.setValue(key, value);
    }

    QTemporaryDir dir;
    QString ini;
    // Filled in order and never cleared within a test, like the message records, so the counts in
    // a test add up over its steps.
    QStringList started;
    // What the replaced starter answers. A test sets it to false to play a viewer that cannot be
    // started.
    bool startSucceeds = true;
    test::PromptScope prompts;
};

} // namespace

// The list runs from the oldest version to the newest, and the box opens with the newest selected.
// Selecting another row must exchange the notes.
TEST_F(AboutBoxTest, OpensWithTitleVersionAndAllVersionsAndShowsTheSelectedNotes)
{
    frmAbout box;
    EXPECT_EQ(box.windowTitle(), QStringLiteral("About Korrin"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblTitle"))->text(), QStringLiteral("Korrin"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblVersion"))->text(), QStringLiteral("Version 4.0.0"));
    EXPECT_EQ(box.findChild<QLabel*>(QStringLiteral("lblDescription"))->text(), QStringLiteral("Features of version:"));
    EXPECT_EQ(box.findChild<QPushButton*>(QStringLiteral("cmdSysInfo"))->text(), QStringLiteral("&System Info..."));

    auto* list = box.findChild<QListWidget*>(QStringLiteral("lstVersion"));
    auto* news = box.findChild<QTextEdit*>(QStringLiteral("rtbNews"));
    ASSERT_TRUE(list && news);
    const QStringList names{"Basic", "1.0.0", "1.0.1", "1.0.2", "1.0.3", "1.0.4", "1.0.5", "1.0.6", "1.0.7",
                            "1.0.8", "1.0.9", "1.0.10", "1.0.11", "1.0.12", "1.0.13", "2.0.0", "2.0.1", "2.0.2",
                            "2.0.3", "2.0.4", "2.0.5", "2.0.6", "2.0.7", "2.0.8", "3.0.0", "3.0.1", "3.0.2",
                            "3.0.3", "3.0.4", "3.5.0", "3.5.1", "3.5.2", "3.5.3", "3.6.0", "3.6.1", "3.6.2",
                            "3.6.3", "3.6.4", "3.6.5", "3.7.0", "3.7.1", "3.7.2", "4.0.0"};
    // Fatal, because the loops below read rows 0 to 42 and would run out of range in a shorter
    // list.
    ASSERT_EQ(list->count(), 43);
    ASSERT_EQ(box.VersionCount(), 43);
    for (int i = 0; i < 43; ++i) {
        EXPECT_EQ(list->item(i)->text(), names.at(i));
        EXPECT_EQ(box.Version(i).name, names.at(i));
        // Every notes text is lines ended by CR LF.
        EXPECT_TRUE(box.Version(i).notes.endsWith(QStringLiteral("\r\n"))) << i;
        // Finds a line feed with some other character before it than a carriage return.
        EXPECT_FALSE(box.Version(i).notes.contains(QRegularExpression(QStringLiteral("[^\r]\n")))) << i;
    }
    // The last of the 43 rows, which is 4.0.0.
    EXPECT_EQ(list->currentRow(), 42);
    EXPECT_TRUE(news->toPlainText().contains(QStringLiteral("NuSMV")));
    // The notes say what is true: the bundled checker is installed, and
    // smart play-out starts the chosen checker; no line is a doubled bullet.
    EXPECT_TRUE(news->toPlainText().contains(QStringLiteral("korrin-smv is installed beside Korrin")));
    EXPECT_TRUE(news->toPlainText().contains(QStringLiteral("smart play-out starts the chosen checker")));
    EXPECT_FALSE(news->toPlainText().contains(QStringLiteral("does not start a model checker")));
    EXPECT_FALSE(news->toPlainText().contains(QStringLiteral("is supported and installed")));
    for (int i = 0; i < 43; ++i) {
        EXPECT_FALSE(box.Version(i).notes.contains(QStringLiteral("- -"))) << i;
        // No note is broken over lines by hand (the box wraps to its width).
        for (const QString& line : box.Version(i).notes.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
            EXPECT_TRUE(line.trimmed().startsWith(QLatin1Char('-'))) << i << ": " << line.toStdString();
    }

    // Changing the row in code goes through the same selection change as a click, so the notes
    // must follow.
    list->setCurrentRow(0);
    EXPECT_EQ(box.Version(0).notes,
              QStringLiteral("- Basic Play In capabilities\r\n- Basic Chart Tracing\r\n- Save & Load Spec files\r\n"));
    // The text box gives its paragraphs back separated by a plain line feed, so the CR LF pairs of
    // the stored notes do not appear here.
    EXPECT_EQ(news->toPlainText(),
              QStringLiteral("- Basic Play In capabilities\n- Basic Chart Tracing\n- Save & Load Spec files\n"));
}

TEST_F(AboutBoxTest, EnterEscapeAndOkCloseTheBox)
{
    // The 0 stands for no key: that round clicks the OK button instead. Every round opens a box of
    // its own, since the one before is closed.
    for (int key : {int(Qt::Key_Return), int(Qt::Key_Escape), 0}) {
        frmAbout box;
        box.show();
        if (key)
            QTest::keyClick(&box, static_cast<Qt::Key>(key));
        else
            box.findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
        EXPECT_FALSE(box.isVisible()) << key;
    }
}

// Goes through the search in order. A program path in the settings comes first, then a folder that
// must contain MSINFO32.EXE, and last the message with what the program knows itself. Each step
// adds to the settings of the step before.
TEST_F(AboutBoxTest, SystemInfoStartsTheViewerTheSettingsName)
{
    // Neither value: what the program knows, nothing started.
    frmAbout box;
    box.StartSysInfo();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(toldTheSystem(prompts->Last())) << prompts->Last().text.toStdString();
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::Ok);
    EXPECT_TRUE(started.isEmpty());

    // Only the folder, without the viewer in it: the same message.
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools Location/MSINFO"), dir.path());
    box.StartSysInfo();
    EXPECT_EQ(prompts->Records().size(), 2u);
    EXPECT_TRUE(started.isEmpty());

    // The viewer in that folder: started, no message.
    QFile viewer(dir.filePath(QStringLiteral("MSINFO32.EXE")));
    // An empty file is enough, since the viewer only has to exist in the folder and is never run
    // here.
    ASSERT_TRUE(viewer.open(QIODevice::WriteOnly));
    viewer.close();
    box.StartSysInfo();
    EXPECT_EQ(prompts->Records().size(), 2u);
    ASSERT_EQ(started.size(), 1);
    // Cleaning both paths evens out doubled or mixed separators between the folder and the file
    // name.
    EXPECT_EQ(QDir::cleanPath(started.at(0)), QDir::cleanPath(viewer.fileName()));

    // The first value wins over the folder; a failing start gives what the
    // program knows.
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH"),
          QStringLiteral("/opt/viewer"));
    startSucceeds = false;
    box.StartSysInfo();
    // The value is given to the starter just as it is stored, although the test creates no file at
    // that path.
    EXPECT_EQ(started.last(), QStringLiteral("/opt/viewer"));
    EXPECT_EQ(prompts->Records().size(), 3u);
    EXPECT_TRUE(toldTheSystem(prompts->Last())) << prompts->Last().text.toStdString();
    EXPECT_EQ(started.size(), 2); // the folder was not tried after the first value
}

// Has a stored viewer path and yet no starter, so the box must fall back to the message instead of
// calling an empty function.
TEST_F(AboutBoxTest, WithoutAStartingFacilityEveryPathEndsInTheMessage)
{
    frmAbout::SetProgramStarter(nullptr);
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/Microsoft/Shared Tools/MSINFO/PATH"), QStringLiteral("/bin/true"));
    frmAbout box;
    box.StartSysInfo();
    ASSERT_EQ(prompts->Records().size(), 1u);
    EXPECT_TRUE(toldTheSystem(prompts->Last())) << prompts->Last().text.toStdString();
}

TEST_F(AboutBoxTest, GetKeyValueReadsTextValuesOnly)
{
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/A/Text"), QStringLiteral("abc"));
    // Two entries keep this a list when it is read back, so it is not a text value and must be
    // refused.
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/A/List"), QStringList{QStringLiteral("x"), QStringLiteral("y")});
    // A text of 1024 characters is already too long to be returned.
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/A/Long"), QString(1024, QLatin1Char('x')));
    store(QStringLiteral("HKEY_LOCAL_MACHINE/SOFTWARE/A/Nul"), QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"));
    QString value = QStringLiteral("old");
    // The key is given with backslashes and still finds the value stored under a path with
    // slashes.
    EXPECT_TRUE(frmAbout::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\A"),
                                      QStringLiteral("Text"), value));
    EXPECT_EQ(value, QStringLiteral("abc"));
    for (const char* name : {"List", "Long", "Missing"}) {
        // Reset before each name, so an empty value afterwards shows that the failed read cleared
        // it and did not just leave it alone.
        value = QStringLiteral("old");
        EXPECT_FALSE(frmAbout::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\A"),
                                           QLatin1String(name), value))
            << name;
        EXPECT_TRUE(value.isEmpty()) << name;
    }
    // The same key and name under another root must not find the value stored for
    // HKEY_LOCAL_MACHINE.
    EXPECT_FALSE(frmAbout::GetKeyValue(QStringLiteral("HKEY_CURRENT_USER"), QStringLiteral("SOFTWARE\\A"),
                                       QStringLiteral("Text"), value));
    // A value with a NUL inside (if the store keeps it) reads up to the NUL.
    if (frmAbout::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\A"),
                              QStringLiteral("Nul"), value)) {
        EXPECT_EQ(value, QStringLiteral("ab"));
    }

    // No store file at all.
    SystemSettingsStore::SetLocation(dir.filePath(QStringLiteral("none.ini")));
    EXPECT_FALSE(frmAbout::GetKeyValue(QStringLiteral("HKEY_LOCAL_MACHINE"), QStringLiteral("SOFTWARE\\A"),
                                       QStringLiteral("Text"), value));
}
