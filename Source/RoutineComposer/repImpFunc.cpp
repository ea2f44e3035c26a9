/*
 * Stores one function with its numbered parameters and converts it from and to its
 * Implemented_Function element. A TypeRef is either bound to a loaded type or carries just a name:
 * LoadXML binds through the lookup where it can, ResolveTypes binds the rest later, and SaveXML
 * writes the name in both cases. Parameter names and types sit in slots, of which those from 1 to
 * m_params are in use.
 */
#include "RoutineComposer/repImpFunc.h"

#include "RoutineComposer/repType.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"

#include <QDomDocument>

#include <algorithm>

namespace korrin::routinecomposer {

TypeRef TypeRef::Unloaded(const QString& name)
{
    TypeRef ref;
    ref.m_name = name;
    return ref;
}

QString TypeRef::Name() const
{
    // A bound type is asked for its present name, so a type renamed after loading is written under
    // its new name.
    return m_type ? m_type->Name() : m_name;
}

void repImpFunc::SetParams(int count)
{
    // Only the count changes; slots above it keep their name and type and show again when the
    // count grows.
    m_params = std::clamp(count, 0, kMaxParams);
}

QString repImpFunc::ParamName(int index) const
{
    // Slot 0 is accepted though parameters start at 1, and the limit is kMaxParams, not the
    // current count.
    return index >= 0 && index <= kMaxParams ? m_paramNames[static_cast<std::size_t>(index)] : QString();
}

void repImpFunc::SetParamName(int index, const QString& name)
{
    if (index >= 0 && index <= kMaxParams)
        m_paramNames[static_cast<std::size_t>(index)] = name;
}

TypeRef repImpFunc::ParamType(int index) const
{
    return index >= 0 && index <= kMaxParams ? m_paramTypes[static_cast<std::size_t>(index)] : TypeRef();
}

void repImpFunc::SetParamType(int index, const TypeRef& type)
{
    if (index >= 0 && index <= kMaxParams)
        m_paramTypes[static_cast<std::size_t>(index)] = type;
}

// Reports the first unbound type for use in a message, the return type before the parameters, such
// as "the type Colour of parameter 2"; empty when none is unbound.
QString repImpFunc::UnloadedType() const
{
    if (m_returnType.IsUnloaded())
        return QStringLiteral("the return type %1").arg(m_returnType.Name());
    for (int i = 1; i <= m_params; ++i)
        if (ParamType(i).IsUnloaded())
            return QStringLiteral("the type %1 of parameter %2").arg(ParamType(i).Name()).arg(i);
    return QString();
}

void repImpFunc::ResolveTypes(const TypeLookup& lookup)
{
    const auto resolve = [&lookup](TypeRef& ref) {
        if (ref.IsUnloaded())
            if (auto type = lookup(ref.Name()))
                ref = TypeRef(type);
    };
    resolve(m_returnType);
    // Goes over the slots above the count too, so a parameter that shows again later is bound as
    // well.
    for (TypeRef& ref : m_paramTypes)
        resolve(ref);
}

QDomElement repImpFunc::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Implemented_Function"));
    xml::AppendNumber(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_description);
    xml::AppendText(doc, e, QStringLiteral("EngImplementedName"), m_engName);
    xml::AppendText(doc, e, QStringLiteral("ReturnType"), m_returnType.Name());
    xml::AppendBool(doc, e, QStringLiteral("BinaryOp"), m_isBinaryOp);
    QDomElement params = doc.createElement(QStringLiteral("Params"));
    for (int i = 1; i <= m_params; ++i) {
        QDomElement param = doc.createElement(QStringLiteral("Param"));
        xml::AppendText(doc, param, QStringLiteral("ParamName"), ParamName(i));
        xml::AppendText(doc, param, QStringLiteral("ParamType"), ParamType(i).Name());
        params.appendChild(param);
    }
    e.appendChild(params);
    return e;
}

TypeRef repImpFunc::typeNamed(const QString& name, const TypeLookup& lookup)
{
    // An empty lookup is allowed and leaves the name unbound.
    if (auto type = lookup ? lookup(name) : nullptr)
        return TypeRef(type);
    return TypeRef::Unloaded(name);
}

QString repImpFunc::LoadXML(const QDomElement& element, const TypeLookup& lookup)
{
    XmlItemReader r(element, QStringLiteral("Implemented_Function"));
    const int id = r.Int16(QStringLiteral("ID"));
    if (!r.Ok())
        return r.Error();
    // Stored before the other elements are read, so it stays set if one of them fails.
    m_id = id;
    const QString name = r.Text(QStringLiteral("Name"));
    const QString engName = r.Text(QStringLiteral("EngImplementedName"));
    const QString description = r.Text(QStringLiteral("Description"));
    const auto binary = r.OptBool(QStringLiteral("BinaryOp"));
    const QString returnType = r.Text(QStringLiteral("ReturnType"));
    if (!r.Ok())
        return r.Error();
    // Stored after the whole group has been read, so an error in it changes none of these fields.
    m_name = name;
    m_engName = engName;
    m_description = description;
    if (binary)
        m_isBinaryOp = *binary;
    m_returnType = typeNamed(returnType, lookup);

    int index = 0;
    for (const QDomElement& param : xml::ChildElements(r.Child(QStringLiteral("Params")))) {
        ++index;
        // The count goes on from its present value, so the function must be a fresh one. One item
        // beyond kMaxParams fails the read, while the parameters before it stay stored.
        if (m_params >= kMaxParams) {
            r.Fail(QStringLiteral("it has more than %1 parameters.").arg(kMaxParams));
            break;
        }
        XmlItemReader p(param, QStringLiteral("Param"));
        const QString paramName = p.Text(QStringLiteral("ParamName"));
        const QString paramType = p.Text(QStringLiteral("ParamType"));
        if (!p.Ok()) {
            r.FailNested(QStringLiteral("Params"), index, p.Error());
            break;
        }
        ++m_params;
        SetParamName(m_params, paramName);
        SetParamType(m_params, typeNamed(paramType, lookup));
    }
    return r.Error();
}

} // namespace korrin::routinecomposer
