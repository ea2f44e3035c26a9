#include "shell/ExtensionFileHolds.h"

#include "PromptService.h"
#include "XmlUtil.h"
#include "application/mgrGuiMgr.h"
#include "application/repApplication.h"
#include "application/repFuncLib.h"
#include "application/utlExtensionHandler.h"
#include "core/Singletons.h"

#include <QDomDocument>
#include <QDomElement>
#include <QStringList>

#include <memory>

namespace korrin::extension_file {

namespace {

const QString kLibrariesSection = QStringLiteral("Func_Libs");

// The extension `app` writes, without the numbers it gave (the root's
// attributes): the items alone.
QDomDocument itemsOf(const repApplication& app)
{
    QDomDocument doc;
    // The writer only reads the model it is handed.
    QDomElement root = utlExtensionHandler(const_cast<repApplication&>(app)).SaveXML(doc);
    const QDomNamedNodeMap attributes = root.attributes();
    QStringList names;
    for (int i = 0; i < attributes.count(); ++i)
        names << attributes.item(i).nodeName();
    for (const QString& name : names)
        root.removeAttribute(name);
    doc.appendChild(root);
    return doc;
}

// Answers every prompt at once, recording nothing: the file read again on
// the side says nothing the merge did not say.
class QuietPrompts final : public IPromptService {
public:
    MsgResult MessageBox(const QString&, MsgButtons buttons, MsgIcon, const QString&) override
    {
        return buttons == MsgButtons::YesNo || buttons == MsgButtons::YesNoCancel ? MsgResult::No : MsgResult::Ok;
    }
    std::optional<QString> InputBox(const QString&, const QString&, const QString&) override { return std::nullopt; }
    QString OpenFileName(const QString&, const QString&, const QString&) override { return {}; }
    QStringList OpenFileNames(const QString&, const QString&, const QString&) override { return {}; }
    QString SaveFileName(const QString&, const QString&, const QString&) override { return {}; }
};

// QuietPrompts installed while it lives; the service it replaced is put
// back after.
class QuietScope {
public:
    QuietScope() : m_previous(Prompts::Install(std::make_unique<QuietPrompts>())) {}
    ~QuietScope() { Prompts::Install(std::move(m_previous)); }
    QuietScope(const QuietScope&) = delete;
    QuietScope& operator=(const QuietScope&) = delete;

private:
    std::unique_ptr<IPromptService> m_previous;
};

} // namespace

bool ModelHoldsItems(const repApplication& app)
{
    const QDomDocument doc = itemsOf(app);
    for (const QDomElement& section : xml::ChildElements(doc.documentElement()))
        if (!section.firstChildElement().isNull())
            return true;
    return false;
}

bool FileHoldsModel(const QDomDocument& read, const repApplication& app)
{
    // The libraries: each of the model's must be one the file lists. The
    // file is read again without them, so that no library is loaded twice.
    QDomDocument file = read.cloneNode(true).toDocument();
    QStringList descriptors;
    QDomElement libraries = xml::FirstDescendant(file, kLibrariesSection);
    if (!libraries.isNull()) {
        for (QDomElement& entry : xml::ChildElements(libraries)) {
            descriptors << entry.text();
            libraries.removeChild(entry);
        }
    }
    for (int i = 1; i <= app.FuncLibs(); ++i) {
        const std::shared_ptr<repFuncLib> library = app.FuncLib(i);
        if (library && library->Name() != repFuncLib::GuiAppName() && !descriptors.contains(library->XMLFile()))
            return false;
    }

    // The GUI application's model as its description makes it, and the
    // file read into it.
    const auto own = std::make_shared<repApplication>();
    {
        const QuietScope quiet;
        if (Singletons::Exists<mgrGuiMgr>() && Singletons::Get<mgrGuiMgr>().IsLoaded()) {
            QDomDocument description;
            if (!mgrGuiMgr::LoadAppXML(description, Singletons::Get<mgrGuiMgr>().AppDataXMLFile()).isEmpty()
                || !own->LoadFromXML(description).isEmpty())
                return false;
        }
        if (!utlExtensionHandler(*own).LoadFromXML(file).isEmpty())
            return false;
    }

    // Compared without the libraries, which the file's own model lacks.
    QDomDocument held = itemsOf(*own);
    QDomDocument now = itemsOf(app);
    for (QDomDocument* doc : {&held, &now}) {
        QDomElement section = doc->documentElement().firstChildElement(kLibrariesSection);
        if (!section.isNull())
            doc->documentElement().removeChild(section);
    }
    return held.toString(-1) == now.toString(-1);
}

} // namespace korrin::extension_file
