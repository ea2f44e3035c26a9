// Saves and questions that stop short, in the assembled program on the lamp
// and fan panel with its work saved as work.ews, work.ext and work.xml:
// - a value typed in a window whose own button refuses it (the Assignment
//   with no synchronized object, a Symbol Table name of more than 8
//   characters) stops File > Save Workspace, Save Specification, Exit and
//   Open Workspace after the window's warning; a second warning says that
//   nothing was saved (that Korrin was not closed, that the command
//   stopped), and no file changes;
// - Run > Open that replaces no run (its file dialog cancelled, the
//   override declined) after "Save changes to the run?" was answered No
//   leaves the run unsaved, so Exit asks about it again.
#include "WorkHoldersProgram.h"

#include "playin/ui/frmSymbolTable.h"

#include <QListWidget>
#include <QTest>

namespace korrin::test {
namespace {

class StoppedSavesEndToEndTest : public WorkHoldersEndToEndTest {
protected:
    QByteArray contents(const char* name) const
    {
        QFile file(path(QLatin1String(name)));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
};

TEST_F(StoppedSavesEndToEndTest, ASaveStoppedByAWindowsWarningSaysNothingWasSaved)
{
    // A window whose button refuses what was typed in it: the typing, the
    // window's own warning, its name in the warning that follows, and how
    // it is left.
    const struct {
        const char* name;
        std::function<void()> type;
        QString warning;
        QString window;
        std::function<void()> leave;
    } windows[] = {
        {"play-in's Assignment dialog with no synchronized object",
         [this] {
             ASSERT_NO_FATAL_FAILURE(startPlayIn());
             menu("mnuSpecAssignment");
             dlgAssignment* dialog = ShownWindow<dlgAssignment>();
             ASSERT_NE(dialog, nullptr);
             ASSERT_TRUE(dialog->SyncObjectNames().isEmpty());
             dialog->ValueOption()->click();
             dialog->ValueBox()->selectAll();
             QTest::keyClicks(dialog->ValueBox(), QStringLiteral("7"));
         },
         QStringLiteral("No objects are associated/synchronized with this assignment!"),
         QStringLiteral("the Assignment window"),
         [this] {
             if (dlgAssignment* dialog = ShownWindow<dlgAssignment>())
                 dialog->CancelButton()->click();
             button("Stop");
         }},
        {"the Symbol Table with a name of 9 characters not applied",
         [this] {
             menu("mnuViewSymTab");
             frmSymbolTable* table = ShownWindow<frmSymbolTable>();
             ASSERT_NE(table, nullptr);
             ASSERT_GT(table->List()->count(), 0);
             table->List()->setCurrentRow(0);
             emit table->List()->itemClicked(table->List()->item(0));
             table->NameBox()->selectAll();
             QTest::keyClicks(table->NameBox(), QStringLiteral("Fahrenhei"));
         },
         QStringLiteral("Variable names are limited to 8 characters!"), QStringLiteral("the Symbol Table window"),
         [] {
             if (frmSymbolTable* table = ShownWindow<frmSymbolTable>())
                 table->close();
         }},
    };
    // The commands that save, and the text that opens their warning.
    const struct {
        const char* name;
        std::function<void()> run;
        QString stopped;
    } saves[] = {
        {"File > Save Workspace", [this] { menu("mnuFileSaveWorkspace"); },
         QStringLiteral("The workspace was not saved")},
        {"File > Save Specification", [this] { menu("mnuFileSaveSpec"); },
         QStringLiteral("The specification was not saved")},
        {"File > Exit", [this] { EXPECT_FALSE(quit()); }, QStringLiteral("Korrin was not closed and nothing was saved")},
        // A command that asks whether to save before it replaces the work.
        {"File > Open Workspace",
         [this] {
             prompts->EnqueueText(path(QStringLiteral("work.ews")));
             menu("mnuFileOpenWorkspace");
             EXPECT_NE(chart("Later"), nullptr); // the work was not replaced
         },
         QStringLiteral("Nothing was saved and the command stopped")},
    };
    const QByteArray workspace = contents("work.ews");
    const QByteArray extension = contents("work.ext");
    const QByteArray specification = contents("work.xml");
    ASSERT_FALSE(workspace.isEmpty() || extension.isEmpty() || specification.isEmpty());
    for (const auto& save : saves) {
        for (const auto& typing : windows) {
            SCOPED_TRACE(std::string(save.name) + " with " + typing.name);
            // The work changed since it was saved: a save would write it.
            const auto waiting = chart("Waiting");
            ASSERT_NE(waiting, nullptr);
            waiting->SetName(QStringLiteral("Later"));
            ASSERT_NO_FATAL_FAILURE(typing.type());
            prompts->Clear();
            save.run();
            ASSERT_NE(window(), nullptr);
            const QStringList expected{typing.warning,
                                       save.stopped
                                           + QStringLiteral(": %1 refused the value typed in it.").arg(typing.window)
                                           + QStringLiteral("\r\nNo file was changed.")};
            EXPECT_EQ(messages().join('|').toStdString(), expected.join('|').toStdString());
            EXPECT_EQ(contents("work.ews"), workspace);
            EXPECT_EQ(contents("work.ext"), extension);
            EXPECT_EQ(contents("work.xml"), specification);
            typing.leave();
            waiting->SetName(QStringLiteral("Waiting"));
            ASSERT_NO_FATAL_FAILURE(leaveNothingOpen());
        }
    }
}

// Run > Open while the run shown is not saved: "Save changes to the run
// Cool?" answered No, and then no other run replaces it (the file dialog
// cancelled, or "Loaded run will override the existing one. Continue ?"
// answered No). The run shown stays as it was and is still unsaved: File >
// Exit asks about it again.
TEST_F(StoppedSavesEndToEndTest, ARunKeptAfterRunOpenIsStillUnsaved)
{
    frmRunManager* manager = nullptr;
    ASSERT_NO_FATAL_FAILURE(recordLampOnInPlayOut(manager));
    runs().Run().SetName(QStringLiteral("Cool"));
    const QString question = QStringLiteral("Save changes to the run Cool?");
    Singletons::Get<mgrWorkspaceMgr>().MarkAllSaved();
    const QString kept = runs().Run().FileText();
    const QString other = path(QStringLiteral("run.xml"));

    const struct {
        const char* name;
        std::function<void()> answer;
        QStringList asked;
    } ways[] = {
        {"the file dialog cancelled", [this] { prompts->EnqueueCancel(); }, {question}},
        {"the override declined",
         [&] {
             prompts->EnqueueText(other);
             prompts->Enqueue(MsgResult::No);
         },
         {question, QStringLiteral("Loaded run will override the existing one. Continue ?")}},
    };
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        runs().MarkRunChanged();
        ASSERT_TRUE(runs().RunUnsaved());
        prompts->Clear();
        prompts->Enqueue(MsgResult::No); // the run is not saved
        way.answer();
        trigger(*manager, "mnuRunOpen");
        EXPECT_EQ(messages().join('|').toStdString(), way.asked.join('|').toStdString());
        EXPECT_EQ(runs().Run().FileText(), kept);
        EXPECT_TRUE(runs().RunUnsaved());
        // Exit asks about it; Cancel stays.
        prompts->Clear();
        prompts->Enqueue(MsgResult::Cancel);
        EXPECT_FALSE(quit());
        EXPECT_EQ(messages().join('|').toStdString(), question.toStdString());
    }
}

} // namespace
} // namespace korrin::test
