// The hand-written Handset telephone panel: loaded by its registered name,
// and its form built directly with a recording sound player and a test
// clock for the ring sounds and the Clr key's press timing.
#include "PanelFixture.h"

#include "PanelShared.h"
#include "SoundPlayer.h"
#include "frmPhone.h"

#include <QLabel>
#include <QPushButton>
#include <QTemporaryDir>

namespace panel_test {
namespace {

// The display's first line as it stands after loading: the left gauge at level 3, thirty blanks
// and the right gauge at level 4. The levels are the start values of properties 2 and 1 of object
// 2.
const QString kTimeLine = QStringLiteral("||| ") + QString(30, QLatin1Char(' ')) + QStringLiteral("----");

class HandsetPanel : public PanelFixture {
protected:
    HandsetPanel()
        : PanelFixture("Handset.clsUserApp", "frmPhone")
    {
    }
    QString DisplayText() { return Child<QLabel>("framDisp", "lblDisplay")->text(); }
};

TEST_F(HandsetPanel, TheDescriptionFileLiesBesideThePluginWithTheRingSounds)
{
    const QDomElement root = DescriptionRoot("AppPhone.xml");
    // The lists stand in object order, so the first belongs to object 1. Objects 2 and 12 have six
    // properties, the others one.
    const std::vector<std::vector<int>> properties = {{1}, {1, 2, 3, 4, 5, 6}, {1}, {1}, {1}, {1}, {1}, {1},
                                                      {1}, {1}, {1}, {1, 2, 3, 4, 5, 6}};
    ASSERT_NO_FATAL_FAILURE(ExpectObjectProperties(root, properties));
    EXPECT_EQ(ImplementedFunctionNames(root), (std::vector<std::string>{"AddDigit", "ClrDigit", "PowerOf", "+"}));
    const QDir plugins(QStringLiteral(KORRIN_TEST_PLUGIN_DIR));
    // A plain PCM WAV header takes 44 bytes, so a larger file holds more than a bare header.
    EXPECT_TRUE(QFileInfo(plugins.filePath("ringin.wav")).size() > 44);
    EXPECT_TRUE(QFileInfo(plugins.filePath("ringout.wav")).size() > 44);
}

TEST_F(HandsetPanel, ValuesAfterLoadAndTheirSettersAndFailures)
{
    // The rows run in order on one panel, so a value before is what an earlier row left there.
    // Words are matched by exact case: number falls back to Off and open to Close. Refused numbers
    // keep the old value. Several objects accept any set shown here and still read N/A, and
    // properties 1 and 2 of object 12 accept a text but read back empty.
    const PropertyCase cases[] = {
        {1, 1, "0", "3", true, "3"},
        {1, 1, "3", "x", false, "3"},
        {1, 2, "", nullptr, true, ""},
        {2, 1, "4", "2", true, "2"},
        {2, 2, "3", "7", true, "7"}, // stored although not shown
        {2, 2, "7", "99999", false, "7"},
        {2, 3, "17/5/01 12:34", "9:00", true, "9:00"},
        {2, 4, "", "0521", true, "0521"},
        {2, 5, "White", "Blue", true, "Blue"},
        {2, 6, "Time", "Number", true, "Number"},
        {2, 6, "Number", "number", true, "Off"},
        {2, 7, "", "x", true, ""},
        {3, 1, "Close", "Open", true, "Open"},
        {3, 1, "Open", "open", true, "Close"},
        {4, 1, "Close", "Open", true, "Open"},
        {5, 1, "Silent", "Ring", true, "Silent"},
        {12, 1, "", "note", true, ""},
        {12, 2, "", "note", true, ""},
        {12, 3, "4", "12", true, "12"},
        {12, 4, "3", "1.5", true, "2"},
        {12, 4, "2", "", false, "2"},
        {12, 5, "17/5/01 12:34", "x", true, "x"},
        {12, 6, "", "y", true, "y"},
        {6, 1, "N/A", "Click", true, "N/A"},
        {9, 1, "N/A", nullptr, true, "N/A"},
        {11, 1, "N/A", nullptr, true, "N/A"},
        {13, 1, "N/A", "x", true, "N/A"},
    };
    ExpectProperties(cases);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HandsetPanel, TheDisplaysTwoLinesAndModes)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->windowTitle(), "Korrin - Cell Phone");
    EXPECT_EQ(panel->size(), QSize(2385 / 15, 8145 / 15));
    // The second line follows property 6: Time shows property 3 and Number shows property 4. Both
    // lines are joined by a carriage return and a line feed.
    EXPECT_EQ(DisplayText(), kTimeLine + "\r\n17/5/01 12:34");
    QLabel* display = Child<QLabel>("framDisp", "lblDisplay");
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(255, 255, 255));

    ASSERT_TRUE(Set(2, 4, "0521"));
    ASSERT_TRUE(Set(2, 6, "Number"));
    EXPECT_EQ(DisplayText(), kTimeLine + "\r\n0521");
    ASSERT_TRUE(Set(2, 5, "Green"));
    ASSERT_TRUE(Set(2, 6, "Off"));
    EXPECT_EQ(DisplayText(), "");
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(0, 255, 0)); // painted all the same
    // Colour names are matched by exact case too, and a name that is not known paints white. That
    // is why green in small letters undoes the Green set before.
    ASSERT_TRUE(Set(2, 5, "green"));
    EXPECT_EQ(display->palette().color(QPalette::Window), QColor(255, 255, 255));

    // The gauge texts for every level, and outside 0 to 4.
    const QString blanks(30, QLatin1Char(' '));
    struct Gauge {
        int left, right;
        QString line;
    };
    // The left gauge fills from the left and the right gauge from the right, each four characters
    // wide. Level 0 on the left is the exception: an X and two blanks, so that line has 37
    // characters instead of 38. A level outside the range adds nothing at all, which leaves the
    // thirty blanks.
    const Gauge gauges[] = {
        {0, 0, "X  " + blanks + "    "},  {1, 1, "|   " + blanks + "   -"}, {2, 2, "||  " + blanks + "  --"},
        {3, 3, "||| " + blanks + " ---"}, {4, 4, "||||" + blanks + "----"}, {5, -1, blanks},
    };
    for (const Gauge& g : gauges)
        EXPECT_EQ(handset::frmPhone::GaugeLine(g.left, g.right), g.line) << g.left << " " << g.right;
    // The mode was Off, so it has to go back to Time before the gauges can be read. Property 2
    // drives the left gauge and property 1 the right one: 0 gives the X, 1 gives a single dash.
    ASSERT_TRUE(Set(2, 6, "Time"));
    ASSERT_TRUE(Set(2, 2, "0"));
    ASSERT_TRUE(Set(2, 1, "1"));
    EXPECT_EQ(DisplayText(), "X  " + blanks + "   -\r\n17/5/01 12:34");
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HandsetPanel, CoverAndAntennaMoveAndReport)
{
    ASSERT_TRUE(Show());
    QWidget* cover = Child("picCover");
    QWidget* antenna = Child("picAntene");
    QWidget* logo = Child("picCover", "lblLogo");
    ASSERT_TRUE(cover && antenna && logo);
    EXPECT_EQ(cover->geometry().top(), 2520 / 15);
    EXPECT_TRUE(logo->isVisible());
    // Control positions are stated in twips and divided by 15. The lowered antenna starts at 465
    // twips, which is pixel 31, and is 17 pixels high.
    EXPECT_EQ(antenna->geometry(), QRect(1920 / 15, (720 - 255) / 15, 9, 17));

    // A click on the logo reports nothing and leaves the cover closed.
    Click("picCover", Qt::LeftButton, "lblLogo");
    EXPECT_TRUE(host.reports.empty());

    // A click on the cover itself toggles it. It slides from 2520 to 5280 twips, pixel 168 to 352,
    // and the logo is hidden while it is open. The second click brings it back and reports Close.
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(host.reports, (Reports{Changed(3, 1, "Open")}));
    EXPECT_EQ(cover->geometry().top(), 5280 / 15);
    EXPECT_FALSE(logo->isVisible());
    QTest::mouseClick(cover, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(host.reports.back(), Changed(3, 1, "Close"));
    EXPECT_EQ(cover->geometry().top(), 2520 / 15);

    host.reports.clear();
    // Raising the antenna lengthens it from 17 to 50 pixels and moves its top up.
    Click("picAntene");
    EXPECT_EQ(host.reports, (Reports{Changed(4, 1, "Open")}));
    EXPECT_EQ(antenna->geometry().height(), 50);
    EXPECT_EQ(antenna->geometry().top(), -2); // 30 twips above the client area
    EXPECT_EQ(Get(4, 1), "Open");

    struct Case {
        const char* control;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    // The cover is closed and the antenna raised at this point. None of these clicks may change
    // that, and the reads after the loop check it.
    const Case cases[] = {
        {"picCover", Qt::LeftButton, true, {Clicked(3)}},
        {"picCover", Qt::RightButton, false, {RightClicked(3)}},
        {"picAntene", Qt::LeftButton, true, {Clicked(4)}},
        {"picAntene", Qt::RightButton, false, {RightClicked(4)}},
    };
    for (const Case& c : cases) {
        InfoMode(c.info);
        host.reports.clear();
        QTest::mouseClick(Child(c.control), c.button, {}, QPoint(3, 3));
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << c.button << " " << c.info;
    }
    EXPECT_EQ(Get(3, 1), "Close"); // info mode and right clicks move nothing
    EXPECT_EQ(Get(4, 1), "Open");

    // Set by the program: no report.
    host.reports.clear();
    // The controls have to move just as they do for a click, since the same state is reached by
    // another path. The report is the one difference.
    ASSERT_TRUE(Set(3, 1, "Open"));
    EXPECT_EQ(cover->geometry().top(), 5280 / 15);
    ASSERT_TRUE(Set(4, 1, "Close"));
    EXPECT_EQ(antenna->geometry().height(), 17);
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HandsetPanel, KeysAndPicturesReport)
{
    ASSERT_TRUE(Show());
    ASSERT_TRUE(Set(3, 1, "Open")); // the keys lie under the closed cover
    struct Case {
        const char* control;
        const char* inner;
        Qt::MouseButton button;
        bool info;
        Reports expected;
    };
    // The controls differ in how they take the mouse. Send reports a right click, while End, the
    // star and the digits ignore it and Clr counts it as a press. The display, the speaker and the
    // chip report Clicked for a left click even outside info mode. The labels on the speaker and
    // the chip take the click themselves, so nothing is reported.
    const Case cases[] = {
        {"cmdKey_7", nullptr, Qt::LeftButton, false, {Changed(1, 1, "7")}},
        {"cmdKey_7", nullptr, Qt::LeftButton, true, {Clicked(1)}},
        {"cmdKey_0", nullptr, Qt::RightButton, false, {}},
        {"cmdSend", nullptr, Qt::LeftButton, false, {Changed(6, 1, "Click")}},
        {"cmdSend", nullptr, Qt::RightButton, false, {RightClicked(6)}},
        {"cmdSend", nullptr, Qt::RightButton, true, {RightClicked(6)}},
        {"cmdEnd", nullptr, Qt::LeftButton, false, {Changed(7, 1, "Click")}},
        {"cmdEnd", nullptr, Qt::RightButton, false, {}},
        {"cmdPower", nullptr, Qt::LeftButton, true, {Clicked(8)}},
        {"cmdPound", nullptr, Qt::LeftButton, false, {Changed(10, 1, "Click")}},
        {"cmdStar", nullptr, Qt::LeftButton, false, {Changed(11, 1, "Click")}},
        {"cmdStar", nullptr, Qt::RightButton, false, {}},
        {"cmdClr", nullptr, Qt::LeftButton, false, {Changed(9, 1, "Click")}},
        {"cmdClr", nullptr, Qt::RightButton, false, {Changed(9, 1, "Click")}},
        {"cmdClr", nullptr, Qt::LeftButton, true, {Clicked(9)}},
        {"framDisp", "lblDisplay", Qt::LeftButton, false, {Clicked(2)}},
        {"framDisp", "lblDisplay", Qt::RightButton, false, {RightClicked(2)}},
        {"picSpkr", nullptr, Qt::LeftButton, false, {Clicked(5)}},
        {"picSpkr", nullptr, Qt::MiddleButton, true, {Clicked(5)}},
        {"picChip", nullptr, Qt::LeftButton, false, {Clicked(12)}},
        {"picChip", nullptr, Qt::RightButton, false, {RightClicked(12)}},
        {"picChip", "Label1", Qt::LeftButton, false, {}},
        {"picSpkr", "lblRing", Qt::LeftButton, false, {}},
    };
    for (const Case& c : cases) {
        // The mode stays set until it is changed, so each row sets its own, and the reports are
        // cleared so that a row sees its own clicks alone.
        InfoMode(c.info);
        host.reports.clear();
        QWidget* target = Child(c.control, c.inner);
        ASSERT_TRUE(target) << c.control;
        QTest::mouseClick(target, c.button, {}, QPoint(2, 2));
        EXPECT_EQ(host.reports, c.expected) << c.control << " " << c.button << " info " << c.info;
    }
    // A digit key tells the host which key was pressed but does not store it. The value is still
    // the 0 from loading, although 7 was clicked.
    EXPECT_EQ(Get(1, 1), "0");
}

TEST_F(HandsetPanel, MarkingPaintsTheControlRed)
{
    ASSERT_TRUE(Show());
    const QColor red(255, 0, 0);
    // The ordinary colour is read from key 1, which is not marked in this test. Object 1 marks the
    // key of its current value, and that is key 0 after loading.
    const QColor normal = Back("cmdKey_1");
    struct Case {
        Integer obj;
        const char* control;
        QColor cleared;
    };
    // Clearing must bring back the control's own colour, which is not the same for all: the
    // antenna returns to black and the chip to its light blue. The speaker, object 5, is left to
    // the test of its fill colour further down.
    const Case cases[] = {
        {1, "cmdKey_0", normal},  {2, "framDisp", normal},     {3, "picCover", normal},
        {4, "picAntene", Qt::black}, {6, "cmdSend", normal},   {7, "cmdEnd", normal},
        {8, "cmdPower", normal},  {9, "cmdClr", normal},       {10, "cmdPound", normal},
        {11, "cmdStar", normal},  {12, "picChip", QColor(192, 255, 255)},
    };
    for (const Case& c : cases) {
        Integer id = c.obj;
        ASSERT_TRUE(CallPlugin([&] { return app->HighlightObject(id); })) << c.control;
        EXPECT_EQ(Back(c.control), red) << c.control;
        ASSERT_TRUE(CallPlugin([&] { return app->ClearObject(id); })) << c.control;
        EXPECT_EQ(Back(c.control), c.cleared) << c.control;
    }
    // Object 1 finds its key through its value. No key belongs to -1, so there is nothing to mark
    // or clear and both calls report failure.
    ASSERT_TRUE(Set(1, 1, "-1"));
    Integer keypad = 1;
    EXPECT_FALSE(CallPlugin([&] { return app->HighlightObject(keypad); }));
    EXPECT_FALSE(CallPlugin([&] { return app->ClearObject(keypad); }));
}

TEST_F(HandsetPanel, PositionsFollowTheControlsAndThereIsNoLayout)
{
    QWidget* panel = Show();
    ASSERT_TRUE(panel);
    const QPoint origin = panel->mapToGlobal(QPoint(0, 0));
    // The plug-in answers in screen twips. Taking off the window's client origin, turned from
    // pixels into twips, gives a position on the form that does not depend on where the window
    // stands.
    auto position = [&](Integer id) {
        Integer obj = id, left = 0, top = 0;
        EXPECT_TRUE(CallPlugin([&] { return app->GetObjectPosition(obj, left, top); }));
        return QPoint(left - origin.x() * 15, top - origin.y() * 15);
    };
    // The position of object 1 is that of the key for its current value, so the value is set first
    // to pick key 8.
    ASSERT_TRUE(Set(1, 1, "8"));
    EXPECT_EQ(position(1), QPoint(360, 2880));
    EXPECT_EQ(position(2), QPoint(195, 1410));
    EXPECT_EQ(position(3), QPoint(90, 2520));
    EXPECT_EQ(position(4), QPoint(1920, 465));
    EXPECT_EQ(position(9), QPoint(1440, 4800));
    EXPECT_EQ(position(12), QPoint(120, 120));
    // Positions are those of the moment: the open cover is found at 5280 and the raised antenna at
    // -30, above the client area.
    ASSERT_TRUE(Set(3, 1, "Open"));
    ASSERT_TRUE(Set(4, 1, "Open"));
    EXPECT_EQ(position(3), QPoint(90, 5280));
    EXPECT_EQ(position(4), QPoint(1920, -30));
    for (Integer id = 0; id <= 13; ++id)
        EXPECT_EQ(Layout(id), (Rect{0, 0, 0, 0})) << id;
    // For a number without an object the call succeeds and leaves left and top alone. The start
    // values 5 and 6 differ from 0, so a position overwritten with zeros would show.
    Integer none = 13, left = 5, top = 6;
    ASSERT_TRUE(CallPlugin([&] { return app->GetObjectPosition(none, left, top); }));
    EXPECT_EQ(left, 5);
    EXPECT_EQ(top, 6);
}

TEST_F(HandsetPanel, ImplementedFunctions)
{
    struct Case {
        const char* name;
        std::vector<std::string> params;
        const char* expected;
    };
    // The digit functions work on texts, not numbers, so leading zeros stay: 0521 loses its last
    // digit and becomes 052. An empty text stays empty, and 12a comes back whole. PowerOf fails
    // for 0 to the power -1, which would be a division by zero. Names are matched by exact case.
    const Case cases[] = {
        {"AddDigit", {"12", "3"}, "123"},
        {"AddDigit", {"", "5"}, "5"},
        {"AddDigit", {"05", "x"}, "05x"},
        {"ClrDigit", {"123"}, "12"},
        {"ClrDigit", {"5"}, ""},
        {"ClrDigit", {""}, ""},
        {"ClrDigit", {"12a"}, "12a"},
        {"ClrDigit", {"0521"}, "052"},
        {"PowerOf", {"2", "10"}, "1024"},
        {"PowerOf", {"0", "-1"}, "FAILED"},
        {"+", {"2", "3"}, "5"},
        {"+", {"x", "3"}, "FAILED"},
        {"-", {"2", "3"}, "Not implemented"},
        {"adddigit", {"1", "2"}, "Not implemented"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Apply(c.name, c.params), c.expected) << c.name << " " << testing::PrintToString(c.params);
}

// The telephone's form built directly, with a player that records.
class RecordingPlayer : public handset::ISoundPlayer {
public:
    explicit RecordingPlayer(std::vector<std::string>& log)
        : m_log(log)
    {
    }
    // The words written here are what the tests compare. The prefix is five characters long, and
    // the folder lookup test cuts it off to get the path back.
    void PlayLoop(const QString& path) override { m_log.push_back("loop " + QFileInfo(path).filePath().toStdString()); }
    void Stop() override { m_log.push_back("stop"); }

private:
    // The log belongs to the test and not to the player, because the form owns the player and the
    // log is still read after the form is gone. It must outlive the form.
    std::vector<std::string>& m_log;
};

class HandsetForm : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // The host is put into the shared state before the form is built on it, and the form then
        // receives the player and the folder in which it looks for the ring sounds.
        shared.MyEngine = &host;
        form = std::make_unique<handset::frmPhone>(shared, std::make_unique<RecordingPlayer>(sounds), folder.path());
        form->ClrPresses().SetClock([this] { return now; });
    }
    // Creates a small file in the form's sound folder. Its content is no playable sound, which is
    // enough because the recording player notes the path and does not open it.
    void Touch(const QString& name)
    {
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
    }
    QLabel* Ring() { return form->findChild<QLabel*>(QStringLiteral("lblRing")); }

    QTemporaryDir folder;
    RecordingHost host;
    korrin::panel::PanelShared shared;
    std::vector<std::string> sounds;
    qint64 now = 0;
    // Declared last so that it is destroyed first. When the form goes, its player may still write
    // to the log, so the log, the shared state and the host have to be alive then.
    std::unique_ptr<handset::frmPhone> form;
};

TEST_F(HandsetForm, TheSpeakerRingsInAndOutAndFallsSilent)
{
    // The form already exists when these files appear, so the test also shows that a sound is
    // looked up when the value is set and not when the form is built.
    Touch("ringin.wav");
    Touch("ringout.wav");
    const std::string in = "loop " + QDir(folder.path()).filePath("ringin.wav").toStdString();
    const std::string out = "loop " + QDir(folder.path()).filePath("ringout.wav").toStdString();
    EXPECT_EQ(sounds, (std::vector<std::string>{"stop"})); // loading starts silent
    form->show();
    struct Step {
        const char* value;
        std::string sound;
        bool label;
        const char* read;
    };
    // Each set must lead to exactly one call of the player. Going from In to Out starts the new
    // loop without a stop in between, and the unknown word Ring counts as Silent: sound off, label
    // hidden.
    const Step steps[] = {
        {"In", in, true, "In"},
        {"In", in, true, "In"}, // set again, the sound starts again
        {"Out", out, true, "Out"},
        {"Silent", "stop", false, "Silent"},
        {"Out", out, true, "Out"},
        {"Ring", "stop", false, "Silent"},
    };
    for (const Step& s : steps) {
        sounds.clear();
        form->SetGUIObject(5, 1, QString::fromLatin1(s.value));
        EXPECT_EQ(sounds, (std::vector<std::string>{s.sound})) << s.value;
        EXPECT_EQ(Ring()->isVisible(), s.label) << s.value;
        EXPECT_EQ(form->GetGUIValue(5, 1), s.read);
    }
    // Unloading while it rings ends the sound.
    form->SetGUIObject(5, 1, QStringLiteral("In"));
    sounds.clear();
    // Destroying the form must stop the loop by itself, without a set to Silent before it.
    form.reset();
    EXPECT_EQ(sounds, (std::vector<std::string>{"stop"}));
    EXPECT_TRUE(host.reports.empty());
}

TEST_F(HandsetForm, ARingSoundIsLookedUpBesideThePluginThenInTheCurrentFolder)
{
    QTemporaryDir current;
    ASSERT_TRUE(current.isValid());
    // The current folder belongs to the whole process, so it is remembered here and put back
    // before the recorded sounds are judged. Later tests would otherwise run in a folder that is
    // removed when this test ends.
    const QString previous = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(current.path()));
    {
        // An empty file is enough, since the lookup asks for its presence. It is made in the
        // current folder alone, so the search beside the plug-in has to miss first.
        QFile file(QDir(current.path()).filePath("ringout.wav"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    sounds.clear();
    form->SetGUIObject(5, 1, QStringLiteral("Out"));
    form->SetGUIObject(5, 1, QStringLiteral("In")); // found nowhere: silence
    QDir::setCurrent(previous);
    ASSERT_EQ(sounds.size(), 2u);
    // Temporary folders can be reached through links, and the form may give another spelling of
    // the same path, so both sides are resolved before they are compared.
    EXPECT_EQ(QFileInfo(QString::fromStdString(sounds[0].substr(5))).canonicalFilePath(),
              QFileInfo(QDir(current.path()).filePath("ringout.wav")).canonicalFilePath());
    EXPECT_EQ(sounds[1], "stop");
    // The label follows the value and not the sound: it is on for In although no file was found.
    // The form is not shown in this test, so the label is asked whether it would be visible within
    // it.
    EXPECT_TRUE(Ring()->isVisibleTo(form.get()));
}

TEST_F(HandsetForm, ClrIsALongClickWhenHeldASecondOrLonger)
{
    form->SetGUIObject(3, 1, QStringLiteral("Open"));
    form->show();
    QPushButton* clr = form->findChild<QPushButton*>(QStringLiteral("cmdClr"));
    ASSERT_TRUE(clr);
    struct Case {
        qint64 down, up;
        Qt::MouseButton button;
        const char* press;
    };
    // The time held is what counts. From 10900 to 11100 is 200 and a click, although the full
    // second changes in between. From 5000 to 5999 is 999, still a click, and one more makes it
    // long.
    const Case cases[] = {
        {10900, 11100, Qt::LeftButton, "Click"},  // crosses a second of the clock: still short
        {59000, 61000, Qt::LeftButton, "LongClick"},
        {5000, 5999, Qt::LeftButton, "Click"},
        {5000, 6000, Qt::LeftButton, "LongClick"},
        {7000, 9500, Qt::RightButton, "LongClick"}, // the right button like the left
        {7000, 7100, Qt::RightButton, "Click"},
    };
    for (const Case& c : cases) {
        host.reports.clear();
        now = c.down;
        QTest::mousePress(clr, c.button, {}, QPoint(3, 3));
        now = c.up;
        QTest::mouseRelease(clr, c.button, {}, QPoint(3, 3));
        EXPECT_EQ(host.reports, (Reports{Changed(9, 1, c.press)})) << c.down << "-" << c.up;
    }
    shared.InInfoMode = true;
    host.reports.clear();
    // The clock is set back to 0 here, which does no harm because each press starts its own
    // measurement. In info mode even five seconds give a plain Clicked and no long click.
    now = 0;
    QTest::mousePress(clr, Qt::LeftButton, {}, QPoint(3, 3));
    now = 5000;
    QTest::mouseRelease(clr, Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_EQ(host.reports, (Reports{Clicked(9)}));
}

TEST_F(HandsetForm, MarkingTheSpeakerFillsItRed)
{
    // The speaker is checked through its fill colour rather than through the background of a
    // control, and clearing has to restore exactly the colour read at the start.
    const QColor normal = form->SpeakerFill();
    EXPECT_EQ(normal, QColor(0, 192, 192));
    form->HighlightObject(5);
    EXPECT_EQ(form->SpeakerFill(), QColor(255, 0, 0));
    form->ClearObject(5);
    EXPECT_EQ(form->SpeakerFill(), normal);
}

} // namespace
} // namespace panel_test

namespace panel_test {
namespace {

// The system player: a stand-in program that notes each start, so the loop
// and its end can be seen.
TEST(HandsetSoundPlayer, ThePlayerIsStartedAgainUntilStopped)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString log = QDir(folder.path()).filePath("starts.log");
    const QString program = QDir(folder.path()).filePath("player.sh");
    {
        QFile script(program);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly));
        // The script adds its first argument to the log and ends at once. Each start therefore
        // leaves one line, and the player has to start it again to keep the loop going.
        script.write(QStringLiteral("#!/bin/sh\necho \"$1\" >> '%1'\n").arg(log).toUtf8());
        // The file is closed before it is run, so that its text is on disk and the system does not
        // refuse to execute a file still open for writing. The execute permission is added because
        // a new file does not have it.
        script.close();
        script.setPermissions(script.permissions() | QFileDevice::ExeOwner);
    }
    auto lines = [&] {
        QFile file(log);
        // The log does not exist until the script has run for the first time. An empty list lets
        // the caller go on polling until then.
        if (!file.open(QIODevice::ReadOnly))
            return QStringList();
        return QString::fromUtf8(file.readAll()).split('\n', Qt::SkipEmptyParts);
    };
    {
        handset::QtSoundPlayer player(program);
        player.PlayLoop(QStringLiteral("/sounds/ring in.wav"));
        // One start leaves one line, so three lines prove that the player was started again at
        // least twice. The wait ends as soon as they are there.
        QTRY_VERIFY_WITH_TIMEOUT(lines().size() >= 3, 5000);
        EXPECT_EQ(lines().first(), "/sounds/ring in.wav"); // one argument, blanks and all
        EXPECT_TRUE(player.Playing());
        player.Stop();
        EXPECT_FALSE(player.Playing()); // killed and not started again

        // A player that cannot start ends the loop instead of starting again.
        handset::QtSoundPlayer missing(QDir(folder.path()).filePath("none"));
        missing.PlayLoop(QStringLiteral("x.wav"));
        // A failed start may be noticed only after PlayLoop has returned, so the state is polled
        // instead of read once.
        QTRY_VERIFY_WITH_TIMEOUT(!missing.Playing(), 5000);
    }
}

} // namespace
} // namespace panel_test
