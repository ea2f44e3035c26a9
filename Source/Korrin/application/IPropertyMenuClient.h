// The call-back interface of whoever opens the property pop-up menu on an
// object: the menu reports the user's choice (a property with its new value,
// a method, or a call) to its caller through these members.
//
// PropertyMenuRequest carries the menu's settings for one opening: whether
// a value is asked for after a property is picked, and which entries are
// enabled.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class IAppObject;
class repFunctionInfo;
class repMethod;
class repProperty;
class repVariable;

struct PropertyMenuRequest {
    bool WithValue = false;
    bool EnableProps = false;
    bool EnableMethods = false;
    bool EnableRef = false;
    bool EnableStore = false;
    bool EnableSync = false;
    bool EnableEnv = false;
    bool EnableCall = false;
};

class IPropertyMenuClient {
public:
    // What ObjectPropertySet reports.
    enum ValueKind {
        kValue = 1,
        kFunction = 2,
        kVariable = 3,
        kStoreProperty = 4,
        kSynchronized = 5,
        kStoreTime = 6,
        kTimeConstraint = 7
    };
    // How the property was chosen: under "External Change", or among the
    // object's own properties.
    enum ChangeType { kExternalChange = 1, kOwnProperty = 3 };

    virtual ~IPropertyMenuClient() = default;

    virtual void ObjectPropertySet(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repProperty>& prop,
                                   int kind, const QString& value, const std::shared_ptr<repVariable>& variable,
                                   const std::shared_ptr<repFunctionInfo>& funcInfo, int changeType) = 0;
    virtual void ObjectMethodCalled(const std::shared_ptr<IAppObject>& obj, const std::shared_ptr<repMethod>& method) = 0;
    virtual void ObjectCalls(const std::shared_ptr<IAppObject>& obj) = 0;
};

} // namespace korrin
