// The frame a chart draws around the lifelines of the internal objects that
// one container object holds directly. It carries no messages; conditions,
// subcharts and assignments that span a contained instance span the frame
// too (ContainsInstance).
//
// The ID is a decimal text in the chart's element ID space: IDText()/
// SetID(text) give it as text, IgrpElem::ID() its numeric value. The chart is
// a non-owning back-link (cleared when the chart goes).
#pragma once

#include "IgrpElem.h"

#include <QPointer>
#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class IAppObject;
class repInstance;
class repLSC;

class repAbsInstance : public IgrpElem {
public:
    repAbsInstance();
    ~repAbsInstance() override;

    QString AppObjectID() const { return m_AppObjectID; }
    void SetAppObjectID(const QString& v) { m_AppObjectID = v; }
    QString IDText() const { return m_ID; }
    void SetID(const QString& v) { m_ID = v; }
    repLSC* LSC() const;
    void SetLSC(repLSC* chart);

    // The container: the User, Env or Clock for their IDs, else the
    // application's object; nullptr when no object has the ID.
    std::shared_ptr<IAppObject> AppObject() const;

    // The instance stands for an internal object held directly by the
    // container (objects held by those objects do not count).
    bool ContainsInstance(const repInstance& instance) const;

    // Reads an AbsInstance element: ID and AppObjID are required. Returns
    // an error text, empty on success; on error nothing changes. The chart
    // becomes `lsc`. An AppObjID that names no object loads as it is.
    QString LoadXML(const QDomElement& element, repLSC& lsc);
    // A new AbsInstance element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;
    // ID from the chart's GetNewElemID ("0" when the chart has no ID left).
    void InitSelf(repLSC& chart, const QString& appObjectID);
    // The same ID and object, belonging to `target`.
    std::shared_ptr<repAbsInstance> Clone(repLSC& target) const;

    // As a drawable element: kind 10, no row, order or owner; Delete only.
    int GrpKind() const override;
    int ID() const override { return m_ID.toInt(); }
    int Position() const override { return 0; }
    void SetPosition(int) override {}
    int DisplayOrder() const override { return 0; }
    void SetDisplayOrder(int) override {}
    std::shared_ptr<repSubLSC> OwnerSubLSC() const override { return nullptr; }
    void SetOwnerSubLSC(const std::shared_ptr<repSubLSC>&) override {}
    bool SupportMenuOption(int option) const override;

private:
    QString m_ID;
    QString m_AppObjectID;
    QPointer<repLSC> m_LSC;
};

} // namespace korrin
