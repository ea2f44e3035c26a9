// One data type that a library function's parameters and result may have,
// taken from the Types of an application description: its name, kind
// (String, Enum or Range), description, symbolic flag, validity function,
// the length of a String, the values of an Enum (at most 30) and the bounds
// and step of a Range.
//
// Inside the tool a type's ID is its 1-based position in the tool's type
// list, which the list gives it; LoadXML alone keeps the ID text of the
// file. The Type element this class writes differs from the description's
// in order (Name before ID) and has no Original and no tree.
#pragma once

#include <QString>

#include <array>

class QDomDocument;
class QDomElement;

namespace korrin::routinecomposer {

namespace type_kind {
inline constexpr int kNone = 0;
inline constexpr int kString = 1;
inline constexpr int kEnum = 2;
inline constexpr int kRange = 3;
} // namespace type_kind

class repType {
public:
    static constexpr int kMaxValues = 30;

    // The Kind text of the file for a kind: "String", "Enum", "Range";
    // empty for a type without kind.
    static QString KindText(int kind);

    int Kind() const { return m_kind; }
    void SetKind(int v) { m_kind = v; }
    QString Description() const { return m_description; }
    void SetDescription(const QString& v) { m_description = v; }
    QString Name() const { return m_name; }
    void SetName(const QString& v) { m_name = v; }
    QString ID() const { return m_id; }
    void SetID(const QString& v) { m_id = v; }
    bool IsSymbolic() const { return m_isSymbolic; }
    void SetIsSymbolic(bool v) { m_isSymbolic = v; }
    QString ValidityFunction() const { return m_validityFunction; }
    int Length() const { return m_length; }
    void SetLength(int v) { m_length = v; }

    // The number of values held.
    int Values() const { return m_values; }
    // The value in slot 1..Values(); slot 0 and the slots past the count
    // hold the empty text, and so does an index outside 0..kMaxValues.
    QString Value(int index) const;
    // Appends a value; false, with nothing stored, when the type holds
    // kMaxValues already.
    bool AddValue(const QString& value);

    QString MinValue() const { return m_minValue; }
    void SetMinValue(const QString& v) { m_minValue = v; }
    QString MaxValue() const { return m_maxValue; }
    void SetMaxValue(const QString& v) { m_maxValue = v; }
    QString Delta() const { return m_delta; }
    void SetDelta(const QString& v) { m_delta = v; }

    // A new Type element, not attached: Name, ID, Description, Symbolic,
    // Kind, then Length, Values or the three bounds of the kind. A type
    // without a kind gets an empty Kind and nothing after it.
    QDomElement SaveXML(QDomDocument& doc) const;
    // Fills the type from a Type element, each value from the first
    // descendant of its name; a missing element leaves its field. Kind
    // texts count only exactly as written ("String", "Enum", "Range"); a
    // Tree is a type without kind. Without Kind nothing after it is read.
    // Enum values are appended to those held. Returns an error text, empty
    // on success; fields read before the fault keep their new values.
    QString LoadXML(const QDomElement& element);

private:
    QString m_id;
    QString m_name;
    int m_kind = type_kind::kNone;
    QString m_description;
    bool m_isSymbolic = false;
    QString m_validityFunction;
    int m_length = 0;
    std::array<QString, kMaxValues + 1> m_valueSlots;
    int m_values = 0;
    QString m_minValue;
    QString m_maxValue;
    QString m_delta;
};

} // namespace korrin::routinecomposer
