// A method of a GUI object, an internal object or a class: a number, a name,
// a description, up to five typed parameters (slots 1..5) and two flags.
// Parameter types are shared with the application model.
#pragma once

#include "WorkMark.h"

#include <QString>

#include <array>
#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class repType;

class repMethod {
public:
    static constexpr int kMaxParams = 5;

    int ID() const { return m_id; }
    void SetID(int v) { m_id = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v)
    {
        m_name = v;
        MarkWorkChanged();
    }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }
    // The number of parameters, 0..5; a setter value outside is clamped.
    int Params() const { return m_params; }
    void SetParams(int count);
    // Slots 1..5; other indices read empty and are not written.
    QString ParamName(int index) const;
    void SetParamName(int index, const QString& name);
    std::shared_ptr<repType> ParamType(int index) const;
    void SetParamType(int index, const std::shared_ptr<repType>& type);

    // Name "(" ")", or, when the option ShowMethodParams is on, the
    // parameter names joined by "," between the brackets.
    QString Label() const;
    // The same with the option given.
    QString Label(bool showMethodParams) const;

    bool IsOriginal() const { return m_isOriginal; }
    void SetIsOriginal(bool v) { m_isOriginal = v; }
    bool Synchronous() const { return m_synchronous; }
    void SetSynchronous(bool v) { m_synchronous = v; }

    // Reads a "Method" element; parameter types are looked up by name in
    // `app` with the warning for an unknown name; parameters past the fifth
    // are ignored. Returns an error text, empty on success.
    QString LoadXML(const QDomElement& element, repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;
    // A copy with the same fields; parameter types are shared.
    std::shared_ptr<repMethod> Clone() const;

private:
    static bool validSlot(int index) { return index >= 1 && index <= kMaxParams; }

    int m_id = 0;
    QString m_name;
    QString m_description;
    int m_params = 0;
    std::array<QString, kMaxParams> m_paramNames;
    std::array<std::shared_ptr<repType>, kMaxParams> m_paramTypes;
    bool m_isOriginal = false;
    bool m_synchronous = false;
};

} // namespace korrin
