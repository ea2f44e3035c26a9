// What GUI objects and internal objects share: an ID and a name, own
// property and method lists (100 each) with a value per property position,
// a rectangle, an optional class and the external flag.
//
// While the object has a class, its effective property and method lists are
// the class's: its own lists stay but are not shown, and nothing can be
// added. Values stay parallel to the effective property list.
#pragma once

#include "WorkMark.h"
#include "application/AppItemList.h"
#include "application/IAppObject.h"
#include "application/MemberNumbers.h"
#include "application/ValueRouteChanges.h"

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class XmlItemReader;

class repAppObjectBase : public IAppObject {
public:
    static constexpr int kMaxProperties = 100;
    static constexpr int kMaxMethods = 100;

    repAppObjectBase();
    ~repAppObjectBase() override;

    // IAppObject
    void SetID(const QString& id) override;
    QString ID() const override { return m_id; }
    // The ID and the class read in place, for questions asked of them at
    // once (valid until the object's ID or class is set again).
    const QString& IDText() const noexcept { return m_id; }
    const repClass* ClassPtr() const noexcept { return m_class.get(); }
    // What the ID names, read from its text when it is set: the Clock's ID,
    // a GUI object's ID (element type kGuiObject), or anything else.
    enum class IDKind : unsigned char { Other, Clock, Gui };
    IDKind KindOfID() const noexcept { return m_idKind; }
    void SetstrName(const QString& name) override
    {
        m_name = name;
        MarkWorkChanged();
    }
    QString strName() const override { return m_name; }
    int AppProperties() const override { return Properties(); }
    std::shared_ptr<repProperty> AppProperty(int index) const override;
    const repAppObjectBase* ModelObject() const override { return this; }
    repAppObjectBase* ModelObject() override { return this; }
    // Every member added counts; a file's record is read with the members.
    const MembersGiven* NumbersGiven() const override { return &m_given; }
    MembersGiven* NumbersGiven() override { return &m_given; }
    std::shared_ptr<repProperty> GetPropertyByID(int number) const override;
    int AppMethods() const override { return Methods(); }
    std::shared_ptr<repMethod> AppMethod(int index) const override;
    std::shared_ptr<repMethod> GetMethodByID(int number) const override;
    std::shared_ptr<clsLayout> Layout() const override { return m_layout; }
    // Refused with a warning when the object has a class or holds 100
    // already; a new property's value starts at its type's initial value.
    bool AddProperty(const std::shared_ptr<repProperty>& property) override;
    bool AddMethod(const std::shared_ptr<repMethod>& method) override;
    // Remove the first own entry with the given number (with its value).
    void DeleteProperty(const repProperty& property) override;
    void DeleteMethod(const repMethod& method) override;
    std::shared_ptr<repClass> Class() const override { return m_class; }
    void SetClass(const std::shared_ptr<repClass>& cls) override
    {
        m_class = cls;
        ValueRouteChanges::Note();
    }
    bool IsExternal() const override { return m_external; }
    void SetIsExternal(bool external) override { m_external = external; }

    // Changes whenever an object's ID changes, so an index of objects by ID
    // can tell that it no longer holds.
    static unsigned long long IDChanges();

    // Counts of the effective lists (the class's when the object has one).
    int Properties() const;
    int Methods() const;
    // The kept value at position 1..100; other positions read empty and
    // are not written.
    QString PropertyValue(int index) const;
    void SetPropertyValue(int index, const QString& value);
    // The value of the first effective property with the property's number;
    // the empty text (get) or nothing (set) when there is none.
    QString GetPropertyValue(const repProperty& property) const;
    // The same value read in place (the empty text when there is none),
    // valid until the next change of the object.
    const QString& KeptPropertyValue(const repProperty& property) const;
    // Changes whenever a value the object keeps changes (writing the value
    // already there leaves it), so a reader can tell that a value it read
    // still holds (see ValueRouteChanges).
    unsigned long long ValuesVersion() const { return m_valuesVersion; }
    void SetPropertyValue(const repProperty& property, const QString& value);
    void SetLayout(const std::shared_ptr<clsLayout>& layout) { m_layout = layout; }

protected:
    // Own properties and methods read from the Properties and Methods of an
    // item; entries past the 100th are ignored. False on a fault, recorded in `r`.
    bool loadMembers(XmlItemReader& r, repApplication& app);
    // Appends own properties and methods whose IsOriginal is False.
    void saveMembers(QDomDocument& doc, QDomElement& element) const;
    // Appends the record of the numbers given where it is above the
    // numbers of the own members (MembersGiven).
    void saveNumbersGiven(QDomDocument& doc, QDomElement& element) const;
    // Whether the record is above what the own members hold and above
    // `described`, the record the object was described with.
    bool numbersGivenAbove(const MembersGiven& described) const;
    bool hasUserMembers() const;
    // Sets every value of the effective list by its type; groups are skipped
    // when `skipGroups`, and a Tree gives its root key when `treeRoot`.
    void refreshValues(bool skipGroups, bool treeRoot);

    QString m_id;
    QString m_name;
    std::shared_ptr<clsLayout> m_layout;
    std::shared_ptr<repClass> m_class;
    bool m_external = false;

private:
    // Set with m_id (SetID is its only writer).
    IDKind m_idKind = IDKind::Other;
    AppItemList<repProperty> m_properties{kMaxProperties};
    AppItemList<repMethod> m_methods{kMaxMethods};
    std::vector<QString> m_values;
    MembersGiven m_given;
    unsigned long long m_valuesVersion = 0;
};

} // namespace korrin
