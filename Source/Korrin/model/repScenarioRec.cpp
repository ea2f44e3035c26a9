/*
 * Reads and writes a scenario record, translating between the plain number in the file and the
 * typed repository ID held in memory.
 */
#include "repScenarioRec.h"

#include "ChartXml.h"
#include "repRepository.h"

#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

QString repScenarioRec::LoadXML(const QDomElement& element)
{
    const QString what = QStringLiteral("Scenario_Rec");
    QString error;
    QString name;
    QString description;
    int number = 0;
    if (!chartxml::RequiredText(element, QStringLiteral("Name"), what, &name, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("ID"), what, &number, &error)
        || !chartxml::RequiredText(element, QStringLiteral("Description"), what, &description, &error))
        return error;
    // A number of 1000 would give 8 * 1000 + 1000 = 9000, which reads as number 0 of type 9.
    if (number < 0 || number > repRepository::kMaxNumber)
        return QStringLiteral("The scenario record number %1 lies outside 0 to %2.")
            .arg(number)
            .arg(repRepository::kMaxNumber);
    // Set directly rather than through SetName, so loading does not call MarkWorkChanged.
    m_Name = name;
    m_Description = description;
    m_ID = repRepository::RepIndex(elem_type::kScenarioRecord, number);
    return QString();
}

QDomElement repScenarioRec::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("Scenario_Rec"));
    // Takes the type back out: "ID8012" is written as 12, the form LoadXML expects.
    xml::AppendNumber(doc, e, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kScenarioRecord, m_ID));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_Name);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_Description);
    return e;
}

} // namespace korrin
