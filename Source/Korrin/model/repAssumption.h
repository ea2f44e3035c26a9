// A default assumption: a named condition expression stating what holds of
// the application's objects unless a condition says otherwise. The
// specification keeps its assumptions (clsAssumptionList); a chart uses at
// most one of them through its link (clsLSCAssumption).
//
// The assumption owns its expression; a new assumption has an empty one.
#pragma once

#include "WorkMark.h"

#include <QString>

#include <memory>

class QDomDocument;
class QDomElement;

namespace korrin {

class repApplication;
class repCondExpression;

class repAssumption {
public:
    repAssumption();
    ~repAssumption();

    // A repository ID of type 11.
    QString ID() const { return m_ID; }
    void SetID(const QString& v) { m_ID = v; }
    QString Name() const { return m_Name; }
    void SetName(const QString& v)
    {
        m_Name = v;
        MarkWorkChanged();
    }
    std::shared_ptr<repCondExpression> Expression() const { return m_Expression; }
    void SetExpression(const std::shared_ptr<repCondExpression>& v) { m_Expression = v; }

    // "Default Assumption: " followed by the name.
    QString Label() const;

    // Reads a DefaultAssumption element: ID, Name and Expression are
    // required; the expression is read with no chart and replaces the held
    // one; its objects are looked up in `app`. Returns an error text, empty
    // on success; on error nothing changes.
    QString LoadXML(const QDomElement& element, const repApplication& app);
    // A new DefaultAssumption element (not attached).
    QDomElement SaveXML(QDomDocument& doc) const;

private:
    QString m_ID;
    QString m_Name;
    std::shared_ptr<repCondExpression> m_Expression;
};

} // namespace korrin
