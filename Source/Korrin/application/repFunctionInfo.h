// A function term: the value that a message carries, the right-hand side of
// a condition section or time constraint, or the value of an assignment.
// Kind 1 is a string function (a fixed text, optionally followed by the
// value of parameter 1 in parentheses), kind 2 the identity (the value of
// parameter 1), kind 3 a call of an implemented function of a function
// library or of the GUI application ("GUIApp").
//
// The term refers to the function (owned by its library) and to chart
// variables (owned by the symbol table) as parameters 1..5; a slot may be
// unset.
//
// A kind-3 term also keeps the reference it was read with (library name and
// function number). When that library or function is not loaded (normal when
// a specification is opened before its libraries), the term stays unbound:
// its label shows the stored reference, it evaluates to "N/A", saving writes
// the reference back unchanged, and it binds as soon as the library is
// loaded. A term whose library was unloaded behaves the same way.
#pragma once

#include <QString>

#include <array>
#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repImpFunc;
class repLSC;
class repVariable;

class repFunctionInfo {
public:
    static constexpr int kMaxParams = 5;
    // FuncKind codes.
    static constexpr int kStringFunc = 1;
    static constexpr int kIdentity = 2;
    static constexpr int kImpFunc = 3;

    int FuncKind() const { return m_FuncKind; }
    void SetFuncKind(int v) { m_FuncKind = v; }
    bool WithParams() const { return m_WithParams; }
    void SetWithParams(bool v) { m_WithParams = v; }
    // The function called (kind 3); nullptr when none is set or the stored
    // reference names nothing loaded.
    std::shared_ptr<repImpFunc> ImpFunc() const;
    // Stores the function, makes Params its parameter count (0 for none) and
    // records its library's name and its number as the stored reference.
    void SetImpFunc(const std::shared_ptr<repImpFunc>& function);
    QString StringFunc() const { return m_StringFunc; }
    void SetStringFunc(const QString& v) { m_StringFunc = v; }
    int Params() const { return m_Params; }
    // Clamped to 0..5.
    void SetParams(int count);
    // Slots 1..5; other indices read nullptr and are not written.
    std::shared_ptr<repVariable> Param(int index) const;
    // Setting a slot drops the raw variable ID it may have been read with.
    void SetParam(int index, const std::shared_ptr<repVariable>& variable);
    // The variable ID a slot was read with when it named no variable of the
    // chart (a specification opened without the chart's variables); empty
    // otherwise. Written back unchanged while the slot stays unset.
    QString ParamRef(int index) const;

    // The stored reference of a kind-3 term: the library name as read
    // (empty when the file named none, which means "GUIApp") and the text of
    // the function number as read.
    QString FuncLibRef() const { return m_libRef; }
    QString FuncRef() const { return m_funcRef; }

    // The call SaveXML writes for a kind-3 term: the bound function's
    // library name and number, else the stored reference as read (the
    // library's name only where the file named one); nothing for the other
    // kinds or a term without a reference. The index's digest of a chart
    // reads the same.
    struct WrittenCall {
        bool library = false;
        QString libraryName;
        bool function = false;
        QString functionText;
    };
    WrittenCall Call() const;

    // Kinds 1 and 2 always; kind 3 when it has a function (or a stored
    // reference to one) and every parameter 1..Params is set.
    bool IsConsistent() const;
    // Parameters show as the variable's name when `symbolic`, else as its
    // value; an unset kind-3 parameter as "<" its declared name ">".
    QString Label(bool symbolic) const;

    // Reads a FunctionInfo element of the chart; parameter variables come
    // from the specification's symbol table. Param6 and above are ignored.
    // Returns an error text (an unreadable Func_Kind), empty on success; on
    // error the term is unchanged.
    QString LoadXML(const repLSC& chart, const QDomElement& element);
    // A new FunctionInfo element in `doc`; the caller appends it.
    QDomElement SaveXML(QDomDocument& doc) const;
    // The term's current value. A kind-3 call that cannot be made or fails
    // gives "N/A", and so does one whose call text cannot be written.
    QString ApplyFunction() const;
    // The call text element Function_Info (not appended); a null element
    // when the name or a value holds a character no XML can carry, since
    // the plug-in would refuse the text.
    QDomElement CreateXMLForGUIApp(QDomDocument& doc) const;
    // A copy for the target chart, with that chart's counterparts of the
    // parameter variables.
    std::shared_ptr<repFunctionInfo> Clone(const repLSC& chart) const;

    // Compares variable IDs only.
    bool UsesVariable(const repVariable& variable) const;
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement);

private:
    static bool validSlot(int index) { return index >= 1 && index <= kMaxParams; }
    // The function, bound from the stored reference when the held one is
    // missing or its library is gone; nullptr when nothing loaded matches.
    std::shared_ptr<repImpFunc> boundFunction() const;
    QString paramText(int index, bool symbolic, const repImpFunc* function) const;

    int m_FuncKind = kIdentity;
    bool m_WithParams = false;
    QString m_StringFunc;
    mutable std::shared_ptr<repImpFunc> m_ImpFunc;
    int m_Params = 0;
    std::array<std::shared_ptr<repVariable>, kMaxParams> m_Param;
    std::array<QString, kMaxParams> m_paramRef;
    // The stored reference; m_hasRef is false for a term without one.
    bool m_hasRef = false;
    bool m_libNamed = false;
    QString m_libRef;
    QString m_funcRef;
};

} // namespace korrin
