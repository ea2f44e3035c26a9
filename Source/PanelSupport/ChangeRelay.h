// Carries a control's change signal, whatever its arguments, to the panel
// form, which then reports the properties the change concerns.
#pragma once

#include <QObject>

#include <functional>
#include <utility>

namespace korrin::panel {

class ChangeRelay : public QObject {
    Q_OBJECT
public:
    ChangeRelay(std::function<void()> report, QObject* parent)
        : QObject(parent)
        , m_report(std::move(report))
    {
    }

public slots:
    void Raised()
    {
        if (m_report)
            m_report();
    }

private:
    std::function<void()> m_report;
};

} // namespace korrin::panel
