/*
 * Holds one type of the tool and converts it from and to its Type element. The kind decides which
 * further elements count: a length for strings, a value list for enums, and two limits with a
 * delta for ranges. KindText gives the word written for a kind, and LoadXML uses the same words to
 * recognise it. Values read from a document enter through AddValue, which keeps the list within
 * its limit.
 */
#include "RoutineComposer/repType.h"

#include "XmlUtil.h"
#include "application/XmlItemReader.h"

#include <QDomDocument>

namespace korrin::routinecomposer {

QString repType::KindText(int kind)
{
    // Changing a text here changes both what is written and what LoadXML accepts, so descriptors
    // saved earlier would lose their kind.
    switch (kind) {
    case type_kind::kString:
        return QStringLiteral("String");
    case type_kind::kEnum:
        return QStringLiteral("Enum");
    case type_kind::kRange:
        return QStringLiteral("Range");
    default:
        return QString();
    }
}

QString repType::Value(int index) const
{
    // Checked against the slots, not against m_values, so an index above the count gives whatever
    // its slot holds.
    if (index < 0 || index > kMaxValues)
        return QString();
    return m_valueSlots[static_cast<std::size_t>(index)];
}

bool repType::AddValue(const QString& value)
{
    if (m_values >= kMaxValues)
        return false;
    // Counted up first, so the first value goes to slot 1, where SaveXML starts reading.
    ++m_values;
    m_valueSlots[static_cast<std::size_t>(m_values)] = value;
    return true;
}

QDomElement repType::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Type"));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_name);
    xml::AppendText(doc, e, QStringLiteral("ID"), m_id);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_description);
    xml::AppendBool(doc, e, QStringLiteral("Symbolic"), m_isSymbolic);
    xml::AppendText(doc, e, QStringLiteral("Kind"), KindText(m_kind));
    switch (m_kind) {
    case type_kind::kString:
        xml::AppendNumber(doc, e, QStringLiteral("Length"), m_length);
        break;
    case type_kind::kEnum: {
        QDomElement values = doc.createElement(QStringLiteral("Values"));
        e.appendChild(values);
        for (int i = 1; i <= m_values; ++i)
            xml::AppendText(doc, values, QStringLiteral("Val"), Value(i));
        break;
    }
    case type_kind::kRange:
        xml::AppendText(doc, e, QStringLiteral("MinValue"), m_minValue);
        xml::AppendText(doc, e, QStringLiteral("MaxValue"), m_maxValue);
        xml::AppendText(doc, e, QStringLiteral("Delta"), m_delta);
        break;
    default:
        break;
    }
    return e;
}

QString repType::LoadXML(const QDomElement& element)
{
    XmlItemReader r(element, QStringLiteral("Type"));
    // These elements are optional, and one that is absent leaves its field as it was.
    if (const auto v = r.OptText(QStringLiteral("ID")))
        m_id = *v;
    if (const auto v = r.OptText(QStringLiteral("Name")))
        m_name = *v;
    if (const auto v = r.OptText(QStringLiteral("Description")))
        m_description = *v;
    if (const auto v = r.OptBool(QStringLiteral("Symbolic")))
        m_isSymbolic = *v;
    if (!r.Ok())
        return r.Error();
    if (const auto v = r.OptText(QStringLiteral("ValidityFunction")))
        m_validityFunction = *v;
    const auto kind = r.OptText(QStringLiteral("Kind"));
    // A type without a Kind is accepted with what was read so far, its kind unchanged.
    if (!kind)
        return QString();
    // The match is exact. Any other text leaves m_kind as it was, and the switch below then
    // follows that kind.
    for (int k : {type_kind::kString, type_kind::kEnum, type_kind::kRange})
        if (*kind == KindText(k))
            m_kind = k;

    switch (m_kind) {
    case type_kind::kString:
        if (const auto v = r.OptInt16(QStringLiteral("Length")))
            m_length = *v;
        break;
    case type_kind::kEnum:
        for (const QDomElement& value : xml::ChildElements(r.Child(QStringLiteral("Values")))) {
            if (value.tagName() != QLatin1String("Val"))
                continue;
            // Values are added after those already present. The break leaves just the loop; the
            // failure is returned at the end, with the values that fitted still stored.
            if (!AddValue(value.text())) {
                r.Fail(QStringLiteral("it has more than %1 values.").arg(kMaxValues));
                break;
            }
        }
        break;
    case type_kind::kRange:
        if (const auto v = r.OptText(QStringLiteral("MinValue")))
            m_minValue = *v;
        if (const auto v = r.OptText(QStringLiteral("MaxValue")))
            m_maxValue = *v;
        if (const auto v = r.OptText(QStringLiteral("Delta")))
            m_delta = *v;
        break;
    default:
        break;
    }
    return r.Error();
}

} // namespace korrin::routinecomposer
