// One function of the edited library: its number, the name charts call it
// by, the routine of the generated code that computes it (EngName), up to
// five parameters with names and types, its result type, whether it is an
// operator of two parameters, and a description.
//
// A function refers to its types through TypeRef: the loaded type, or, for
// a descriptor read before its types were loaded, the type's name alone.
// Such a name is written back unchanged and binds to the type of that name
// once one is loaded (ResolveTypes).
#pragma once

#include <QString>

#include <array>
#include <functional>
#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin::routinecomposer {

class repFuncLib;
class repType;

// Finds a loaded type by its exact name; null when none has it.
using TypeLookup = std::function<std::shared_ptr<repType>(const QString& name)>;

class TypeRef {
public:
    TypeRef() = default;
    TypeRef(std::shared_ptr<repType> type) : m_type(std::move(type)) {} // NOLINT: a type is a reference to it
    // A reference by a name that names no loaded type.
    static TypeRef Unloaded(const QString& name);

    std::shared_ptr<repType> Type() const { return m_type; }
    // The type's name, or the name kept for an unloaded type.
    QString Name() const;
    bool IsUnloaded() const { return !m_type && !m_name.isEmpty(); }
    bool IsSet() const { return m_type || !m_name.isEmpty(); }

    bool operator==(const TypeRef& other) const { return m_type == other.m_type && m_name == other.m_name; }

private:
    std::shared_ptr<repType> m_type;
    QString m_name;
};

class repImpFunc {
public:
    static constexpr int kMaxParams = 5;

    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    QString EngName() const { return m_engName; }
    void SetEngName(const QString& v) { m_engName = v; }
    std::shared_ptr<repFuncLib> FuncLib() const { return m_funcLib.lock(); }
    void SetFuncLib(const std::shared_ptr<repFuncLib>& library) { m_funcLib = library; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }

    // The parameter count, 0..kMaxParams; setting it keeps the slots'
    // contents (a count outside the range is taken as its nearest end).
    int Params() const { return m_params; }
    void SetParams(int count);
    // Slot 1..kMaxParams; slot 0 stays empty, and an index outside
    // 0..kMaxParams reads empty and is not written.
    QString ParamName(int index) const;
    void SetParamName(int index, const QString& name);
    TypeRef ParamType(int index) const;
    void SetParamType(int index, const TypeRef& type);

    TypeRef ReturnType() const { return m_returnType; }
    void SetReturnType(const TypeRef& type) { m_returnType = type; }
    bool IsBinaryOp() const { return m_isBinaryOp; }
    void SetIsBinaryOp(bool v) { m_isBinaryOp = v; }

    // The first type of the function that is not loaded, described as
    // "the return type Money" or "the type Money of parameter 2"; empty
    // when every type is loaded.
    QString UnloadedType() const;
    // Binds each unloaded type name to the loaded type of that name, where
    // there is one now.
    void ResolveTypes(const TypeLookup& lookup);

    // A new Implemented_Function element, not attached: ID, Name,
    // Description, EngImplementedName, ReturnType, BinaryOp and Params with
    // one Param (ParamName, ParamType) per parameter.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Fills the function from an Implemented_Function element: ID (16-bit),
    // Name, EngImplementedName and Description are required, BinaryOp and
    // Params optional; the parameters read are appended to those held (at
    // most kMaxParams in all). Type names are looked up with `lookup`; a
    // name no loaded type has is kept as an unloaded type. Returns an error
    // text, empty on success.
    QString LoadXML(const QDomElement& element, const TypeLookup& lookup);

private:
    static TypeRef typeNamed(const QString& name, const TypeLookup& lookup);

    int m_id = 0;
    QString m_name;
    QString m_description;
    std::array<QString, kMaxParams + 1> m_paramNames;
    std::array<TypeRef, kMaxParams + 1> m_paramTypes;
    int m_params = 0;
    TypeRef m_returnType;
    bool m_isBinaryOp = false;
    QString m_engName;
    std::weak_ptr<repFuncLib> m_funcLib;
};

} // namespace korrin::routinecomposer
