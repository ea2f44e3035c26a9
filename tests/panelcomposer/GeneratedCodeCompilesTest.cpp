// Every name PanelComposer accepts gives code that compiles: the sample
// project with one name changed (the form, a control, a property, a
// routine, a parameter) is generated and compiled, syntax only, with the
// sample plug-in's flags and the form's header made by uic; the names that
// would not compile (macros, the code's own names, names the headers take
// outside any namespace) and file names that cannot be written into the
// code are refused with a message that says why.
#include "ComposerTestSupport.h"
#include "GeneratedCodeCompiler.h"

#include "ComposerShared/CppText.h"
#include "PanelComposer/CodeCommands.h"
#include "PanelComposer/ComposerSession.h"
#include "PanelComposer/DescriptionCommands.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <functional>
#include <map>

namespace korrin::panelcomposer::test {
namespace {

namespace CppText = composer::CppText;
using korrin::test::GeneratedCodeCompiler;

// Which name of the sample project a case changes.
enum class Role { Form, Control, Property, Routine, Parameter, FormFile };

const char* roleName(Role role)
{
    switch (role) {
    case Role::Form: return "form";
    case Role::Control: return "control";
    case Role::Property: return "property";
    case Role::Routine: return "routine";
    case Role::Parameter: return "parameter";
    case Role::FormFile: return "form file";
    }
    return "";
}

// Replaces the whole element text <tag>from</tag> by <tag>to</tag>.
void replaceElement(QString& text, const QString& tag, const QString& from, const QString& to)
{
    const QString open = QLatin1Char('<') + tag + QLatin1Char('>');
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    ASSERT_TRUE(text.contains(open + from + close)) << tag.toStdString() << " " << from.toStdString();
    text.replace(open + from + close, open + to + close);
}

class GeneratedCodeTest : public ::testing::Test {
protected:
    // The sample project in `folder` with `name` in the role; the form file
    // is the one returned.
    static QString writeProject(const QString& folder, Role role, const QString& name)
    {
        QString ui = ReadText(FixtureProjectFolder() + QStringLiteral("/Dimmer.ui"));
        QString xml = ReadText(FixtureProjectFolder() + QStringLiteral("/appDimmer.xml"));
        QString formFile = QStringLiteral("Dimmer.ui");
        switch (role) {
        case Role::Form:
            ui.replace(QStringLiteral("<class>Dimmer</class>"), QStringLiteral("<class>%1</class>").arg(name));
            ui.replace(QStringLiteral("<widget class=\"QWidget\" name=\"Dimmer\">"),
                       QStringLiteral("<widget class=\"QWidget\" name=\"%1\">").arg(name));
            break;
        case Role::Control:
            ui.replace(QStringLiteral("name=\"lblLevel\""), QStringLiteral("name=\"%1\"").arg(name));
            replaceElement(xml, QStringLiteral("ENGName"), QStringLiteral("lblLevel"), name);
            break;
        case Role::Property:
            // The first object's Press, kept in a store.
            xml.replace(QStringLiteral("<Property><Name>Press</Name>"),
                        QStringLiteral("<Property><Name>%1</Name>").arg(name));
            break;
        case Role::Routine:
            replaceElement(xml, QStringLiteral("ENGImplementedName"), QStringLiteral("FullLevel"), name);
            break;
        case Role::Parameter:
            replaceElement(xml, QStringLiteral("ParamName"), QStringLiteral("Level"), name);
            break;
        case Role::FormFile:
            formFile = name;
            break;
        }
        WriteText(folder + QLatin1Char('/') + formFile, ui);
        WriteText(folder + QStringLiteral("/appDimmer.xml"), xml);
        for (const char* file : {"LevelFuncs.xml", "LevelFuncs.cpp"})
            WriteText(folder + QLatin1Char('/') + QLatin1String(file),
                      ReadText(FixtureProjectFolder() + QLatin1Char('/') + QLatin1String(file)));
        return formFile;
    }

    // Opens the project in `folder` as the developer does and generates its
    // code; the messages shown (none when the code was generated).
    static QStringList generate(const QString& folder, const QString& formFile)
    {
        PromptScope prompts;
        ComposerSession session;
        DescriptionCommands descriptions{session};
        CodeCommands code{session, descriptions};
        EXPECT_TRUE(descriptions.OpenProjectFile(folder + QLatin1Char('/') + formFile));
        prompts->EnqueueFiles({folder + QStringLiteral("/LevelFuncs.xml")});
        descriptions.LoadFunction();
        prompts->EnqueueText(folder + QStringLiteral("/appDimmer.xml"));
        prompts->Enqueue(MsgResult::No); // the functions just loaded need no saving
        descriptions.LoadXML();
        EXPECT_EQ(session.Application()->GUIObjects(), 7) << Messages(*prompts).join(QLatin1Char('\n')).toStdString();
        prompts->Clear();
        const bool generated = code.GenerateCode();
        QStringList shown = Messages(*prompts);
        if (!generated && shown.isEmpty())
            shown << QStringLiteral("(not generated, no message)");
        return shown;
    }

    // The one translation unit that includes every generated source file,
    // with the header uic makes of the form beside it.
    static QString unitOf(const QString& folder, const QString& formFile)
    {
        QProcess uic;
        const QString header = QStringLiteral("ui_%1.h").arg(QFileInfo(formFile).completeBaseName());
        uic.start(QStringLiteral(KORRIN_UIC),
                  {folder + QLatin1Char('/') + formFile, QStringLiteral("-o"), folder + QLatin1Char('/') + header});
        EXPECT_TRUE(uic.waitForFinished(60000) && uic.exitCode() == 0) << uic.readAllStandardError().toStdString();
        QStringList includes;
        for (const QString& file : QDir(folder).entryList({QStringLiteral("*.cpp")}, QDir::Files, QDir::Name))
            if (file != QLatin1String("LevelFuncs.cpp"))
                includes << QStringLiteral("#include \"%1\"").arg(file);
        const QString unit = folder + QStringLiteral("/generated_unit.cpp");
        WriteText(unit, includes.join(QLatin1Char('\n')) + QLatin1Char('\n'));
        return unit;
    }

    GeneratedCodeCompiler compiler{QStringLiteral(KORRIN_CXX_COMPILER), QStringLiteral(KORRIN_CODE_FLAGS)};
};

TEST_F(GeneratedCodeTest, EveryNameTheToolAcceptsGivesCodeThatCompiles)
{
    struct Case {
        Role role;
        const char* name;
    };
    // Names near the generated code's own ones, and names that are
    // replaced by a name of their own where they cannot serve (parameters).
    const Case cases[] = {
        {Role::Form, "Direction"},     {Role::Form, "main"},          {Role::Form, "final"},
        {Role::Control, "Integer"},    {Role::Control, "move"},       {Role::Control, "_objects"},
        {Role::Property, "Integer"},   {Role::Property, "ui"},        {Role::Property, "std"},
        {Role::Routine, "Update"},     {Role::Routine, "clsUserApp"}, {Role::Routine, "CreateForm"},
        {Role::Parameter, "std"},      {Role::Parameter, "NULL"},     {Role::Parameter, "FuncInfo"},
        {Role::FormFile, "Dim'mer $x.ui"},
    };
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    std::vector<GeneratedCodeCompiler::Job> jobs;
    int number = 0;
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 %2").arg(QLatin1String(roleName(c.role)), QString::fromUtf8(c.name));
        SCOPED_TRACE(label.toStdString());
        const QString folder = root.filePath(QString::number(++number));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString formFile = writeProject(folder, c.role, QString::fromUtf8(c.name));
        const QStringList shown = generate(folder, formFile);
        EXPECT_TRUE(shown.isEmpty()) << shown.join(QLatin1Char('\n')).toStdString();
        if (shown.isEmpty())
            jobs.push_back({label, unitOf(folder, formFile), folder});
    }
    for (const auto& result : compiler.Compile(jobs))
        EXPECT_TRUE(result.compiled) << result.label.toStdString() << ":\n" << result.output.toStdString();
}

TEST_F(GeneratedCodeTest, NamesThatWouldNotCompileAreRefusedSayingWhy)
{
    struct Case {
        Role role;
        const char* name;
        const char* reason;
    };
    const char* const macro = "it is a macro of the C, C++ or Qt headers";
    const char* const formCode = "cannot name the form's class";
    const char* const outside = "which the generated code declares outside any namespace";
    const Case cases[] = {
        {Role::Form, "NULL", macro},
        {Role::Form, "errno", macro},
        {Role::Form, "PanelForm", formCode},
        {Role::Form, "Integer", formCode},
        {Role::Form, "IUserApp", formCode},
        {Role::Form, "QString", formCode},
        {Role::Form, "QRect", formCode},
        {Role::Form, "Ui", formCode},
        {Role::Form, "std", formCode},
        {Role::Form, "korrin", formCode},
        {Role::Form, "ui", "The form's name \"ui\" cannot name the form's class: it is the form's controls."},
        {Role::Form, "PrivateInitialization",
         "The form's name \"PrivateInitialization\" cannot name the form's class: it is the hand-written "
         "initialization."},
        {Role::Form, "clsUserApp", formCode},
        {Role::Form, "AddObject", formCode},
        {Role::Form, "shared", formCode},
        {Role::Form, "UI_DIMMER_H", macro},
        {Role::Control, "EOF", macro},
        {Role::Control, "setupUi", "the name of a routine of the class the form's header declares"},
        {Role::Property, "QString", "is named \"QString\", the type of the stores' texts"},
        {Role::Property, "stdin", macro},
        {Role::Routine, "main", outside},
        {Role::Routine, "std", outside},
        {Role::Routine, "korrin", outside},
        {Role::Routine, "Ui", "the form's header uses it for the namespace of its controls"},
        {Role::Routine, "dimmer_panel", "it names the panel's namespace"},
        {Role::Routine, "NULL", macro},
        {Role::Routine, "rand", outside},
        {Role::Routine, "size_t", outside},
        {Role::Routine, "QString", outside},
        {Role::Routine, "KorrinCreateObject", outside},
        {Role::Routine, "KorrinContractVersion_AppContract", outside},
        {Role::Routine, "KorrinContractVersion_HostContract", outside},
        {Role::Routine, "KorrinContractVersion_RoutineContract", outside},
        {Role::Routine, "KorrinContractVersion_ControlSupport", outside},
        {Role::Routine, "_hidden", "names starting with '_'"},
        {Role::FormFile, "Dim\nmer.ui",
         "The form's file name \"Dim mer.ui\" cannot be written into the generated code: it holds a line break"},
        {Role::FormFile, "Dim\"mer.ui", "it holds the character \"\"\""},
        {Role::FormFile, "Dim;mer.ui", "it holds the character \";\""},
        {Role::FormFile, "Dim\\mer.ui", "it holds the character \"\\\""},
        {Role::FormFile, "Dim$<1:x>.ui", "it holds \"$<\", which CMake reads as a generator expression"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(roleName(c.role)), QString::fromUtf8(c.name)).toStdString());
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const QString formFile = writeProject(folder.path(), c.role, QString::fromUtf8(c.name));
        const auto before = QDir(folder.path()).entryList(QDir::Files);
        const QStringList shown = generate(folder.path(), formFile);
        ASSERT_EQ(shown.size(), 1) << shown.join(QLatin1Char('\n')).toStdString();
        EXPECT_TRUE(shown.first().startsWith(QLatin1String("The code was not generated.\r\n")))
            << shown.first().toStdString();
        EXPECT_TRUE(shown.first().contains(QString::fromUtf8(c.reason))) << shown.first().toStdString();
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), before);
    }
}

// The macros of the generated code's translation unit (its headers' and
// the form's) are all refused as names: the identifier check's list of
// macros keeps up with the headers it is built against.
TEST_F(GeneratedCodeTest, EveryMacroOfTheGeneratedCodeIsRefusedAsAName)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString formFile = writeProject(folder.path(), Role::Form, QStringLiteral("Dimmer"));
    ASSERT_EQ(generate(folder.path(), formFile), QStringList());
    const QStringList macros = compiler.Macros(unitOf(folder.path(), formFile), folder.path());
    ASSERT_GT(macros.size(), 100);
    QStringList accepted;
    for (const QString& name : macros)
        if (!name.startsWith(QLatin1Char('_')) && CppText::IdentifierProblem(name).isEmpty())
            accepted << name;
    EXPECT_EQ(accepted, QStringList()) << "Add these to MacroNames in Source/ComposerShared/HeaderNames.cpp";
}

} // namespace
} // namespace korrin::panelcomposer::test
