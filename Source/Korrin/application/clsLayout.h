// The rectangle of a GUI object, an internal object, the clock or the whole
// application, in the units of its owner. Element "Layout" with the children
// Top, Left, Width, Height.
#pragma once

#include <QString>

class QDomDocument;
class QDomElement;

namespace korrin {

class clsLayout {
public:
    double Height() const { return m_height; }
    void SetHeight(double v) { m_height = v; }
    double Width() const { return m_width; }
    void SetWidth(double v) { m_width = v; }
    double Top() const { return m_top; }
    void SetTop(double v) { m_top = v; }
    double Left() const { return m_left; }
    void SetLeft(double v) { m_left = v; }

    // Reads Top, Left, Width and Height (all required). Returns an error text,
    // empty on success; on error the rectangle is unchanged.
    QString LoadXML(const QDomElement& element);
    // A new "Layout" element (named `elementName` for the application's
    // "AppLayout"), for the caller to append.
    QDomElement SaveXML(QDomDocument& doc, const QString& elementName = QStringLiteral("Layout")) const;

    // The number's text form in the file: at most 15 significant digits.
    static QString NumberText(double value);

private:
    double m_height = 0.0;
    double m_width = 0.0;
    double m_top = 0.0;
    double m_left = 0.0;
};

} // namespace korrin
