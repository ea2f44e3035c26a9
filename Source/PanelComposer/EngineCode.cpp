/*
 * Turns a panel's description and form into the texts of its C++ files without writing to disk:
 * the results go back as pairs of name and text. Generate fills one CodePlan, first with names
 * taken from the form, then through checkObjects, checkClassNames, checkFunctions and
 * checkLibraries, and hands the finished plan to the writers. Files already in the folder are read
 * through the callback the caller passes, so parts written by hand survive and a file under
 * another sign line stops the run. The first problem ends the run with an empty result and its
 * message in `error`.
 */
#include "PanelComposer/EngineCode.h"

#include "PanelComposer/EngineCodePlan.h"

#include "Twips.h"

#include <QDir>
#include <QFileInfo>

namespace korrin::panelcomposer {

namespace {

// The function library modules the project's list (as `existing` gives it)
// holds; none when there is no list or another file bears its name, which
// is refused before anything is written.
std::vector<engine_code::LibraryFile> heldModules(const EngineCode::ExistingText& existing)
{
    // What is read here goes through checkLibraries into the new list, so a module missed here
    // drops out of the panel unless a loaded library offers it.
    const QString text = existing(EngineCode::kSourcesFile);
    if (text.isNull()
        || !composer::SignProblem(kComposerTitle, EngineCode::kSourcesFile, text, engine_code::kCMakeSignLine)
                .isEmpty())
        return {};
    return engine_code::listedModules(text);
}

} // namespace

const QString EngineCode::kProjectFile = QStringLiteral("CMakeLists.txt");
// The writers in EngineCodeFiles.cpp spell this name out in the CMake text they produce, so a new
// name has to be changed there too.
const QString EngineCode::kSourcesFile = QStringLiteral("engine_sources.cmake");

// The application and the form are held by reference and must outlive this object; the paths and
// the vector of library pointers are copies.
EngineCode::EngineCode(const repApplication& app, const DesignForm& form, const QString& formPath,
                       const QString& descriptionPath, const std::vector<std::shared_ptr<FuncLib>>& libraries)
    : m_app(app)
    , m_form(form)
    , m_formPath(formPath)
    , m_descriptionPath(descriptionPath)
    , m_libraries(libraries)
{
}

QStringList EngineCode::FileNames() const
{
    return FileNamesOf(m_form.FormName());
}

// The order is a contract with Generate: the first two names are the files with a replaceable
// block, and the other six match its array of texts position by position.
QStringList EngineCode::FileNamesOf(const QString& form)
{
    return {form + QStringLiteral("_engine.h"), form + QStringLiteral("_engine.cpp"), QStringLiteral("clsUserApp.h"),
            QStringLiteral("clsUserApp.cpp"),  QStringLiteral("clsImpFuncs.h"),        QStringLiteral("clsImpFuncs.cpp"),
            form + QStringLiteral("_factory.cpp"), kSourcesFile};
}


std::vector<EngineCode::File> EngineCode::Generate(const ExistingText& existing, QString& error,
                                                    bool projectFile) const
{
    using namespace engine_code;
    using composer::MarkedFile;
    error.clear();
    CodePlan plan;
    plan.Form = m_form.FormName();
    plan.FormFileName = QFileInfo(m_formPath).fileName();
    // The form's file name stands in a comment, in the include of the header
    // uic makes of it, and in engine_sources.cmake.
    if (const QString problem = CppText::FileNameProblem(plan.FormFileName); !problem.isEmpty()) {
        error = QStringLiteral("The form's file name \"%1\" cannot be written into the generated code: %2. Rename "
                               "the form's file.")
                    .arg(CppText::CommentText(plan.FormFileName), problem);
        return {};
    }
    if (QString e = identifierError(QStringLiteral("The form %1 has a name, and").arg(plan.FormFileName), plan.Form);
        !e.isEmpty()) {
        error = e;
        return {};
    }
    // A form named "Pump" gives the namespace "pump_panel". checkFunctions later refuses a routine
    // of that name, since routines are declared beside the namespace.
    plan.Namespace = plan.Form.toLower() + QStringLiteral("_panel");
    plan.UiClass = m_form.UiClassName();
    if (QString e = identifierError(QStringLiteral("The form %1 names its class, and").arg(plan.FormFileName),
                                    plan.UiClass);
        !e.isEmpty()) {
        error = e;
        return {};
    }
    // Just the last suffix goes, as uic's header naming needs: "Main.v2.ui" gives "ui_Main.v2.h".
    plan.UiHeader = QStringLiteral("ui_%1.h").arg(QFileInfo(m_formPath).completeBaseName());
    // Without a description file the plug-in names the file ".".
    plan.DescriptionFileName =
        m_descriptionPath.isEmpty() ? QStringLiteral(".") : QFileInfo(m_descriptionPath).fileName();
    plan.ClientTwips = QSize(PixelsToTwips(m_form.FormSize().width()), PixelsToTwips(m_form.FormSize().height()));

    // Each check builds on what the ones before it found.
    error = checkObjects(m_app, m_form, plan);
    if (error.isEmpty())
        error = checkClassNames(plan);
    if (error.isEmpty())
        error = checkFunctions(m_app, plan);
    if (error.isEmpty())
        error = checkLibraries(m_libraries, heldModules(existing), QFileInfo(m_formPath).absolutePath(), plan);
    // The project file names the plug-in after the form and holds the
    // description file's path from the project folder.
    QString descriptionFile;
    if (error.isEmpty() && projectFile) {
        if (const QString problem = CppText::TargetNameProblem(plan.Form); !problem.isEmpty())
            error = QStringLiteral("The form %1 is named \"%2\", which cannot name the plug-in in %3: %4. Rename the "
                                   "form.")
                        .arg(plan.FormFileName, CppText::CommentText(plan.Form), kProjectFile, problem);
        // Relative to the form's folder: for /p/F.ui and /p/data/d.xml this is "data/d.xml", while
        // the plan's DescriptionFileName is plain "d.xml", because the plug-in looks for the file
        // beside itself.
        if (!m_descriptionPath.isEmpty())
            descriptionFile = QFileInfo(m_formPath).absoluteDir().relativeFilePath(m_descriptionPath);
    }
    if (!error.isEmpty())
        return {};
    const QStringList names = FileNames();

    // The engine files: the generated part replaced in place, missing
    // stubs added after it.
    std::vector<File> files;
    for (int i = 0; i < 2; ++i) {
        std::optional<MarkedFile> file = MarkedFile::Read(kComposerTitle, names.at(i), existing(names.at(i)), error);
        if (!file)
            return {};
        if (i == 0) {
            file->SetBlock(engineHeaderBlock(plan));
        } else {
            file->SetBlock(engineSourceBlock(plan));
            // The marker line alone decides whether a routine exists. If a developer deletes the
            // marker but keeps the routine, the next run adds a second stub.
            for (const CodeObject* o : plan.Leads())
                if (!file->HasLine(QStringLiteral("// //") + o->Update()))
                    file->AddAfterBlock(updateStub(plan, *o));
            if (!file->HasLine(kInitMarker))
                file->AddAfterBlock(initializationStub(plan));
        }
        files.push_back({names.at(i), file->Text()});
    }

    const QString texts[] = {userAppHeader(plan), userAppSource(plan),  impFuncsHeader(plan),
                             impFuncsSource(plan), factorySource(plan), sourcesList(plan, names)};
    for (int i = 2; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QString& text = texts[i - 2];
        // The first line of the new text is the sign line, so each writer must put its sign line
        // first for this comparison to work.
        error = composer::SignProblem(kComposerTitle, name, existing(name), text.section(QLatin1Char('\n'), 0, 0));
        if (!error.isEmpty())
            return {};
        files.push_back({name, text});
    }
    // The text in the folder is not consulted for this file, so the caller must set `projectFile`
    // just for a folder without a CMakeLists.txt.
    if (projectFile)
        files.push_back({kProjectFile, projectFileText(plan, descriptionFile)});
    return files;
}

} // namespace korrin::panelcomposer
