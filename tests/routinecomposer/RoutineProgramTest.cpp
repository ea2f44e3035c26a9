// The tool as a developer uses it: started through its one start-up
// routine, offscreen, with scripted prompts and a dialog handler; the
// toolbar shown through its menu item imports the types of the sample panel
// OvenShop, composes the sample library BakeKit in "Functions Library",
// saves its descriptor and generates its code, which are the sample
// project's files; closing stores the tool's setting.
#include "RoutineTestSupport.h"
#include "ToolWindowProgram.h"

#include "DialogAnswers.h"

#include "RoutineComposer/LibraryCode.h"
#include "RoutineComposer/RoutineSession.h"
#include "RoutineComposer/repFuncLib.h"
#include "RoutineComposer/repImpFunc.h"
#include "RoutineComposer/ui/RoutineModule.h"
#include "RoutineComposer/ui/frmRoutineComposer.h"
#include "SettingsStore.h"
#include "application/ui/ctlTypeCombo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QPointer>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <optional>

#include <unistd.h>

namespace korrin::routinecomposer::test {
namespace {

using Answer = korrin::test::DialogAnswers::Answer;

// One function as the details dialog takes it.
struct FunctionEntry {
    const char* name;
    // Typed into txtEngName: the name of the C++ routine that computes the function, which may
    // differ from the function's name, as with Preheat and PreheatMinutes.
    const char* engName;
    const char* description;
    // Pairs of parameter name and type name. The number of pairs is typed in as the parameter
    // count, so an empty vector means a function without parameters.
    std::vector<std::pair<const char*, const char*>> params;
    const char* returns;
    bool binary;
};

// The tests share one pattern: prompts holds the scripted answers to message and file dialogs,
// dialogs the handlers for the tool's own dialogs, and both are filled before the press or menu
// action that needs them. prompts->Clear() comes before a step whose messages are compared, since
// the records would otherwise include earlier ones.
class RoutineProgramTest : public korrin::test::ToolWindowProgram<RoutineModule, frmRoutineComposer> {
protected:
    // A click on the toolbar's button with the caption `caption`.
    void press(const QString& caption) { korrin::test::PressToolButton(*window->ToolBar(), caption); }

    // Queues a handler for a dialog still to be opened. A handler may queue another while it runs,
    // which is how the details dialog opened from within the library's dialog gets its answer.
    void expect(Answer answer) { dialogs->Expect(std::move(answer)); }

    // "Add ..." in the library's dialog, the details typed in as the user
    // types them.
    void addFunction(QDialog& library, const FunctionEntry& f)
    {
        // The handler is stored and runs only when the dialog opens, so it takes its own copy of
        // the entry.
        expect([f](QDialog& d) {
            // A failed ASSERT_EQ returns from this handler only, not from the test; it keeps the
            // steps below from looking for their fields in a wrong dialog.
            ASSERT_EQ(d.windowTitle(), QStringLiteral("Function Details"));
            TypeInto(d, QStringLiteral("txtName"), QLatin1String(f.name));
            TypeInto(d, QStringLiteral("txtEngName"), QLatin1String(f.engName));
            Child<QTextEdit>(d, QStringLiteral("rtbDesc"))->setPlainText(QString::fromUtf8(f.description));
            QSpinBox* count = Child<QSpinBox>(d, QStringLiteral("txtParams"));
            // The number shown is selected first, so that the typed digits replace it instead of
            // joining it.
            count->selectAll();
            QTest::keyClicks(count, QString::number(f.params.size()));
            // The control names count from 0: the first parameter goes into txtParName0 and
            // ctlType0. The count is typed before the rows are filled.
            for (std::size_t r = 0; r < f.params.size(); ++r) {
                TypeInto(d, QStringLiteral("txtParName%1").arg(r), QLatin1String(f.params[r].first));
                Choose(*Child<ctlTypeCombo>(d, QStringLiteral("ctlType%1").arg(r)), QStringLiteral("cmbType"),
                       QLatin1String(f.params[r].second));
            }
            Choose(*Child<ctlTypeCombo>(d, QStringLiteral("ctlTypeReturn")), QStringLiteral("cmbType"),
                   QLatin1String(f.returns));
            // A click toggles the box, so this relies on a new function starting as not binary.
            if (f.binary)
                Child<QCheckBox>(d, QStringLiteral("chkBinary"))->click();
            Click(d, QStringLiteral("OKButton"));
        });
        // Clicked after the handler is queued, because the details dialog runs and closes within
        // this call.
        Click(library, QStringLiteral("cmdAdd"));
    }
};

// One long session in which each step needs the state left by the one before: toolbar shown, types
// loaded, library composed, saved, code generated, descriptor loaded again, window closed.
TEST_F(RoutineProgramTest, TheToolbarComposesTheSampleLibrarySavesItAndGeneratesItsCode)
{
    composer::ComposerToolBar* bar = window->ToolBar();
    EXPECT_EQ(bar->objectName(), QStringLiteral("RoutineComposerToolbar"));
    EXPECT_FALSE(bar->isVisible());
    QAction* toggle = window->MenuAction(QStringLiteral("ToggleRoutineComposer"));
    EXPECT_EQ(QString(toggle->text()).remove(QLatin1Char('&')), QStringLiteral("Toggle RoutineComposer Toolbar"));
    toggle->trigger();
    ASSERT_TRUE(bar->isVisible());
    EXPECT_TRUE(toggle->isChecked());
    QStringList captions;
    // The captions are read from the tool tips in the order of the bar's actions, so the
    // comparison below checks the order of the buttons as well.
    for (QAction* action : bar->actions()) {
        captions << action->toolTip();
        EXPECT_FALSE(action->icon().isNull()) << action->toolTip().toStdString();
    }
    EXPECT_EQ(captions, QStringList({"Load Predefined Types...", "Edit Function Library...", "Generate code",
                                     "Load from XML...", "Save to XML..."}));

    // Before any type is loaded the library cannot be edited.
    press(QStringLiteral("Edit Function Library..."));
    EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("No types are loaded yet!")});
    EXPECT_TRUE(dialogs->Shown().isEmpty());

    prompts->EnqueueFiles({BakeryDescription()});
    press(QStringLiteral("Load Predefined Types..."));
    // Fatal, since the type names chosen in the dialogs below come from this list.
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);

    // Handles the library's dialog. addFunction is called from inside it, so the four details
    // dialogs open and close while this one is still open.
    expect([this](QDialog& library) {
        ASSERT_EQ(library.windowTitle(), QStringLiteral("Functions Library"));
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("BakeKit"));
        const FunctionEntry functions[] = {
            {"Preheat", "PreheatMinutes",
             "Minutes the oven needs to heat from one temperature to another, at ten degrees a minute.",
             {{"From", "Temperature"}, {"To", "Temperature"}}, "Number", false},
            {"Hotter", "Hotter", "The higher of two temperatures.", {{"A", "Temperature"}, {"B", "Temperature"}},
             "Temperature", true},
            {"LampFor", "LampColour", "The colour of a station's lamp at a switch level.", {{"Heat", "Level"}},
             "Colour", false},
            {"Ready", "Ready", "Whether the oven is ready to bake.", {}, "OnOff", false},
        };
        for (const FunctionEntry& f : functions)
            addFunction(library, f);
        Click(library, QStringLiteral("cmdOK"));
    });
    press(QStringLiteral("Edit Function Library..."));
    EXPECT_EQ(dialogs->Shown().count(QStringLiteral("Function Details")), 4);
    // The build file name follows from the library's name typed in the dialog: BakeKit gives
    // BakeKitLib.so.
    EXPECT_EQ(window->Session().BuildFileName(), QStringLiteral("BakeKitLib.so"));
    // The star marks unsaved changes; after the save the title ends with the descriptor's file
    // name instead.
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral("*")));

    // Saved under the name the dialog proposes: the library's.
    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("BakeKit.xml")));
    press(QStringLiteral("Save to XML..."));
    // The first record after the Clear is that of the save dialog, and its text holds the proposed
    // path.
    EXPECT_EQ(QFileInfo(prompts->Records().front().text).fileName(), QStringLiteral("BakeKit.xml"));
    EXPECT_EQ(ReadText(path(QStringLiteral("BakeKit.xml"))), ReadText(SampleFile(QStringLiteral("BakeKit.xml"))));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("RoutineComposer - BakeKit.xml"));

    press(QStringLiteral("Generate code"));
    EXPECT_TRUE(Messages(*prompts).isEmpty()) << Messages(*prompts).join(QLatin1Char('|')).toStdString();
    // The source has an expected text of its own among the test data; the header, the factory and
    // the CMake file are compared with the sample project's. All are read from the folder of the
    // saved descriptor.
    EXPECT_EQ(ReadText(path(LibraryCode::kSourceFile)), ReadText(DataFile(QStringLiteral("fresh_clsFuncs.cpp"))));
    for (const QString& name : {LibraryCode::kHeaderFile, LibraryCode::kFactoryFile, LibraryCode::kCMakeFile})
        EXPECT_EQ(ReadText(path(name)), ReadText(SampleFile(name))) << name.toStdString();

    // Loaded again, the descriptor gives the same library.
    prompts->EnqueueText(path(QStringLiteral("BakeKit.xml")));
    press(QStringLiteral("Load from XML..."));
    EXPECT_EQ(window->Session().DescriptorText(), ReadText(SampleFile(QStringLiteral("BakeKit.xml"))));
    EXPECT_FALSE(window->Session().IsModified());

    // The toggle hides the toolbar again.
    toggle->trigger();
    EXPECT_FALSE(bar->isVisible());
    EXPECT_FALSE(toggle->isChecked());

    // Closing stores the tool's setting.
    SettingsStore::Delete(QStringLiteral("RoutineComposer"), QStringLiteral("Settings"),
                          QStringLiteral("DisplayOnConnect"));
    // The stored value was deleted just before, so the 0 read back must have been written on
    // closing. The toolbar is hidden at this point.
    window->close();
    EXPECT_EQ(SettingsStore::Get(QStringLiteral("RoutineComposer"), QStringLiteral("Settings"),
                                 QStringLiteral("DisplayOnConnect")),
              QStringLiteral("0"));
}

TEST_F(RoutineProgramTest, GenerateCodeRefusesNamesTheGeneratedProjectCouldNotBuildAndWritesNothing)
{
    // The first row has an odd descriptor file name and the sample's own build file; the other two
    // keep the file name and change the build file. The plug-in name is the build file without its
    // ending: all.so gives all.
    const struct {
        const char* descriptor;
        const char* buildFile;
        const char* reason;
    } cases[] = {
        {"Bake;Kit.xml", "BakeKitLib.so",
         "The descriptor's file name \"Bake;Kit.xml\" cannot be written into CMakeLists.txt: it holds the character "
         "\";\""},
        {"BakeKit.xml", "all.so",
         "The library's plug-in name \"all\" cannot name its code: it is a target name CMake keeps for itself."},
        {"BakeKit.xml", "NULL.so", "The library's plug-in name \"NULL\" cannot name its code: it is a macro"},
    };
    window->MenuAction(QStringLiteral("ToggleRoutineComposer"))->trigger();
    ASSERT_TRUE(window->ToolBar()->isVisible());
    prompts->EnqueueFiles({BakeryDescription()});
    press(QStringLiteral("Load Predefined Types..."));
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.buildFile);
        // A folder for each row, so that the listing at the end shows the descriptor and whatever
        // this row alone caused to be written.
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString descriptor = folder.filePath(QLatin1String(c.descriptor));
        // The build file is exchanged in the sample's text. In the first row the new name equals
        // the old one, so the descriptor's content stays as it is.
        WriteText(descriptor, ReadText(SampleFile(QStringLiteral("BakeKit.xml")))
                                  .replace(QStringLiteral("<PathName>BakeKitLib.so</PathName>"),
                                           QStringLiteral("<PathName>%1</PathName>").arg(QLatin1String(c.buildFile))));
        prompts->Clear();
        prompts->EnqueueText(descriptor);
        press(QStringLiteral("Load from XML..."));
        // Makes sure the exchanged name has arrived in the session; otherwise the refusal below
        // would be tested with the sample's name.
        ASSERT_EQ(window->Session().BuildFileName(), QLatin1String(c.buildFile));
        prompts->Clear();
        press(QStringLiteral("Generate code"));
        const QStringList shown = Messages(*prompts);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(shown.first().contains(QLatin1String(c.reason))) << shown.first().toStdString();
        // With the descriptor as the only file, the names must have been checked before the first
        // generated file was written, not between two of them.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{QLatin1String(c.descriptor)});
    }
}

// Library > Edit Function Library..., Add ...: the new function's routine
// is proposed under its name; an emptied implementation name is refused at
// OK, and the return type is picked from the loaded types by a letter.
TEST_F(RoutineProgramTest, FunctionDetailsRefuseAnEmptyImplementationNameAndOfferOnlyLoadedReturnTypes)
{
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    expect([this](QDialog& library) {
        // Queued while the library's dialog is open, since the click on cmdAdd further down is
        // what opens the details.
        expect([this](QDialog& d) {
            ASSERT_EQ(d.windowTitle(), QStringLiteral("Function Details"));
            EXPECT_EQ(Child<QLineEdit>(d, QStringLiteral("txtEngName"))->text(), QStringLiteral("Func_1"));
            TypeInto(d, QStringLiteral("txtEngName"), QString());
            prompts->Clear();
            Click(d, QStringLiteral("OKButton"));
            // A refused OK leaves the dialog open, so the same handler can go on, give a name and
            // press OK again.
            EXPECT_TRUE(d.isVisible());
            EXPECT_EQ(Messages(*prompts),
                      QStringList{QStringLiteral("The function has no implementation name.\r\n"
                                                 "Type the name of the C++ routine that computes it.")});
            TypeInto(d, QStringLiteral("txtEngName"), QStringLiteral("CountLoaves"));
            QComboBox* returns = Child<ctlTypeCombo>(d, QStringLiteral("ctlTypeReturn"))->cmbType();
            EXPECT_FALSE(returns->isEditable());
            // In a combo box that cannot be edited, a letter key jumps to an entry beginning with
            // that letter; N reaches Number. Free text cannot be typed, so the return type is one
            // of the entries.
            QTest::keyClick(returns, Qt::Key_N);
            EXPECT_EQ(returns->currentText(), QStringLiteral("Number"));
            Click(d, QStringLiteral("OKButton"));
            EXPECT_FALSE(d.isVisible());
        });
        Click(library, QStringLiteral("cmdAdd"));
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("Loaves"));
        Click(library, QStringLiteral("cmdOK"));
    });
    window->MenuAction(QStringLiteral("FuncLib"))->trigger();
    // The checks inside a handler stay silent if its dialog never opens. This one fails the test
    // when a queued handler was left over.
    EXPECT_TRUE(dialogs->AllGiven());
    const auto library = window->Session().Application()->FuncLib();
    ASSERT_EQ(library->ImpFuncs(), 1);
    EXPECT_EQ(library->ImpFunc(1)->ImpName(), QStringLiteral("CountLoaves"));
    EXPECT_EQ(library->ImpFunc(1)->ReturnType().Name(), QStringLiteral("Number"));
}

// A call text names a function by its name, a function term by its ID:
// "Function Details" refuses a name another function holds, and a
// descriptor that gives two functions one name or one ID is refused.
// Library > Load Predefined Types... of a file whose types are there
// already is refused whole, naming the first such type: two types of one
// name would be one type to the library's code and descriptor.
TEST_F(RoutineProgramTest, TypesOfANameThereAlreadyAreRefused)
{
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    // Read before the second load, because the message has to name the first type of the file that
    // is there already.
    const QString first = window->Session().Application()->AppType(1)->Name();
    prompts->Clear();
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    // The model alone would take the types again and hold 20, as its own test shows; the tool
    // refuses the file as a whole, so the ten stay.
    EXPECT_EQ(window->Session().Application()->AppTypes(), 10);
    EXPECT_EQ(Messages(*prompts),
              QStringList{QStringLiteral("The predefined types of %1 were not loaded.\r\nThe type \"%2\" is there "
                                         "already.")
                              .arg(QDir::toNativeSeparators(BakeryDescription()), first)});
}

TEST_F(RoutineProgramTest, TwoFunctionsOfOneNameOrIDAreRefusedInTheDialogAndAtLoad)
{
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    expect([this](QDialog& library) {
        // Both rounds give the function name Preheat and differ in the routine, so the name is
        // what the second round is refused for.
        for (const char* routine : {"PreheatMinutes", "PreheatAgain"}) {
            expect([this, routine](QDialog& d) {
                TypeInto(d, QStringLiteral("txtName"), QStringLiteral("Preheat"));
                TypeInto(d, QStringLiteral("txtEngName"), QLatin1String(routine));
                prompts->Clear();
                Click(d, QStringLiteral("OKButton"));
                if (QLatin1String(routine) == QLatin1String("PreheatMinutes")) {
                    EXPECT_FALSE(d.isVisible());
                    return;
                }
                EXPECT_TRUE(d.isVisible());
                EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("The library holds another function named "
                                                                         "\"Preheat\".\r\nGive the function a name of "
                                                                         "its own.")});
                // The refused dialog has to be left by Cancel; while it is open, the click on
                // cmdAdd does not return.
                Click(d, QStringLiteral("CancelButton"));
            });
            Click(library, QStringLiteral("cmdAdd"));
        }
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("Bake"));
        Click(library, QStringLiteral("cmdOK"));
    });
    window->MenuAction(QStringLiteral("FuncLib"))->trigger();
    EXPECT_TRUE(dialogs->AllGiven());
    const auto library = window->Session().Application()->FuncLib();
    ASSERT_EQ(library->ImpFuncs(), 1);
    EXPECT_EQ(library->ImpFunc(1)->ImpName(), QStringLiteral("PreheatMinutes"));
    // The session's state before the refused loads; the text must be the same after each of them,
    // so a failed load may not replace a part of the library.
    const QString held = window->Session().DescriptorText();

    const QString sample = ReadText(SampleFile(QStringLiteral("BakeKit.xml")));
    // Each row turns the sample into a descriptor with a single clash: the second function takes
    // the name or the ID of the first.
    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* reason;
    } cases[] = {
        {"two functions of one name", "<ID>2</ID><Name>Hotter</Name>", "<ID>2</ID><Name>Preheat</Name>",
         "Implemented_Functions item 2: the function name \"Preheat\" is held by item 1 too."},
        {"two functions of one ID", "<ID>2</ID><Name>Hotter</Name>", "<ID>1</ID><Name>Hotter</Name>",
         "Implemented_Functions item 2: the function ID 1 is held by item 1 too."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString bad = sample;
        // Without this, a sample that no longer holds the text would be loaded unchanged, and the
        // row would test nothing.
        ASSERT_TRUE(bad.contains(QLatin1String(c.from)));
        bad.replace(QLatin1String(c.from), QLatin1String(c.to));
        WriteText(path(QStringLiteral("bad.xml")), bad);
        prompts->Clear();
        prompts->EnqueueText(path(QStringLiteral("bad.xml")));
        // The library made above has not been saved; No declines to save it, so that the load goes
        // on. That question is also why the refusal is looked for in the last message.
        prompts->Enqueue(MsgResult::No);
        window->MenuAction(QStringLiteral("LoadXML"))->trigger();
        const QStringList shown = Messages(*prompts);
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown.last().contains(QLatin1String(c.reason))) << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(window->Session().DescriptorText(), held);
    }
}

// Save to XML goes through the one check every save makes: through a link
// it does not write over the library's generated code.
TEST_F(RoutineProgramTest, SaveToXmlThroughALinkDoesNotWriteOverTheLibrarysCode)
{
    for (const QString& name : {QStringLiteral("BakeKit.xml"), LibraryCode::kSourceFile, LibraryCode::kHeaderFile})
        WriteText(path(name), ReadText(SampleFile(name)));
    prompts->EnqueueText(path(QStringLiteral("BakeKit.xml")));
    window->MenuAction(QStringLiteral("LoadXML"))->trigger();
    ASSERT_EQ(window->Session().Application()->FuncLib()->ImpFuncs(), 4);
    const QString code = ReadText(path(LibraryCode::kSourceFile));
    QDir(path(QString())).mkpath(QStringLiteral("elsewhere"));
    // The chosen path differs from the source file in folder, name and ending, so comparing the
    // paths as text would not reveal the target; the link has to be followed.
    ASSERT_TRUE(QFile::link(path(LibraryCode::kSourceFile), path(QStringLiteral("elsewhere/lib.xml"))));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("elsewhere/lib.xml")));
    window->MenuAction(QStringLiteral("SaveXML"))->trigger();
    const QStringList shown = Messages(*prompts);
    ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(shown.front().contains(QStringLiteral("it leads to the file of the library's code (clsFuncs.cpp)")))
        << shown.front().toStdString();
    // Code and link are checked separately, since a save could do harm in two ways: by writing
    // through the link into the source, or by putting a new file in the link's place.
    EXPECT_EQ(ReadText(path(LibraryCode::kSourceFile)), code);
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("elsewhere/lib.xml"))).isSymLink());
    // A refused save does not move the session to the chosen path.
    EXPECT_EQ(window->Session().DescriptorPath(), path(QStringLiteral("BakeKit.xml")));
}

// The panel description the types were loaded from is a file the session
// read, which no save of the tool replaces: Save to XML onto it, by its
// name or through a hard link, is refused naming it, and it stays as it
// was.
TEST_F(RoutineProgramTest, SaveToXmlDoesNotWriteOverTheDescriptionTheTypesCameFrom)
{
    WriteText(path(QStringLiteral("appBakery.xml")), ReadText(BakeryDescription()));
    // A hard link is a second name of the same file and has no target to follow, so neither
    // comparing paths nor resolving links would find it. QFile::link makes symbolic links, hence
    // the system call, which returns 0 on success.
    ASSERT_EQ(::link(QFile::encodeName(path(QStringLiteral("appBakery.xml"))).constData(),
                     QFile::encodeName(path(QStringLiteral("types.xml"))).constData()),
              0);
    prompts->EnqueueFiles({path(QStringLiteral("appBakery.xml"))});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    const QString description = ReadText(path(QStringLiteral("appBakery.xml")));
    for (const char* chosen : {"appBakery.xml", "types.xml"}) {
        SCOPED_TRACE(chosen);
        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(chosen)));
        window->MenuAction(QStringLiteral("SaveXML"))->trigger();
        const QStringList shown = Messages(*prompts);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('|')).toStdString();
        // Both rounds expect appBakery.xml, the name the types were loaded under, also when
        // types.xml was chosen.
        EXPECT_TRUE(shown.front().contains(QStringLiteral("it is the file of the loaded types (appBakery.xml)")))
            << shown.front().toStdString();
        EXPECT_TRUE(window->Session().DescriptorPath().isEmpty());
    }
    // Both names are read, because a save that put a new file in the place of types.xml would
    // leave appBakery.xml unchanged.
    EXPECT_EQ(ReadText(path(QStringLiteral("appBakery.xml"))), description);
    EXPECT_EQ(ReadText(path(QStringLiteral("types.xml"))), description);
}

TEST_F(RoutineProgramTest, ClosingWithUnsavedChangesAsksFirstAndCancelKeepsTheWindow)
{
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    expect([](QDialog& library) {
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("Kitchen"));
        Click(library, QStringLiteral("cmdOK"));
    });
    window->MenuAction(QStringLiteral("FuncLib"))->trigger();
    // Fatal, because without unsaved changes closing would have nothing to ask.
    ASSERT_TRUE(window->Session().IsModified());
    prompts->Clear();
    prompts->Enqueue(MsgResult::Cancel);
    // close() returns false when the window ignores the close event, which is what Cancel must
    // lead to.
    EXPECT_FALSE(window->close());
    EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("Save changes to the function library Kitchen?")});
    EXPECT_TRUE(window->isVisible());
}

// Korrin's function terms call a function by its number and refuse a
// library named "GUIApp", the name of the GUI application's own functions:
// a deleted last function's number is not given to the next new one, in
// the session nor after the descriptor is saved and loaded again, and the
// library's dialog refuses the name "GUIApp" at OK.
TEST_F(RoutineProgramTest, ADeletedFunctionsNumberIsNotGivenAgainAndGUIAppIsRefused)
{
    prompts->EnqueueFiles({BakeryDescription()});
    window->MenuAction(QStringLiteral("LoadTypes"))->trigger();
    ASSERT_EQ(window->Session().Application()->AppTypes(), 10);
    // Adds a function whose name and routine are the same text. The name is copied into the
    // handler, which is stored before it runs.
    const auto add = [this](QDialog& library, const QString& name) {
        expect([name](QDialog& d) {
            TypeInto(d, QStringLiteral("txtName"), name);
            TypeInto(d, QStringLiteral("txtEngName"), name);
            Click(d, QStringLiteral("OKButton"));
        });
        Click(library, QStringLiteral("cmdAdd"));
    };
    // The last row is made the current one first, as it is the one cmdDel is to remove.
    const auto deleteLast = [](QDialog& library) {
        auto* list = Child<QListWidget>(library, QStringLiteral("lstFunc"));
        list->setCurrentRow(list->count() - 1);
        Click(library, QStringLiteral("cmdDel"));
    };
    // Reads the IDs in order of position from the session's library at each call, so it can be
    // used while the dialog is open as well as after it and after a load.
    const auto numbers = [this] {
        QList<int> ids;
        const auto library = window->Session().Application()->FuncLib();
        for (int i = 1; i <= library->ImpFuncs(); ++i)
            ids << library->ImpFunc(i)->ID();
        return ids;
    };
    // The handler may capture by reference because the dialog opens and closes during the menu
    // action below, while the local lambdas still exist.
    expect([&](QDialog& library) {
        for (const char* name : {"One", "Two", "Three"})
            add(library, QLatin1String(name));
        deleteLast(library);
        add(library, QStringLiteral("Four"));
        // Three had the number 3 and was the last when deleted, so one above the highest held
        // would be 3 again; Four must get 4. The outer parentheses keep the macro from splitting
        // the list at its commas.
        EXPECT_EQ(numbers(), (QList<int>{1, 2, 4}));
        // Deletes Four, so that 4 is the highest number ever given while 2 is the highest held
        // when the library is saved.
        deleteLast(library);
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("GUIApp"));
        prompts->Clear();
        Click(library, QStringLiteral("cmdOK"));
        EXPECT_TRUE(library.isVisible());
        EXPECT_EQ(Messages(*prompts), QStringList{QStringLiteral("A function library may not be named \"GUIApp\": "
                                                                 "Korrin gives that name to the GUI application's own "
                                                                 "functions.")});
        TypeInto(library, QStringLiteral("txtName"), QStringLiteral("Bake"));
        Click(library, QStringLiteral("cmdOK"));
    });
    window->MenuAction(QStringLiteral("FuncLib"))->trigger();
    EXPECT_TRUE(dialogs->AllGiven());
    EXPECT_EQ(numbers(), (QList<int>{1, 2}));

    prompts->Clear();
    prompts->EnqueueText(path(QStringLiteral("Bake.xml")));
    window->MenuAction(QStringLiteral("SaveXML"))->trigger();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("Bake.xml"))));
    prompts->EnqueueText(path(QStringLiteral("Bake.xml")));
    window->MenuAction(QStringLiteral("LoadXML"))->trigger();
    // The loaded library holds nothing above 2, so the next number depends on the descriptor
    // having recorded which ones were given before.
    ASSERT_EQ(numbers(), (QList<int>{1, 2}));
    expect([&](QDialog& library) {
        add(library, QStringLiteral("Five"));
        Click(library, QStringLiteral("cmdOK"));
    });
    window->MenuAction(QStringLiteral("FuncLib"))->trigger();
    // Five gets 5, not 3: the numbers 3 and 4 were used before the save and stay used after the
    // load.
    EXPECT_EQ(numbers(), (QList<int>{1, 2, 5}));
}

} // namespace
} // namespace korrin::routinecomposer::test
