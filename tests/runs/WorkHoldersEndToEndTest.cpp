// What holds the work lets go of it before a command replaces or closes
// the work, through the assembled program: File > Open Workspace, Open
// Specification, Add Specification, Open GUI Application, Open Application
// Extension and Exit, each with each holder the user can leave open (play-in
// with its condition editor, Assignment dialog and Loop assistant,
// play-out, a replay in design with its live copies, a replay in play-out,
// Chart Trace with its live copies, the Jump Start and Default Assumption
// windows, the Events Tracer with the work's events). After the command
// nothing of the old work is held any more: the holders the program
// registered (WorkHolders) are gone, and so is what the user sees of them;
// a file that cannot be opened ends nothing.
//
// The windows that never registered end with the work too: the Symbol
// Table window and play-in's New Value dialog, and the New Value dialog of
// the Jump Start window, which also goes with that window. Before a command
// asks whether to save the work, what the Jump Start and Default
// Assumption windows keep typed goes into the work, so the file saved
// holds it; a value typed and not confirmed in play-in's New Value and
// Assignment dialogs or the Symbol Table's boxes is taken as their OK or
// Apply takes it.
#include "WorkHoldersProgram.h"

#include "model/repAssignment.h"
#include "model/repMessage.h"
#include "playin/ui/frmSymbolTable.h"

#include <QDomDocument>
#include <QRadioButton>
#include <QTest>

#include <string_view>

namespace korrin::test {
namespace {

// Every command that replaces or closes the work, with every holder:
// afterwards no holder is left and the user sees none, with no word of
// what could not be closed.
TEST_F(WorkHoldersEndToEndTest, EveryCommandThatReplacesTheWorkEndsWhatHoldsIt)
{
    for (const Door& door : doors()) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            ASSERT_TRUE(holder.held());
            const std::vector<WorkHolders::Entry> before = WorkHolders::Current();
            EXPECT_FALSE(before.empty());
            SCOPED_TRACE("held by " + holderNames(before).toStdString());
            // Nothing is unsaved: no question comes before the file dialog.
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            door.run();
            EXPECT_TRUE(door.done());
            EXPECT_EQ(holderNames(WorkHolders::Current()).toStdString(), "");
            EXPECT_FALSE(holder.held());
            EXPECT_EQ(copies().Copies(), 0);
            EXPECT_EQ(copies().TracedCopies(), 0);
            EXPECT_TRUE(messages().filter(QStringLiteral("could not be closed")).isEmpty())
                << messages().join('|').toStdString();
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// A file that cannot be opened ends nothing: the message names it, and
// what held the work holds it still.
TEST_F(WorkHoldersEndToEndTest, AFileThatCannotBeOpenedEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("broken.xml"), "<Specification><UseCases>"));
    const struct {
        const char* name;
        const char* command;
    } doors[] = {
        {"File > Open Workspace", "mnuFileOpenWorkspace"},
        {"File > Open Specification", "mnuFileOpenUserSpec"},
        {"File > Add Specification", "mnuFileAddSpec"},
        {"File > Open Application Extension", "mnuFileOpenAppExt"},
    };
    for (const auto& door : doors) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            const QString before = holderNames(WorkHolders::Current());
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("broken.xml")));
            menu(door.command);
            ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
            EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(path(QStringLiteral("broken.xml")))))
                << messages().first().toStdString();
            EXPECT_TRUE(holder.held());
            EXPECT_EQ(holderNames(WorkHolders::Current()), before);
            // The work goes as it is replaced.
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("work.ews")));
            menu("mnuFileOpenWorkspace");
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The windows that never registered as holders: after every command that
// replaces or closes the work none of them is shown any more. The New
// Value dialog closed as its Cancel does: its OK can no longer record a
// message into a chart play-in no longer records, or into the new work.
TEST_F(WorkHoldersEndToEndTest, EveryCommandThatReplacesTheWorkEndsTheWindowsThatNeverRegistered)
{
    const struct {
        const char* name;
        std::function<void()> make;
        std::function<QWidget*()> shown;
    } windows[] = {
        {"the Symbol Table window, a variable clicked",
         [this] {
             menu("mnuViewSymTab");
             frmSymbolTable* table = ShownWindow<frmSymbolTable>();
             ASSERT_NE(table, nullptr);
             ASSERT_GT(table->List()->count(), 0);
             table->List()->setCurrentRow(0);
             emit table->List()->itemClicked(table->List()->item(0));
             ASSERT_FALSE(table->NameBox()->text().isEmpty());
         },
         [] { return ShownWindow<frmSymbolTable>(); }},
        {"play-in's New Value dialog",
         [this] {
             ASSERT_NO_FATAL_FAILURE(startPlayIn());
             ASSERT_NE(askLampValue(), nullptr);
         },
         [] { return ShownWindow<dlgSetNewVal>(); }},
        {"the Jump Start window's New Value dialog",
         [this] {
             popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
             ASSERT_NE(ShownWindow<frmConfiguration>(), nullptr);
             ASSERT_NE(askLampValue(), nullptr);
         },
         [] { return ShownWindow<dlgSetNewVal>(); }},
    };
    for (const Door& door : doors()) {
        for (const auto& kept : windows) {
            SCOPED_TRACE(std::string(door.name) + " with " + kept.name);
            ASSERT_NO_FATAL_FAILURE(kept.make());
            const QPointer<QWidget> shown = kept.shown();
            ASSERT_FALSE(shown.isNull());
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            door.run();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            EXPECT_TRUE(door.done());
            EXPECT_TRUE(shown.isNull() || !shown->isVisible());
            EXPECT_EQ(kept.shown(), nullptr);
            EXPECT_TRUE(messages().filter(QStringLiteral("could not be closed")).isEmpty())
                << messages().join('|').toStdString();
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            // Opened again, the Symbol Table edits no variable of the work
            // that went: its boxes are empty until a row of the new list is
            // clicked.
            menu("mnuViewSymTab");
            if (frmSymbolTable* table = ShownWindow<frmSymbolTable>()) {
                EXPECT_TRUE(table->NameBox()->text().isEmpty());
                EXPECT_TRUE(table->ValueBox()->text().isEmpty());
                table->close();
            }
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The New Value dialog opened from the Jump Start window goes when that
// window closes: it no longer stands over the panel with an OK that
// records nothing.
TEST_F(WorkHoldersEndToEndTest, TheJumpStartWindowsNewValueDialogGoesWithIt)
{
    popup(QStringLiteral("Jump Starts"), "pmnuAddJumpStart");
    frmConfiguration* jumpStart = ShownWindow<frmConfiguration>();
    ASSERT_NE(jumpStart, nullptr);
    const QPointer<dlgSetNewVal> dialog = askLampValue();
    ASSERT_FALSE(dialog.isNull());
    jumpStart->findChild<QPushButton*>(QStringLiteral("cmdClose"))->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(ShownWindow<frmConfiguration>(), nullptr);
    EXPECT_TRUE(dialog.isNull() || !dialog->isVisible());
    EXPECT_EQ(ShownWindow<dlgSetNewVal>(), nullptr);
}

// Before File > Exit, Open Workspace and Open Specification ask whether to
// save the work, the name typed into the Jump Start window (with Automatic
// Apply checked) or into the Default Assumption window is in the work: the
// question asks about it, and after Yes the specification saved holds it.
TEST_F(WorkHoldersEndToEndTest, WhatTheUserTypedIsSavedWhenACommandAsksWhetherToSave)
{
    const std::vector<TypingWindow> windows = typingWindows();
    const std::vector<AskingDoor> doors = askingDoors();
    for (const auto& door : doors) {
        for (const TypingWindow& typing : windows) {
            SCOPED_TRACE(std::string(door.name) + " with " + typing.name);
            ASSERT_NO_FATAL_FAILURE(typing.type());
            prompts->Clear();
            prompts->Enqueue(MsgResult::Yes); // save the changes
            door.run();
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Save changes to ")))
                << messages().join('|').toStdString();
            // The work as saved: read again by the command, or by a new
            // start after Exit.
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            EXPECT_TRUE(typing.inWork());
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// The commands that save the work without a question write what a window
// keeps typed too: the specification file they write holds it.
TEST_F(WorkHoldersEndToEndTest, WhatTheUserTypedIsWrittenByEverySave)
{
    const struct {
        const char* name;
        const char* save;
    } saves[] = {
        {"File > Save Workspace", "mnuFileSaveWorkspace"},
        {"File > Save Specification", "mnuFileSaveSpec"},
    };
    for (const auto& save : saves) {
        for (const TypingWindow& typing : typingWindows()) {
            SCOPED_TRACE(std::string(save.name) + " with " + typing.name);
            ASSERT_NO_FATAL_FAILURE(typing.type());
            prompts->Clear();
            menu(save.save);
            EXPECT_TRUE(messages().isEmpty()) << messages().join('|').toStdString();
            // The specification as written: an element of that kind with
            // the typed name (and, for a jump start, Automatic Apply on).
            QDomDocument written;
            QFile file(path(QStringLiteral("work.xml")));
            ASSERT_TRUE(file.open(QIODevice::ReadOnly));
            ASSERT_TRUE(written.setContent(&file));
            bool found = false;
            const QDomNodeList elements = written.elementsByTagName(QLatin1String(typing.element));
            for (int i = 0; i < elements.size(); ++i) {
                const QDomElement element = elements.at(i).toElement();
                if (element.firstChildElement(QStringLiteral("Name")).text() == QLatin1String(typing.typedName))
                    found = typing.element != std::string_view("Configuration")
                            || element.firstChildElement(QStringLiteral("AutoApply")).text() == QLatin1String("True");
            }
            EXPECT_TRUE(found) << written.toString().toStdString();
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// A value typed and not confirmed when File > Exit, Open Workspace or Open
// Specification ends its window is taken as the window's OK (or the Symbol
// Table's Apply) takes it, before the question whether to save: Yes saves
// the work with it, as the work read again shows.
TEST_F(WorkHoldersEndToEndTest, AValueTypedAndNotConfirmedIsTakenAsTheWindowsButtonTakesIt)
{
    // The chart play-in recorded into holds an element of that kind with
    // the value typed.
    const auto holds = [this](const QString& value, bool assignment) {
        const auto cooling = chart("Cooling");
        for (int i = 1; cooling && i <= cooling->Elements(); ++i) {
            const auto element = cooling->Element(i);
            if (const auto set = std::dynamic_pointer_cast<repAssignment>(element); set && assignment)
                if (set->Value() == value)
                    return true;
            if (const auto msg = std::dynamic_pointer_cast<repMessage>(element); msg && !assignment)
                if (msg->MessageValue() == value)
                    return true;
        }
        return false;
    };
    // Each round types its own value, so that no earlier round's saved work
    // holds it.
    int round = 0;
    const auto typed = [&round](const char* value) { return QLatin1String(value) + QString::number(round); };
    const struct {
        const char* name;
        std::function<void()> type;
        std::function<bool()> inWork;
    } windows[] = {
        {"play-in's New Value dialog",
         [&] {
             ASSERT_NO_FATAL_FAILURE(startPlayIn());
             dlgSetNewVal* dialog = askLampValue();
             ASSERT_NE(dialog, nullptr);
             QTest::keyClicks(dialog->ValueBox(), typed("bright"));
         },
         [&] { return holds(typed("bright"), false); }},
        {"play-in's Assignment dialog",
         [&] {
             ASSERT_NO_FATAL_FAILURE(startPlayIn());
             menu("mnuSpecAssignment");
             dlgAssignment* dialog = ShownWindow<dlgAssignment>();
             ASSERT_NE(dialog, nullptr);
             // The Lamp chosen as synchronized from its menu.
             mgrPropertyMenuMgr::SetPresenter(
                 [](const PropertyMenu& model) { return model.Find(QStringLiteral("Synchronized")); });
             emit Singletons::Get<mgrGuiMgr>().ObjectRightClicked(lamp());
             mgrPropertyMenuMgr::SetPresenter(nullptr);
             ASSERT_EQ(dialog->SyncObjectNames(), QStringList{QStringLiteral("Lamp")});
             dialog->ValueOption()->click();
             dialog->ValueBox()->selectAll();
             QTest::keyClicks(dialog->ValueBox(), typed("7"));
         },
         [&] { return holds(typed("7"), true); }},
        {"the Symbol Table's boxes",
         [&] {
             menu("mnuViewSymTab");
             frmSymbolTable* table = ShownWindow<frmSymbolTable>();
             ASSERT_NE(table, nullptr);
             ASSERT_GT(table->List()->count(), 0);
             table->List()->setCurrentRow(0);
             emit table->List()->itemClicked(table->List()->item(0));
             table->NameBox()->selectAll();
             QTest::keyClicks(table->NameBox(), typed("Typed"));
             table->ValueBox()->selectAll();
             QTest::keyClicks(table->ValueBox(), typed("42"));
         },
         [&] {
             repSymbolTable& table = spec().SymbolTable();
             for (int i = 1; i <= table.Variables(); ++i)
                 if (const auto variable = table.Variable(i); variable && variable->Name() == typed("Typed"))
                     return variable->Value() == typed("42");
             return false;
         }},
    };
    const std::vector<AskingDoor> doors = askingDoors();
    for (const auto& door : doors) {
        for (const auto& typing : windows) {
            ++round;
            SCOPED_TRACE(std::string(door.name) + " with " + typing.name);
            ASSERT_NO_FATAL_FAILURE(typing.type());
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            prompts->Clear();
            prompts->Enqueue(MsgResult::Yes); // save the changes
            door.run();
            ASSERT_FALSE(messages().isEmpty());
            EXPECT_TRUE(messages().first().startsWith(QStringLiteral("Save changes to ")))
                << messages().join('|').toStdString();
            if (!window()) {
                ASSERT_NO_FATAL_FAILURE(startAgain());
            }
            EXPECT_TRUE(typing.inWork());
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// Open GUI Application and Open Application Extension read, check and try
// the file before they end anything: a file the door refuses (a file that
// is no library; the function library beside the applications, which is no
// GUI application; a specification given as an extension; an extension
// that names a type of another application's description) is refused with
// one message naming it, and what held the work holds it still.
TEST_F(WorkHoldersEndToEndTest, AFileTheDoorRefusesAfterReadingItEndsNothing)
{
    ASSERT_NO_FATAL_FAILURE(writeFile(QStringLiteral("Junk.so"), "not a library\n"));
    ASSERT_NO_FATAL_FAILURE(
        writeFile(QStringLiteral("other.ext"),
                  "<Application_Extension><Classes/><GUI_Objects/><Internal_Objects/><Func_Libs/><Types><Type><ID>3</ID>"
                  "<Name>Gear</Name><Description>g</Description><Symbolic>False</Symbolic><Original>True</Original>"
                  "<Kind>String</Kind><Length>4</Length></Type></Types></Application_Extension>"));
    const struct {
        const char* name;
        const char* command;
        QString file;
    } doors[] = {
        {"File > Open GUI Application of a file that is no library", "mnuFileOpenUserApp", path(QStringLiteral("Junk.so"))},
        {"File > Open GUI Application of a function library", "mnuFileOpenUserApp",
         QDir(QStringLiteral(KORRIN_TEST_PLUGIN_DIR)).filePath(QStringLiteral("NumberKit.so"))},
        {"File > Open Application Extension of a specification", "mnuFileOpenAppExt", path(QStringLiteral("work.xml"))},
        {"File > Open Application Extension of another application's extension", "mnuFileOpenAppExt",
         path(QStringLiteral("other.ext"))},
    };
    for (const auto& door : doors) {
        for (const Holder& holder : holders()) {
            SCOPED_TRACE(std::string(door.name) + " with " + holder.name);
            ASSERT_NO_FATAL_FAILURE(holder.make());
            const QString before = holderNames(WorkHolders::Current());
            const auto lampBefore = lamp();
            Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
            runs().MarkRunSaved();
            prompts->Clear();
            prompts->EnqueueText(door.file);
            menu(door.command);
            ASSERT_EQ(messages().size(), 1) << messages().join('|').toStdString();
            EXPECT_TRUE(messages().first().contains(QDir::toNativeSeparators(door.file)))
                << messages().first().toStdString();
            EXPECT_TRUE(holder.held());
            EXPECT_EQ(holderNames(WorkHolders::Current()), before);
            EXPECT_EQ(lamp(), lampBefore);
            // The work goes as it is replaced.
            prompts->Clear();
            prompts->EnqueueText(path(QStringLiteral("work.ews")));
            menu("mnuFileOpenWorkspace");
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

} // namespace
} // namespace korrin::test
