/*
 * Reads, writes, rebinds and copies a symbol-table variable, and compares its name without
 * building the text. The type is held in two parts: the type object found, and the ID text as read
 * whenever that object's ID differs from it. LoadXML and BindTo set both parts together, and
 * TypeIDText turns them back into the one ID that SaveXML writes.
 */
#include "repVariable.h"

#include "ChartXml.h"
#include "CopyMemory.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSymbolTable.h"

#include "XmlUtil.h"
#include "application/repApplication.h"
#include "application/repType.h"

#include <QDomDocument>
#include <QDomElement>

#include <charconv>
#include <limits>

namespace korrin {

QString repVariable::LoadXML(const QDomElement& element, const repApplication& app)
{
    // The order of `names` fixes the indexes used below: texts[0] is the ID, texts[4] the TypeID.
    // All five are gathered before any field is set; an element that is present but empty counts
    // as present.
    QString texts[5];
    const char* names[5] = {"ID", "LSCID", "strName", "strValue", "TypeID"};
    for (int i = 0; i < 5; ++i) {
        const QDomElement child = xml::FirstDescendant(element, QString::fromLatin1(names[i]));
        if (child.isNull())
            return QStringLiteral("A variable lacks its %1.").arg(QString::fromLatin1(names[i]));
        texts[i] = child.text();
    }
    // Accepts -32768 to 32767, so 32768 is an error although m_ID is an int.
    const auto id = xml::ParseInt(texts[0]);
    if (!id || *id < std::numeric_limits<qint16>::min() || *id > std::numeric_limits<qint16>::max())
        return chartxml::NumberError(QStringLiteral("ID"), QStringLiteral("variable"), texts[0],
                                     std::numeric_limits<qint16>::min(), std::numeric_limits<qint16>::max());
    m_ID = *id;
    m_LSCID = texts[1];
    // SetName also ends a numbered name; setting m_Name alone would leave Name() returning the old
    // "X" text.
    SetName(texts[2]);
    m_Value = texts[3];
    m_AppType = app.GetAppTypeByID(texts[4]);
    m_rawTypeID = m_AppType && m_AppType->ID() == texts[4] ? QString() : texts[4];
    m_IsConstant = xml::DescendantBool(element, QStringLiteral("IsConstant"), false);
    return QString();
}

void repVariable::BindTo(const repApplication& app)
{
    // A variable without a type names nothing of the application.
    if (!m_AppType && m_rawTypeID.isEmpty())
        return;
    // Taken before m_AppType is replaced, and from the kept text first, so an ID that matched
    // nothing earlier can find its type in this application.
    const QString id = TypeIDText();
    m_AppType = app.GetAppTypeByID(id);
    m_rawTypeID = m_AppType && m_AppType->ID() == id ? QString() : id;
}

QString repVariable::TypeIDText() const
{
    if (!m_rawTypeID.isEmpty())
        return m_rawTypeID;
    return (m_AppType ? m_AppType : repType::BuiltInEngineVariant())->ID();
}

QDomElement repVariable::SaveXML(QDomDocument& doc) const
{
    QDomElement variable = doc.createElement(QStringLiteral("Variable"));
    xml::AppendNumber(doc, variable, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, variable, QStringLiteral("LSCID"), m_LSCID);
    // Name() spells out a numbered name, so after a reload it is an ordinary stored text. Whether
    // the variable is bound is not written.
    xml::AppendText(doc, variable, QStringLiteral("strName"), Name());
    xml::AppendText(doc, variable, QStringLiteral("strValue"), m_Value);
    xml::AppendText(doc, variable, QStringLiteral("TypeID"), TypeIDText());
    xml::AppendBool(doc, variable, QStringLiteral("IsConstant"), m_IsConstant);
    return variable;
}

namespace {

constexpr char16_t kNumberedNamePrefix = u'X';

} // namespace

QString repVariable::numberedName() const
{
    return QChar(kNumberedNamePrefix) + QString::number(m_nameNumber);
}

bool repVariable::IsNamed(QStringView name) const
{
    if (!m_numberedName)
        return name == m_Name;
    // An int needs at most 11 characters with its sign, so the conversion cannot run out of room.
    char digits[16];
    const auto written = std::to_chars(digits, digits + sizeof digits, m_nameNumber).ptr - digits;
    // At least one digit is written, so an empty name fails on length before front() is read. For
    // number 12 the length must be 3: "X12" goes on to the digits, "X012" is refused here.
    if (name.size() != written + 1 || name.front() != kNumberedNamePrefix)
        return false;
    for (qsizetype i = 0; i < written; ++i) {
        if (name[i + 1] != QLatin1Char(digits[i]))
            return false;
    }
    return true;
}

std::shared_ptr<repVariable> repVariable::Clone(const repLSC& target, repSymbolTable& table) const
{
    // An existing variable is returned as it stands, its value not refreshed, so elements that
    // shared one variable share one copy too.
    if (auto existing = table.GetVariableByID(target, m_ID))
        return existing;
    // The copy keeps this variable's ID: it needs no new one, so a table
    // whose IDs are all taken still takes it.
    auto copy = CopyMemory::Make<repVariable>(target.PartBlocks(), *this, target.IDText());
    table.AddVariable(copy);
    return copy;
}

std::shared_ptr<repVariable> repVariable::Clone(const repLSC& target) const
{
    return Clone(target, target.CopyingSymbolTable());
}

} // namespace korrin
