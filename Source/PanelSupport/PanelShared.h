// The state a panel plug-in object shares between its class and its form:
// the host it reports on and the info-mode flag. One per plug-in object, so
// two objects of the same plug-in never see each other's host.
#pragma once

class IKorrin;

namespace korrin::panel {

class PanelShared {
public:
    // The host object handed in through IUserApp; not owned, valid for the
    // life of the plug-in object. Null until the program hands it over.
    IKorrin* MyEngine = nullptr;
    // While True, left clicks on objects are reported as ObjectClicked.
    bool InInfoMode = false;

    // Back to the state of a new plug-in object.
    void Reset()
    {
        MyEngine = nullptr;
        InInfoMode = false;
    }
};

} // namespace korrin::panel
