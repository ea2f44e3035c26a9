// The user guide in a window of the program, for a desktop whose web
// browser does not take it: the guide's HTML in a read-only browser pane
// with a Close button. One window, shown again by the next request; links
// to other places open through the program's safe link opener.
#pragma once

#include <QWidget>

class QTextBrowser;

namespace korrin {

class frmUserGuide : public QWidget {
    Q_OBJECT
public:
    explicit frmUserGuide(QWidget* parent = nullptr);

    // Shows `document` (a file or a ":/" resource) in the one window,
    // owned by `owner`, made on first need.
    static frmUserGuide* Show(const QString& document, QWidget* owner);
    // The window shown, or null.
    static frmUserGuide* Current();

    void SetDocument(const QString& document);
    QTextBrowser* Browser() const { return m_browser; }

private:
    QTextBrowser* m_browser;
};

} // namespace korrin
