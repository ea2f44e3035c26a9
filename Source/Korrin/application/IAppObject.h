// The common interface of every application object: GUI objects, internal
// objects, classes and the fixed User, ENV and Clock objects. Code that works
// on "an object" reaches it through this interface and asks Kind() when it
// needs the concrete class.
#pragma once

#include <QString>

#include <memory>

namespace korrin {

class MembersGiven;
class clsLayout;
class repAppObjectBase;
class repClass;
class repMethod;
class repProperty;

// Kind codes answered by IAppObject::Kind().
namespace app_kind {
inline constexpr int kGuiObject = 0; // a GUI object whose description kind is not "GUI_In"
inline constexpr int kInternal = 1;  // an internal object
inline constexpr int kGuiIn = 2;     // a "GUI_In" GUI object, and the User, ENV and Clock
inline constexpr int kClass = 3;     // a class
} // namespace app_kind

class IAppObject {
public:
    virtual ~IAppObject() = default;

    virtual void SetKind(int kind) = 0;
    virtual int Kind() const = 0;
    virtual void SetID(const QString& id) = 0;
    virtual QString ID() const = 0;
    virtual void SetstrName(const QString& name) = 0;
    virtual QString strName() const = 0;

    // Properties and methods at positions 1..count; out-of-range positions
    // and unknown numbers give nullptr.
    virtual int AppProperties() const = 0;
    virtual std::shared_ptr<repProperty> AppProperty(int index) const = 0;
    virtual std::shared_ptr<repProperty> GetPropertyByID(int number) const = 0;
    virtual int AppMethods() const = 0;
    virtual std::shared_ptr<repMethod> AppMethod(int index) const = 0;
    virtual std::shared_ptr<repMethod> GetMethodByID(int number) const = 0;

    // The object's rectangle; nullptr when it has none.
    virtual std::shared_ptr<clsLayout> Layout() const = 0;

    // Appending returns false when the object refuses (a fixed object, an
    // object based on a class, a full list).
    virtual bool AddProperty(const std::shared_ptr<repProperty>& property) = 0;
    virtual bool AddMethod(const std::shared_ptr<repMethod>& method) = 0;
    // Remove the entry with the same number as the given one.
    virtual void DeleteProperty(const repProperty& property) = 0;
    virtual void DeleteMethod(const repMethod& method) = 0;

    virtual bool IsOriginal() const = 0;
    virtual std::shared_ptr<repClass> Class() const = 0;
    virtual void SetClass(const std::shared_ptr<repClass>& cls) = 0;
    virtual bool IsExternal() const = 0;
    virtual void SetIsExternal(bool external) = 0;

    // The object as one of the model's objects, which keep property values
    // themselves; null for any other. It answers what a cast would, without
    // the cast's cost on every property read of a play-out step.
    // The highest property and method numbers the object has given, its
    // deleted members' included; null for the fixed objects, which are
    // given no members.
    virtual const MembersGiven* NumbersGiven() const { return nullptr; }
    virtual MembersGiven* NumbersGiven() { return nullptr; }
    virtual const repAppObjectBase* ModelObject() const { return nullptr; }
    virtual repAppObjectBase* ModelObject() { return nullptr; }
};

} // namespace korrin
