// A plug-in for the tests. Its functions exercise the contract:
//   Add(a, b)          the sum of two integers
//   Echo(p1..p5)       the parameters joined by '|'
//   Throw()            throws out of ApplyFunction
//   Fail()             returns a failed status
//   Report(obj, prop, value)   calls IKorrin.ObjectChanged on the host
//   Click(obj) / RightClick(obj)   calls ObjectClicked / ObjectRightClicked
// Any other name answers "Not implemented".
#include "CallText.h"
#include "IFunctionLib.h"
#include "IKorrin.h"
#include "IUserApp.h"
#include "PluginFactory.h"

#include <map>
#include <stdexcept>
#include <string>

namespace testplugin {

using korrin::contract::FuncInfoType;
using korrin::contract::Integer;
using korrin::contract::Status;

// Answers a host's calls with an in-memory panel object and with a function library that has no
// panel. Both pass the call text to one dispatcher, which parses it, picks a branch by function
// name, and fills the result or returns a status. The dispatcher holds the address of its owner's
// host pointer, so it sees whatever SetKorrin stored last. Calls back to the host therefore work
// only after SetKorrin has given a non-null host and until TerminateGUI clears it.
class Functions {
public:
    explicit Functions(IKorrin** host)
        : m_host(host)
    {
    }

    Status Apply(const std::string& callText, std::string& result)
    {
        // Text that can't be parsed ends here as Failed, with result left untouched.
        const std::optional<FuncInfoType> call = korrin::contract::FunctionInfo(callText);
        if (!call)
            return Status::Failed;
        const auto& p = call->Params;
        const std::string& name = call->FuncName;
        if (name == "Add") {
            // Parameters are read from index 1: with "2" in p[1] and "3" in p[2] the result is
            // "5". std::stol throws on text that doesn't start with a number, and nothing here
            // catches it.
            result = std::to_string(std::stol(p[1]) + std::stol(p[2]));
        } else if (name == "Echo") {
            result = p[1] + "|" + p[2] + "|" + p[3] + "|" + p[4] + "|" + p[5];
        } else if (name == "Throw") {
            throw std::runtime_error("Throw was called");
        } else if (name == "Fail") {
            return Status::Failed;
        } else if (name == "Report" && m_host && *m_host) {
            Integer prop = static_cast<Integer>(std::stoi(p[2]));
            std::string value = p[3];
            return (*m_host)->ObjectChanged(static_cast<Integer>(std::stoi(p[1])), prop, value);
        } else if (name == "Click" && m_host && *m_host) {
            return (*m_host)->ObjectClicked(static_cast<Integer>(std::stoi(p[1])));
        } else if (name == "RightClick" && m_host && *m_host) {
            return (*m_host)->ObjectRightClicked(static_cast<Integer>(std::stoi(p[1])));
        } else {
            // Still returns Ok, so a caller can tell an unknown name only by this text. Report,
            // Click and RightClick also land here while the host pointer is null.
            result = "Not implemented";
        }
        return Status::Ok;
    }

private:
    IKorrin** m_host;
};

class clsUserApp : public IUserApp {
public:
    Status HideGUI() override
    {
        m_visible = false;
        return Status::Ok;
    }
    Status ShowGUI() override
    {
        m_visible = true;
        return Status::Ok;
    }
    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override
    {
        return m_functions.Apply(XMLFuncData, result);
    }
    Status AppDataXMLFile(std::string& result) override
    {
        result = "TestPlugin.xml";
        return Status::Ok;
    }
    Status SetInfoMode(bool value) override
    {
        m_infoMode = value;
        return Status::Ok;
    }
    Status SetGUIObject(Integer& ObjID, Integer& PropID, std::string& sValue) override
    {
        // One value is kept per object and property pair; a later write replaces the earlier one.
        m_values[{ObjID, PropID}] = sValue;
        return Status::Ok;
    }
    Status GetGUIValue(Integer& ObjID, Integer& PropID, std::string& result) override
    {
        // Visible for the tests: property 0 of object 0 tells whether the
        // panel is shown and how often the host was handed over.
        if (ObjID == 0 && PropID == 0) {
            // After ShowGUI and a single SetKorrin this reads "shown,1". A value stored under the
            // pair 0, 0 is never read back, because this branch comes first.
            result = (m_visible ? "shown," : "hidden,") + std::to_string(m_hostSets);
            return Status::Ok;
        }
        // Looks up with find so that reading adds no entry; a pair never set gives an empty text
        // and Ok.
        auto it = m_values.find({ObjID, PropID});
        result = it == m_values.end() ? std::string() : it->second;
        return Status::Ok;
    }
    Status SetKorrin(IKorrin* host) override
    {
        m_host = host;
        // Counts every call, even one that passes null, and TerminateGUI doesn't reset it.
        ++m_hostSets;
        return Status::Ok;
    }
    Status HighlightObject(Integer&) override { return Status::Ok; }
    Status ClearObject(Integer&) override { return Status::Ok; }
    Status GetObjectPosition(Integer& ObjID, Integer& Left, Integer& Top) override
    {
        // The position follows from the ID alone: object 2 is at Left 300, Top 600.
        Left = static_cast<Integer>(ObjID * 150);
        Top = static_cast<Integer>(ObjID * 300);
        return Status::Ok;
    }
    Status GetObjectLayout(Integer& ObjID, Integer& Left, Integer& Top, Integer& Width,
                           Integer& Height) override
    {
        GetObjectPosition(ObjID, Left, Top);
        Width = 1500;
        Height = 450;
        return Status::Ok;
    }
    Status TerminateGUI() override
    {
        m_visible = false;
        // From here on the dispatcher sees a null host; stored values and the hand-over count
        // stay.
        m_host = nullptr;
        return Status::Ok;
    }

private:
    IKorrin* m_host = nullptr;
    int m_hostSets = 0;
    bool m_visible = false;
    bool m_infoMode = false;
    std::map<std::pair<Integer, Integer>, std::string> m_values;
    Functions m_functions{&m_host};
};

class clsFuncs : public IFunctionLib {
public:
    Status ApplyFunction(std::string& XMLFuncData, std::string& result) override
    {
        return m_functions.Apply(XMLFuncData, result);
    }

private:
    IKorrin* m_noHost = nullptr;
    // m_noHost is never assigned, so the names that call the host answer "Not implemented" here.
    Functions m_functions{&m_noHost};
};

} // namespace testplugin

extern "C" KORRIN_PLUGIN_EXPORT void* KorrinCreateObject(const char* className,
                                                         const char* interfaceId, int* result)
{
    using korrin::contract::Creatable;
    return korrin::contract::CreateObject(className, interfaceId, result,
                                          Creatable<testplugin::clsUserApp, IUserApp>{"clsUserApp"},
                                          Creatable<testplugin::clsFuncs, IFunctionLib>{"clsFuncs"});
}
