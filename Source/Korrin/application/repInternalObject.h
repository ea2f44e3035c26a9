// An internal object of the object map: ID "ID" followed by 2000 + its
// number, kind 1. It holds the current values of its properties and can
// contain up to 10 other internal objects (the owner holds its children;
// a child's link to its owner is non-owning).
//
// The object map draws it as a diagram element through IgrpElem, whose ID
// (the number) and kind clash with IAppObject's; it answers IgrpElem through
// GrpElem(), which shares ownership with the object.
#pragma once

#include "WorkMark.h"
#include "application/repAppObjectBase.h"

#include <QSizeF>

#include <functional>
#include <memory>

namespace korrin {

class IgrpElem;

class repInternalObject : public repAppObjectBase, public std::enable_shared_from_this<repInternalObject> {
public:
    static constexpr int kMaxChildren = 10;

    // Measures the name-and-values text area of an object in the object map;
    // AddIntObject(child, true) places the child below and right of it. The
    // object map installs it; without one the area is empty.
    using TextAreaMeasure = std::function<QSizeF(const repInternalObject&)>;
    static void SetTextAreaMeasure(TextAreaMeasure measure);

    repInternalObject();
    ~repInternalObject() override;

    // IAppObject
    // The kind of an internal object is fixed: setting it shows a message
    // and changes nothing.
    void SetKind(int kind) override;
    int Kind() const override { return app_kind::kInternal; }
    bool IsOriginal() const override { return m_isOriginal; }

    bool Highlighted() const { return m_highlighted; }
    void SetHighlighted(bool v) { m_highlighted = v; }
    QString OwnerID() const { return m_ownerID; }
    void SetOwnerID(const QString& v) { m_ownerID = v; }

    // Resets values by type: an Enum's first value, a Tree's root key, a
    // Range's minimum, else empty; group properties keep their values.
    void RefreshPropertyValues();

    QString Name() const { return m_name; }
    void SetName(const QString& name)
    {
        m_name = name;
        MarkWorkChanged();
    }
    // The name, followed by " :: " and the class name when it has a class.
    QString FullName() const;
    std::shared_ptr<repInternalObject> OwnerObject() const { return m_owner.lock(); }
    void SetOwnerObject(const std::shared_ptr<repInternalObject>& owner) { m_owner = owner; }

    // Adds a contained object and becomes its owner (the owner link needs
    // this object to be held by a shared_ptr; the child's OwnerID becomes
    // this object's ID); with `place` the child's layout starts below and
    // right of this object's text area. Refused with a warning when this
    // object already contains 10.
    bool AddIntObject(const std::shared_ptr<repInternalObject>& child, bool place);
    // Removes the contained object with the same ID; the child's owner link
    // is left to the caller.
    void DeleteIntObj(const repInternalObject& child);
    int IntObjects() const { return m_children.Count(); }
    std::shared_ptr<repInternalObject> IntObject(int index) const { return m_children.Item(index); }

    void SetIsOriginal(bool v) { m_isOriginal = v; }

    // Makes this a new user object numbered one above the highest internal
    // object number in use (`app`'s objects and the IDs the specification
    // names: repApplication::HighestNumberInUse), named "IntObj<n>". Refused with a warning,
    // changing nothing, when the number would pass 999. Not added to the model.
    bool InitSelf(const repApplication& app);

    // Reads an "Int_Object" element; types and class are looked up in
    // `app`. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;

    // The object as a diagram element: GrpKind 9, ID its number, delete as
    // its only menu option. Shares ownership with this object when a
    // shared_ptr holds it.
    std::shared_ptr<IgrpElem> GrpElem();

private:
    class GrpElemFace;

    QString m_ownerID;
    std::weak_ptr<repInternalObject> m_owner;
    AppItemList<repInternalObject> m_children{kMaxChildren};
    bool m_isOriginal = false;
    bool m_highlighted = false;
    std::unique_ptr<GrpElemFace> m_grpElem;
};

} // namespace korrin
