// A scenario record: a named, described entry of the specification that
// the explorer shows. Read from and written back to the specification file.
#pragma once

#include "WorkMark.h"

#include <QString>

class QDomDocument;
class QDomElement;

namespace korrin {

class repScenarioRec {
public:
    QString Name() const { return m_Name; }
    void SetName(const QString& v)
    {
        m_Name = v;
        MarkWorkChanged();
    }
    QString Description() const { return m_Description; }
    void SetDescription(const QString& v) { m_Description = v; }
    // A repository ID of type 8.
    QString ID() const { return m_ID; }
    void SetID(const QString& v) { m_ID = v; }

    // Reads a Scenario_Rec element: ID (a number 0..999), Name and
    // Description, all required. Returns an error text, empty on success;
    // on error nothing changes.
    QString LoadXML(const QDomElement& element);
    // A new Scenario_Rec element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString m_ID;
    QString m_Name;
    QString m_Description;
};

} // namespace korrin
