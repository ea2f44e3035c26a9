// One implemented function of a function library, as the program and both
// composer tools hold it: its number, the name charts call it by, the
// routine that implements it in the library's code, a description, up to
// five parameters (slots 1..5) with names and types, its result type and
// whether it is an operator of two parameters; read from and written to
// its Implemented_Function element through ImpFuncElement.
//
// `Type` is the owner's type class: the program and PanelComposer use the
// program's repType, RoutineComposer its own (its descriptor lays types out
// differently). Each owner adds its link to the library that holds the
// function (repImpFunc in each).
#pragma once

#include "application/ImpFuncElement.h"
#include "application/TypeRefOf.h"

#include <QDomElement>
#include <QString>

#include <algorithm>
#include <array>

class QDomDocument;

namespace korrin {

template <class Type>
class ImpFuncOf {
public:
    using TypeRef = TypeRefOf<Type>;
    using TypeLookup = TypeLookupOf<Type>;
    static constexpr int kMaxParams = ImpFuncElement::kMaxParams;

    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    // The routine of the library's code that computes the function.
    QString ImpName() const { return m_impName; }
    void SetImpName(const QString& v) { m_impName = v; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }

    // The parameter count, 0..kMaxParams; setting it keeps the slots'
    // contents (a count outside the range is taken as its nearest end).
    int Params() const { return m_params; }
    void SetParams(int count) { m_params = std::clamp(count, 0, kMaxParams); }
    // Slot 1..kMaxParams; slot 0 stays empty, and an index outside
    // 0..kMaxParams reads empty and is not written.
    QString ParamName(int index) const { return validSlot(index) ? m_paramNames[slot(index)] : QString(); }
    void SetParamName(int index, const QString& name)
    {
        if (validSlot(index))
            m_paramNames[slot(index)] = name;
    }
    TypeRef ParamType(int index) const { return validSlot(index) ? m_paramTypes[slot(index)] : TypeRef(); }
    void SetParamType(int index, const TypeRef& type)
    {
        if (validSlot(index))
            m_paramTypes[slot(index)] = type;
    }
    TypeRef ReturnType() const { return m_returnType; }
    void SetReturnType(const TypeRef& type) { m_returnType = type; }
    bool IsBinaryOp() const { return m_isBinaryOp; }
    void SetIsBinaryOp(bool v) { m_isBinaryOp = v; }

    // The first type of the function that is not loaded, described as
    // "the return type Money" or "the type Money of parameter 2"; empty
    // when every type is loaded.
    QString UnloadedType() const
    {
        if (m_returnType.IsUnloaded())
            return QStringLiteral("the return type %1").arg(m_returnType.Name());
        for (int i = 1; i <= m_params; ++i)
            if (ParamType(i).IsUnloaded())
                return QStringLiteral("the type %1 of parameter %2").arg(ParamType(i).Name()).arg(i);
        return QString();
    }
    // Binds each unloaded type name to the loaded type of that name, where
    // `lookup` finds one now.
    void ResolveTypes(const TypeLookup& lookup)
    {
        const auto resolve = [&lookup](TypeRef& ref) {
            if (ref.IsUnloaded())
                if (auto type = lookup(ref.Name()))
                    ref = TypeRef(type);
        };
        resolve(m_returnType);
        for (TypeRef& ref : m_paramTypes)
            resolve(ref);
    }

    // Fills the function from an Implemented_Function element read under
    // `rules`; the parameters read are appended to those held (at most
    // kMaxParams in all). Type names are looked up with `lookup` (the
    // result type first, then each parameter's) only once the element has
    // read without fault; a name it does not find, or every name when
    // `lookup` is empty, is kept as an unloaded type. Returns an error
    // text, empty on success; a function that failed to read is to be
    // dropped (it keeps what was read before the fault).
    QString LoadXML(const QDomElement& element, const TypeLookup& lookup, const ImpFuncElement::Rules& rules)
    {
        ImpFuncElement read;
        const QString error = read.Read(element, rules, kMaxParams - m_params);
        if (!read.headRead)
            return error;
        const bool look = lookup && error.isEmpty();
        const auto typeNamed = [&lookup, look](const QString& name) {
            if (auto type = look ? lookup(name) : nullptr)
                return TypeRef(type);
            return TypeRef::Unloaded(name);
        };
        m_id = read.id;
        m_name = read.name;
        m_impName = read.impName;
        m_description = read.description;
        if (read.binaryOp)
            m_isBinaryOp = *read.binaryOp;
        m_returnType = typeNamed(read.returnType);
        for (const auto& [name, typeName] : read.params) {
            if (m_params >= kMaxParams)
                break;
            ++m_params;
            SetParamName(m_params, name);
            SetParamType(m_params, typeNamed(typeName));
        }
        return error;
    }
    // A new Implemented_Function element, not attached, in `layout`.
    QDomElement SaveXML(QDomDocument& doc, ImpFuncElement::Layout layout) const
    {
        ImpFuncElement written;
        written.id = m_id;
        written.name = m_name;
        written.impName = m_impName;
        written.description = m_description;
        written.binaryOp = m_isBinaryOp;
        written.returnType = m_returnType.Name();
        for (int i = 1; i <= m_params; ++i)
            written.params.emplace_back(ParamName(i), ParamType(i).Name());
        return written.Write(doc, layout);
    }

private:
    static bool validSlot(int index) { return index >= 0 && index <= kMaxParams; }
    static std::size_t slot(int index) { return static_cast<std::size_t>(index); }

    int m_id = 0;
    QString m_name;
    QString m_impName;
    QString m_description;
    std::array<QString, kMaxParams + 1> m_paramNames;
    std::array<TypeRef, kMaxParams + 1> m_paramTypes;
    int m_params = 0;
    TypeRef m_returnType;
    bool m_isBinaryOp = false;
};

} // namespace korrin
