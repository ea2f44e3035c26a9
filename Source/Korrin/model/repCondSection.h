// One conjunct of a condition expression: a statement about an application
// object's property (kind 1), a variable (2), a free text (3), a
// synchronization point (4), the clock's time against a time variable plus
// a delay (5) or a random choice (6).
//
// The object and the property belong to the application model and the
// variables to the symbol table: the section only refers to them. The
// function term of a right-hand side of kind 2 is owned by the section.
//
// References that a file names but that do not resolve while reading (an
// object or property the loaded application lacks, a variable the symbol
// table lacks, a function term read without a chart) keep the text read:
// they are written back unchanged until the reference is set again, and
// ObjectID() still gives the object's ID, so the owning condition finds the
// object's instance.
#pragma once

#include <QString>

#include <memory>
#include <optional>

class QDomDocument;
class QDomElement;

namespace korrin {

class ChartSpares;

class IAppObject;
class repAppObjectBase;
class repApplication;
class repFunctionInfo;
class repLSC;
class repProperty;
class repVariable;

class repCondSection {
public:
    // SectionKind codes.
    static constexpr int kProperty = 1;
    static constexpr int kVariable = 2;
    static constexpr int kFreeText = 3;
    static constexpr int kSynchronization = 4;
    static constexpr int kTime = 5;
    static constexpr int kRandomChoice = 6;
    // RHSKind codes.
    static constexpr int kRHSValue = 1;
    static constexpr int kRHSFunction = 2;
    static constexpr int kRHSVariable = 3;
    // Operator codes (texts from Oper2String).
    static constexpr int kOpNone = 0;
    static constexpr int kOpEqual = 1;
    static constexpr int kOpGreater = 2;
    static constexpr int kOpGreaterEqual = 3;
    static constexpr int kOpLess = 4;
    static constexpr int kOpLessEqual = 5;
    static constexpr int kOpNotEqual = 6;
    static constexpr int kOpIs = 7;

    repCondSection();
    ~repCondSection();

    int ID() const { return m_ID; }
    void SetID(int v) { m_ID = v; }
    // Read in place, as the references below (conditions are evaluated on
    // every step).
    const QString& Value() const { return m_Value; }
    void SetValue(const QString& v)
    {
        m_Value = v;
        m_valueNumber.reset();
    }
    // Value read as a number and rounded to a whole number, halves to the
    // even neighbour (nullopt when it is not a number), read once after
    // each change of Value: a literal right-hand side is compared on every
    // step.
    std::optional<double> ValueWholeNumber() const;
    // Read in place (conditions are evaluated on every step).
    const std::shared_ptr<IAppObject>& AppObject() const { return m_AppObject; }
    void SetAppObject(const std::shared_ptr<IAppObject>& object);
    // The object's repository ID, or the ID read for an object that did not
    // resolve; empty when the section names no object.
    QString ObjectID() const;
    int SectionKind() const { return m_SectionKind; }
    void SetSectionKind(int v) { m_SectionKind = v; }
    int RHSKind() const { return m_RHSKind; }
    void SetRHSKind(int v) { m_RHSKind = v; }
    bool ShowObjectName() const { return m_ShowObjectName; }
    void SetShowObjectName(bool v) { m_ShowObjectName = v; }
    // Set by the owning condition before every label; never saved or copied.
    bool ShowClassName() const { return m_ShowClassName; }
    void SetShowClassName(bool v) { m_ShowClassName = v; }
    int Operator() const { return m_Operator; }
    void SetOperator(int v) { m_Operator = v; }
    const std::shared_ptr<repProperty>& AppProperty() const { return m_AppProperty; }
    void SetAppProperty(const std::shared_ptr<repProperty>& property);
    const std::shared_ptr<repFunctionInfo>& FunctionInfo() const { return m_FunctionInfo; }
    void SetFunctionInfo(const std::shared_ptr<repFunctionInfo>& term);
    const std::shared_ptr<repVariable>& LHSVariable() const { return m_LHSVariable; }
    void SetLHSVariable(const std::shared_ptr<repVariable>& variable);
    // The LHSVarID read that named no variable of the chart; empty when the
    // left variable resolved or none was read.
    const QString& UnresolvedLHSVarID() const { return m_rawLHSVarID; }
    const std::shared_ptr<repVariable>& RHSVariable() const { return m_RHSVariable; }
    void SetRHSVariable(const std::shared_ptr<repVariable>& variable);
    int SelectProbability() const { return m_SelectProbability; }
    void SetSelectProbability(int v) { m_SelectProbability = v; }

    // The section's text on the diagram; `symbolic` shows function terms and
    // right-hand variables by name instead of by value.
    QString Label(bool symbolic) const;
    QString RHSLabel(bool symbolic) const;
    static QString Oper2String(int op);

    // Reads a CondSection element; variables and function terms are those of
    // `chart` (none for a default assumption's expression, whose variable
    // and function references are then kept as read); its object is looked
    // up in `app`. Returns an error text, empty on success; on error the
    // section is unchanged.
    QString LoadXML(const QDomElement& element, const repLSC* chart, const repApplication& app);
    // Binds what it names to `app`'s items by owner and number, as reading
    // it from a file binds them: what `app` lacks is held by its number only.
    void BindTo(const repApplication& app);
    // A new CondSection element; the caller appends it.
    QDomElement SaveXML(QDomDocument& doc) const;
    // What SaveXML writes as the property of a property section: its
    // number, else the text read that named none; empty when it writes none
    // (another kind of section, or no property). The index's digest of the
    // chart reads the same.
    QString PropIDText() const;
    // The PropID read that named no property; empty once one is set or
    // when none was read.
    const QString& UnresolvedPropID() const { return m_rawPropID; }
    // The FunctionInfo element read without a chart, which SaveXML writes
    // back as read; null when the section holds none.
    const QDomDocument* UnresolvedFunctionInfo() const { return m_rawFunctionInfo.get(); }

    // Value becomes the current value of the right-hand function term or
    // variable (kinds 3, 4 and 6 and literal right-hand sides unchanged).
    void ReComputeValue();
    // Variables compared by ID only; Value is not recomputed.
    void ReplaceVar(const repVariable& variable, const std::shared_ptr<repVariable>& replacement);
    // VariableUse code: 2 in the function term, 1 direct, 0 not used.
    int UsesVariable(const repVariable& variable) const;
    // The left variable, the right variable, then the function term's
    // parameters, numbered from 1.
    int Variables() const;
    std::shared_ptr<repVariable> Variable(int index) const;

    // A copy for `target`: the same object and property, a copy of the
    // function term and the target chart's counterparts of the variables.
    std::shared_ptr<repCondSection> Clone(const repLSC& target) const;

    // What the evaluation of a property section with a literal right-hand
    // side last found, kept with the section while the value it read is one
    // the application model keeps (utlAppMgrUtils::KeptValue): the object,
    // property, operator and literal it was found for, where the value was
    // kept and the counts that tell whether it still is as read. The
    // evaluation compares them all before taking `value`; a clone starts
    // without one.
    struct KeptRead {
        bool valid = false;
        const IAppObject* object = nullptr;
        const repProperty* property = nullptr;
        int op = 0;
        QString literal;
        const repAppObjectBase* model = nullptr;
        unsigned long long valuesVersion = 0;
        unsigned long long routes = 0;
        unsigned long long lists = 0;
        int value = 0;
        // A time section's lower bound past the clock's largest time that
        // play-out has said cannot be met (0: none said).
        qint64 unmetSaid = 0;
    };
    KeptRead& Kept() const { return m_kept; }

private:
    // Sets a closed copy of a chart back to a fresh copy (ChartSpares.h).
    friend class ChartSpares;
    // Whole-section copies serve reading only (they share the function
    // term); copies for a chart are made with Clone.
    repCondSection(const repCondSection&);
    repCondSection& operator=(const repCondSection&);

    QString objectName() const;

    int m_ID = 0;
    QString m_Value;
    // ValueWholeNumber once read: empty until then.
    mutable std::optional<std::optional<double>> m_valueNumber;
    std::shared_ptr<IAppObject> m_AppObject;
    int m_SectionKind = kFreeText;
    int m_RHSKind = kRHSValue;
    bool m_ShowObjectName = true;
    bool m_ShowClassName = false;
    int m_Operator = kOpEqual;
    std::shared_ptr<repProperty> m_AppProperty;
    std::shared_ptr<repFunctionInfo> m_FunctionInfo;
    std::shared_ptr<repVariable> m_LHSVariable;
    std::shared_ptr<repVariable> m_RHSVariable;
    int m_SelectProbability = 0;

    // Texts of references read that did not resolve (empty: none).
    QString m_rawObjID;
    QString m_rawPropID;
    QString m_rawLHSVarID;
    QString m_rawRHSVarID;
    // A FunctionInfo element read without a chart, written back as read.
    std::shared_ptr<const QDomDocument> m_rawFunctionInfo;
    mutable KeptRead m_kept;
};

} // namespace korrin
