// "Generate code" headless: the fixture project's generated files compared
// with the golden ones beside it, a second run that changes nothing, the
// developer's code (stub bodies, code outside the marker lines) kept when
// the description changed, and the refusals that leave every file as it
// was.
#include "ComposerTestSupport.h"

#include "ComposerShared/CppText.h"
#include "ComposerShared/MarkedFile.h"
#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"
#include "PanelComposer/FuncLib.h"
#include "PanelComposer/repGUIObject.h"
#include "PanelComposer/repImpFunc.h"
#include "PanelComposer/repProperty.h"
#include "application/repType.h"

#include <QDirIterator>
#include <QFileInfo>
#include <QTemporaryDir>

#include <functional>
#include <map>
#include <optional>

#include <sys/stat.h>

namespace korrin::panelcomposer::test {
namespace {

namespace CppText = composer::CppText;
using composer::MarkedFile;

// The file's number in its file system: a file replaced gets a new one.
ino_t fileNumber(const QString& path)
{
    // The struct keyword is needed because the function stat hides the type of the same name. The
    // braces zero the fields, so a path that cannot be read gives 0 besides the failed
    // expectation, not a random number.
    struct stat info {};
    EXPECT_EQ(stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
    return info.st_ino;
}

// The generated files of the fixture project Dimmer.
const QStringList kGenerated = {"Dimmer_engine.h", "Dimmer_engine.cpp", "clsUserApp.h",       "clsUserApp.cpp",
                                "clsImpFuncs.h",   "clsImpFuncs.cpp",   "Dimmer_factory.cpp", "engine_sources.cmake"};

// Each test gets its own temporary folder with copies of the fixture's inputs, so it may edit,
// delete or generate files there without touching the golden ones. The helpers drive the same
// command objects the tests use, and queue the answers to prompts before the call that asks for
// them.
class EngineCodeTest : public ::testing::Test {
protected:
    // WhatStandsInTheWayIsReportedAndNoFileChanges also calls this by hand for each of its cases,
    // so it must stay repeatable: it writes the four inputs again and leaves other files in the
    // folder alone.
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        for (const char* name : {"Dimmer.ui", "appDimmer.xml", "LevelFuncs.xml", "LevelFuncs.cpp"})
            WriteText(path(QLatin1String(name)), ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(name)));
    }

    QString path(const QString& name) const { return dir.filePath(name); }
    // Asks the session on each call instead of keeping the pointer, so the helpers built on it
    // work on the description loaded at that moment.
    std::shared_ptr<repApplication> app() const { return session.Application(); }

    // Opens the copied fixture project, loads its function library and its
    // description, as the developer does through the menus.
    void openFixture()
    {
        // The order matters: the project names the folder and form, the function library comes
        // next, and the description is loaded last, when the controls and functions it refers to
        // are there.
        ASSERT_TRUE(descriptions.OpenProjectFile(path(QStringLiteral("Dimmer.ui"))));
        prompts->EnqueueFiles({path(QStringLiteral("LevelFuncs.xml"))});
        descriptions.LoadFunction();
        prompts->EnqueueText(path(QStringLiteral("appDimmer.xml")));
        prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
        descriptions.LoadXML();
        // The count shows that the description was really read.
        // TheDevelopersCodeSurvivesARegenerationAfterTheDescriptionChanged relies on it too, when
        // it gives its added object the number 8.
        ASSERT_EQ(app()->GUIObjects(), 7);
        ASSERT_EQ(session.DescriptionPath(), path(QStringLiteral("appDimmer.xml")));
        // Drops the prompts of loading; generate() expects no message at all and would otherwise
        // count these.
        prompts->Clear();
    }

    // Every file of the project folder by name, with its text.
    std::map<QString, QString> folderTexts() const
    {
        // Comparing two of these maps compares names as well as texts, so a file added or removed
        // shows up just as a changed one does. Subfolders are not looked into.
        std::map<QString, QString> texts;
        for (const QFileInfo& info : QDir(dir.path()).entryInfoList(QDir::Files))
            texts[info.fileName()] = ReadText(info.filePath());
        return texts;
    }

    // Generates and expects no message at all.
    void generate()
    {
        // The messages are put into the failure text because a refused generation gives its reason
        // there; the bare false would not tell why.
        ASSERT_TRUE(code.GenerateCode()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
    }

    // Generation is refused with a warning holding `reason`, and the
    // folder is as it was.
    void expectRefused(const QString& reason)
    {
        // The snapshot is taken after the caller has made its change and just before generation,
        // so only what generation itself writes can make a difference.
        const auto before = folderTexts();
        // Without this, messages left from earlier steps would spoil the check below that exactly
        // one was shown.
        prompts->Clear();
        EXPECT_FALSE(code.GenerateCode());
        const QStringList shown = Messages(*prompts);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.first().startsWith(QLatin1String("The code was not generated.\r\n")))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(reason)) << shown.first().toStdString();
        // Catches a partial run as well: a problem noticed only after some of the files had been
        // written would leave the folder different.
        EXPECT_EQ(folderTexts(), before);
    }

    // Property 1 of GUI object i.
    std::shared_ptr<repProperty> property(int i) const { return app()->GUIObject(i)->AppProperty(1); }

    // The order of these members matters. The session is built before the two command objects that
    // are handed it, and descriptions before code, which takes both. Destruction runs backwards,
    // so the folder is removed last.
    QTemporaryDir dir;
    PromptScope prompts;
    ComposerSession session;
    DescriptionCommands descriptions{session};
    CodeCommands code{session, descriptions};
};

TEST_F(EngineCodeTest, TheFixtureProjectsGeneratedFilesAreTheGoldenOnesAndASecondRunChangesNothing)
{
    openFixture();
    generate();
    // CMakeLists.txt is not in this list, since it follows a rule of its own;
    // TheProjectFileIsWrittenOnlyIntoAFolderWithoutOne compares it.
    for (const QString& name : kGenerated)
        EXPECT_EQ(ReadText(path(name)), ReadText(FixtureProjectFolder() + QLatin1Char('/') + name))
            << name.toStdString();
    EXPECT_TRUE(code.LastResult().startsWith(QLatin1String("Generated in "))) << code.LastResult().toStdString();

    // Nothing changed: the same texts, and no file is written again (a
    // file written anew is a new file in its folder).
    const auto before = folderTexts();
    // Taken between the two runs, because equal texts alone cannot tell a file left alone from one
    // replaced by the same content.
    std::map<QString, ino_t> files;
    for (const QString& name : kGenerated)
        files[name] = fileNumber(path(name));
    generate();
    EXPECT_EQ(folderTexts(), before);
    for (const QString& name : kGenerated)
        EXPECT_EQ(fileNumber(path(name)), files[name]) << name.toStdString();
    EXPECT_TRUE(code.LastResult().contains(QLatin1String("up to date"))) << code.LastResult().toStdString();
}

// A QCheckBox "chkAuto" added to the copied form, as the developer adds it
// in the designer.
void addCheckBox(const QString& uiPath)
{
    // The closing tag with one blank before it, followed by the resources element, is that of the
    // outermost widget, so the check box becomes a direct child of the form. If the form's text
    // lacked this sequence, replace() would change nothing and the file would be written back as
    // it was.
    QString ui = ReadText(uiPath);
    ui.replace(QLatin1String(" </widget>\n <resources/>"),
               WidgetText(QStringLiteral("QCheckBox"), QStringLiteral("chkAuto"), 10, 172, 120, 16)
                   + QStringLiteral("\n </widget>\n <resources/>"));
    WriteText(uiPath, ui);
}

// The number of lines of `text` that are exactly `line`.
int linesEqualTo(const QString& text, const QString& line)
{
    // Compares whole lines, so a marker quoted inside a longer line does not count, nor does one
    // with blanks after it.
    return static_cast<int>(text.split(QLatin1Char('\n')).count(line));
}

TEST_F(EngineCodeTest, TheDevelopersCodeSurvivesARegenerationAfterTheDescriptionChanged)
{
    openFixture();
    generate();
    const QString enginePath = path(QStringLiteral("Dimmer_engine.cpp"));
    QString engine = ReadText(enginePath);
    // Starts with the very line it replaces, so the new statement lands inside the generated if
    // block. The search for this text after regeneration also proves that the replacement found
    // its place.
    const QString body = QStringLiteral("\t\tif (PropID == id_btnOn_Press) {\n\t\t\tui.btnOn->setDown(false);\n");
    engine.replace(QStringLiteral("\t\tif (PropID == id_btnOn_Press) {\n"), body);
    engine.replace(QStringLiteral("\t// Add initialization code here (called when the form is made)"),
                   QStringLiteral("\tui.lblLevel->setText(QStringLiteral(\"Level 0\"));"));
    // With a note on top, the start marker is no longer the first line of the file. The generator
    // therefore has to find its part by the markers and not by position, and has to keep text on
    // both sides of it.
    engine = QStringLiteral("// The developer's note above the generated code.\n") + engine
             + QStringLiteral("\n// The developer's own routine.\nstatic int helper() { return 1; }\n");
    WriteText(enginePath, engine);
    const QString headerPath = path(QStringLiteral("Dimmer_engine.h"));
    // The header ends with the end marker, so this line stands directly behind the generated part,
    // where a replacement reaching one line too far would swallow it.
    WriteText(headerPath, ReadText(headerPath) + QStringLiteral("// After the form class.\n"));

    // The description changes: a new control with its object, a renamed
    // property, another number.
    addCheckBox(path(QStringLiteral("Dimmer.ui")));
    // The form was changed on disk behind the session's back. It is taken in again here, before an
    // object is bound to chkAuto; an empty result means there was nothing to report.
    ASSERT_TRUE(session.RefreshForm().isEmpty());
    auto autoObject = std::make_shared<repGUIObject>();
    autoObject->SetName(QStringLiteral("Auto"));
    autoObject->SetEngName(QStringLiteral("chkAuto"));
    autoObject->SetEngCtrlIndx(-1);
    autoObject->SetID(8);
    auto checked = std::make_shared<repProperty>();
    checked->SetID(1);
    checked->SetName(QStringLiteral("Checked"));
    checked->SetAppType(app()->AppType(3));
    // These fields come back in the generated code checked below: strMapsTo as the \"checked\" of
    // PanelProperty::Mapped, the two conversions as its two Conversion::CBool arguments, and the
    // update property \"Click\" as the second argument of ReportChanges.
    checked->bIsStandard = true;
    checked->strMapsTo = QStringLiteral("checked");
    checked->strConversionToString = QStringLiteral("CBool");
    checked->strConversionFromString = QStringLiteral("CBool");
    checked->SetVBUpdateProperty(QStringLiteral("Click"));
    autoObject->AddProperty(checked);
    ASSERT_TRUE(app()->AddGUIObject(autoObject));
    // Only the name changes, not the property's number, so the header is expected to turn
    // id_lblLevel_Caption into id_lblLevel_Text with the value 1.
    app()->GUIObject(3)->AppProperty(1)->SetName(QStringLiteral("Text"));
    // The number of an object is separate from its place in the list: object 2, Off, stays where
    // it is, but its constant id_gbtnOff becomes 12.
    app()->GUIObject(2)->SetID(12);
    generate();

    const QString after = ReadText(enginePath);
    EXPECT_TRUE(after.startsWith(QLatin1String("// The developer's note above the generated code.\n// //start engine "
                                               "code\n")));
    // The if line inside this text is generated for btnOn, whose description did not change, so
    // the whole stub must come through untouched.
    EXPECT_TRUE(after.contains(body));
    EXPECT_TRUE(after.contains(QLatin1String("\tui.lblLevel->setText(QStringLiteral(\"Level 0\"));")));
    EXPECT_TRUE(after.endsWith(QLatin1String("\n// The developer's own routine.\nstatic int helper() { return 1; }\n")));
    // The new control's stub follows the generated code; every stub stands
    // once.
    EXPECT_TRUE(after.contains(QLatin1String("// //end engine code\n\n// //UpdatechkAuto\n")));
    // Counting to exactly one finds both a lost stub and one added a second time. The elements of
    // the control array btnPreset share a single stub, so its marker too is expected once.
    for (const char* marker : {"// //UpdatebtnOn", "// //UpdatebtnOff", "// //UpdatelblLevel", "// //UpdatesldLevel",
                               "// //UpdatebtnPreset", "// //UpdatechkAuto", "// //PrivateInitialization",
                               "// //start engine code", "// //end engine code"})
        EXPECT_EQ(linesEqualTo(after, QLatin1String(marker)), 1) << marker;
    EXPECT_TRUE(after.contains(QLatin1String("\tAddProperty(id_gchkAuto, id_chkAuto_Checked, "
                                             "PanelProperty::Mapped(ui.chkAuto, \"checked\", Conversion::CBool, "
                                             "Conversion::CBool));\n")));
    EXPECT_TRUE(after.contains(QLatin1String("\tReportChanges(id_gchkAuto, \"Click\", {id_chkAuto_Checked});\n")));
    const QString header = ReadText(headerPath);
    EXPECT_TRUE(header.contains(QLatin1String("\tstatic constexpr Integer id_lblLevel_Text = 1;\n")));
    // The old constant must be gone and not just joined by the new one, since the part between the
    // markers is replaced as a whole.
    EXPECT_FALSE(header.contains(QLatin1String("id_lblLevel_Caption")));
    EXPECT_TRUE(header.contains(QLatin1String("\tstatic constexpr Integer id_gbtnOff = 12;\n")));
    EXPECT_TRUE(header.endsWith(QLatin1String("// //end engine code\n// After the form class.\n")));

    // Regenerated once more, nothing changes.
    const auto before = folderTexts();
    // This run meets the chkAuto stub that the previous one added; it must recognise it and not
    // add another.
    generate();
    EXPECT_EQ(folderTexts(), before);
}

TEST_F(EngineCodeTest, WithoutADescriptionFileItOffersToSaveOneFirst)
{
    // Only the project is opened, without openFixture(), so the session has no description file
    // and the question about saving is asked.
    ASSERT_TRUE(descriptions.OpenProjectFile(path(QStringLiteral("Dimmer.ui"))));
    // No: generated all the same; the plug-in then names its file ".".
    prompts->Enqueue(MsgResult::No);
    ASSERT_TRUE(code.GenerateCode());
    EXPECT_EQ(Messages(*prompts), QStringList{"Save the application to an XML file first?"});
    EXPECT_EQ(prompts->Records().front().buttons, MsgButtons::YesNo);
    EXPECT_TRUE(ReadText(path(QStringLiteral("clsUserApp.cpp")))
                    .contains(QLatin1String("FileBesideLibrary(&kUserAppAnchor, \".\");")));
    // Yes: the save runs first, and the plug-in names the file saved.
    prompts->Clear();
    // Two answers are needed here: Yes to the question, then the path for the save that follows
    // from it.
    prompts->Enqueue(MsgResult::Yes);
    prompts->EnqueueText(path(QStringLiteral("appPanel.xml")));
    ASSERT_TRUE(code.GenerateCode());
    EXPECT_EQ(session.DescriptionPath(), path(QStringLiteral("appPanel.xml")));
    EXPECT_TRUE(ReadText(path(QStringLiteral("clsUserApp.cpp")))
                    .contains(QLatin1String("FileBesideLibrary(&kUserAppAnchor, \"appPanel.xml\");")));
    // With a description file nothing is asked.
    prompts->Clear();
    // No answer is queued this time; the description saved in the step before is enough for
    // generation to go ahead in silence.
    ASSERT_TRUE(code.GenerateCode());
    EXPECT_TRUE(prompts->Records().empty());
}

TEST_F(EngineCodeTest, WhatStandsInTheWayIsReportedAndNoFileChanges)
{
    struct Case {
        const char* what;
        // Run only after the fixture has been opened afresh for the case. The lambdas look up
        // objects and properties at that moment, so none of them holds on to the description of
        // the case before.
        std::function<void()> change;
        const char* reason;
    };
    // Stays alive through the loop below, as it must, since the lambdas in the table capture it by
    // reference.
    const auto object = [this](int i) { return app()->GUIObject(i); };
    // Each case breaks one thing in an otherwise good project, so the single message can come from
    // that change alone. The reason is searched for inside the message, so it may stop in the
    // middle of a sentence.
    const Case cases[] = {
        {"a control the form lacks", [&] { object(2)->SetEngName(QStringLiteral("btnGone")); },
         "The GUI object Off (number 2) is bound to the control btnGone, which the form Dimmer.ui does not hold."},
        {"a property name with a blank",
         [&] { property(1)->SetName(QStringLiteral("Press Me")); },
         "The property Press Me of On has a name, and \"Press Me\" cannot be a name of the generated code: it is not "
         "a C++ identifier"},
        {"a keyword", [&] { property(3)->SetName(QStringLiteral("class")); },
         "\"class\" cannot be a name of the generated code: it is a keyword of C++ or Qt."},
        {"a Qt keyword", [&] { property(4)->SetName(QStringLiteral("signals")); },
         "\"signals\" cannot be a name of the generated code: it is a keyword of C++ or Qt."},
        {"a routine without a name", [&] { app()->impFunc(2)->SetImpName(QString()); },
         "The implemented function FullLevel is implemented by a routine whose name, \"\" cannot be a name of the "
         "generated code: it is empty."},
        {"an unknown conversion",
         [&] { property(3)->strConversionToString = QStringLiteral("CLng"); },
         "The property Caption of Display names the conversion \"CLng\"; a conversion is CStr, CInt, CDbl, CBool, Val "
         "or none."},
        {"a standard property that maps to nothing",
         [&] { property(4)->strMapsTo.clear(); },
         "The property Value of Dial is a standard property that maps to no property of its control."},
        {"an element of an array without element 0",
         [&] { app()->RemoveGUIObject(*object(5)); },
         "The GUI object Preset_1 (number 6) is element 1 of the control array btnPreset, whose element 0 is no GUI "
         "object"},
        {"two objects on one control",
         [&] {
             // Constants are named after the control, not the object: On and Off would both be
             // declared as id_gbtnOn.
             object(2)->SetEngName(QStringLiteral("btnOn"));
         },
         "The generated code would declare \"id_gbtnOn\" twice: for the GUI object On and for the GUI object Off."},
        {"a library source file that is gone", [&] { QFile::remove(path("LevelFuncs.cpp")); },
         "The function library's module LevelFuncs names the source file \"LevelFuncs.cpp\", which is no readable "
         "file"},
        {"a built library in place of a source file",
         [&] {
             // The file is really written, so the refusal must come from its kind and not from its
             // absence, which the case before covers.
             WriteText(path("LevelFuncs.so"), QStringLiteral("built"));
             session.Libraries().front()->collSrcFiles.front().PathName = QStringLiteral("LevelFuncs.so");
         },
         "The function library's module LevelFuncs names the file \"LevelFuncs.so\", which is no C++ source file"},
        {"a generated file's name taken",
         [&] { WriteText(path("clsUserApp.h"), QStringLiteral("// My own class.\n")); },
         "The file clsUserApp.h is not one PanelComposer wrote: its first line is not \"// Generated by "
         "PanelComposer"},
        {"an engine file's name taken",
         [&] { WriteText(path("Dimmer_engine.cpp"), QStringLiteral("int x;\n")); },
         "The file Dimmer_engine.cpp is not one PanelComposer wrote: it holds no line \"// //start engine code\"."},
        {"an end marker lost",
         [&] {
             // A start marker without its end leaves no telling where the developer's code begins,
             // so the file is refused instead of being replaced to its end. The case before has no
             // marker at all and gets a different message.
             WriteText(path("Dimmer_engine.h"), QStringLiteral("// //start engine code\nclass Dimmer;\n"));
         },
         "The file Dimmer_engine.h does not hold the line \"// //start engine code\" once, followed by the line "
         "\"// //end engine code\" once"},
        {"a control a layout places",
         [&] {
             // Renaming the geometry property leaves the label without a position of its own, as a
             // control placed by a layout is. Only the file is changed and RefreshForm() is not
             // called, so generation has to look at the form on disk itself.
             QString ui = ReadText(path("Dimmer.ui"));
             ui.replace(QLatin1String("<widget class=\"QLabel\" name=\"lblLevel\">\n   <property name=\"geometry\">"),
                        QLatin1String("<widget class=\"QLabel\" name=\"lblLevel\">\n   <property name=\"placed\">"));
             WriteText(path("Dimmer.ui"), ui);
         },
         "The GUI object Display (number 3) is bound to the control lblLevel, which a layout of the form places"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The case before may have left a changed description behind; marking it saved keeps the
        // reopening below from having to deal with those changes.
        session.MarkSaved();
        // SetUp() overwrites only the four inputs. A leftover such as the foreign clsUserApp.h of
        // one case would otherwise make the following cases fail for the wrong reason.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files))
            QFile::remove(path(name));
        // The framework calls this once per test, not once per case, so the inputs are put back by
        // hand into the same folder.
        SetUp();
        openFixture();
        c.change();
        expectRefused(QString::fromUtf8(c.reason));
    }
}

TEST_F(EngineCodeTest, WithoutAProjectNothingIsGenerated)
{
    expectRefused(QStringLiteral("The code is generated into a panel project: open one with File > Open Project..."));
    // The four files are the inputs SetUp() copied; their number shows that nothing was added to
    // them.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 4);
}

TEST_F(EngineCodeTest, TextsFromTheDescriptionAreEscapedInLiteralsAndComments)
{
    openFixture();
    // One name with everything a string literal must escape: a quote, a backslash, a letter
    // outside ASCII and a line break. The letter is two bytes in UTF-8, C3 A9, which the generated
    // literal spells as the octal escapes \303\251.
    const QString odd = QStringLiteral("a\"b\\c \u00e9\n.xml");
    prompts->EnqueueText(path(odd));
    // Saving makes this odd path the session's description path, and that is how the name gets
    // into the generated clsUserApp.cpp.
    ASSERT_TRUE(descriptions.SaveXML());
    const auto percent = app()->impFunc(1);
    percent->SetName(QStringLiteral("say \"hi\"\\"));
    // Both parts are dangerous in a // comment. The line break would turn \"second line\" into
    // code, and a backslash at the end of the line would join the next line to the comment and
    // hide the declaration of PercentOf. The expected comment has a blank for the break and no
    // final backslash.
    percent->SetDescription(QStringLiteral("first line\nsecond line \\"));
    property(3)->strMapsTo = QStringLiteral("te\"xt");
    property(4)->SetVBUpdateProperty(QStringLiteral("Ch\\ange"));
    generate();
    const QString userApp = ReadText(path(QStringLiteral("clsUserApp.cpp")));
    EXPECT_TRUE(userApp.contains(QLatin1String("FileBesideLibrary(&kUserAppAnchor, \"a\\\"b\\\\c \\303\\251\\n.xml\");")))
        << userApp.toStdString();
    EXPECT_TRUE(userApp.contains(QLatin1String("\tif (FuncInfo.FuncName == \"say \\\"hi\\\"\\\\\")\n")));
    // The backslash of the function's name may stay, because a colon follows it and it does not
    // end the line.
    EXPECT_TRUE(ReadText(path(QStringLiteral("clsImpFuncs.h")))
                    .contains(QLatin1String("\n// say \"hi\"\\: first line second line\nstd::string PercentOf(")));
    const QString engine = ReadText(path(QStringLiteral("Dimmer_engine.cpp")));
    EXPECT_TRUE(engine.contains(QLatin1String("PanelProperty::Mapped(ui.lblLevel, \"te\\\"xt\", ")));
    EXPECT_TRUE(engine.contains(QLatin1String("ReportChanges(id_gsldLevel, \"Ch\\\\ange\", {id_sldLevel_Value});")));
}

TEST_F(EngineCodeTest, TheProjectFileIsWrittenOnlyIntoAFolderWithoutOne)
{
    // A new project gets the file the sample's is; a second run leaves it.
    openFixture();
    generate();
    const QString project = path(QStringLiteral("CMakeLists.txt"));
    // SetUp() does not copy a CMakeLists.txt, so the one compared here was written by the run
    // above.
    EXPECT_EQ(ReadText(project), ReadText(FixtureProjectFolder() + QStringLiteral("/CMakeLists.txt")));

    // The developer's own file is never written over.
    WriteText(project, QStringLiteral("# Mine, with the controls my form holds.\n"));
    const ino_t mine = fileNumber(project);
    // Gives the next run something to write, so that the project file is left alone even while
    // other files of the folder change.
    property(3)->SetName(QStringLiteral("Shown"));
    generate();
    EXPECT_EQ(ReadText(project), QStringLiteral("# Mine, with the controls my form holds.\n"));
    // Equal text would not be enough: the file must not even be replaced by a copy of itself.
    EXPECT_EQ(fileNumber(project), mine);
    EXPECT_FALSE(code.LastResult().contains(QLatin1String("CMakeLists.txt"))) << code.LastResult().toStdString();
}

TEST_F(EngineCodeTest, AFormNamedLikeATargetCMakeKeepsIsRefusedOnlyWhereTheProjectFileIsWritten)
{
    // The form's name is the plug-in's target: "help" is CMake's own.
    QString ui = ReadText(path(QStringLiteral("Dimmer.ui")));
    // The name stands in two places of the form, as its class and as the name of the top widget;
    // both are changed so that they go on agreeing.
    ui.replace(QStringLiteral("<class>Dimmer</class>"), QStringLiteral("<class>help</class>"));
    ui.replace(QStringLiteral("name=\"Dimmer\""), QStringLiteral("name=\"help\""));
    WriteText(path(QStringLiteral("Dimmer.ui")), ui);
    openFixture();
    // The folder has no CMakeLists.txt yet, so generation would have to write one with help as a
    // target, and it refuses before writing anything.
    expectRefused(QStringLiteral("The form Dimmer.ui is named \"help\", which cannot name the plug-in in "
                                 "CMakeLists.txt: it is a target name CMake keeps for itself."));

    // With a project file of the developer's, the code is generated.
    WriteText(path(QStringLiteral("CMakeLists.txt")), QStringLiteral("# Mine.\n"));
    // Removes the refusal's message, which generate() would count against the run that now
    // succeeds.
    prompts->Clear();
    generate();
    EXPECT_TRUE(QFileInfo::exists(path(QStringLiteral("help_engine.cpp"))));
}

TEST_F(EngineCodeTest, ADescriptionPathThePluginHelperCannotTakeIsLeftOutWithAComment)
{
    openFixture();
    // A semicolon separates the elements of a CMake list, so this one path would be taken for two:
    // app and Dimmer.xml.
    prompts->EnqueueText(path(QStringLiteral("app;Dimmer.xml")));
    ASSERT_TRUE(descriptions.SaveXML());
    generate();
    const QString project = ReadText(path(QStringLiteral("CMakeLists.txt")));
    EXPECT_FALSE(project.contains(QLatin1String("\n  FILES"))) << project.toStdString();
    // The closing bracket right after the libraries shows that the call is still complete when the
    // FILES argument is left out.
    EXPECT_TRUE(project.contains(QLatin1String("\n  LIBS AppContract PanelSupport Qt6::Widgets)\n")))
        << project.toStdString();
    EXPECT_TRUE(project.contains(QLatin1String("\n# The description file app;Dimmer.xml is not listed under FILES (it "
                                               "holds the character \";\"")))
        << project.toStdString();
    EXPECT_TRUE(project.contains(QLatin1String("copy it beside Dimmer.so.\n"))) << project.toStdString();
}

TEST(CppText, NamesBecomeIdentifiersOnlyWhenTheyAreValidOnes)
{
    // final and override have a special meaning only in certain places of C++ and are ordinary
    // identifiers elsewhere, so they must pass.
    for (const char* name : {"btnOn", "_x", "Value2", "id_gbtn_3", "final", "override"})
        EXPECT_TRUE(CppText::IdentifierProblem(QLatin1String(name)).isEmpty()) << name;
    struct Case {
        const char* name;
        const char* problem;
    };
    // Keywords and macros are told apart because both look like valid identifiers. A macro would
    // be replaced by the preprocessor before the compiler sees the name; UI_DIMMER_H, for one, has
    // the form of the include guard that Qt's uic writes for a form named Dimmer.
    const Case cases[] = {
        {"", "it is empty"},
        {"2nd", "it is not a C++ identifier"},
        {"a-b", "it is not a C++ identifier"},
        {"x;system(\"rm\")", "it is not a C++ identifier"},
        {"caf\u00e9", "it is not a C++ identifier"},
        {"int", "it is a keyword of C++ or Qt"},
        {"co_await", "it is a keyword of C++ or Qt"},
        {"xor", "it is a keyword of C++ or Qt"},
        {"emit", "it is a keyword of C++ or Qt"},
        {"NULL", "it is a macro"},
        {"EOF", "it is a macro"},
        {"errno", "it is a macro"},
        {"assert", "it is a macro"},
        {"Q_OBJECT", "it is a keyword of C++ or Qt"},
        {"Q_DECL_EXPORT", "it is a macro"},
        {"UI_DIMMER_H", "it is a macro"},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(CppText::IdentifierProblem(QString::fromUtf8(c.name)).startsWith(QLatin1String(c.problem)))
            << c.name;
}

TEST(CppText, FileNamesAndCMakeNamesAreRefusedWhereTheyWouldChangeTheCode)
{
    // Blanks, apostrophes, a single dollar sign, accented letters and folders are all allowed. A
    // dollar sign is refused only where it opens a generator expression, as in a$<1:b>.ui further
    // down.
    for (const char* name : {"Dimmer.ui", "Dim mer.ui", "Dim'mer $x.ui", "caf\u00e9.ui", "../lib/Funcs.cpp"})
        EXPECT_EQ(CppText::FileNameProblem(QString::fromUtf8(name)), QString()) << name;
    struct Case {
        const char* name;
        const char* file;
        const char* argument;
        const char* target;
    };
    const char* const none = "";
    // The three checks grow stricter from left to right. LIBS is a fine file name, but as an
    // argument it would be read as a keyword of korrin_add_plugin; all is a fine argument, but
    // cannot be a target.
    const Case cases[] = {
        {"a\nb.ui", "line break", "line break", "line break"},
        {"a\u2028b.ui", "line break", "line break", "line break"},
        {"a\"b.ui", "character \"\"\"", "character", "character"},
        {"a\\b.ui", "character \"\\\"", "character", "character"},
        {"Bake;Kit.xml", "character \";\"", "character", "character"},
        {"a$<1:b>.ui", "generator expression", "generator expression", "generator expression"},
        {"LIBS", none, "keyword of korrin_add_plugin", "keyword of korrin_add_plugin"},
        {"NO_INSTALL", none, "keyword of korrin_add_plugin", "keyword of korrin_add_plugin"},
        {"all", none, none, "target name CMake keeps"},
        {"test", none, none, "target name CMake keeps"},
        {"BakeKitLib", none, none, none},
    };
    // The case of no expected problem needs its own branch: contains() is true for an empty search
    // text, so any problem at all would pass.
    const auto matches = [](const QString& problem, const char* expected) {
        return QLatin1String(expected).isEmpty() ? problem.isEmpty() : problem.contains(QString::fromUtf8(expected));
    };
    for (const Case& c : cases) {
        const QString name = QString::fromUtf8(c.name);
        EXPECT_TRUE(matches(CppText::FileNameProblem(name), c.file)) << c.name;
        EXPECT_TRUE(matches(CppText::CMakeArgumentProblem(name), c.argument)) << c.name;
        EXPECT_TRUE(matches(CppText::TargetNameProblem(name), c.target)) << c.name;
    }
    // These are names a function at global scope would clash with. _x passes IdentifierProblem
    // above and is refused here, because C++ reserves names with a leading underscore in the
    // global namespace.
    for (const char* name : {"std", "korrin", "main", "size_t", "rand", "environ", "QString", "IUserApp", "_x"})
        EXPECT_FALSE(CppText::GlobalNameProblem(QLatin1String(name)).isEmpty()) << name;
    for (const char* name : {"PercentOf", "FullLevel", "Ui2"})
        EXPECT_EQ(CppText::GlobalNameProblem(QLatin1String(name)), QString()) << name;
}

TEST(CppText, LiteralsCommentsAndCMakeTextsHoldTheTextExactly)
{
    struct Case {
        const char* text;
        const char* literal;
        const char* comment;
        const char* cmake;
    };
    // The same text needs different treatment in each place. For \"back\\\" the literal and the
    // CMake text double the backslash, while the comment drops it. CMake also needs ${ and the
    // semicolon escaped, which a C++ literal takes as they are.
    const Case cases[] = {
        {"plain", "\"plain\"", "plain", "plain"},
        {"a\"b", "\"a\\\"b\"", "a\"b", "a\\\"b"},
        {"back\\", "\"back\\\\\"", "back", "back\\\\"},
        {"two\nlines\r\n", "\"two\\nlines\\r\\n\"", "two lines", "two\\nlines\\r\\n"},
        {"tab\there", "\"tab\\there\"", "tab here", "tab\there"},
        {"\x01" "7", "\"\\0017\"", "7", "\x01" "7"},
        {"\u00e9", "\"\\303\\251\"", "\u00e9", "\u00e9"},
        {"${HOME};x", "\"${HOME};x\"", "${HOME};x", "\\${HOME}\\;x"},
    };
    // The character 1 followed by the digit 7 shows why the literal uses three octal digits: \001
    // ends there and 7 stays a digit of its own, whereas a hexadecimal escape would go on and
    // swallow it.
    for (const Case& c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(CppText::StringLiteral(text), QString::fromUtf8(c.literal)) << c.text;
        EXPECT_EQ(CppText::CommentText(text), QString::fromUtf8(c.comment)) << c.text;
        EXPECT_EQ(CppText::CMakeEscaped(text), QString::fromUtf8(c.cmake)) << c.text;
    }
}

TEST(MarkedFile, TheGeneratedPartIsReplacedInPlaceWithTheFilesLineBreaks)
{
    QString error;
    // The markers carry blanks before and after them on purpose: they must be recognised all the
    // same, and are written back without them.
    std::optional<MarkedFile> file = MarkedFile::Read(
        QStringLiteral("PanelComposer"), QStringLiteral("x.cpp"),
        QStringLiteral("// mine\r\n  // //start engine code\r\nold\r\n// //end engine code  \r\n// //Stub\r\ntail"),
        error);
    ASSERT_TRUE(file) << error.toStdString();
    file->SetBlock({QStringLiteral("new 1"), QStringLiteral("new 2")});
    EXPECT_TRUE(file->HasLine(QStringLiteral("// //Stub")));
    // Lines added in two calls keep the order of the calls, and both go between the end marker and
    // the developer's // //Stub.
    file->AddAfterBlock({QStringLiteral("// //Other")});
    file->AddAfterBlock({QStringLiteral("x")});
    // The new lines take the \\r\\n of the text read, and tail still ends without a line break, as
    // it did before.
    EXPECT_EQ(file->Text(), QStringLiteral("// mine\r\n// //start engine code\r\nnew 1\r\nnew 2\r\n// //end engine "
                                           "code\r\n// //Other\r\nx\r\n// //Stub\r\ntail"));

    // An empty text stands for a file still to be made: it is no error that the markers are
    // missing, and the result has plain \\n line breaks.
    std::optional<MarkedFile> fresh =
        MarkedFile::Read(QStringLiteral("PanelComposer"), QStringLiteral("y.h"), QString(), error);
    ASSERT_TRUE(fresh);
    fresh->SetBlock({QStringLiteral("body")});
    EXPECT_EQ(fresh->Text(), QStringLiteral("// //start engine code\nbody\n// //end engine code\n"));

    // Three ways to break the pair: the end before the start, the start twice, and an end without
    // a start. In none of them is it clear which lines may be replaced.
    for (const char* broken : {"// //end engine code\n// //start engine code\n",
                               "// //start engine code\n// //start engine code\n// //end engine code\n",
                               "// //end engine code\n"}) {
        // Makes sure the message checked below comes from this text and not from the one before.
        error.clear();
        EXPECT_FALSE(
            MarkedFile::Read(QStringLiteral("PanelComposer"), QStringLiteral("z.h"), QString::fromUtf8(broken), error))
            << broken;
        EXPECT_TRUE(error.startsWith(QLatin1String("The file z.h does not hold the line"))) << error.toStdString();
    }
}

} // namespace
} // namespace korrin::panelcomposer::test
