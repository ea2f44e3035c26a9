/*
 * Marks where a construct of the chart closes and speaks for that construct when asked about
 * participants or locations. The answers go through a weak back-link, so once the construct is
 * gone there are 0 participants and no location is touched. Loading and cloning both set this link
 * as well as the numbers, and cloning also hands the new marker to the construct it closes.
 */
#include "repSubChartEnd.h"

#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubLSC.h"

#include "ChartXml.h"
#include "XmlUtil.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

int repSubChartEnd::Kind() const
{
    return LSCKind::SubChartEnd;
}

void repSubChartEnd::AddElemLocations()
{
    // A prechart's end gets no location on its instances; repSubLSC::AddElemLocations makes the
    // same exception, and the two must agree.
    auto construct = OwnerSubLSC();
    if (!construct || construct->ElemKind() == ElementKind::PreChart)
        return;
    auto self = shared_from_this();
    for (int i = 1; i <= construct->Participants(); ++i) {
        if (auto instance = construct->Participant(i))
            instance->AddLocation(self);
    }
}

void repSubChartEnd::RemoveElemLocations()
{
    auto construct = OwnerSubLSC();
    if (!construct)
        return;
    for (int i = 1; i <= construct->Participants(); ++i) {
        if (auto instance = construct->Participant(i))
            instance->DeleteLocation(*this);
    }
}

int repSubChartEnd::Instances() const
{
    auto construct = OwnerSubLSC();
    return construct ? construct->Participants() : 0;
}

std::shared_ptr<repInstance> repSubChartEnd::Instance(int index) const
{
    // Indexes run from 1 to Instances(), and an entry in that range can still be null when its
    // instance is gone.
    auto construct = OwnerSubLSC();
    return construct ? construct->Participant(index) : nullptr;
}

QString repSubChartEnd::LoadXML(const QDomElement& element, const std::shared_ptr<repSubLSC>& construct)
{
    const QString what = QStringLiteral("subchart end");
    QString error;
    int id = 0;
    int displayOrder = 0;
    int position = 0;
    // The values go into locals first, and the chain stops at the first one that fails, so a bad
    // element changes no member.
    if (!chartxml::RequiredShort(element, QStringLiteral("ID"), what, &id, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("DisplayOrder"), what, &displayOrder, &error)
        || !chartxml::RequiredShort(element, QStringLiteral("Position"), what, &position, &error))
        return error;
    m_ID = id;
    m_DisplayOrder = displayOrder;
    m_Position = position;
    m_OwnerSubLSC = construct;
    return QString();
}

QDomElement repSubChartEnd::SaveXML(QDomDocument& doc) const
{
    QDomElement end = doc.createElement(QStringLiteral("SubChartEnd"));
    xml::AppendNumber(doc, end, QStringLiteral("ID"), m_ID);
    xml::AppendNumber(doc, end, QStringLiteral("DisplayOrder"), m_DisplayOrder);
    xml::AppendNumber(doc, end, QStringLiteral("Position"), m_Position);
    return end;
}

std::shared_ptr<ILSCElement> repSubChartEnd::Clone(repLSC& target) const
{
    auto copy = CopyMemory::Make<repSubChartEnd>(target.PartBlocks());
    copy->m_ID = m_ID;
    copy->m_DisplayOrder = m_DisplayOrder;
    copy->m_Position = m_Position;
    // The constructs are read in place and found in the target without
    // taking shares (see repLSC::LinkCopiedSubLSC).
    if (const repSubLSC* construct = m_OwnerSubLSC.get()) {
        // The construct must already be in the target when its end is cloned. If it is not, the
        // copy is returned without an owner and no construct holds it.
        if (repSubLSC* targetConstruct = target.SubLSCPtrByID(construct->ID())) {
            copy->m_OwnerSubLSC.LinkTo(*targetConstruct);
            targetConstruct->SetChartEnd(copy);
        }
    }
    return copy;
}

int repSubChartEnd::GrpKind() const
{
    return korrin::GrpKind::SubChartEnd;
}

bool repSubChartEnd::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

} // namespace korrin
