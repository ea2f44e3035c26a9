// The binding of a function library to its plug-in: creating the component
// that the descriptor names and forwarding call texts to it (or, for the
// library "GUIApp", to the loaded GUI application).
#include "application/repFuncLib.h"
#include "application/FunctionValue.h"

#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "model/repRepository.h"
#include "ComponentLoader.h"
#include "IFunctionLib.h"
#include "PromptService.h"
#include "XmlUtil.h"

#include <QDir>
#include <QFileInfo>

namespace korrin {

QString repFuncLib::ConnectToComponent(const QString& pathHint)
{
    m_component.reset();
    m_componentFile.clear();
    const QString title = ComponentLoader::FileTitle(m_pathName);
    if (title.isEmpty())
        return QStringLiteral("The descriptor names no component file.");
    if (m_moduleName.isEmpty())
        return QStringLiteral("The descriptor names no component class.");
    QString error;
    const QString hint = pathHint.isEmpty() ? m_pathName : pathHint;
    auto component = ComponentLoader::Create<IFunctionLib>(title + QLatin1Char('.') + m_moduleName, hint, &error);
    if (!component)
        return error;
    m_component = std::move(component);
    if (const QString file = ComponentLoader::FindLibrary(title, hint); !file.isEmpty())
        m_componentFile = QFileInfo(file).absoluteFilePath();
    return QString();
}

void repFuncLib::LoadLibFromFile(const QString& path, repApplication& app, bool& success)
{
    success = false;
    // A descriptor named relatively that is not where the path leads may be
    // one the program ships (a sample's library, the sample copied away).
    const QString file = ComponentLoader::LocateShippedFile(path);
    // Read by its full name, which an error names; a path found nowhere is
    // named with '/' for either separator.
    const QString named = QFileInfo::exists(file) ? file : QString(file).replace(QLatin1Char('\\'), QLatin1Char('/'));
    const QString full = QDir::toNativeSeparators(QDir::cleanPath(QFileInfo(named).absoluteFilePath()));
    const xml::LoadResult loaded = xml::LoadFile(full, kDescriptorFileLimit);
    if (!loaded.ok()) {
        // The file and the reason, and for a relative name that the program's
        // plug-ins do not hold either, that it was looked for there too.
        QString text = QStringLiteral("Error in loading the XML file!\r\n") + loaded.error;
        if (!QFileInfo::exists(named) && ComponentLoader::IsRelativePath(path))
            text += QStringLiteral("\r\nThe program's plug-in folder holds no file of that name either.");
        Prompts::Get().MessageBox(text, MsgButtons::Ok, MsgIcon::Warning, QStringLiteral("Korrin"));
        return;
    }
    // Every refusal below names the descriptor and the reason.
    const auto refuse = [&full](const QString& reason) {
        Prompts::Get().MessageBox(
            QStringLiteral("The function library \"%1\" could not be loaded.\r\n%2").arg(full, reason), MsgButtons::Ok,
            MsgIcon::Warning, QStringLiteral("Korrin"));
    };
    // The descriptor must name the library, its file and its class; the
    // first element missing is named.
    for (const QString& required :
         {QStringLiteral("LibName"), QStringLiteral("PathName"), QStringLiteral("ModuleName")}) {
        if (!xml::HasDescendant(loaded.document, required)) {
            refuse(QStringLiteral("The descriptor has no %1 element.").arg(required));
            return;
        }
    }
    // One name, one library: a function term finds its library by name.
    // Refused before anything of the plug-in runs.
    QString refusal = LoadFromXML(loaded.document, app);
    if (refusal.isEmpty())
        refusal = app.FuncLibNameRefusal(m_name);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    // The component is looked for beside the descriptor first, so a library
    // that ships with its descriptor is found wherever both were put.
    const QString hint = QDir(QFileInfo(named).absolutePath()).filePath(QString(m_pathName).replace(QLatin1Char('\\'), QLatin1Char('/')));
    if (const QString error = ConnectToComponent(hint); !error.isEmpty()) {
        // Every refusal of the loader is told, as Open GUI Application tells
        // its own: a plug-in of another Korrin or one that tells no version,
        // one whose start-up failed, one the dynamic loader refuses, no such
        // plug-in, class or interface.
        refuse(error);
        return;
    }
    // The descriptor as it was named, so that an extension saved again
    // names it the same way.
    m_xmlFile = path;
    m_descriptorFile = QDir::cleanPath(QFileInfo(named).absoluteFilePath());
    success = true;
}

QString repFuncLib::ApplyImpFunction(const QString& callText) const
{
    if (m_name == GuiAppName())
        return Singletons::Get<mgrGuiMgr>().ApplyImpFunction(callText);
    // Held for the call, so that a library dropped meanwhile cannot take its
    // component away under it.
    const std::shared_ptr<IFunctionLib> component = m_component;
    if (!component)
        return NotAvailableValue();
    std::string text = callText.toStdString();
    std::string result;
    if (!CallPlugin([&] { return component->ApplyFunction(text, result); }))
        return NotAvailableValue();
    return QString::fromStdString(result);
}

} // namespace korrin
