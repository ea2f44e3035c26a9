// The type of the values of properties, of parameters and results of
// implemented functions, and of specification variables: a String of a
// length, an Enum of named values, a Range or a Tree of keys.
//
// Types are shared: the application model holds them in its list, and
// properties, parameters and variables hold references, so a type removed
// from the model stays valid for whatever still refers to it.
#pragma once

#include "WorkMark.h"

#include <QString>

#include <memory>
#include <vector>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsTree;

namespace type_kind {
inline constexpr int kNone = 0;
inline constexpr int kString = 1;
inline constexpr int kEnum = 2;
inline constexpr int kRange = 3;
inline constexpr int kTree = 4;
} // namespace type_kind

class repType {
public:
    // The element type of a type's ID ("ID" followed by 10 * 1000 + n).
    static constexpr int kIDElement = 10;
    static constexpr int kMaxValues = 30;
    static constexpr int kEngineVariantLength = 256;

    repType();
    ~repType();

    int Kind() const { return m_kind; }
    void SetKind(int kind) { m_kind = kind; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v)
    {
        m_name = v;
        MarkWorkChanged();
    }
    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    bool IsSymbolic() const { return m_isSymbolic; }
    void SetIsSymbolic(bool v) { m_isSymbolic = v; }
    bool IsOriginal() const { return m_isOriginal; }
    void SetIsOriginal(bool v) { m_isOriginal = v; }
    QString ValidityFunction() const { return m_validityFunction; }
    int Length() const { return m_length; }
    void SetLength(int v) { m_length = v; }

    // Enum values at positions 1..Values().
    int Values() const { return static_cast<int>(m_values.size()); }
    QString Value(int index) const;

    QString MinValue() const { return m_minValue; }
    void SetMinValue(const QString& v) { m_minValue = v; }
    QString MaxValue() const { return m_maxValue; }
    void SetMaxValue(const QString& v) { m_maxValue = v; }
    QString Delta() const { return m_delta; }
    void SetDelta(const QString& v) { m_delta = v; }

    std::shared_ptr<clsTree> Tree() const { return m_tree; }
    void SetTree(const std::shared_ptr<clsTree>& tree) { m_tree = tree; }

    // Appends a value; refused with a warning when the type already holds
    // kMaxValues values. Returns whether the value was added.
    bool AddValue(const QString& value);
    // Removes the first value equal to `value`; nothing when none is.
    void DeleteValue(const QString& value);
    // Empties the values of an Enum type; other kinds keep them.
    void CleanValues();

    // A new "Type" element for a user type; a null element for an original
    // type, which is never written.
    QDomElement SaveXML(QDomDocument& doc) const;
    // The "Type" element of any type, original or not, with `idText` as the
    // text of its ID (descriptions number their types with plain numbers).
    QDomElement SaveElement(QDomDocument& doc, const QString& idText) const;
    // Reads a "Type" element into this new type. Returns an error text, empty
    // on success; a type that failed to read is to be dropped.
    QString LoadXML(const QDomElement& element);
    // Makes this the built-in type EngineVariant (ID10000).
    void MakeEngineVariant();

    // The text form of a kind code: "String", "Enum", "Range", "Tree", or
    // the empty text.
    static QString KindText(int kind);

    // The one built-in EngineVariant of the process. Every application model
    // appends this same object after its description's types, and the
    // Clock's Time property uses it, so it never changes when another
    // application is loaded.
    static const std::shared_ptr<repType>& BuiltInEngineVariant();
    // The built-in type whose ID `id` is (EngineVariant's, ID10000), null
    // when none has it.
    static std::shared_ptr<repType> BuiltInOfID(const QString& id);

    // The value a new property of this type starts with: an Enum's first
    // value, a Range's minimum, with `treeRoot` a Tree's root key; else empty.
    QString InitialValue(bool treeRoot) const;

private:
    QString m_id;
    QString m_name;
    int m_kind = type_kind::kNone;
    QString m_description;
    bool m_isSymbolic = false;
    bool m_isOriginal = false;
    QString m_validityFunction;
    int m_length = 0;
    std::vector<QString> m_values;
    QString m_minValue;
    QString m_maxValue;
    QString m_delta;
    std::shared_ptr<clsTree> m_tree;
};

} // namespace korrin
