// A chart reduced to what the main window needs of it (ID, name, cursor in
// the forbidden area, update requests, added instances), for the tests.
#pragma once

#include "core/IChartSeam.h"

#include <QStringList>

namespace korrin {

class clsChartStub : public IChartSeam {
public:
    clsChartStub(const QString& id, const QString& name)
        : m_id(id)
        , m_name(name)
    {
    }

    QString ID() const override { return m_id; }
    QString Name() const override { return m_name; }
    bool CursorIsForbidden() const override { return m_forbidden; }
    void NotifyLSCUpdated() override { ++m_updates; }
    void AddNewInstance(const QString& appObjectId, qint16) override { m_instances << appObjectId; }

    void SetCursorIsForbidden(bool v) { m_forbidden = v; }
    // How many times the chart was asked to redraw.
    int Updates() const { return m_updates; }
    // The objects whose instances were added, in order.
    QStringList Instances() const { return m_instances; }

private:
    QString m_id;
    QString m_name;
    bool m_forbidden = false;
    int m_updates = 0;
    QStringList m_instances;
};

} // namespace korrin
