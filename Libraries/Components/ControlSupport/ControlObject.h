// The object a control library's factory creates: it owns one control
// widget until the widget is given a parent.
//
//   return korrin::contract::CreateObject(className, interfaceId, result,
//       Creatable<korrin::control::ControlObject<ctlSwitch2>, IPanelControl>{"ctlSwitch2"});
#pragma once

#include "IPanelControl.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <stdexcept>

namespace korrin::control {

template <class W>
class ControlObject : public IPanelControl {
public:
    ControlObject()
    {
        // A widget outside a widget application would end the process.
        if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
            throw std::runtime_error("A panel control needs a QApplication");
        m_widget = new W();
    }
    ~ControlObject() override
    {
        if (m_widget && !m_widget->parent())
            delete m_widget.data();
    }
    ControlObject(const ControlObject&) = delete;
    ControlObject& operator=(const ControlObject&) = delete;

    QWidget* Widget() override { return m_widget.data(); }

private:
    QPointer<W> m_widget;
};

} // namespace korrin::control
