// The class clsUserApp of a sample panel: the IUserApp members, forwarded
// to the panel's form, which is created on first use and unloaded by
// TerminateGUI or when the object is released.
//
// No exception leaves a member: a failure inside the panel (a value a
// property refuses, a position outside the 16-bit range, a call text that
// does not parse) is the status Failed, with the outputs as they came in.
// With no host handed over, the panel shows and answers but reports nothing.
#pragma once

#include "CallText.h"
#include "IUserApp.h"
#include "PanelShared.h"

#include <memory>
#include <string>

namespace korrin::panel {

class PanelForm;

class PanelApp : public IUserApp {
public:
    PanelApp();
    ~PanelApp() override;
    PanelApp(const PanelApp&) = delete;
    PanelApp& operator=(const PanelApp&) = delete;

    Status HideGUI() override;
    Status ShowGUI() override;
    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override;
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

    // Back to the state of a new object: the form unloaded, no host, info
    // mode off.
    void Reset();

protected:
    // The sample's form.
    virtual std::unique_ptr<PanelForm> CreateForm(PanelShared& shared) = 0;
    // The full path of the sample's description file.
    virtual std::string DescriptionFile() const = 0;
    // The sample's implemented functions: the result of the parsed call, or
    // "Not implemented" for a name the sample does not have. Throws
    // PanelError (or any exception) for a failed call.
    virtual std::string ApplyImpFunction(const korrin::contract::FuncInfoType& call);

    // Conversions for implemented functions: a parameter text as a 64-bit
    // floating-point number, and a result number as its general decimal
    // text. A text that is not a number, or a result that is not finite,
    // throws PanelError (a failed call).
    static double NumberParam(const std::string& text);
    static std::string NumberResult(double value);
    // The four operations "+", "*", "-" and "/" on the first two parameters
    // as numbers: true with the result text for those names, false for any
    // other. A parameter that is no number, a division by zero or an
    // overflow throws PanelError (a failed call).
    static bool Arithmetic(const korrin::contract::FuncInfoType& call, std::string& result);

    // The form, created on first use.
    PanelForm& Form();
    PanelShared& Shared() { return m_shared; }

private:
    void UnloadForm();

    PanelShared m_shared;
    std::unique_ptr<PanelForm> m_form;
};

} // namespace korrin::panel
