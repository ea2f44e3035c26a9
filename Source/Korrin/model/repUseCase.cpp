/*
 * Keeps a use case's ordered list of shared charts within its limit and carries the use case to
 * and from XML. Charts enter through AddLSC or LoadXML, which both check the limit before
 * appending, and leave through DeleteLSC, which finds them by ID. List order is what the 1-based
 * LSC() counts and what SaveXML writes, so a reload keeps every chart's position. Loading replaces
 * the content in place and can stop halfway, while Clone copies only the texts.
 */
#include "repUseCase.h"

#include "OperationHolds.h"

#include "ChartHooks.h"
#include "ChartXml.h"
#include "ItemIndex.h"
#include "ItemNames.h"
#include "repLSC.h"
#include "repRepository.h"
#include "repSymbolTable.h"
#include "SpecificationUses.h"

#include "PromptService.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

repUseCase::repUseCase() = default;
repUseCase::~repUseCase() = default;

bool repUseCase::AddLSC(const std::shared_ptr<repLSC>& chart)
{
    if (!chart)
        return false;
    // Tested before the append: with 19 charts held the 20th still enters, with 20 the next is
    // refused and the list stays as it was. A chart whose ID is already present is not refused.
    if (LSCs() >= kMaxLSCs) {
        Prompts::Warning(QStringLiteral("The use case \"%1\" cannot hold more than %2 LSCs.").arg(m_Name).arg(kMaxLSCs),
                         QStringLiteral("Use Case"));
        return false;
    }
    m_charts.push_back(chart);
    return true;
}

bool repUseCase::DeleteLSC(const repLSC& chart, bool deleteVariables)
{
    // The refusal is asked for before anything changes, and a mere move never asks.
    if (deleteVariables && SpecificationUses::Refused(SpecificationUses::ChartRemovalRefusal(chart)))
        return false;
    // Matching goes by ID, so `chart` may be another object than the one held; the steps below
    // therefore work on `removed`, the list's own chart.
    const QString id = chart.ID();
    for (auto it = m_charts.begin(); it != m_charts.end(); ++it) {
        if ((*it)->ID() != id)
            continue;
        // Kept until what operations held in it has let go.
        const std::shared_ptr<repLSC> removed = *it;
        if (!deleteVariables) {
            // Moved to another use case: it stays in the work.
            m_charts.erase(it);
            return true;
        }
        // Declared after `removed`, so it is destroyed first, while the chart still exists.
        // Swapping the two declarations would reverse that.
        OperationHolds::DeleteScope holds(*removed);
        OperationHolds::DeleteScope::ChartGoes(*removed);
        ChartHooks::Get().SymbolTable().DeleteLSCVariables(*removed);
        m_charts.erase(it);
        return true;
    }
    return false;
}

std::shared_ptr<repLSC> repUseCase::LSC(int index) const
{
    // Index 1 reads m_charts[0]; 0 and LSCs() + 1 give null, as does any index when the list is
    // empty.
    if (index < 1 || index > LSCs())
        return nullptr;
    return m_charts[static_cast<std::size_t>(index - 1)];
}

QString repUseCase::LoadXML(const QDomElement& element, const repApplication& app,
                            const clsAssumptionList& assumptions)
{
    const QString what = QStringLiteral("UseCase");
    QString error;
    QString name;
    QString description;
    int number = 0;
    // The first missing or malformed field ends the chain and its text is returned. Values go into
    // locals, so up to the range check below a failure leaves the use case untouched.
    if (!chartxml::RequiredText(element, QStringLiteral("Name"), what, &name, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("ID"), what, &number, &error)
        || !chartxml::RequiredText(element, QStringLiteral("Description"), what, &description, &error))
        return error;
    if (number < 0 || number > repRepository::kMaxNumber)
        return QStringLiteral("The use case number %1 lies outside 0 to %2.").arg(number).arg(repRepository::kMaxNumber);
    m_Name = name;
    m_Description = description;
    m_ID = repRepository::RepIndex(elem_type::kUseCase, number);
    // From here the old content is gone: if the third chart fails to load, the new name and the
    // first two charts remain, which is why a failed use case must not be kept.
    m_charts.clear();

    const QDomElement charts = xml::FirstDescendant(element, QStringLiteral("LSCs"));
    if (charts.isNull())
        return QString();
    return xml::ForEachChildElement(charts, [this, &app, &assumptions](const QDomElement& child) {
        // Refused before the chart past the limit is read.
        if (LSCs() >= kMaxLSCs)
            return QStringLiteral("The use case \"%1\" holds more than %2 LSCs.").arg(m_Name).arg(kMaxLSCs);
        auto chart = std::make_shared<repLSC>();
        // What the file's record of names finds under another number now is
        // followed first.
        if (const QString problem = chart->LoadXML(ItemNames::ReadScope::Followed(child), app, assumptions);
            !problem.isEmpty())
            return QStringLiteral("Use case \"%1\": %2").arg(m_Name, problem);
        // What the chart names is noted for the load's report, and kept by
        // the index as the chart's references.
        ItemIndex::NoteChartRead(chart);
        m_charts.push_back(chart);
        return QString();
    });
}

QDomElement repUseCase::SaveXML(QDomDocument& doc) const
{
    QDomElement e = doc.createElement(QStringLiteral("UseCase"));
    // The file holds the bare number; LoadXML builds the repository ID from it again with
    // RepIndex.
    xml::AppendNumber(doc, e, QStringLiteral("ID"), repRepository::RevRepIndex(elem_type::kUseCase, m_ID));
    xml::AppendText(doc, e, QStringLiteral("Name"), m_Name);
    xml::AppendText(doc, e, QStringLiteral("Description"), m_Description);
    // Written even without charts, as the parent for the chart elements.
    QDomElement charts = xml::AppendText(doc, e, QStringLiteral("LSCs"), QString());
    for (const auto& chart : m_charts)
        charts.appendChild(chart->SaveXML(doc));
    return e;
}

std::shared_ptr<repUseCase> repUseCase::Clone(const QString& newID) const
{
    auto copy = std::make_shared<repUseCase>();
    // Set directly rather than through SetName, so making the copy does not mark the work as
    // changed. The new ID is taken unchecked.
    copy->m_ID = newID;
    copy->m_Name = m_Name;
    copy->m_Description = m_Description;
    return copy;
}

} // namespace korrin
