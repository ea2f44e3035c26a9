// The File menu's commands: each asks what the user chose and calls the
// opening routine of clsFileCommands.cpp or the saving routine of
// clsFileCommandsSave.cpp.
#include "clsFileCommands.h"
#include "clsFileCommandsParts.h"

#include "MainModule.h"
#include "WorkTie.h"
#include "clsMainCommands.h"
#include "frmMain.h"
#include "mgrBrowserMgr.h"

#include "ComponentLoader.h"
#include "PromptService.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/utlExtensionHandler.h"
#include "export/utlWordSpecHandler.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/utlAddSpecHandler.h"
#include "core/IChartSeam.h"
#include "core/WorkHolders.h"
#include "core/mgrEnvironmentMgr.h"
#include "playin/mgrSequenceMgr.h"
#include "playin/mgrSubLSCMgr.h"
#include "runs/mgrRunManager.h"
#include "shell/clsFileSetWriter.h"
#include "shell/mgrWorkspaceMgr.h"
#include "core/utlIExplorerHandler.h"

#include <QDateTime>
#include <QDir>
#include <QDomDocument>
#include <QFile>
#include <QFileInfo>

#include <exception>
#include <utility>

#include <sys/stat.h>

namespace korrin {

using namespace file_commands;

QString clsFileCommands::documentWork()
{
    const clsWorkSpace& work = workspace();
    return work.WorkspaceFile().isEmpty() ? work.SpecificationPath() : QFileInfo(work.WorkspaceFile()).absoluteFilePath();
}

void clsFileCommands::OpenUserApp()
{
    if (refusedWhileHeld(WorkHolders::kEverything))
        return;
    // A GUI application replaces the whole application model, the
    // extension's classes, objects, types and libraries included, and the
    // specification's charts and the workspace then name its objects; a
    // run recorded on another application goes.
    if (!SaveChangesFirst(kAllChanges | kRunChanges))
        return;
    const QString path = GetFileNameToOpen(FileKind::GuiApplication, QStringLiteral("Open GUI Application"), GuiApplicationFilter());
    if (!path.isEmpty())
        OpenGUIApplication(path);
}

void clsFileCommands::OpenAppExt()
{
    if (refusedWhileHeld(WorkHolders::kEverything))
        return;
    const QString path = GetFileNameToOpen(FileKind::Extension, QStringLiteral("Open Application Extensions"), kExtFilter);
    if (!path.isEmpty())
        OpenExtensionFile(path);
}

void clsFileCommands::OpenUserSpec()
{
    if (refusedWhileHeld(WorkHolders::kWork))
        return;
    if (!SaveChangesFirst(kSpecificationChanges))
        return;
    const QString path = GetFileNameToOpen(FileKind::Specification, QStringLiteral("Open Specification"), kSpecFilter);
    if (!path.isEmpty())
        OpenSpecificationFile(path);
}

void clsFileCommands::AddSpec()
{
    // Every window that follows the work shows it as this leaves it.
    const WorkChange change;
    if (refusedWhileHeld(WorkHolders::kWork))
        return;
    const QString path = GetFileNameToOpen(FileKind::Specification, QStringLiteral("Open Specification"), kSpecFilter);
    if (path.isEmpty())
        return;
    const xml::LoadResult loaded = readSpecificationFile(path);
    if (loaded.ok())
        utlAddSpecHandler(Singletons::Get<repRepository>())
            .AddSpecification(loaded.document, path, [] { return releaseWork(WorkHolders::kWork); });
}

void clsFileCommands::OpenWorkspace()
{
    if (refusedWhileHeld(WorkHolders::kEverything))
        return;
    if (!SaveChangesFirst(kWorkChanges))
        return;
    const QString path = GetFileNameToOpen(FileKind::Workspace, QStringLiteral("Open Korrin Workspace"), kWorkspaceFilter);
    if (!path.isEmpty())
        OpenWorkspaceFile(path);
}

void clsFileCommands::SaveSpec()
{
    if (const QString path = savePath(FileKind::Specification, false); !path.isEmpty())
        SaveSpecificationFile(path);
}

void clsFileCommands::SaveSpecAs()
{
    if (const QString path = savePath(FileKind::Specification, true); !path.isEmpty())
        SaveSpecificationFile(path);
}

void clsFileCommands::SaveAppExt()
{
    if (const QString path = savePath(FileKind::Extension, false); !path.isEmpty())
        SaveExtensionFile(path);
}

void clsFileCommands::SaveAppExtAs()
{
    if (const QString path = savePath(FileKind::Extension, true); !path.isEmpty())
        SaveExtensionFile(path);
}

void clsFileCommands::SaveWorkspace()
{
    if (!workspace().WorkspaceFile().isEmpty())
        SaveWorkspaceFile(workspace().WorkspaceFile());
    else
        SaveWorkspaceAs();
}

void clsFileCommands::SaveWorkspaceAs()
{
    const QString path = GetFileNameToSave(FileKind::Workspace, QStringLiteral("Save Korrin Workspace"), kWorkspaceFilter);
    if (path.isEmpty())
        return;
    // Another workspace is a copy of the work; the open one is saved as it is.
    const QString open = workspace().WorkspaceFile();
    SaveWorkspaceFile(path, !open.isEmpty() && xml::SameFile(path, open) ? WorkspaceSave::InPlace : WorkspaceSave::Copy);
}

void clsFileCommands::CreateWordSpecification()
{
    QString& remembered = m_last[static_cast<int>(FileKind::Document)];
    const QString previous = remembered;
    const QString path =
        GetFileNameToSave(FileKind::Document, QStringLiteral("Save Word Specification"), kDocumentFilter);
    if (path.isEmpty())
        return;
    // The name counts only once the document is written.
    remembered = previous;
    if (refusedName(FileKind::Document, path))
        return;
    const QString error = utlWordSpecHandler().CreateWordSpecification(path, workspace().SpecificationFile());
    if (!error.isEmpty()) {
        saveFailed(path, error);
        return;
    }
    remembered = path;
    m_documentWork = documentWork();
    // One message: where the document went, and whether the desktop had an
    // application to open it.
    const QString saved = QDir::toNativeSeparators(QFileInfo(path).absoluteFilePath());
    QString text = QStringLiteral("Specification created: %1").arg(saved);
    if (!utlIExplorerHandler().OpenDocument(path))
        text += kLineBreak + kLineBreak
            + QStringLiteral("No application to open .odt files was found; open the file with a word processor.");
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, kTitle);
}

} // namespace korrin
