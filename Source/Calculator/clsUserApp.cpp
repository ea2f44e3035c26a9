#include "clsUserApp.h"

#include "LibraryFolder.h"
#include "PanelError.h"
#include "clsImpFuncs.h"
#include "frmCalculator.h"

#include <QApplication>

#include <exception>

namespace reckoner {

namespace {

using korrin::contract::Status;

// An object of this library: its address tells which file the library is.
const char kReckonerAnchor = 0;

// Runs one member; an exception becomes the status Failed.
template <class F>
Status RunGuarded(F&& body) noexcept
{
    try {
        body();
        return Status::Ok;
    } catch (const std::exception& e) {
        qWarning("Reckoner: %s", e.what());
    } catch (...) {
        qWarning("Reckoner: a call failed");
    }
    return Status::Failed;
}

} // namespace

clsUserApp::clsUserApp() = default;

clsUserApp::~clsUserApp()
{
    UnloadForm();
}

IUserApp::Status clsUserApp::HideGUI()
{
    return RunGuarded([&] {
        if (m_form)
            m_form->hide();
    });
}

IUserApp::Status clsUserApp::ShowGUI()
{
    return RunGuarded([&] {
        frmCalculator& form = Form();
        form.show();
        form.raise();
    });
}

IUserApp::Status clsUserApp::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    // A new functions object for every call, as the calls keep no state.
    clsImpFuncs funcs;
    return funcs.ApplyFunction(XMLFuncData, result);
}

IUserApp::Status clsUserApp::AppDataXMLFile(std::string& result)
{
    return RunGuarded([&] { result = korrin::panel::FileBesideLibrary(&kReckonerAnchor, "AppCalculator.xml"); });
}

IUserApp::Status clsUserApp::SetInfoMode(bool value)
{
    m_shared.InInfoMode = value;
    return Status::Ok;
}

IUserApp::Status clsUserApp::SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue)
{
    return RunGuarded([&] { Form().SetGUIObject(ObjID, PropID, QString::fromStdString(sValue)); });
}

IUserApp::Status clsUserApp::GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result)
{
    return RunGuarded([&] { result = Form().GetGUIValue(ObjID, PropID).toStdString(); });
}

IUserApp::Status clsUserApp::SetKorrin(IKorrin* host)
{
    m_shared.MyEngine = host;
    return Status::Ok;
}

IUserApp::Status clsUserApp::HighlightObject(Integer& ObjID)
{
    return RunGuarded([&] { Form().HighlightObject(ObjID); });
}

IUserApp::Status clsUserApp::ClearObject(Integer& ObjID)
{
    return RunGuarded([&] { Form().ClearObject(ObjID); });
}

IUserApp::Status clsUserApp::GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top)
{
    return RunGuarded([&] { Form().GetObjectPosition(ObjID, Left, Top); });
}

IUserApp::Status clsUserApp::GetObjectLayout(Integer& /*ObjID*/, Integer& Left, Integer& Top, Integer& Width,
                                             Integer& Height)
{
    // The calculator reports no layout.
    Left = 0;
    Top = 0;
    Width = 0;
    Height = 0;
    return Status::Ok;
}

IUserApp::Status clsUserApp::TerminateGUI()
{
    return RunGuarded([&] { UnloadForm(); });
}

frmCalculator& clsUserApp::Form()
{
    if (!m_form) {
        // A widget outside a widget application would end the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw korrin::panel::PanelError("The panel needs the program's QApplication");
        m_form = std::make_unique<frmCalculator>(m_shared);
    }
    return *m_form;
}

void clsUserApp::UnloadForm()
{
    if (!m_form)
        return;
    std::unique_ptr<frmCalculator> form = std::move(m_form);
    form->hide();
    if (form->Busy()) {
        // The host unloads the panel from inside one of its reports: the
        // form's handler is still on the stack, so it goes when that returns.
        form->Detach();
        form.release()->deleteLater();
    }
}

} // namespace reckoner
