#include "clsFileCommands.h"

#include "MainModule.h"
#include "clsMainCommands.h"
#include "frmMain.h"
#include "mgrBrowserMgr.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/utlExtensionHandler.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "model/utlAddSpecHandler.h"
#include "shell/IChartSeam.h"
#include "playin/mgrSequenceMgr.h"
#include "shell/mgrWorkspaceMgr.h"

#include <QDir>
#include <QDomDocument>
#include <QFileInfo>

#include <exception>

namespace korrin {

namespace {

const QString kTitle = QStringLiteral("Korrin");
const QString kLineBreak = QStringLiteral("\r\n");

const QString kSpecFilter = QStringLiteral("XML Files (*.xml)|*.xml");
const QString kExtFilter = QStringLiteral("Engine Extension (XML) Files (*.ext)|*.ext");
const QString kWorkspaceFilter = QStringLiteral("Engine Workspace (XML) Files (*.ews)|*.ews");

void loadFailed(const QString& text)
{
    Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::None, kTitle);
}

void saveFailed(const QString& path, const QString& error)
{
    Prompts::Warning(QStringLiteral("The file %1 could not be saved.").arg(QDir::toNativeSeparators(path)) + kLineBreak
                         + error,
                     kTitle);
}

clsWorkSpace& workspace()
{
    return Singletons::Get<mgrWorkspaceMgr>().Workspace();
}

mgrBrowserMgr& explorer()
{
    return Singletons::Get<mgrBrowserMgr>();
}

} // namespace

QString clsFileCommands::GuiApplicationFilter()
{
    return QStringLiteral("GUI Application Files (*.so)|*.so");
}

QString clsFileCommands::chosen(const QString& path)
{
    if (path.isEmpty())
        return path;
    m_lastName = path;
    // The chosen file's folder becomes the current folder.
    QDir::setCurrent(QFileInfo(path).absolutePath());
    return QFileInfo(path).absoluteFilePath();
}

QString clsFileCommands::GetFileNameToOpen(const QString& title, const QString& filter)
{
    return chosen(Prompts::Get().OpenFileName(title, filter, m_lastName));
}

QString clsFileCommands::GetFileNameToSave(const QString& title, const QString& filter)
{
    return chosen(Prompts::Get().SaveFileName(title, filter, m_lastName));
}

// --- opening ------------------------------------------------------------------

bool clsFileCommands::OpenGUIApplication(const QString& path)
{
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    explorer().ClearApplicationSection(*app);
    bool loaded = false;
    QString failure;
    try {
        loaded = Singletons::Get<mgrGuiMgr>().LoadGUI(path);
    } catch (const std::exception& e) {
        failure = QString::fromLocal8Bit(e.what());
    } catch (...) {
        failure = QStringLiteral("An unknown error occurred.");
    }
    if (!failure.isEmpty())
        Prompts::Warning(QStringLiteral("The GUI application %1 could not be opened.")
                                 .arg(QDir::toNativeSeparators(path))
                             + kLineBreak + failure,
                         kTitle);
    // The explorer shows the model as it now is, loaded or not.
    explorer().LoadApplication(*app);
    if (!loaded)
        return false; // the binding warned, naming the file; the name is not kept

    if (m_viewUserApp)
        m_viewUserApp();
    else if (frmMain* main = MainModule::MainWindow())
        main->Commands().MenuClick(QStringLiteral("mnuViewUserApp"));
    workspace().SetApplicationFile(path);
    return true;
}

bool clsFileCommands::OpenExtensionFile(const QString& path)
{
    const QString message = QStringLiteral("Error Loading the XML application extension file");
    const xml::LoadResult loaded = xml::LoadFile(path);
    if (!loaded.ok()) {
        loadFailed(message);
        return false;
    }
    const std::shared_ptr<repApplication> app = Singletons::Get<repRepository>().Application();
    explorer().ClearApplicationSection(*app);
    const QString error = utlExtensionHandler().LoadFromXML(loaded.document);
    explorer().LoadApplication(*app);
    if (!error.isEmpty()) {
        // The reader changed nothing.
        loadFailed(message + kLineBreak + error);
        return false;
    }
    workspace().SetExtensionFile(path);
    return true;
}

bool clsFileCommands::OpenSpecificationFile(const QString& path)
{
    const xml::LoadResult loaded = xml::LoadFile(path);
    if (!loaded.ok()) {
        loadFailed(QStringLiteral("Error Loading the XML specification File"));
        return false;
    }
    const std::shared_ptr<repSpecification> spec = Singletons::Get<repRepository>().Specification();
    // The nodes of the specification as it is, removed only once the file
    // has been read: a refused file leaves specification and tree as they were.
    const QStringList before = mgrBrowserMgr::SpecificationKeys(*spec);
    if (!spec->LoadFromXML(loaded.document))
        return false; // reported by the reader; nothing changed
    explorer().RemoveSpecificationNodes(before);
    explorer().LoadSpecification(*spec);
    workspace().SetSpecificationFile(path);
    return true;
}

bool clsFileCommands::OpenWorkspaceFile(const QString& path)
{
    return Singletons::Get<mgrWorkspaceMgr>().OpenWorkspace(path, this);
}

// --- saving -------------------------------------------------------------------

bool clsFileCommands::SaveExtensionFile(const QString& path)
{
    QDomDocument doc;
    doc.appendChild(utlExtensionHandler().SaveXML(doc));
    const QString error = xml::SaveDocument(path, doc);
    if (!error.isEmpty()) {
        saveFailed(path, error);
        return false;
    }
    workspace().SetExtensionFile(path);
    return true;
}

bool clsFileCommands::SaveSpecificationFile(const QString& path)
{
    QString openLSC;
    if (const std::shared_ptr<IChartSeam> current = Singletons::Get<mgrSequenceMgr>().CurrentLSC())
        openLSC = current->ID();
    QDomDocument doc;
    doc.appendChild(Singletons::Get<repRepository>().Specification()->SaveXML(doc, openLSC));
    const QString error = xml::SaveDocument(path, doc);
    if (!error.isEmpty()) {
        saveFailed(path, error);
        return false;
    }
    workspace().SetSpecificationFile(path);
    return true;
}

bool clsFileCommands::SaveWorkspaceFile(const QString& path)
{
    workspace().SetWorkspaceFile(path);
    SaveAppExt();
    SaveSpec();
    return Singletons::Get<mgrWorkspaceMgr>().SaveWorkspaceFile(path);
}

// --- the menu commands ----------------------------------------------------------

void clsFileCommands::OpenUserApp()
{
    const QString path = GetFileNameToOpen(QStringLiteral("Open GUI Application"), GuiApplicationFilter());
    if (!path.isEmpty())
        OpenGUIApplication(path);
}

void clsFileCommands::OpenAppExt()
{
    const QString path = GetFileNameToOpen(QStringLiteral("Open Application Extensions"), kExtFilter);
    if (!path.isEmpty())
        OpenExtensionFile(path);
}

void clsFileCommands::OpenUserSpec()
{
    const QString path = GetFileNameToOpen(QStringLiteral("Open Specification"), kSpecFilter);
    if (!path.isEmpty())
        OpenSpecificationFile(path);
}

void clsFileCommands::AddSpec()
{
    const QString path = GetFileNameToOpen(QStringLiteral("Open Specification"), kSpecFilter);
    if (!path.isEmpty())
        utlAddSpecHandler().AddSpecification(path);
}

void clsFileCommands::OpenWorkspace()
{
    const QString path = GetFileNameToOpen(QStringLiteral("Open Korrin Workspace"), kWorkspaceFilter);
    if (!path.isEmpty())
        OpenWorkspaceFile(path);
}

void clsFileCommands::SaveSpec()
{
    if (!workspace().SpecificationFile().isEmpty())
        SaveSpecificationFile(workspace().SpecificationPath().isEmpty() ? workspace().SpecificationFile()
                                                                        : workspace().SpecificationPath());
    else
        SaveSpecAs();
}

void clsFileCommands::SaveSpecAs()
{
    const QString path = GetFileNameToSave(QStringLiteral("Save Specification"), kSpecFilter);
    if (!path.isEmpty())
        SaveSpecificationFile(path);
}

void clsFileCommands::SaveAppExt()
{
    if (!workspace().ExtensionFile().isEmpty())
        SaveExtensionFile(workspace().ExtensionPath().isEmpty() ? workspace().ExtensionFile()
                                                                : workspace().ExtensionPath());
    else
        SaveAppExtAs();
}

void clsFileCommands::SaveAppExtAs()
{
    const QString path = GetFileNameToSave(QStringLiteral("Save Application Extensions"),
                                           QStringLiteral("Enigne Extension (XML) Files (*.ext)|*.ext"));
    if (!path.isEmpty())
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
    const QString path = GetFileNameToSave(QStringLiteral("Save Korrin Workspace"), kWorkspaceFilter);
    if (!path.isEmpty())
        SaveWorkspaceFile(path);
}

} // namespace korrin
