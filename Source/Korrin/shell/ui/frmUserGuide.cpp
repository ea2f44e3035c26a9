/*
 * Shows the user guide in a window of its own, of which one at most is tracked and reused. Show
 * creates the window when the shared pointer is null, loads the document and brings the window to
 * the front. Closing destroys the window, which clears the pointer, so a later Show builds a new
 * one.
 */
#include "frmUserGuide.h"

#include "WorkTie.h"
#include "application/ui/DialogLayout.h"
#include "core/ui/NewWindowPlacement.h"
#include "core/utlIExplorerHandler.h"

#include <QPointer>
#include <QPushButton>
#include <QTextBrowser>
#include <QUrl>
#include <QVBoxLayout>

namespace korrin {

namespace {

QPointer<frmUserGuide>& currentGuide()
{
    static QPointer<frmUserGuide> window;
    return window;
}

} // namespace

frmUserGuide::frmUserGuide(QWidget* parent) : QWidget(parent, Qt::Window), m_browser(new QTextBrowser(this))
{
    setObjectName(QStringLiteral("frmUserGuide"));
    // The guide shows nothing of the work: it stays open whatever the work.
    SetWorkTie(*this, WorkTie::Independent);
    setWindowTitle(QStringLiteral("Korrin User Guide"));
    m_browser->setObjectName(QStringLiteral("txtGuide"));
    // Anchors inside the guide move within it; other links go to the
    // program's link opener, which opens only what is safe to open.
    m_browser->setOpenLinks(false);
    // The browser resolves a relative link against the current page, so links within a built-in
    // guide arrive as qrc and those of a guide on disk as file.
    connect(m_browser, &QTextBrowser::anchorClicked, this, [this](const QUrl& url) {
        if (url.scheme().isEmpty() || url.scheme() == QLatin1String("qrc") || url.isLocalFile())
            m_browser->setSource(url);
        else
            utlIExplorerHandler().OpenIExplorer(url.toString());
    });
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("cmdClose"));
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_browser, 1);
    layout->addLayout(dialog_layout::ButtonRow({close}));
    resize(720, 600);
}

// A path such as ":/help/guide.html" is a Qt resource and becomes "qrc:/help/guide.html"; anything
// else is taken as a path on disk.
void frmUserGuide::SetDocument(const QString& document)
{
    m_browser->setSource(document.startsWith(QLatin1String(":/"))
                             ? QUrl(QStringLiteral("qrc") + document)
                             : QUrl::fromLocalFile(document));
}

frmUserGuide* frmUserGuide::Show(const QString& document, QWidget* owner)
{
    QPointer<frmUserGuide>& window = currentGuide();
    // The owner and the placement count only when the window is made. A later call with another
    // owner keeps the first one and leaves the window where the user moved it.
    if (!window) {
        window = new frmUserGuide(owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        PlaceNewWindow(*window, QStringLiteral("UserGuide"));
    }
    window->SetDocument(document);
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

// Null while no guide exists.
frmUserGuide* frmUserGuide::Current()
{
    return currentGuide();
}

} // namespace korrin
