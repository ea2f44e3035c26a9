// Reckoner's application class: the IUserApp members, passed on to the
// calculator form, which is created and loaded on first use and unloaded by
// TerminateGUI or when the object is released.
//
// No exception leaves a member: a failure inside the panel (a number text a
// property refuses, a key that does not exist) is the status Failed, with the
// outputs as they came in.
#pragma once

#include "IUserApp.h"
#include "PanelShared.h"

#include <memory>
#include <string>

namespace reckoner {

class frmCalculator;

class clsUserApp : public IUserApp {
public:
    clsUserApp();
    ~clsUserApp() override;
    clsUserApp(const clsUserApp&) = delete;
    clsUserApp& operator=(const clsUserApp&) = delete;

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

private:
    frmCalculator& Form();
    void UnloadForm();

    korrin::panel::PanelShared m_shared;
    std::unique_ptr<frmCalculator> m_form;
};

} // namespace reckoner
