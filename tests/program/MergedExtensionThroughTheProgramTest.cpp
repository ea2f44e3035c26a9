// File > Open Application Extension merges a file into the application
// model and makes it the work's extension file: in the assembled program,
// the work counts as changed while the model holds what the file read does
// not, so that File > Exit asks, naming the file a save would write.
#include "ApplicationChangeProgram.h"

#include "TextFiles.h"
#include "application/repInternalObject.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QFile>
#include <QRegularExpression>

namespace korrin::test {
namespace {

class MergedExtensionThroughTheProgram : public ApplicationChangeThroughTheProgram {
protected:
    // The work "mine" (the sample panel, the internal object Pump) saved as
    // a workspace, and a colleague's extension beside it: the same panel
    // with the internal object Valve of another number.
    void saveMineAndColleagues()
    {
        openSamplePanel();
        ASSERT_NE(addObject(QStringLiteral("Pump")), nullptr);
        saveWorkspaceAs(QStringLiteral("mine"));
        const QString pump = QStringLiteral("<Int_Object><ID>%1</ID><Name>Pump</Name>")
                                 .arg(repRepository::RevRepIndex(elem_type::kInternalObject, app()->IntObject(1)->ID()));
        QString colleagues = ReadText(path(QStringLiteral("mine.ext")));
        ASSERT_TRUE(colleagues.contains(pump)) << colleagues.toStdString();
        colleagues.replace(pump, QStringLiteral("<Int_Object><ID>50</ID><Name>Valve</Name>"));
        WriteText(path(QStringLiteral("colleague.ext")), colleagues);
    }
    static QStringList objectNames()
    {
        QStringList names;
        for (int i = 1; i <= app()->IntObjects(); ++i)
            names << app()->IntObject(i)->strName();
        return names;
    }
};

// The internal object Tank is added and not saved, and another extension
// is opened: it asks nothing and merges, and the model holds what the file
// read does not (Tank, and Pump of the work's own file), so Exit asks
// before anything is lost or written into the file read, naming it. So it
// does when the work held only saved items. The work's own file opened
// again holds all the model holds: nothing to ask.
TEST_F(MergedExtensionThroughTheProgram, AnExtensionMergedIntoTheWorkLeavesItChangedAndExitAsksNamingTheFile)
{
    struct Case {
        const char* what;
        bool addTank;
        const char* opened;
        QStringList exitQuestion; // empty: Exit asks nothing
        MsgResult exitAnswer;
    };
    const QString exitQuestion =
        QStringLiteral("Save changes to the application extension colleague.ext and the workspace mine.ews?");
    const Case cases[] = {
        {"Tank not saved, another file, Exit cancelled", true, "colleague.ext", {exitQuestion}, MsgResult::Cancel},
        {"Tank not saved, another file, Exit saves", true, "colleague.ext", {exitQuestion}, MsgResult::Yes},
        {"nothing unsaved, another file", false, "colleague.ext", {exitQuestion}, MsgResult::Cancel},
        {"nothing unsaved, the work's own file again", false, "mine.ext", {}, MsgResult::Cancel},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (!window())
            start();
        saveMineAndColleagues();
        if (c.addTank)
            ASSERT_NE(addObject(QStringLiteral("Tank")), nullptr);

        prompts->Clear();
        prompts->EnqueueText(path(QLatin1String(c.opened)));
        menu("mnuFileOpenAppExt");
        EXPECT_EQ(messages(), QStringList{});
        EXPECT_EQ(fileDialogs(), QStringList{QStringLiteral("Open Application Extensions")});
        QStringList expected{QStringLiteral("Pump")};
        if (c.addTank)
            expected << QStringLiteral("Tank");
        if (QLatin1String(c.opened) == QLatin1String("colleague.ext"))
            expected << QStringLiteral("Valve");
        EXPECT_EQ(objectNames(), expected);

        // Exit asks, naming the file a save would write; Cancel keeps the
        // program and the work, and writes nothing; Yes writes what the
        // model holds into that file, which the workspace names then.
        const QString colleagues = ReadText(path(QStringLiteral("colleague.ext")));
        prompts->Clear();
        prompts->Enqueue(c.exitAnswer);
        const bool ended = quit();
        EXPECT_EQ(messages(), c.exitQuestion);
        EXPECT_EQ(ended, c.exitQuestion.isEmpty() || c.exitAnswer == MsgResult::Yes);
        if (c.exitAnswer == MsgResult::Yes) {
            const QString written = ReadText(path(QStringLiteral("colleague.ext")));
            for (const QString& name : expected)
                EXPECT_TRUE(written.contains(QStringLiteral("<Name>%1</Name>").arg(name))) << name.toStdString();
            EXPECT_TRUE(ReadText(path(QStringLiteral("mine.ews"))).contains(QStringLiteral("colleague.ext")));
        } else {
            EXPECT_EQ(ReadText(path(QStringLiteral("colleague.ext"))), colleagues);
        }
        if (!ended) {
            EXPECT_EQ(objectNames(), expected);
            prompts->Clear();
            prompts->Enqueue(MsgResult::No);
            ASSERT_TRUE(quit());
        }
        for (const char* file : {"mine.ews", "mine.ext", "mine.xml", "colleague.ext"})
            QFile::remove(path(QLatin1String(file)));
    }
}

// A workspace that names no application opens its extension into the
// model as it is: the unsaved Tank (declined when the workspace's door
// asked) and the work's Pump stay beside the file's Valve, and Exit asks
// about the extension file the workspace names.
TEST_F(MergedExtensionThroughTheProgram, AWorkspaceWhoseExtensionMergesIntoTheModelLeavesItChanged)
{
    saveMineAndColleagues();
    ASSERT_NE(addObject(QStringLiteral("Tank")), nullptr);
    QString other = ReadText(path(QStringLiteral("mine.ews")));
    other.replace(QRegularExpression(QStringLiteral("<ApplicationFile>[^<]*</ApplicationFile>")),
                  QStringLiteral("<ApplicationFile/>"));
    ASSERT_TRUE(other.contains(QStringLiteral("mine.ext")));
    other.replace(QStringLiteral("mine.ext"), QStringLiteral("colleague.ext"));
    WriteText(path(QStringLiteral("other.ews")), other);

    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    prompts->EnqueueText(path(QStringLiteral("other.ews")));
    menu("mnuFileOpenWorkspace");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Save changes to the application extension mine.ext?")});
    EXPECT_EQ(objectNames(), (QStringList{QStringLiteral("Pump"), QStringLiteral("Tank"), QStringLiteral("Valve")}));

    prompts->Clear();
    prompts->Enqueue(MsgResult::Cancel);
    EXPECT_FALSE(quit());
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Save changes to the application extension colleague.ext?")});
    prompts->Clear();
    prompts->Enqueue(MsgResult::No);
    EXPECT_TRUE(quit());
}

} // namespace
} // namespace korrin::test
