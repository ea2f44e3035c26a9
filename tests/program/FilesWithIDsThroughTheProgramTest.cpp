// Files whose items the program finds by ID, through its own commands: a
// function library (the explorer's Load Function Library) or a GUI
// application's description (File > Open GUI Application) that holds two
// items of one ID is refused, naming the file and the ID, and the work
// stays as it was; so is a description of another kind of document. The
// open application's description is a file of the work: Save
// Specification As does not write over it, by its name or through a link.
#include "ProgramTestSupport.h"

#include "TextFiles.h"
#include "application/mgrGuiMgr.h"
#include "application/repFuncLib.h"
#include "application/repGUIObject.h"
#include "application/repImpFunc.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>
#include <utility>

namespace korrin::test {
namespace {

class FilesWithIDsThroughTheProgramTest : public ProgramTest {
protected:
    static QByteArray digest(const QString& file)
    {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256)
                                           : QByteArray();
    }

    // The text with `from` replaced once by `to`; empty when `from` is not
    // in it.
    static QString edited(QString text, const QString& from, const QString& to)
    {
        const qsizetype at = text.indexOf(from);
        if (at < 0)
            return QString();
        return text.replace(at, from.size(), to);
    }

    // The names of the application's GUI objects, in order.
    static QStringList objectNames()
    {
        QStringList names;
        for (int i = 1; i <= app()->GUIObjects(); ++i)
            names << app()->GUIObject(i)->strName();
        return names;
    }
};

TEST_F(FilesWithIDsThroughTheProgramTest, AFunctionLibraryWithTwoFunctionsOfOneIDIsRefused)
{
    const QString text = ReadText(pluginPath(QStringLiteral("NumberKit.xml")));
    const QString twice = edited(text, QStringLiteral("<ID>2</ID><Name>+</Name>"), QStringLiteral("<ID>1</ID><Name>+</Name>"));
    ASSERT_FALSE(twice.isEmpty());
    const QString file = path(QStringLiteral("NumberKit.xml"));
    WriteText(file, twice);

    prompts->EnqueueText(file);
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("The function library \"%1\" could not be loaded.\r\n"
                                                     "Implemented_Functions item 2: the function ID 1 is held by "
                                                     "item 1 too.")
                                          .arg(QDir::toNativeSeparators(file))});
    EXPECT_EQ(app()->FuncLibs(), 0);

    // The library as shipped loads, and its functions keep their numbers.
    prompts->Clear();
    prompts->EnqueueText(pluginPath(QStringLiteral("NumberKit.xml")));
    popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app()->FuncLibs(), 1);
    ASSERT_NE(app()->FuncLib(1)->GetImpFuncByID(2), nullptr);
    EXPECT_EQ(app()->FuncLib(1)->GetImpFuncByID(2)->Name(), QStringLiteral("+"));
}

TEST_F(FilesWithIDsThroughTheProgramTest, ADescriptionWithTwoItemsOfOneIDOrOfAnotherKindIsRefusedAndTheWorkStays)
{
    // The sample panel copied with its description, which each case edits.
    QDir(path(QString())).mkpath(QStringLiteral("panel"));
    const QString plugin = path(QStringLiteral("panel/BlendStation.so"));
    const QString description = path(QStringLiteral("panel/appBlendStation.xml"));
    ASSERT_TRUE(QFile::copy(pluginPath(QStringLiteral("BlendStation.so")), plugin));
    const QString text = ReadText(pluginPath(QStringLiteral("appBlendStation.xml")));
    ASSERT_FALSE(text.isEmpty());
    WriteText(description, text);
    prompts->EnqueueText(plugin);
    menu("mnuFileOpenUserApp");
    ASSERT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    const QStringList names = objectNames();
    ASSERT_GT(names.size(), 2);
    const int types = app()->AppTypes();
    EXPECT_EQ(Singletons::Get<mgrGuiMgr>().AppDataXMLFile(), description);

    const struct {
        const char* what;
        const char* from;
        const char* to;
        const char* reason;
    } cases[] = {
        {"two GUI objects of one ID",
         "<ENGName>Display</ENGName>\n      <EngCtrlIndx>-1</EngCtrlIndx>\n      <ID>2</ID>",
         "<ENGName>Display</ENGName>\n      <EngCtrlIndx>-1</EngCtrlIndx>\n      <ID>1</ID>",
         "GUI_Objects item 2: the ID 1 is held by item 1 too."},
        {"two types of one ID", "<ID>2</ID><Name>Text</Name>", "<ID>1</ID><Name>Text</Name>",
         "Types item 2: the ID 1 is held by item 1 too."},
        {"a type on the built-in EngineVariant's ID", "<ID>2</ID><Name>Text</Name>", "<ID>0</ID><Name>Text</Name>",
         "Types item 2: the type ID 0 is the ID of the built-in type EngineVariant."},
        {"another kind of document", "<Application>", "<Specification>",
         "The root element is \"Specification\", not \"Application\"."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QString bad = edited(text, QLatin1String(c.from), QLatin1String(c.to));
        ASSERT_FALSE(bad.isEmpty()) << "an edit finds nothing in the description";
        if (QLatin1String(c.from) == QLatin1String("<Application>"))
            bad = edited(bad, QStringLiteral("</Application>"), QStringLiteral("</Specification>"));
        WriteText(description, bad);
        prompts->Clear();
        prompts->EnqueueText(plugin);
        menu("mnuFileOpenUserApp");
        ASSERT_EQ(messages().size(), 1) << messages().join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(messages().front().contains(QDir::toNativeSeparators(description)))
            << messages().front().toStdString();
        EXPECT_TRUE(messages().front().contains(QLatin1String(c.reason))) << messages().front().toStdString();
        EXPECT_EQ(objectNames(), names);
        EXPECT_EQ(app()->AppTypes(), types);
        EXPECT_EQ(Singletons::Get<mgrGuiMgr>().AppDataXMLFile(), description);
    }
    WriteText(description, text);

    // Save Specification As does not write over the open application's
    // description, named as it is or through a link.
    ASSERT_TRUE(QFile::link(description, path(QStringLiteral("link.xml"))));
    const QByteArray before = digest(description);
    for (const QString& target : {description, path(QStringLiteral("link.xml"))}) {
        SCOPED_TRACE(target.toStdString());
        prompts->Clear();
        prompts->EnqueueText(target);
        menu("mnuFileSaveSpecAs");
        EXPECT_EQ(digest(description), before);
        ASSERT_EQ(messages().size(), 1);
        EXPECT_TRUE(messages().front().contains(QStringLiteral("the GUI application's description")))
            << messages().front().toStdString();
    }
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("link.xml"))).isSymLink());
}


TEST_F(FilesWithIDsThroughTheProgramTest, AnExtensionsTypeOnABuiltInTypesIDIsRefused)
{
    // A variable of a type named by the built-in EngineVariant's ID would
    // read back as EngineVariant.
    openSamplePanel();
    const int types = app()->AppTypes();
    const QString extension = path(QStringLiteral("types.ext"));
    const auto extensionWithTypeID = [&extension](int id) {
        WriteText(extension, QStringLiteral("<Application_Extension><Types><Type><ID>%1</ID><Name>Mine</Name>"
                                            "<Description/><Symbolic>True</Symbolic><Original>False</Original>"
                                            "<Kind>String</Kind><Length>20</Length></Type></Types>"
                                            "</Application_Extension>")
                                 .arg(id));
    };
    extensionWithTypeID(0);
    prompts->EnqueueText(extension);
    menu("mnuFileOpenAppExt");
    EXPECT_EQ(messages(), QStringList{QStringLiteral("Error Loading the XML application extension file\r\n%1\r\nThe "
                                                     "application extension could not be read. Types item 1: the "
                                                     "type ID 0 is the ID of the built-in type EngineVariant.")
                                          .arg(QDir::toNativeSeparators(extension))});
    EXPECT_EQ(app()->AppTypes(), types);

    // On an ID of its own the type joins the application.
    prompts->Clear();
    extensionWithTypeID(7);
    prompts->EnqueueText(extension);
    menu("mnuFileOpenAppExt");
    EXPECT_TRUE(messages().isEmpty()) << messages().join(QLatin1Char('\n')).toStdString();
    ASSERT_EQ(app()->AppTypes(), types + 1);
    EXPECT_NE(app()->GetAppTypeByName(QStringLiteral("Mine"), false)->ID(),
              app()->GetAppTypeByName(QStringLiteral("EngineVariant"), false)->ID());
}

TEST_F(FilesWithIDsThroughTheProgramTest, ALibraryOfANameLoadedAlreadyOrNamedGUIAppIsRefusedOnEveryPathThatLoadsOne)
{
    // A function term finds its library by name: a second library of a
    // name, or one named as the GUI application's own functions are, would
    // take the terms made for the other.
    openSamplePanel();
    const QString shipped = pluginPath(QStringLiteral("NumberKit.xml"));
    const QString text = ReadText(shipped);
    ASSERT_FALSE(text.isEmpty());
    QDir(path(QString())).mkpath(QStringLiteral("again"));
    const QString again = path(QStringLiteral("again/NumberKit.xml"));
    WriteText(again, text);
    const QString gui = path(QStringLiteral("GUIApp.xml"));
    const QString named = edited(text, QStringLiteral("<LibName>NumberKit</LibName>"),
                                 QStringLiteral("<LibName>GUIApp</LibName>"));
    ASSERT_FALSE(named.isEmpty());
    WriteText(gui, named);
    const QStringList refusals{
        QStringLiteral("The function library \"%1\" could not be loaded.\r\nA function library named \"NumberKit\" is "
                       "loaded already (from \"%2\").")
            .arg(QDir::toNativeSeparators(again), QDir::toNativeSeparators(shipped)),
        QStringLiteral("The function library \"%1\" could not be loaded.\r\nA function library may not be named "
                       "\"GUIApp\": that name stands for the GUI application's own functions.")
            .arg(QDir::toNativeSeparators(gui))};

    const struct {
        const char* door;
        std::function<void()> load; // loads the shipped library, then the other two
    } doors[] = {
        {"Load Function Library",
         [&] {
             for (const QString& file : {shipped, again, gui}) {
                 prompts->EnqueueText(file);
                 popup(QStringLiteral("Function Libraries"), "pmnuFuncLibsLoad");
             }
         }},
        {"Open Application Extension, the extension naming the three",
         [&] {
             const QString extension = path(QStringLiteral("libraries.ext"));
             WriteText(extension, QStringLiteral("<Application_Extension><Func_Libs><XMLFile>%1</XMLFile><XMLFile>%2"
                                                 "</XMLFile><XMLFile>%3</XMLFile></Func_Libs>"
                                                 "</Application_Extension>")
                                      .arg(shipped, again, gui));
             prompts->EnqueueText(extension);
             menu("mnuFileOpenAppExt");
         }},
    };
    bool first = true;
    for (const auto& d : doors) {
        SCOPED_TRACE(d.door);
        // Korrin started afresh, without libraries.
        if (!std::exchange(first, false)) {
            prompts->Clear();
            prompts->Enqueue(MsgResult::No); // the changes are not saved
            ASSERT_TRUE(quit());
            start();
        }
        openSamplePanel();
        ASSERT_EQ(app()->FuncLibs(), 0);
        prompts->Clear();
        d.load();
        EXPECT_EQ(messages(), refusals);
        ASSERT_EQ(app()->FuncLibs(), 1);
        EXPECT_EQ(app()->FuncLib(1)->Name(), QStringLiteral("NumberKit"));
        EXPECT_EQ(app()->FuncLib(1)->XMLFile(), shipped);
        EXPECT_EQ(app()->GetFuncLibByName(QStringLiteral("GUIApp")), nullptr);
    }
}

} // namespace
} // namespace korrin::test
