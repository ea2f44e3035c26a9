/*
 * Answers the host's calls by running them against a form made on demand. The IUserApp members
 * that touch the form run inside Guarded, which turns an exception into Status::Failed. The
 * setters of info mode and host only write m_shared, so they need no form and may be called before
 * one exists; CreateForm later receives that same m_shared by reference. A function call arrives
 * as text, is parsed and goes to ApplyImpFunction, which a sample can override with the help of
 * Arithmetic and the number conversions.
 */
#include "PanelApp.h"

#include "NumberText.h"
#include "PanelError.h"
#include "PanelForm.h"

#include <QApplication>
#include <QString>

#include <exception>
#include <optional>
#include <utility>

namespace korrin::panel {

namespace {

using korrin::contract::Status;

// Runs one member; an exception becomes the status Failed.
template <class F>
Status Guarded(F&& body) noexcept
{
    try {
        body();
        return Status::Ok;
    } catch (const std::exception& e) {
        qWarning("Panel: %s", e.what());
    } catch (...) {
        qWarning("Panel: a call failed");
    }
    return Status::Failed;
}

} // namespace

PanelApp::PanelApp() = default;

PanelApp::~PanelApp()
{
    // Goes through UnloadForm because m_form's own destructor would delete the form even while one
    // of its handlers runs.
    UnloadForm();
}

IUserApp::Status PanelApp::HideGUI()
{
    return Guarded([&] {
        // Does not call Form(), so hiding a panel that was never shown creates nothing.
        if (m_form)
            m_form->hide();
    });
}

IUserApp::Status PanelApp::ShowGUI()
{
    return Guarded([&] {
        PanelForm& form = Form();
        form.show();
        form.raise();
    });
}

IUserApp::Status PanelApp::ApplyFunction(std::string& XMLFuncData, std::string& result)
{
    return Guarded([&] {
        const std::optional<korrin::contract::FuncInfoType> call
            = korrin::contract::FunctionInfo(XMLFuncData);
        if (!call)
            throw PanelError("The call text names no function");
        // The function finishes into a local first, so one that throws leaves `result` as it came
        // in.
        std::string value = ApplyImpFunction(*call);
        result = std::move(value);
    });
}

IUserApp::Status PanelApp::AppDataXMLFile(std::string& result)
{
    return Guarded([&] { result = DescriptionFile(); });
}

IUserApp::Status PanelApp::SetInfoMode(bool value)
{
    m_shared.InInfoMode = value;
    return Status::Ok;
}

IUserApp::Status PanelApp::SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue)
{
    return Guarded([&] { Form().SetGUIObject(ObjID, PropID, QString::fromStdString(sValue)); });
}

IUserApp::Status PanelApp::GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result)
{
    return Guarded([&] { result = Form().GetGUIValue(ObjID, PropID).toStdString(); });
}

IUserApp::Status PanelApp::SetKorrin(IKorrin* host)
{
    m_shared.MyEngine = host;
    return Status::Ok;
}

IUserApp::Status PanelApp::HighlightObject(Integer& ObjID)
{
    return Guarded([&] { Form().HighlightObject(ObjID); });
}

IUserApp::Status PanelApp::ClearObject(Integer& ObjID)
{
    return Guarded([&] { Form().ClearObject(ObjID); });
}

IUserApp::Status PanelApp::GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top)
{
    return Guarded([&] { Form().GetObjectPosition(ObjID, Left, Top); });
}

IUserApp::Status PanelApp::GetObjectLayout(Integer& ObjID, Integer& Left, Integer& Top,
                                           Integer& Width, Integer& Height)
{
    return Guarded([&] { Form().GetObjectLayout(ObjID, Left, Top, Width, Height); });
}

IUserApp::Status PanelApp::TerminateGUI()
{
    return Guarded([&] { UnloadForm(); });
}

void PanelApp::Reset()
{
    // The form goes first, deleted or detached, before the state it was created with is cleared.
    UnloadForm();
    m_shared.Reset();
}

std::string PanelApp::ApplyImpFunction(const korrin::contract::FuncInfoType& /*call*/)
{
    return "Not implemented";
}

double PanelApp::NumberParam(const std::string& text)
{
    const std::optional<double> number = korrin::contract::ParseNumber(text);
    if (!number)
        throw PanelError("\"" + text + "\" is not a number");
    return *number;
}

std::string PanelApp::NumberResult(double value)
{
    std::optional<std::string> text = korrin::contract::FormatNumber(value);
    if (!text)
        throw PanelError("The result is not a finite number");
    return std::move(*text);
}

// Checks the name before it reads the parameters, so for another name it returns false without
// demanding numbers. The operands are at indexes 1 and 2: "-" with "7" and "2" gives 5.
bool PanelApp::Arithmetic(const korrin::contract::FuncInfoType& call, std::string& result)
{
    const std::string& name = call.FuncName;
    if (name != "+" && name != "*" && name != "-" && name != "/")
        return false;
    const double a = NumberParam(call.Params[1]);
    const double b = NumberParam(call.Params[2]);
    double value = 0;
    switch (name[0]) {
    case '+':
        value = a + b;
        break;
    case '*':
        value = a * b;
        break;
    case '-':
        value = a - b;
        break;
    // Only "/" gets here, since the test above lets just four one-character names through.
    default:
        value = a / b;
        break;
    }
    // A division by zero, 0 / 0 and an overflow give no finite number.
    result = NumberResult(value);
    return true;
}

PanelForm& PanelApp::Form()
{
    if (!m_form) {
        // A widget outside a widget application would end the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw PanelError("The panel needs the program's QApplication");
        // If CreateForm throws, m_form stays empty and the next call tries again.
        m_form = CreateForm(m_shared);
    }
    return *m_form;
}

void PanelApp::UnloadForm()
{
    if (!m_form)
        return;
    // Emptying m_form first means that a nested call finds no form to unload and a later Form()
    // makes a new one. Unless the form is busy, the local pointer deletes it on return.
    std::unique_ptr<PanelForm> form = std::move(m_form);
    form->hide();
    if (form->Busy()) {
        // The host unloads the panel from inside one of its reports: the
        // form's handler is still on the stack, so it goes when that returns.
        form->Detach();
        form.release()->deleteLater();
    }
}

} // namespace korrin::panel
