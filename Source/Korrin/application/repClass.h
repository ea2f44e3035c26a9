// A class of application objects: a named set of properties and methods
// (up to 100 of each) that GUI and internal objects can be based on. It is an
// application object of kind 3 with an ID of element type 3. The class owns
// its property and method objects; objects based on it show these same
// objects.
#pragma once

#include "WorkMark.h"
#include "application/AppItemList.h"
#include "application/IAppObject.h"
#include "application/MemberNumbers.h"
#include "application/ValueRouteChanges.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;

class repClass : public IAppObject {
public:
    static constexpr int kMaxProperties = 100;
    static constexpr int kMaxMethods = 100;

    repClass();
    ~repClass() override;

    // IAppObject
    void SetKind(int) override {}
    int Kind() const override { return app_kind::kClass; }
    void SetID(const QString& id) override
    {
        m_id = id;
        ValueRouteChanges::Note();
    }
    QString ID() const override { return m_id; }
    // The ID read in place, without a copy of the text.
    const QString& IDText() const { return m_id; }
    void SetstrName(const QString& name) override
    {
        m_name = name;
        MarkWorkChanged();
    }
    QString strName() const override { return m_name; }
    int AppProperties() const override { return Properties(); }
    std::shared_ptr<repProperty> AppProperty(int index) const override;
    std::shared_ptr<repProperty> GetPropertyByID(int number) const override;
    int AppMethods() const override { return Methods(); }
    std::shared_ptr<repMethod> AppMethod(int index) const override;
    std::shared_ptr<repMethod> GetMethodByID(int number) const override;
    std::shared_ptr<clsLayout> Layout() const override { return nullptr; }
    // Appends; refused with a warning when the class already holds 100.
    bool AddProperty(const std::shared_ptr<repProperty>& property) override;
    bool AddMethod(const std::shared_ptr<repMethod>& method) override;
    void DeleteProperty(const repProperty& property) override;
    void DeleteMethod(const repMethod& method) override;
    bool IsOriginal() const override { return m_isOriginal; }
    std::shared_ptr<repClass> Class() const override { return nullptr; }
    void SetClass(const std::shared_ptr<repClass>&) override {}
    bool IsExternal() const override { return false; }
    void SetIsExternal(bool) override {}
    const MembersGiven* NumbersGiven() const override { return &m_given; }
    MembersGiven* NumbersGiven() override { return &m_given; }

    // Own members
    int Properties() const { return m_properties.Count(); }
    // The properties themselves, for reading them without taking shares.
    const AppItemList<repProperty>& PropertyList() const { return m_properties; }
    int Methods() const { return m_methods.Count(); }
    QString Name() const { return m_name; }
    void SetName(const QString& name)
    {
        m_name = name;
        MarkWorkChanged();
    }
    void SetIsOriginal(bool v) { m_isOriginal = v; }

    // Makes this a new user class numbered one above the highest class number
    // in use (`app`'s classes and the IDs the specification names:
    // repApplication::HighestNumberInUse), named "Class<n>"; given an object, with clones of its
    // properties and methods and the name "<object>_Class". Refused with a
    // warning, changing nothing, when the number would pass 999. The class is
    // not added to the model.
    bool InitSelf(const repApplication& app, const IAppObject* object = nullptr);

    // Reads a "Class" element; property and method types are looked up in
    // `app`. Properties and methods past the 100th are ignored. Returns an
    // error text, empty on success.
    QString LoadXML(const QDomElement& element, repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString m_id;
    QString m_name;
    bool m_isOriginal = false;
    AppItemList<repProperty> m_properties{kMaxProperties};
    AppItemList<repMethod> m_methods{kMaxMethods};
    // Every member added counts; a file's record is read with the members.
    MembersGiven m_given;
};

} // namespace korrin
