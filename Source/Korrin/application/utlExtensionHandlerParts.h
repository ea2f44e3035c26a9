// What the extension handler's sources share: the texts and lookups of
// the items a file gives, one kind of member read alike for properties and
// methods, the root's attributes of the numbers given, and the items of a
// file as they are read against the model before anything is merged.
#pragma once

#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repClass.h"
#include "application/repGUIObject.h"
#include "application/repInternalObject.h"
#include "application/repMethod.h"
#include "application/repProperty.h"
#include "application/repType.h"
#include "application/utlExtensionHandler.h"
#include "model/repRepository.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

namespace extension_parts {

inline const QString kEngineVariant = QStringLiteral("EngineVariant");
inline const QString kRoot = QStringLiteral("Application_Extension");

// The model's type that a file type of this name merges into: the first of
// that name, except that the built-in EngineVariant never takes a file's
// type (a user type of that name is a further type).
inline std::shared_ptr<repType> findType(const repApplication& app, const QString& name)
{
    for (int i = 1; i <= app.AppTypes(); ++i) {
        const std::shared_ptr<repType> type = app.AppType(i);
        if (type && type->Name() == name && !(name == kEngineVariant && type->IsOriginal()))
            return type;
    }
    return nullptr;
}

// The object as a message names it: "GUI object Display", "internal
// object Tank", "class Valve".
inline QString objectWords(const IAppObject& object)
{
    const int kind = object.Kind();
    const QString what = kind == app_kind::kClass      ? QStringLiteral("class")
                         : kind == app_kind::kInternal ? QStringLiteral("internal object")
                                                       : QStringLiteral("GUI object");
    return what + QLatin1Char(' ') + object.strName();
}

// One kind of member of an object, read alike for properties and methods.
struct MemberKind {
    bool property;
    AppItemKind kind() const { return property ? AppItemKind::Property : AppItemKind::Method; }
    const char* word() const { return property ? "property" : "method"; }
    int count(const IAppObject& o) const { return property ? o.AppProperties() : o.AppMethods(); }
    // The member at a position, its number, name and original flag.
    struct Member {
        int id = 0;
        QString name;
        bool original = false;
        bool exists = false;
    };
    Member at(const IAppObject& o, int index) const
    {
        if (property) {
            if (const auto p = o.AppProperty(index))
                return {p->ID(), p->Name(), p->IsOriginal(), true};
        } else if (const auto m = o.AppMethod(index)) {
            return {m->ID(), m->Name(), m->IsOriginal(), true};
        }
        return {};
    }
    Member byNumber(const IAppObject& o, int number) const
    {
        if (property) {
            if (const auto p = o.GetPropertyByID(number))
                return {p->ID(), p->Name(), p->IsOriginal(), true};
        } else if (const auto m = o.GetMethodByID(number)) {
            return {m->ID(), m->Name(), m->IsOriginal(), true};
        }
        return {};
    }
    Member byName(const IAppObject& o, const QString& name) const
    {
        for (int i = 1; i <= count(o); ++i)
            if (const Member m = at(o, i); m.exists && m.name == name)
                return m;
        return {};
    }
    // Gives `target`'s member of number `from` the number `to`.
    void renumber(IAppObject& target, int from, int to) const
    {
        if (property) {
            if (const auto p = target.GetPropertyByID(from))
                p->SetID(to);
        } else if (const auto m = target.GetMethodByID(from)) {
            m->SetID(to);
        }
    }
    // The highest number of the object's members of this kind.
    int highest(const IAppObject& o) const
    {
        int n = 0;
        for (int i = 1; i <= count(o); ++i)
            n = std::max(n, at(o, i).id);
        return n;
    }
    // Appends the source's member at `index` to `target` under `number`.
    bool append(IAppObject& target, const IAppObject& source, int index, int number) const
    {
        if (property) {
            const auto p = source.AppProperty(index);
            p->SetID(number);
            return target.AddProperty(p);
        }
        const auto m = source.AppMethod(index);
        m->SetID(number);
        return target.AddMethod(m);
    }
};

// The root's attributes that keep the highest number the application gave
// an item of each kind (repApplication::HighestNumberGiven), written only
// where it is above the numbers of the items the application holds; the
// sections are read by name, so a reader that does not know them passes
// them by.
struct NumberAttribute {
    int elemType;
    const char* name;
};
inline constexpr NumberAttribute kNumberAttributes[] = {
    {elem_type::kInternalObject, "HighestObjectNumber"},
    {elem_type::kClass, "HighestClassNumber"},
    {elem_type::kType, "HighestTypeNumber"},
};

} // namespace extension_parts

// The items of a file, read against the model before anything is merged.
struct utlExtensionHandler::Staged {
    std::vector<std::shared_ptr<repType>> types;
    std::vector<std::shared_ptr<repClass>> classes;
    std::vector<std::shared_ptr<repGUIObject>> guiObjects;
    std::vector<std::shared_ptr<repInternalObject>> intObjects;
    QStringList descriptors;
    // The file's items that take another ID (by the file's ID), and why.
    QHash<QString, QString> itemMoves;
    // The model's items that yield their IDs to the file's (by the model's
    // ID), and the IDs they take.
    QHash<QString, QString> workItemMoves;
    QStringList lines;
};

} // namespace korrin
