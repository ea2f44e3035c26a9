// The description commands, headless: opening a project, saving with the
// form's rectangles, loading in place of the description, merging
// predefined types and loading function libraries; Cancel changes nothing,
// files that cannot be read are reported and change nothing, unsaved
// changes are asked about.
#include "ComposerTestSupport.h"

#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"
#include "application/clsLayout.h"
#include "application/repType.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

namespace korrin::panelcomposer::test {
namespace {

// Runs the description commands against a private copy of the fixture project and checks what they
// leave in the session, on disk and in the record of dialogs. SetUp opens the copied form, and
// compose() then gives the empty description one type and one GUI object. A test queues the
// answers to the coming dialogs in the order they will be asked, calls a command, then reads the
// prompt records, the session and the files. Answers have to be queued before the call, and
// records are cleared between steps whose messages are counted.
class DescriptionCommandsTest : public ::testing::Test {
protected:
    // A failed ASSERT in here makes GoogleTest skip the test body, so no test runs on a project
    // that did not open.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The form is copied because tests rewrite it and try to save over it; the sample project
        // itself stays as it is.
        WriteText(path(QStringLiteral("Dimmer.ui")), ReadText(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui")));
        ASSERT_TRUE(commands.OpenProjectFile(path(QStringLiteral("Dimmer.ui"))));
        // Drops whatever opening the project recorded, so Records()[0] in a test is the first
        // dialog of its own command.
        prompts->Clear();
    }

    // Joins names to the temporary folder without touching the disk, so it serves equally for
    // files that are meant to be missing.
    QString path(const QString& name) const { return dir.filePath(name); }
    // Asked of the session at each call, so the tests do not depend on whether a load refills the
    // application or puts another in its place.
    std::shared_ptr<repApplication> app() const { return session.Application(); }

    // A type and a GUI object bound to btnOn with one property.
    void compose()
    {
        auto type = std::make_shared<repType>();
        type->SetName(QStringLiteral("Button"));
        type->SetKind(type_kind::kEnum);
        type->AddValue(QStringLiteral("Click"));
        // The type becomes number 1, and lookups count from 1: AppType(1) is Button, as
        // GUIObject(1) is On further down.
        app()->AddAppType(type);
        auto on = std::make_shared<repGUIObject>();
        on->SetName(QStringLiteral("On"));
        on->SetEngName(QStringLiteral("btnOn"));
        on->SetEngCtrlIndx(-1);
        on->SetID(1);
        auto press = std::make_shared<repProperty>();
        press->SetID(1);
        press->SetName(QStringLiteral("Press"));
        // The property gets the same type object that was added above. A property left without a
        // type makes SaveXML refuse the whole description.
        press->SetAppType(type);
        on->AddProperty(press);
        // The description now counts as changed. A test that needs a saved state has to call
        // SaveXML first, or a command that replaces the description asks about saving.
        app()->AddGUIObject(on);
    }

    // Collects the titles in the order shown and leaves message boxes out, so a test can check the
    // dialogs apart from the messages.
    QStringList fileDialogTitles()
    {
        QStringList titles;
        for (const PromptRecord& r : prompts->Records())
            if (r.kind == PromptRecord::Kind::OpenFile || r.kind == PromptRecord::Kind::SaveFile
                || r.kind == PromptRecord::Kind::OpenFiles)
                titles << r.title;
        return titles;
    }

    // Declared first and therefore destroyed last: the folder and its files are removed after the
    // commands and the session are gone.
    QTemporaryDir dir;
    PromptScope prompts;
    ComposerSession session;
    // Has to stand after `session`, which it is built from, since members are initialised in the
    // order of declaration.
    DescriptionCommands commands{session};
};

// Layouts are written as 15 units to each pixel of the form. btnOn at x 10, y 10 gives Left 150
// and Top 150, and a Width of 1650 is 110 pixels.
TEST_F(DescriptionCommandsTest, SaveTakesTheRectanglesTheFormNowHas)
{
    compose();
    prompts->EnqueueText(path(QStringLiteral("first.xml")));
    ASSERT_TRUE(commands.SaveXML());
    EXPECT_EQ(fileDialogTitles(), QStringList{"Save Application XML File..."});
    EXPECT_EQ(prompts->Records()[0].extra, "XML Files (*.xml)|*.xml");
    EXPECT_EQ(session.DescriptionPath(), path(QStringLiteral("first.xml")));
    EXPECT_FALSE(session.IsModified());
    EXPECT_TRUE(ReadText(path(QStringLiteral("first.xml")))
                    .contains(QLatin1String("<Layout><Top>150</Top><Left>150</Left><Width>1650</Width>"
                                            "<Height>480</Height></Layout>")));

    // The developer moves btnOn in the designer; the next save writes where
    // it now stands, and a save without changes writes the same file.
    QString ui = ReadText(path(QStringLiteral("Dimmer.ui")));
    // The pattern includes the line break and indentation of Dimmer.ui. If the fixture is laid out
    // differently, nothing is replaced and the check for the new position fails.
    ui.replace(QLatin1String("<x>10</x>\n     <y>10</y>"), QLatin1String("<x>12</x>\n     <y>20</y>"));
    // Just the file on disk changes and the project is not opened again, so SaveXML has to read
    // the form anew to find the move.
    WriteText(path(QStringLiteral("Dimmer.ui")), ui);
    prompts->EnqueueText(path(QStringLiteral("second.xml")));
    ASSERT_TRUE(commands.SaveXML());
    // The dialog starts at the name chosen last.
    EXPECT_EQ(prompts->Last().text, path(QStringLiteral("first.xml")));
    const QString second = ReadText(path(QStringLiteral("second.xml")));
    // The new position is x 12, y 20: 12 * 15 = 180 for Left and 20 * 15 = 300 for Top.
    EXPECT_TRUE(second.contains(QLatin1String("<Top>300</Top><Left>180</Left>"))) << second.toStdString();
    prompts->EnqueueText(path(QStringLiteral("third.xml")));
    ASSERT_TRUE(commands.SaveXML());
    // Comparing whole files also shows that a save leaves nothing behind that would alter the next
    // one.
    EXPECT_EQ(ReadText(path(QStringLiteral("third.xml"))), second);
}

TEST_F(DescriptionCommandsTest, CancelEndsEveryCommandWithNothingChanged)
{
    compose();
    prompts->EnqueueText(path(QStringLiteral("kept.xml")));
    // Saving first gives the session a description path, so the test can tell a path that was kept
    // from one that was never set.
    ASSERT_TRUE(commands.SaveXML());
    const QString before = session.DescriptionText();

    prompts->Clear();
    // These three commands return nothing and share one signature, so a loop over member pointers
    // can call them. SaveXML and OpenProject report success and are called separately below.
    for (auto command : {&DescriptionCommands::LoadXML, &DescriptionCommands::LoadTypes,
                         &DescriptionCommands::LoadFunction}) {
        // One Cancel for each command, as each is expected to stop at its first dialog. The list
        // of titles below confirms five dialogs for five commands, in calling order.
        prompts->EnqueueCancel();
        (commands.*command)();
    }
    prompts->EnqueueCancel();
    EXPECT_FALSE(commands.SaveXML());
    prompts->EnqueueCancel();
    EXPECT_FALSE(commands.OpenProject());
    EXPECT_EQ(fileDialogTitles(), QStringList({"Load Application XML File...", "Load Predefined Types...",
                                               "Load Function Libraries...", "Save Application XML File...",
                                               "Open Panel Project..."}));
    // Only the dialogs were shown.
    EXPECT_TRUE(Messages(*prompts).isEmpty());
    EXPECT_EQ(session.DescriptionText(), before);
    EXPECT_EQ(session.DescriptionPath(), path(QStringLiteral("kept.xml")));
    EXPECT_EQ(session.FormPath(), path(QStringLiteral("Dimmer.ui")));
}

TEST_F(DescriptionCommandsTest, AFileThatCannotBeReadIsReportedAndChangesNothing)
{
    compose();
    prompts->EnqueueText(path(QStringLiteral("mine.xml")));
    ASSERT_TRUE(commands.SaveXML());
    const QString before = session.DescriptionText();
    // The elements are never closed, so the XML parser fails and the reason given includes a line
    // position.
    WriteText(path(QStringLiteral("broken.xml")), QStringLiteral("<Application><Types>"));
    // Well-formed XML, but the type lacks its Description element; the message has to name the
    // missing element in quotes.
    WriteText(path(QStringLiteral("badtype.xml")),
              QStringLiteral("<Application><Types><Type><ID>1</ID><Name>T</Name></Type></Types></Application>"));
    WriteText(path(QStringLiteral("badlib.xml")),
              QStringLiteral("<Function_Library><Implemented_Functions><Implemented_Function><ID>1</ID>"
                             "</Implemented_Function></Implemented_Functions></Function_Library>"));

    // Each case pairs a command with a bad file. `firstLine` is compared whole once %1 holds the
    // native path, while `reason` need only occur somewhere in the message. No step creates
    // missing.xml.
    const struct {
        void (DescriptionCommands::*command)();
        const char* file;
        const char* firstLine;
        const char* reason;
    } cases[] = {
        {&DescriptionCommands::LoadXML, "broken.xml", "The description %1 was not loaded.", "line"},
        {&DescriptionCommands::LoadXML, "badtype.xml", "The description %1 was not loaded.", "\"Description\""},
        {&DescriptionCommands::LoadXML, "missing.xml", "The description %1 was not loaded.", "missing.xml"},
        {&DescriptionCommands::LoadTypes, "badtype.xml", "The predefined types of %1 were not loaded.",
         "\"Description\""},
        {&DescriptionCommands::LoadFunction, "badlib.xml", "The function library %1 was not loaded.", "\"Name\""},
        {&DescriptionCommands::LoadFunction, "broken.xml", "The function library %1 was not loaded.", "line"},
    };
    for (const auto& c : cases) {
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(c.file)));
        (commands.*c.command)();
        const QStringList messages = Messages(*prompts);
        // One box exactly: the description holds data, yet no question about discarding it
        // appears. The file is thus read before anything is asked.
        ASSERT_EQ(messages.size(), 1) << c.file;
        const QStringList lines = messages[0].split(QStringLiteral("\r\n"));
        EXPECT_EQ(lines[0], QString::fromLatin1(c.firstLine).arg(QDir::toNativeSeparators(path(QLatin1String(c.file)))));
        EXPECT_TRUE(messages[0].contains(QLatin1String(c.reason))) << messages[0].toStdString();
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        // `before` was taken ahead of the loop, so a change made by one case would show in the
        // later ones too.
        EXPECT_EQ(session.DescriptionText(), before) << c.file;
        EXPECT_EQ(session.DescriptionPath(), path(QStringLiteral("mine.xml")));
        EXPECT_TRUE(session.Libraries().empty());
    }
}

TEST_F(DescriptionCommandsTest, SaveIsRefusedOverTheFormAndWhenItCannotWrite)
{
    compose();
    const QString form = ReadText(path(QStringLiteral("Dimmer.ui")));
    // Choosing the form's own path would replace the panel with the description, so the save must
    // refuse and leave the form's text as it was.
    prompts->EnqueueText(path(QStringLiteral("Dimmer.ui")));
    EXPECT_FALSE(commands.SaveXML());
    EXPECT_EQ(ReadText(path(QStringLiteral("Dimmer.ui"))), form);
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].contains(QLatin1String("it is the panel's form")));

    prompts->Clear();
    // The folder does not exist, so the file cannot be created.
    prompts->EnqueueText(path(QStringLiteral("no-folder/desc.xml")));
    EXPECT_FALSE(commands.SaveXML());
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String("The description was not saved to ")));
    // The chosen path is taken over only when a save succeeds; after a failure the session still
    // has no path and still counts as modified.
    EXPECT_TRUE(session.DescriptionPath().isEmpty());
    EXPECT_TRUE(session.IsModified());

    // A property without a type: nothing is written, the property is named.
    app()->GUIObject(1)->AppProperty(1)->SetAppType(nullptr);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("typeless.xml")));
    EXPECT_FALSE(commands.SaveXML());
    // The refusal must not leave an empty or partial file behind.
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("typeless.xml"))));
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].endsWith(QLatin1String("The property On.Press has no type.")));
}

TEST_F(DescriptionCommandsTest, LoadAsksBeforeItReplacesTheDescription)
{
    compose();
    prompts->EnqueueText(path(QStringLiteral("a.xml")));
    ASSERT_TRUE(commands.SaveXML());
    const QString saved = session.DescriptionText();
    // Another description: one type, no objects.
    WriteText(path(QStringLiteral("b.xml")),
              QStringLiteral("<Application><Types><Type><ID>4</ID><Name>Other</Name><Description/>"
                             "<Symbolic>True</Symbolic><Kind>String</Kind><Length>5</Length></Type></Types>"
                             "</Application>"));

    // Saved and unchanged: whether to discard the old data; No keeps it.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("b.xml")));
    // The answers are used in order: the file dialog takes the path, then the question takes No.
    prompts->Enqueue(MsgResult::No);
    commands.LoadXML();
    EXPECT_EQ(Messages(*prompts), QStringList{"Load the new application and discard the old data?"});
    // With nothing unsaved the question offers Yes and No. The one about unsaved changes below can
    // also be cancelled.
    EXPECT_EQ(prompts->Last().buttons, MsgButtons::YesNo);
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
    EXPECT_EQ(session.DescriptionText(), saved);

    // Unsaved changes: "Save changes?"; Cancel keeps everything.
    app()->GUIObject(1)->SetName(QStringLiteral("Renamed"));
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("b.xml")));
    prompts->Enqueue(MsgResult::Cancel);
    commands.LoadXML();
    // The question names the file without its folder. A description that was never saved is asked
    // about without a name.
    EXPECT_EQ(Messages(*prompts), QStringList{"Save changes to the description a.xml?"});
    EXPECT_EQ(app()->GUIObject(1)->Name(), "Renamed");

    // Yes saves first, then loads.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("b.xml")));
    // No second path is queued: Yes saves straight to a.xml, the path already known, without
    // another save dialog.
    prompts->Enqueue(MsgResult::Yes);
    commands.LoadXML();
    EXPECT_TRUE(ReadText(path(QStringLiteral("a.xml"))).contains(QLatin1String("<Name>Renamed</Name>")));
    // Loading replaces the description instead of merging: the object On is gone and the file's
    // single type remains.
    EXPECT_EQ(app()->GUIObjects(), 0);
    ASSERT_EQ(app()->AppTypes(), 1);
    // The type keeps the file's number, by which Korrin's charts name it.
    EXPECT_EQ(app()->AppType(1)->ID(), "4");
    EXPECT_EQ(session.DescriptionPath(), path(QStringLiteral("b.xml")));
    EXPECT_FALSE(session.IsModified());

    // An empty description asks nothing; neither does one holding only
    // functions, which the load discards.
    app()->ClearApplication();
    // Makes the emptied description the saved state, so the coming load finds no unsaved changes
    // to ask about.
    session.MarkSaved();
    const QString functionsOnly =
        QStringLiteral("<Application><Implemented_Functions><Implemented_Function><ID>9</ID><Name>F</Name>"
                       "<Description/><ReturnType>T</ReturnType></Implemented_Function></Implemented_Functions>"
                       "</Application>");
    WriteText(path(QStringLiteral("f.xml")), functionsOnly);
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("f.xml")));
    commands.LoadXML();
    prompts->EnqueueText(path(QStringLiteral("b.xml")));
    commands.LoadXML();
    EXPECT_TRUE(Messages(*prompts).isEmpty());
    EXPECT_EQ(app()->ImpFuncs(), 0);
    EXPECT_EQ(app()->AppTypes(), 1);
}

// t1 is taken except for an object whose control the form lacks, t2 breaks off and is skipped
// whole, and t3 is still read after that failure.
TEST_F(DescriptionCommandsTest, PredefinedTypesMergeEachFileThatReadsWhole)
{
    compose();
    WriteText(path(QStringLiteral("t1.xml")),
              QStringLiteral("<Application><Types><Type><ID>8</ID><Name>Level</Name><Description/>"
                             "<Symbolic>True</Symbolic><Kind>Range</Kind><MinValue>0</MinValue><MaxValue>9</MaxValue>"
                             "<Delta>1</Delta></Type></Types><GUI_Objects><GUI_Object><Name>Slider</Name>"
                             "<ENGName>sldLevel</ENGName><Properties><Property><Name>Value</Name><Type>Level</Type>"
                             "</Property></Properties></GUI_Object><GUI_Object><Name>Gone</Name>"
                             "<ENGName>nowhere</ENGName></GUI_Object></GUI_Objects></Application>"));
    WriteText(path(QStringLiteral("t2.xml")), QStringLiteral("<Application><Types><Type>"));
    WriteText(path(QStringLiteral("t3.xml")),
              QStringLiteral("<Application><Types><Type><ID>1</ID><Name>Text</Name><Description/>"
                             "<Symbolic>True</Symbolic><Kind>String</Kind><Length>9</Length></Type></Types>"
                             "</Application>"));
    prompts->EnqueueFiles({path(QStringLiteral("t1.xml")), path(QStringLiteral("t2.xml")),
                           path(QStringLiteral("t3.xml"))});
    commands.LoadTypes();

    QStringList types;
    for (int i = 1; i <= app()->AppTypes(); ++i)
        types << app()->AppType(i)->ID() + QLatin1Char(' ') + app()->AppType(i)->Name();
    // Merged types are numbered on from those held: the files' numbers 8 and 1 become 2 and 3.
    // LoadXML, in contrast, keeps the file's numbers.
    EXPECT_EQ(types, QStringList({"1 Button", "2 Level", "3 Text"}));
    ASSERT_EQ(app()->GUIObjects(), 2);
    const auto slider = app()->GUIObject(2);
    // The type named in the file is resolved to the merged type object itself, not to a copy with
    // the same name.
    EXPECT_EQ(slider->AppProperty(1)->AppType(), app()->AppType(2));
    // t1.xml gives no layout; the value comes from the control sldLevel on the form, 150 / 15 = 10
    // pixels from the left.
    EXPECT_EQ(slider->Layout()->Left(), 150);
    const QStringList messages = Messages(*prompts);
    ASSERT_EQ(messages.size(), 2);
    EXPECT_TRUE(messages[0].startsWith(QLatin1String("GUI object Gone should be matched with")));
    EXPECT_TRUE(messages[1].startsWith(QLatin1String("The predefined types of ")));
    EXPECT_TRUE(messages[1].contains(QLatin1String("t2.xml")));
    // Merging does not make any of the files the description's own, so the path stays empty.
    EXPECT_TRUE(session.DescriptionPath().isEmpty());
}

// The type element of a description file: a String type of that name.
QString stringTypeXml(const QString& name, int length)
{
    // Each type gets ID 1, so files built from several of them repeat the number; merging must not
    // rely on it. The name goes in unescaped and must hold no XML special characters.
    return QStringLiteral("<Type><ID>1</ID><Name>%1</Name><Description/><Symbolic>True</Symbolic><Kind>String</Kind>"
                          "<Length>%2</Length></Type>")
        .arg(name)
        .arg(length);
}

// A type whose name the description (or a type read before it) already has
// is not added again: the type held keeps the name and its definition, a
// property read with the name uses it, and one message names the types
// left out and their files.
TEST_F(DescriptionCommandsTest, PredefinedTypesOfANameAlreadyHeldAreNotAddedAgain)
{
    compose();
    const auto button = app()->AppType(1);
    // Button clashes with the enum type held, while Level is new and comes in with length 6.
    WriteText(path(QStringLiteral("a.xml")),
              QStringLiteral("<Application><Types>%1%2</Types><GUI_Objects><GUI_Object><Name>Slider</Name>"
                             "<ENGName>sldLevel</ENGName><Properties><Property><Name>Value</Name><Type>Button</Type>"
                             "</Property></Properties></GUI_Object></GUI_Objects></Application>")
                  .arg(stringTypeXml(QStringLiteral("Button"), 5), stringTypeXml(QStringLiteral("Level"), 6)));
    // Level now clashes with the one from a.xml, and the second Mode with the first in the same
    // file. The differing lengths 7, 8 and 9 tell which definition was kept.
    WriteText(path(QStringLiteral("b.xml")),
              QStringLiteral("<Application><Types>%1%2%3</Types></Application>")
                  .arg(stringTypeXml(QStringLiteral("Level"), 7), stringTypeXml(QStringLiteral("Mode"), 8),
                       stringTypeXml(QStringLiteral("Mode"), 9)));
    prompts->EnqueueFiles({path(QStringLiteral("a.xml")), path(QStringLiteral("b.xml"))});
    commands.LoadTypes();

    QStringList types;
    for (int i = 1; i <= app()->AppTypes(); ++i)
        types << QStringLiteral("%1 %2 %3")
                     .arg(app()->AppType(i)->ID(), app()->AppType(i)->Name())
                     .arg(app()->AppType(i)->Length());
    // Length 0 belongs to the enum Button, 6 to the Level read first and 8 to the first Mode.
    EXPECT_EQ(types, QStringList({"1 Button 0", "2 Level 6", "3 Mode 8"}));
    EXPECT_EQ(app()->AppType(1), button);
    EXPECT_EQ(button->Kind(), type_kind::kEnum);
    ASSERT_EQ(app()->GUIObjects(), 2);
    const auto slider = app()->GUIObject(2);
    EXPECT_EQ(slider->AppProperty(1)->AppType(), button);
    // The type held is the one a property uses: it cannot be deleted while
    // the new object uses it.
    EXPECT_FALSE(app()->TypeUser(*button).isEmpty());

    ASSERT_EQ(prompts->Records().size(), 2u); // the file dialog, then the message
    const PromptRecord& told = prompts->Last();
    EXPECT_EQ(told.kind, PromptRecord::Kind::MessageBox);
    EXPECT_EQ(told.icon, MsgIcon::Information);
    const QString a = QDir::toNativeSeparators(path(QStringLiteral("a.xml")));
    const QString b = QDir::toNativeSeparators(path(QStringLiteral("b.xml")));
    // The types are listed in reading order, one for each type left out, and no line break follows
    // the last.
    EXPECT_EQ(told.text, QStringLiteral("These types were not added: the description already has a type of the same "
                                        "name, which it keeps.\r\nButton (from %1)\r\nLevel (from %2)\r\n"
                                        "Mode (from %2)")
                             .arg(a, b));

    // A file whose types are all held adds none, and says so again.
    prompts->Clear();
    prompts->EnqueueFiles({path(QStringLiteral("b.xml"))});
    commands.LoadTypes();
    EXPECT_EQ(app()->AppTypes(), 3);
    EXPECT_EQ(Messages(*prompts).size(), 1);
}

// Only the types that would be added count against the description's
// capacity: a full description still takes a file whose types it has.
TEST_F(DescriptionCommandsTest, TypesLeftOutDoNotCountAgainstTheCapacity)
{
    // Fills the description to its limit with T1, T2 and so on. The cases below name T20, so the
    // limit must be at least 20 for that name to be held.
    for (int i = 1; i <= repApplication::kMaxTypes; ++i) {
        auto type = std::make_shared<repType>();
        type->SetName(QStringLiteral("T%1").arg(i));
        type->SetKind(type_kind::kString);
        app()->AddAppType(type);
    }
    struct Case {
        const char* what;
        QStringList names; // the types of the file
        // Refusal concerns the whole file: T3 is held and Extra would be one type too many, so the
        // message is that of a file not loaded and T3 is not reported separately.
        bool refused;      // the file would pass the capacity
    };
    const Case cases[] = {
        {"only names held", {"T1", "T20"}, false},
        {"a name held twice", {"T2", "T2"}, false},
        {"a new name", {"T3", "Extra"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QString types;
        for (const QString& name : c.names)
            types += stringTypeXml(name, 1);
        WriteText(path(QStringLiteral("full.xml")), QStringLiteral("<Application><Types>%1</Types></Application>").arg(types));
        prompts->Clear();
        prompts->EnqueueFiles({path(QStringLiteral("full.xml"))});
        commands.LoadTypes();
        EXPECT_EQ(app()->AppTypes(), repApplication::kMaxTypes);
        const QStringList messages = Messages(*prompts);
        ASSERT_EQ(messages.size(), 1);
        // The two checks exclude each other, so each case must give its own kind of message and
        // not just any.
        EXPECT_EQ(messages[0].startsWith(QLatin1String("The predefined types of ")), c.refused) << messages[0].toStdString();
        EXPECT_EQ(messages[0].startsWith(QLatin1String("These types were not added")), !c.refused);
    }
}

TEST_F(DescriptionCommandsTest, FunctionLibrariesAddTheirFunctionsAndListThemAll)
{
    const QString numberKit = QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../Libraries/FunctionLibs/NumberKit/"
                                             "NumberKit.xml");
    const QString angleKit = QStringLiteral(KORRIN_TEST_DATA_DIR "/../../../Libraries/FunctionLibs/AngleKit/"
                                            "AngleKit.xml");
    prompts->EnqueueFiles({angleKit});
    commands.LoadFunction();
    // The second file does not exist; its failure must not stop NumberKit, chosen in the same
    // dialog, from loading.
    prompts->EnqueueFiles({numberKit, path(QStringLiteral("absent.xml"))});
    commands.LoadFunction();

    ASSERT_EQ(session.Libraries().size(), 2u);
    EXPECT_EQ(session.Libraries()[1]->collSrcFiles[0].PathName, "NumberKit.so");
    // Numbering runs on across libraries: AngleKit's two functions take 1 and 2, so NumberKit's
    // first, PowerOf, becomes 3.
    EXPECT_EQ(app()->impFunc(1)->ID(), 1);
    EXPECT_EQ(app()->impFunc(3)->ID(), 3);
    EXPECT_EQ(app()->impFunc(3)->Name(), "PowerOf");
    const QStringList messages = Messages(*prompts);
    // One list after the first command, then the failure and a list after the second. Each list
    // covers all functions loaded so far, not just the new ones.
    ASSERT_EQ(messages.size(), 3);
    EXPECT_EQ(messages[0], "Currently loaded functions:\r\n1: Sin (Sinus)\r\n2: Cos (Cosinus)\r\n");
    EXPECT_TRUE(messages[1].contains(QLatin1String("absent.xml")));
    EXPECT_TRUE(messages[2].startsWith(QLatin1String("Currently loaded functions:\r\n1: Sin (Sinus)\r\n2: Cos "
                                                     "(Cosinus)\r\n3: PowerOf (PowerOf)\r\n4: + (plus)\r\n")));
    EXPECT_EQ(prompts->Last().icon, MsgIcon::Information);
    EXPECT_TRUE(session.IsModified());
}

TEST_F(DescriptionCommandsTest, OpeningAnotherProjectAsksAboutUnsavedChangesAndStartsEmpty)
{
    compose();
    WriteText(path(QStringLiteral("Other.ui")),
              UiText(WidgetText(QStringLiteral("QLabel"), QStringLiteral("lbl"), 0, 0, 10, 10)));
    // Well-formed XML without a widget, so it parses but yields no form.
    WriteText(path(QStringLiteral("NoForm.ui")), QStringLiteral("<ui/>"));

    // A form that cannot be read is reported before anything is asked.
    prompts->EnqueueText(path(QStringLiteral("NoForm.ui")));
    EXPECT_FALSE(commands.OpenProject());
    ASSERT_EQ(Messages(*prompts).size(), 1);
    EXPECT_TRUE(Messages(*prompts)[0].startsWith(QLatin1String("The panel project ")));
    // The object from compose() is still there, as a failed opening must not empty the
    // description.
    EXPECT_EQ(app()->GUIObjects(), 1);

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("Other.ui")));
    prompts->Enqueue(MsgResult::Cancel);
    EXPECT_FALSE(commands.OpenProject());
    EXPECT_EQ(Messages(*prompts), QStringList{"Save changes to the description?"});
    EXPECT_EQ(session.FormPath(), path(QStringLiteral("Dimmer.ui")));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("Other.ui")));
    // No gives up the unsaved changes and lets the opening go on, where Cancel above stopped it.
    prompts->Enqueue(MsgResult::No);
    EXPECT_TRUE(commands.OpenProject());
    EXPECT_EQ(session.FormPath(), path(QStringLiteral("Other.ui")));
    // The label is the one control; the enclosing Panel widget is not counted.
    EXPECT_EQ(session.Form()->Controls().size(), 1u);
    // Counts cannot be negative, so a sum of 0 means there are neither objects nor types.
    EXPECT_EQ(app()->GUIObjects() + app()->AppTypes(), 0);
    EXPECT_FALSE(session.IsModified());
}

} // namespace
} // namespace korrin::panelcomposer::test
