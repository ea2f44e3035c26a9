// A reference from an implemented function to one of its owner's types:
// the loaded type, or, for a file read before that type was loaded (or one
// naming a type nobody has), the type's name alone. A name is written back
// unchanged and binds to the type of that name once one is found
// (ImpFuncOf::ResolveTypes). `TypeClass` is the owner's type class (the
// program's repType, or RoutineComposer's own), which has Name().
#pragma once

#include <QString>

#include <functional>
#include <memory>

namespace korrin {

template <class TypeClass>
class TypeRefOf {
public:
    TypeRefOf() = default;
    TypeRefOf(std::shared_ptr<TypeClass> type) : m_type(std::move(type)) {} // NOLINT: a type is a reference to it
    // A reference by a name that names no loaded type.
    static TypeRefOf Unloaded(const QString& name)
    {
        TypeRefOf ref;
        ref.m_name = name;
        return ref;
    }

    std::shared_ptr<TypeClass> Type() const { return m_type; }
    // The type's name, or the name kept for an unloaded type.
    QString Name() const { return m_type ? m_type->Name() : m_name; }
    bool IsUnloaded() const { return !m_type && !m_name.isEmpty(); }
    bool IsSet() const { return m_type || !m_name.isEmpty(); }

    bool operator==(const TypeRefOf& other) const { return m_type == other.m_type && m_name == other.m_name; }

private:
    std::shared_ptr<TypeClass> m_type;
    QString m_name;
};

// Finds a loaded type by its name; null when none has it.
template <class TypeClass>
using TypeLookupOf = std::function<std::shared_ptr<TypeClass>(const QString& name)>;

} // namespace korrin
