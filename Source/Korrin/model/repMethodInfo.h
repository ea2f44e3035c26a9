// A method call inside a message: the object called, the method and the
// chart variables passed as its parameters (slots 1..5, a slot may be unset).
// The object and the method belong to the application model, the variables
// to the symbol table; the term only refers to them.
#pragma once

#include <QString>

#include <array>
#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repApplication;
class repLSC;
class repMethod;
class repVariable;

class repMethodInfo {
public:
    static constexpr int kMaxParams = 5;

    std::shared_ptr<repMethod> Method() const { return m_Method; }
    // Params becomes the method's parameter count.
    void SetMethod(const std::shared_ptr<repMethod>& method);
    std::shared_ptr<IAppObject> AppObject() const { return m_AppObject; }
    void SetAppObject(const std::shared_ptr<IAppObject>& v) { m_AppObject = v; }
    // The object's ID as the file names it: the object's, else the ID read.
    QString ObjectIDText() const;
    // The method as the file names it: its number, else the text read.
    QString MethodText() const;
    // The Method read that named no method of the object; empty once one is
    // set or when none was read.
    const QString& UnresolvedMethod() const { return m_rawMethod; }
    int Params() const { return m_Params; }
    // Clamped to 0..5.
    void SetParams(int count);
    // Slots 1..5; other indices read nullptr and are not written.
    std::shared_ptr<repVariable> Param(int index) const;
    void SetParam(int index, const std::shared_ptr<repVariable>& variable);

    // Every parameter 1..Params is set.
    bool IsConsistent() const;
    // The method's name and its arguments in brackets, joined by ",": each
    // a variable's name when symbolic, its value otherwise; an unset one as
    // "<" parameter name ">". Empty without a method.
    QString Label(bool symbolic) const;

    // Reads a MethodInfo element of the chart, finding the object in `app`
    // and the parameter variables in the specification's symbol table. An object, method or
    // parameter variable that does not resolve keeps the ID text read, which
    // SaveXML writes back unchanged. Returns an error text, empty on
    // success.
    QString LoadXML(const repLSC& chart, const QDomElement& element, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    QDomElement SaveXML(QDomDocument& doc) const;
    // The same object and method with the target chart's counterparts of the
    // parameter variables.
    std::shared_ptr<repMethodInfo> Clone(const repLSC& target) const;

    // Compares variable IDs only.
    bool UsesVariable(const repVariable& variable) const;
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement);

private:
    static bool validSlot(int index) { return index >= 1 && index <= kMaxParams; }

    std::shared_ptr<IAppObject> m_AppObject;
    std::shared_ptr<repMethod> m_Method;
    int m_Params = 0;
    std::array<std::shared_ptr<repVariable>, kMaxParams> m_Param;
    // ID texts read that named nothing (written back while unresolved).
    QString m_rawObject;
    QString m_rawMethod;
    std::array<QString, kMaxParams> m_rawParam;
};

} // namespace korrin
