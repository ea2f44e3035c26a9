// The panel's form as the developer designed it: the controls of a Qt
// Designer form (.ui), each with its class, its object name and its
// rectangle relative to its parent, read with QDom.
//
// Control arrays: a control is an element of an array only when it carries
// both dynamic properties "engName" (the array's name) and "engIndex" (its
// index, 0 and up); otherwise its name is its object name and its index -1.
// GUI objects are bound to controls by that name and index.
#pragma once

#include "XmlUtil.h"

#include <QDomElement>
#include <QRect>
#include <QSize>
#include <QString>
#include <QVariant>

#include <memory>
#include <utility>
#include <vector>

class QDomDocument;

namespace korrin::panelcomposer {

struct FormControl {
    // The widget's class as the form names it ("QPushButton", "ctlSwitch2").
    QString ClassName;
    // The widget's object name.
    QString ObjectName;
    // The name GUI objects are bound by: the array's name for an element of
    // a control array, else the object name.
    QString Name;
    // The index within the control array, -1 outside any array.
    int Index = -1;
    // Whether the form gives the widget a geometry (a widget placed by a
    // layout has none, and an empty rectangle).
    bool HasGeometry = false;
    // The rectangle in pixels, relative to the parent widget.
    QRect Rect;
    // Position of the parent control in the form's list; -1 for the form.
    int Parent = -1;
    // Values the preview shows (text, title, checked, value, minimum,
    // maximum, orientation), as the form gives them.
    std::vector<std::pair<QString, QVariant>> Shown;

    // The rectangle in twips (15 per pixel): Top, Left, Width, Height.
    double TwipsTop() const;
    double TwipsLeft() const;
    double TwipsWidth() const;
    double TwipsHeight() const;
    // "Name" or "Name(2)" for an element of an array.
    QString Caption() const;
};

class DesignForm {
public:
    // The largest coordinate or size (pixels) a control may have; twips of
    // anything larger would not fit the program's numbers.
    static constexpr int kMaxPixels = 100000;
    // The largest form file read: far more widgets than any panel has.
    static constexpr xml::FileLimit kFileLimit{"form", qint64(8) * 1024 * 1024};

    // Reads a form file through the program's XML loader. On failure the
    // form is null and `error` names the reason.
    static std::shared_ptr<const DesignForm> Read(const QString& path, QString& error);
    // Reads a loaded .ui document; null with `error` set when it is not a
    // form or a control's geometry or array properties cannot be read.
    static std::shared_ptr<const DesignForm> FromDocument(const QDomDocument& doc, QString& error);

    // The form's own widget: its object name, class and size in pixels.
    QString FormName() const { return m_formName; }
    QString FormClass() const { return m_formClass; }
    QSize FormSize() const { return m_formSize; }
    // The class uic makes of the form (the form's "class" element; the
    // form's name when it has none).
    QString UiClassName() const { return m_uiClassName.isEmpty() ? m_formName : m_uiClassName; }

    // Every widget below the form, parents before their children, in the
    // form's order.
    const std::vector<std::shared_ptr<const FormControl>>& Controls() const { return m_controls; }
    // The first control with that binding name and index; null when none.
    std::shared_ptr<const FormControl> GetControlByNameAndIndex(const QString& name, int index) const;

private:
    QString readWidget(const QDomElement& widget, int parent);
    QString readChildren(const QDomElement& container, int parent);

    QString m_formName;
    QString m_formClass;
    QString m_uiClassName;
    QSize m_formSize;
    std::vector<std::shared_ptr<const FormControl>> m_controls;
};

} // namespace korrin::panelcomposer
