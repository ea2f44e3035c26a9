// One implemented function of a function library: its number, name,
// description, up to five typed parameters (slots 1..5), result type and
// infix flag. Types are shared with the application model; the library owns
// the function, which keeps a non-owning link back to it.
#pragma once

#include <QString>

#include <array>
#include <memory>

class QDomElement;

namespace korrin {

class repApplication;
class repFuncLib;
class repType;

class repImpFunc {
public:
    static constexpr int kMaxParams = 5;

    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    // The library that holds the function; nullptr once the library is gone.
    std::shared_ptr<repFuncLib> FuncLib() const { return m_funcLib.lock(); }
    void SetFuncLib(const std::shared_ptr<repFuncLib>& lib) { m_funcLib = lib; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }

    int Params() const { return m_params; }
    // Slots 1..Params(); other indices give the empty text or nullptr.
    QString ParamName(int index) const;
    std::shared_ptr<repType> ParamType(int index) const;
    std::shared_ptr<repType> ReturnType() const { return m_returnType; }
    bool IsBinaryOp() const { return m_isBinaryOp; }

    // Reads an "Implemented_Function" element; type names are looked up in
    // `app` with the warning for an unknown name; parameters past the fifth
    // are ignored. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, repApplication& app);

private:
    int m_id = 0;
    QString m_name;
    QString m_description;
    int m_params = 0;
    std::array<QString, kMaxParams> m_paramNames;
    std::array<std::shared_ptr<repType>, kMaxParams> m_paramTypes;
    std::shared_ptr<repType> m_returnType;
    bool m_isBinaryOp = false;
    std::weak_ptr<repFuncLib> m_funcLib;
};

} // namespace korrin
