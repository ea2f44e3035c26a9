/*
 * Converts a diagram note to and from its XML element and answers the few questions asked of it as
 * a drawable element. Loading goes through two small readers that each fetch one required field
 * and report the first failure, and the result replaces the note only once all of them have
 * succeeded. Saving writes every field, so that what it produces satisfies those same readers.
 */
#include "repNote.h"

#include "ChartXml.h"
#include "ElementKinds.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

#include <limits>

namespace korrin {

namespace {

// A required 16-bit number of a Note element.
bool ReadShort(const QDomElement& note, const QString& name, int* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(note, name);
    if (element.isNull()) {
        if (error)
            *error = QStringLiteral("The note lacks its %1.").arg(name);
        return false;
    }
    const auto number = xml::ParseInt(element.text());
    // Text that is no integer and a number outside -32768..32767 get the same error; 32768, for
    // example, is refused. The caller's value is left alone in both cases.
    if (!number || *number < std::numeric_limits<qint16>::min() || *number > std::numeric_limits<qint16>::max()) {
        if (error)
            *error = chartxml::NumberError(name, QStringLiteral("note"), element.text(),
                                           std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
        return false;
    }
    *value = *number;
    return true;
}

bool ReadText(const QDomElement& note, const QString& name, QString* value, QString* error)
{
    const QDomElement element = xml::FirstDescendant(note, name);
    // Only a missing element fails; one that is present but empty yields an empty text.
    if (element.isNull()) {
        if (error)
            *error = QStringLiteral("The note lacks its %1.").arg(name);
        return false;
    }
    *value = element.text();
    return true;
}

} // namespace

bool repNote::LoadXML(const QDomElement& note, QString* error)
{
    // Fields go into a separate note, so a failure halfway, say at LineX, cannot leave this one
    // with a new ID and old coordinates.
    repNote read;
    if (!ReadShort(note, QStringLiteral("ID"), &read.m_ID, error)
        || !ReadText(note, QStringLiteral("Text"), &read.m_Text, error)
        || !ReadText(note, QStringLiteral("HiddenText"), &read.m_HiddenText, error)
        || !ReadShort(note, QStringLiteral("Top"), &read.m_Top, error)
        || !ReadShort(note, QStringLiteral("Left"), &read.m_Left, error)
        || !ReadShort(note, QStringLiteral("LineX"), &read.m_LineX, error)
        || !ReadShort(note, QStringLiteral("LineY"), &read.m_LineY, error))
        return false;
    read.m_URL = xml::DescendantText(note, QStringLiteral("URL"));
    *this = read;
    return true;
}

QDomElement repNote::SaveXML(QDomDocument& doc) const
{
    QDomElement note = doc.createElement(QStringLiteral("Note"));
    xml::AppendNumber(doc, note, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, note, QStringLiteral("Text"), m_Text);
    xml::AppendText(doc, note, QStringLiteral("URL"), m_URL);
    xml::AppendText(doc, note, QStringLiteral("HiddenText"), m_HiddenText);
    xml::AppendNumber(doc, note, QStringLiteral("Top"), m_Top);
    xml::AppendNumber(doc, note, QStringLiteral("Left"), m_Left);
    xml::AppendNumber(doc, note, QStringLiteral("LineX"), m_LineX);
    xml::AppendNumber(doc, note, QStringLiteral("LineY"), m_LineY);
    return note;
}

std::shared_ptr<repNote> repNote::Clone() const
{
    // The copy keeps the same ID; a caller that needs a distinct one must set it afterwards.
    return std::make_shared<repNote>(*this);
}

int repNote::GrpKind() const
{
    return korrin::GrpKind::Note;
}

bool repNote::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

} // namespace korrin
