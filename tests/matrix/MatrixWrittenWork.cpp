/*
 * Writes the open work out as XML in memory, reads it back with the program's own readers, and
 * tells in words what is refused or comes back different. Faults is the way in: it checks the
 * specification itself, then the extension, the workspace and the runs. The faults of the
 * extension and the runs are kept in the object beside the text they were found for, so an
 * unchanged text gives its earlier faults again, while the specification and the workspace are
 * read anew at each call. Messages the extension's reader shows are caught by a prompt service put
 * in for that time, and count as faults.
 */
#include "MatrixWrittenWork.h"

#include "ScriptedPrompts.h"

#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/utlExtensionHandler.h"
#include "core/Singletons.h"
#include "core/clsOptions.h"
#include "core/mgrOptionsMgr.h"
#include "model/SpecificationCheck.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/repSymbolTable.h"
#include "model/repVariable.h"
#include "runs/clsRun.h"
#include "runs/mgrExternalEventMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/clsWorkSpace.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <algorithm>
#include <memory>
#include <tuple>
#include <utility>

namespace korrin::test {

namespace {

// Answers every prompt as the scripted service does and keeps the texts
// of the messages, while it is installed.
class PromptRecorder {
public:
    // The plain pointer is taken before the move, since Install takes the recorder over. What
    // Install hands back is the service in use until then, kept for the destructor to put back.
    PromptRecorder()
    {
        auto recorder = std::make_unique<ScriptedPrompts>();
        m_recorder = recorder.get();
        m_previous = Prompts::Install(std::move(recorder));
    }
    ~PromptRecorder() { Prompts::Install(std::move(m_previous)); }
    QStringList Messages() const
    {
        QStringList texts;
        for (const PromptRecord& r : m_recorder->Records())
            texts << r.text;
        return texts;
    }

private:
    // Not owned: it points to the recorder that was installed, and is good only while that one
    // stays in place.
    ScriptedPrompts* m_recorder = nullptr;
    std::unique_ptr<IPromptService> m_previous;
};

// Where two written texts first differ (split after each tag), for a
// message.
QString firstDifference(const QString& a, const QString& b)
{
    // Splitting drops the '>', which the message puts back: "<a><b>" against "<a><c>" differs
    // first in the second part and gives "<b>" read back as "<c>".
    const QStringList left = a.split(QLatin1Char('>'));
    const QStringList right = b.split(QLatin1Char('>'));
    for (int i = 0; i < std::min(left.size(), right.size()); ++i)
        if (left[i] != right[i])
            return QStringLiteral("\"%1>\" read back as \"%2>\"").arg(left[i].left(120), right[i].left(120));
    // Reached when one text is the beginning of the other, part by part. Equal texts would end
    // here too, so callers compare them first.
    return QStringLiteral("%1 parts read back as %2").arg(left.size()).arg(right.size());
}

// Compares spelling after making both absolute and taking out "." and "..", so "/w/x/../a.xml"
// equals "/w/a.xml". The files need not exist, and links are not followed.
bool samePath(const QString& a, const QString& b)
{
    return QDir::cleanPath(QFileInfo(a).absoluteFilePath()) == QDir::cleanPath(QFileInfo(b).absoluteFilePath());
}

// Whether play-out's copies (of play-out, a replay or a trace) have their
// variables in the symbol table.
bool holdsRunTimeVariables(const repSpecification& spec)
{
    // A variable counts when its chart's ID is of the chart kind and its index is
    // kFirstRunTimeChart or above; one such variable is enough.
    const repSymbolTable& table = spec.SymbolTable();
    for (int i = 1; i <= table.Variables(); ++i)
        if (const auto variable = table.Variable(i);
            variable && repRepository::ElemType(variable->LSCIDText()) == elem_type::kChart
            && repRepository::RevRepIndex(elem_type::kChart, variable->LSCIDText())
                   >= repSpecification::kFirstRunTimeChart)
            return true;
    return false;
}

} // namespace

QStringList WrittenWork::Faults()
{
    QStringList faults;
    repRepository& repository = Singletons::Get<repRepository>();
    const auto spec = repository.Specification();
    // The loader's own check, of the specification as Save writes it (in
    // play-out the symbol table in memory also holds the live copies'
    // variables, which are not written), and in design and play-in of the
    // specification in memory too.
    {
        // At most one fault comes from this block, as the check in memory is made only when the
        // written form was accepted.
        QDomDocument doc;
        doc.appendChild(spec->SaveXML(doc));
        if (const QString refusal = repSpecification::LoadRefusal(doc, repository); !refusal.isEmpty())
            faults << QStringLiteral("the specification as written: ") + refusal;
        else if (!holdsRunTimeVariables(*spec))
            if (const QString inMemory = SpecificationCheck::Refusal(*spec); !inMemory.isEmpty())
                faults << QStringLiteral("the specification: ") + inMemory;
    }
    faults << extensionFaults() << workspaceFaults() << runFaults();
    return faults;
}

QStringList WrittenWork::extensionFaults()
{
    const repApplication& app = *Singletons::Get<repRepository>().Application();
    QDomDocument written;
    // The handler is built on an application it may change, hence the cast; here it is only asked
    // to write.
    written.appendChild(utlExtensionHandler(const_cast<repApplication&>(app)).SaveXML(written));
    const QByteArray text = written.toByteArray(-1);
    if (text == m_extension)
        return m_extensionFaults;
    m_extension = text;
    m_extensionFaults.clear();
    // A reference to the kept list, so whichever return is taken, the faults found are there for
    // the next call with the same text.
    QStringList& faults = m_extensionFaults;
    // A fresh application of the same description, as opening the work
    // reads it, takes the extension.
    repApplication trial;
    const QString description = Singletons::Get<mgrGuiMgr>().AppDataXMLFile();
    // Without a description file the extension is read into an empty application. A description
    // that does not read ends the check, as the extension would then be judged against the wrong
    // application.
    if (!description.isEmpty()) {
        QDomDocument described;
        QString error = mgrGuiMgr::LoadAppXML(described, description);
        if (error.isEmpty())
            error = trial.LoadFromXML(described);
        if (!error.isEmpty()) {
            faults << QStringLiteral("the application's description does not read: ") + error;
            return faults;
        }
    }
    {
        // Installed only around the reading of the extension, and asked for its messages before
        // the block ends. A message is a fault even when the reader returns no error.
        PromptRecorder said;
        if (const QString error = utlExtensionHandler(trial).LoadFromXML(written); !error.isEmpty())
            faults << QStringLiteral("the extension as written: ") + error;
        for (const QString& message : said.Messages())
            faults << QStringLiteral("the extension as written is read with the message: ") + message;
    }
    // Written again only after a reading without fault; otherwise the difference would mostly
    // repeat what is already told.
    if (faults.isEmpty()) {
        QDomDocument again;
        again.appendChild(utlExtensionHandler(trial).SaveXML(again));
        if (const QByteArray read = again.toByteArray(-1); read != text)
            faults << QStringLiteral("the extension as written reads back otherwise: ")
                    + firstDifference(QString::fromUtf8(text), QString::fromUtf8(read));
    }
    trial.ClearApplication();
    return faults;
}

QStringList WrittenWork::workspaceFaults()
{
    QStringList faults;
    const clsWorkSpace& workspace = Singletons::Get<mgrWorkspaceMgr>().Workspace();
    // A workspace without a file has no folder to be written beside, so it is not checked.
    if (workspace.WorkspaceFile().isEmpty())
        return faults;
    // As Save writes it beside its file.
    const QString folder = QFileInfo(workspace.WorkspaceFile()).absolutePath();
    QDomDocument doc;
    // The same folder goes to PathsOf below, so that writing and reading take the paths from one
    // place.
    doc.appendChild(workspace.SaveXML(doc, folder));
    QString error;
    // A refused document ends the check with this one fault, since its paths and options could not
    // be relied on.
    if (!clsWorkSpace::Check(doc, &error))
        return {QStringLiteral("the workspace as written: ") + error};
    const clsWorkSpace::NamedPaths named = clsWorkSpace::PathsOf(doc, folder);
    const std::tuple<QString, QString, const char*> files[] = {
        {workspace.ApplicationPath(), named.application, "application"},
        {workspace.ExtensionPath(), named.extension, "extension"},
        {workspace.SpecificationPath(), named.specification, "specification"},
    };
    // A path the work does not have is not compared.
    for (const auto& [path, read, what] : files)
        if (!path.isEmpty() && !samePath(path, read))
            faults << QStringLiteral("the workspace as written names the %1 %2, not %3")
                          .arg(QLatin1String(what), read, path);
    // The options read back as they were.
    clsOptions read;
    QStringList replaced;
    const QDomElement options = doc.documentElement().firstChildElement(QStringLiteral("Options"));
    if (!read.LoadXML(options, &error, &replaced))
        faults << QStringLiteral("the workspace's options as written: ") + error;
    for (const QString& line : replaced)
        faults << QStringLiteral("the workspace's options as written are read with a default: ") + line;
    // Both sides go through the same SaveXML, the options in use and those read back, so that a
    // difference in text is a difference in options. It is told only while nothing above found
    // fault, the paths included.
    QDomDocument mine;
    mine.appendChild(Singletons::Get<mgrOptionsMgr>().Options().SaveXML(mine));
    QDomDocument again;
    again.appendChild(read.SaveXML(again));
    if (faults.isEmpty() && mine.toString(-1) != again.toString(-1))
        faults << QStringLiteral("the workspace's options read back otherwise: ")
                + firstDifference(mine.toString(-1), again.toString(-1));
    return faults;
}

QStringList WrittenWork::runFaults()
{
    QStringList faults;
    const std::pair<clsRun*, const char*> runs[] = {
        {&Singletons::Get<mgrRunManager>().Run(), "the Run Manager's run"},
        {&Singletons::Get<mgrExternalEventMgr>().ReceivedRun(), "the External Manager's run"},
    };
    // An empty run is passed over as well.
    for (const auto& [run, what] : runs) {
        // A run that cannot be written is refused by Save, with a word.
        if (run->RunEvents() == 0 || !run->Unwritable().isEmpty())
            continue;
        // The whole text is the key, so any change to a run leads to a new reading. Entries stay
        // as long as this object does.
        const QString text = run->FileText();
        const auto known = m_runs.constFind(text);
        if (known != m_runs.constEnd()) {
            faults << known.value();
            continue;
        }
        // Each step needs the one before it, so a run gives one fault at most. A run of 5 events
        // that comes back with 4 passes the first two steps and is told as "reads back with 4
        // events, not 5".
        QStringList found;
        QDomDocument doc;
        clsRun read;
        QString parseError;
        if (!doc.setContent(text, &parseError))
            found << QStringLiteral("%1 as written is no XML: %2").arg(QLatin1String(what), parseError);
        else if (const QString error = read.LoadXML(doc); !error.isEmpty())
            found << QStringLiteral("%1 as written: %2").arg(QLatin1String(what), error);
        else if (read.RunEvents() != run->RunEvents())
            found << QStringLiteral("%1 as written reads back with %2 events, not %3")
                         .arg(QLatin1String(what))
                         .arg(read.RunEvents())
                         .arg(run->RunEvents());
        // An empty list is kept too, which spares a faultless run its next reading.
        m_runs.insert(text, found);
        faults << found;
    }
    return faults;
}

} // namespace korrin::test
