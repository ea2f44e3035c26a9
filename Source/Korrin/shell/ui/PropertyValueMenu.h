// Stand-in for play-in's property pop-up menu, reduced to what the
// jump-start window needs: a pop-up menu of the object's properties; picking
// one asks for its value and reports it to the caller as a typed value.
// Play-in's property menu replaces it when it lands.
#pragma once

#include <memory>

class QMenu;

namespace korrin {

class IAppObject;
class IPropertyMenuClient;
struct PropertyMenuRequest;

class PropertyValueMenu {
public:
    // Shows the menu at the pointer without waiting. Property groups are not
    // listed; an object without properties gets no menu.
    static void Open(IPropertyMenuClient& caller, const std::shared_ptr<IAppObject>& obj,
                     const PropertyMenuRequest& request);

    // The menu last opened while it is shown, else null.
    static QMenu* Shown();
};

} // namespace korrin
