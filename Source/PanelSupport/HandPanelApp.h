// The IUserApp members of a panel whose form is built by hand (not a
// PanelForm), passed on to that form, which is created on first use and
// unloaded by TerminateGUI or when the object is released.
//
// `Form` is a QWidget with SetGUIObject, GetGUIValue, HighlightObject,
// ClearObject, GetObjectPosition, Busy and Detach. The plug-in's clsUserApp
// derives from HandPanelApp<its form> and gives the form, the description
// file and the implemented functions. Hand-built forms report no layout.
//
// No exception leaves a member: a failure inside the panel (a number text a
// property refuses, a key that does not exist) is the status Failed, with the
// outputs as they came in, and a warning that starts with the panel's name.
//
// The member definitions below need the complete form: the plug-in declares
// the instantiation `extern` in its header and makes it in its source.
#pragma once

#include "IUserApp.h"
#include "PanelError.h"
#include "PanelShared.h"

#include <QApplication>

#include <exception>
#include <memory>
#include <string>
#include <utility>

namespace korrin::panel {

template <class Form>
class HandPanelApp : public IUserApp {
public:
    ~HandPanelApp() override;
    HandPanelApp(const HandPanelApp&) = delete;
    HandPanelApp& operator=(const HandPanelApp&) = delete;

    Status HideGUI() override;
    Status ShowGUI() override;
    Status AppDataXMLFile(std::string& result) override;
    Status SetInfoMode(bool value) override;
    Status SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue) override;
    Status GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result) override;
    Status SetKorrin(IKorrin* host) override;
    Status HighlightObject(Integer& ObjID) override;
    Status ClearObject(Integer& ObjID) override;
    Status GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top) override;
    Status GetObjectLayout(Integer& ObjID, Integer& Left, Integer& Top, Integer& Width,
                           Integer& Height) override;
    Status TerminateGUI() override;

protected:
    // `panelName` starts the warnings of failed calls; it must live as long
    // as the object (a string literal).
    explicit HandPanelApp(const char* panelName);

    // The panel's form, created on first use.
    virtual std::unique_ptr<Form> CreateForm(PanelShared& shared) = 0;
    // The full path of the panel's description file.
    virtual std::string DescriptionFile() const = 0;

private:
    // Runs one member; an exception becomes the status Failed.
    template <class F>
    Status Guarded(F&& body) const noexcept;

    Form& TheForm();
    void UnloadForm();

    const char* m_panelName;
    PanelShared m_shared;
    std::unique_ptr<Form> m_form;
};

template <class Form>
HandPanelApp<Form>::HandPanelApp(const char* panelName)
    : m_panelName(panelName)
{
}

template <class Form>
HandPanelApp<Form>::~HandPanelApp()
{
    UnloadForm();
}

template <class Form>
template <class F>
IUserApp::Status HandPanelApp<Form>::Guarded(F&& body) const noexcept
{
    try {
        body();
        return Status::Ok;
    } catch (const std::exception& e) {
        qWarning("%s: %s", m_panelName, e.what());
    } catch (...) {
        qWarning("%s: a call failed", m_panelName);
    }
    return Status::Failed;
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::HideGUI()
{
    return Guarded([&] {
        if (m_form)
            m_form->hide();
    });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::ShowGUI()
{
    return Guarded([&] {
        Form& form = TheForm();
        form.show();
        form.raise();
    });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::AppDataXMLFile(std::string& result)
{
    return Guarded([&] { result = DescriptionFile(); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::SetInfoMode(bool value)
{
    m_shared.InInfoMode = value;
    return Status::Ok;
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::SetGUIObject(Integer& ObjID, Integer& PropID,
                                                  std::string& sValue)
{
    return Guarded([&] { TheForm().SetGUIObject(ObjID, PropID, QString::fromStdString(sValue)); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::GetGUIValue(Integer& ObjID, Integer& PropID,
                                                 std::string& result)
{
    return Guarded([&] { result = TheForm().GetGUIValue(ObjID, PropID).toStdString(); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::SetKorrin(IKorrin* host)
{
    m_shared.MyEngine = host;
    return Status::Ok;
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::HighlightObject(Integer& ObjID)
{
    return Guarded([&] { TheForm().HighlightObject(ObjID); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::ClearObject(Integer& ObjID)
{
    return Guarded([&] { TheForm().ClearObject(ObjID); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top)
{
    return Guarded([&] { TheForm().GetObjectPosition(ObjID, Left, Top); });
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::GetObjectLayout(Integer& /*ObjID*/, Integer& Left,
                                                     Integer& Top, Integer& Width, Integer& Height)
{
    // A hand-built form reports no layout.
    Left = 0;
    Top = 0;
    Width = 0;
    Height = 0;
    return Status::Ok;
}

template <class Form>
IUserApp::Status HandPanelApp<Form>::TerminateGUI()
{
    return Guarded([&] { UnloadForm(); });
}

template <class Form>
Form& HandPanelApp<Form>::TheForm()
{
    if (!m_form) {
        // A widget outside a widget application would end the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw PanelError("The panel needs the program's QApplication");
        m_form = CreateForm(m_shared);
    }
    return *m_form;
}

template <class Form>
void HandPanelApp<Form>::UnloadForm()
{
    if (!m_form)
        return;
    std::unique_ptr<Form> form = std::move(m_form);
    form->hide();
    if (form->Busy()) {
        // The host unloads the panel from inside one of its reports: the
        // form's handler is still on the stack, so it goes when that returns.
        form->Detach();
        form.release()->deleteLater();
    }
}

} // namespace korrin::panel
