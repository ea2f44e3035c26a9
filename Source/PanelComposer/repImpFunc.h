// One implemented function that a loaded function library brings to the
// panel: its number and name in the charts, the routine that implements it,
// its parameters (at most 5) with their type names, its result type and
// whether it is a binary operator. Filled by reading its element.
#pragma once

#include <QString>

#include <array>

class QDomDocument;
class QDomElement;

namespace korrin::panelcomposer {

class repImpFunc {
public:
    static constexpr int kMaxParams = 5;

    // The routine that implements the function in the library's code.
    QString strImpName;

    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }

    int Params() const { return m_params; }
    // Parameter 1..Params(); slot 0 and unused slots are empty, an index
    // outside 0..kMaxParams gives the empty text.
    QString ParamName(int index) const;
    QString ParamType(int index) const;
    QString ReturnType() const { return m_returnType; }
    bool IsBinaryOp() const { return m_isBinaryOp; }

    // Reads an "Implemented_Function" element of a description or of a
    // function-library descriptor. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element);
    // A new "Implemented_Function" element.
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString m_id;
    QString m_name;
    QString m_description;
    std::array<QString, kMaxParams + 1> m_paramNames;
    std::array<QString, kMaxParams + 1> m_paramTypes;
    int m_params = 0;
    QString m_returnType;
    bool m_isBinaryOp = false;
};

} // namespace korrin::panelcomposer
