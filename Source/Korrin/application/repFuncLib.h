// A function library of the application model: a name, an ID of element type
// 9, the descriptor's component path and class name, and up to 20 implemented
// functions (positions 1..ImpFuncs()).
//
// This is the model side only: the descriptor's data and the functions. The
// binding to a library plug-in (creating the component, calling it) is added
// by the function-library binding.
#pragma once

#include "WorkMark.h"
#include "application/ImpFuncElement.h"

#include "XmlUtil.h"

#include "application/AppFileLimits.h"
#include "application/AppItemList.h"

#include <QString>

#include <memory>

class IFunctionLib;
class QDomDocument;

namespace korrin {

class repApplication;
class repImpFunc;

class repFuncLib : public std::enable_shared_from_this<repFuncLib> {
public:
    static constexpr int kMaxFunctions = app_files::kMaxLibraryFunctions;
    // The largest descriptor read.
    static constexpr xml::FileLimit kDescriptorFileLimit = app_files::kDescriptorLimit;
    // The name of the library of the GUI application's own functions.
    static QString GuiAppName() { return QString::fromLatin1(ImpFuncElement::kApplicationOwnLibrary); }

    repFuncLib();
    ~repFuncLib();

    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v)
    {
        m_name = v;
        MarkWorkChanged();
    }
    // The descriptor path the library was loaded from; empty for "GUIApp".
    QString XMLFile() const { return m_xmlFile; }
    void SetXMLFile(const QString& v) { m_xmlFile = v; }
    // The component's file path and class name from the descriptor.
    QString PathName() const { return m_pathName; }
    QString ModuleName() const { return m_moduleName; }
    // The files the library was loaded from, as full paths: the descriptor
    // LoadLibFromFile read and the component file the loader found for it.
    // Empty until they loaded (and for "GUIApp").
    QString DescriptorFile() const { return m_descriptorFile; }
    QString ComponentFile() const { return m_componentFile; }

    // Appends the function and makes this library its library. Refused with
    // a warning when the library already holds kMaxFunctions functions; the
    // library must be held by a shared_ptr.
    bool AddImpFunc(const std::shared_ptr<repImpFunc>& function);
    // The last function with that number, nullptr when none.
    std::shared_ptr<repImpFunc> GetImpFuncByID(int number) const;
    // The position of the last function with that name; 1 when none has it.
    int GetFuncIndxByName(const QString& name) const;
    int ImpFuncs() const { return m_functions.Count(); }
    std::shared_ptr<repImpFunc> ImpFunc(int index) const { return m_functions.Item(index); }

    // Reads a descriptor document (root "Function_Library"): LibName,
    // PathName, ModuleName and the Implemented_Functions, whose types are
    // looked up in `app`. More than 20 functions, and two functions of one
    // ID, are refused. Returns an
    // error text, empty on success; on error the library is unchanged.
    QString LoadFromXML(const QDomDocument& doc, repApplication& app);

    // Releases every function the library holds.
    void Clean();

    // The binding to the library's plug-in (repFuncLibBinding.cpp).
    // Creates the component registered as the file title of PathName, a dot
    // and ModuleName, looked for first beside `pathHint`. Returns an error
    // text, empty on success; on error the library has no component.
    QString ConnectToComponent(const QString& pathHint = QString());
    // Reads the descriptor file, looking its types up in `app`, and creates
    // its component; `success` tells whether both worked. A relative path
    // that leads to no file is looked for by its file name among the
    // program's own plug-ins (ComponentLoader::LocateShippedFile). An
    // unreadable file shows "Error in loading the XML file!" with the file
    // and the reason; a plug-in built against another version of a
    // contract shows that the library could not be loaded with the
    // loader's text, which names the plug-in and both versions; a
    // descriptor the reader refuses (two functions of one ID, too many
    // functions, an unreadable function) or whose library name `app`
    // refuses (repApplication::FuncLibNameRefusal: "GUIApp", a name a
    // loaded library has) shows that the library could not be loaded with
    // the file and the reason, before its plug-in is loaded; so does a
    // descriptor without LibName, PathName or ModuleName (naming the first
    // missing), and every refusal of the loader (no such plug-in, class or
    // interface, no version told, a start-up that failed, a file the
    // dynamic loader refuses). XMLFile is set, to `path` as given, only on
    // success.
    void LoadLibFromFile(const QString& path, repApplication& app, bool& success);
    // The value of one call text: from the GUI application for "GUIApp",
    // else from the component; "N/A" when the call fails in any way.
    QString ApplyImpFunction(const QString& callText) const;
    // The created component; nullptr until ConnectToComponent succeeds.
    std::shared_ptr<IFunctionLib> Component() const { return m_component; }

private:
    QString m_id;
    QString m_name;
    QString m_xmlFile;
    QString m_pathName;
    QString m_moduleName;
    QString m_descriptorFile;
    QString m_componentFile;
    AppItemList<repImpFunc> m_functions{kMaxFunctions};
    std::shared_ptr<IFunctionLib> m_component;
};

} // namespace korrin
