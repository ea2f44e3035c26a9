// Shows every property value of an application object, one line of name,
// " = " and value each, in the property window placed at the middle of the
// object's box.
#pragma once

#include <QString>

namespace korrin {

class IAppObject;

class utlObjectTipHandler {
public:
    void ShowObjectProperties(const IAppObject& obj);
    // The text the window shows: the lines joined by CR LF.
    static QString PropertiesText(const IAppObject& obj);
};

} // namespace korrin
