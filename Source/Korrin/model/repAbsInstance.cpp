/*
 * Ties a chart to an application object by the object's ID alone and decides which of the chart's
 * instances belong under that object. The object is looked up afresh in the current application
 * each time, so no pointer to it can go stale. An abstract instance is filled in one of three
 * ways: read from XML, set up new with an ID from its chart, or cloned into another chart; each of
 * them also sets the back-link to the chart.
 */
#include "repAbsInstance.h"

#include "CopyMemory.h"
#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repRepository.h"

#include "XmlUtil.h"
#include "application/IAppObject.h"
#include "application/repApplication.h"
#include "application/repInternalObject.h"

#include <QDomDocument>
#include <QDomElement>

namespace korrin {

repAbsInstance::repAbsInstance() = default;
repAbsInstance::~repAbsInstance() = default;

repLSC* repAbsInstance::LSC() const
{
    return m_LSC;
}

void repAbsInstance::SetLSC(repLSC* chart)
{
    m_LSC = chart;
}

std::shared_ptr<IAppObject> repAbsInstance::AppObject() const
{
    // The application's lookup answers the fixed User, Env and Clock too.
    return Singletons::Get<repRepository>().Application()->GetAppObjectByID(m_AppObjectID);
}

bool repAbsInstance::ContainsInstance(const repInstance& instance) const
{
    // An instance without an object, or with one that is not internal, belongs to no abstract
    // instance.
    auto object = instance.AppObject();
    if (!object || object->Kind() != app_kind::kInternal)
        return false;
    auto internal = std::dynamic_pointer_cast<repInternalObject>(object);
    auto owner = internal ? internal->OwnerObject() : nullptr;
    // Only the direct owner counts: with m_AppObjectID "7", an object owned by "7" is contained,
    // but one owned by "9" is not, even if "9" is itself owned by "7".
    return owner && owner->ID() == m_AppObjectID;
}

QString repAbsInstance::LoadXML(const QDomElement& element, repLSC& lsc)
{
    const QDomElement id = xml::FirstDescendant(element, QStringLiteral("ID"));
    if (id.isNull())
        return QStringLiteral("An abstract instance lacks its ID.");
    const QDomElement object = xml::FirstDescendant(element, QStringLiteral("AppObjID"));
    if (object.isNull())
        return QStringLiteral("An abstract instance lacks its AppObjID.");
    // Assigned only after both elements were found, so a failed load leaves the earlier values in
    // place.
    m_ID = id.text();
    m_AppObjectID = object.text();
    m_LSC = &lsc;
    return QString();
}

QDomElement repAbsInstance::SaveXML(QDomDocument& doc) const
{
    QDomElement element = doc.createElement(QStringLiteral("AbsInstance"));
    xml::AppendText(doc, element, QStringLiteral("ID"), m_ID);
    xml::AppendText(doc, element, QStringLiteral("AppObjID"), m_AppObjectID);
    return element;
}

void repAbsInstance::InitSelf(repLSC& chart, const QString& appObjectID)
{
    // The number comes from the chart's own element counter, so each call uses up one new ID of
    // that chart.
    m_ID = QString::number(chart.GetNewElemID());
    m_AppObjectID = appObjectID;
    m_LSC = &chart;
}

std::shared_ptr<repAbsInstance> repAbsInstance::Clone(repLSC& target) const
{
    // The copy is made with the target chart's part blocks, not those of the source chart.
    auto copy = CopyMemory::Make<repAbsInstance>(target.PartBlocks());
    // The ID is carried over rather than drawn anew as InitSelf does, so the copy has the same ID
    // in the target chart as the original has in its own.
    copy->m_ID = m_ID;
    copy->m_AppObjectID = m_AppObjectID;
    copy->m_LSC = &target;
    return copy;
}

int repAbsInstance::GrpKind() const
{
    return korrin::GrpKind::AbstractInstance;
}

bool repAbsInstance::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

} // namespace korrin
