#include "WorkWindows.h"

#include "WorkTie.h"
#include "core/WorkHolders.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace korrin {

namespace {

QPointer<QWidget>& ownerOfWorkWindows()
{
    static QPointer<QWidget> main;
    return main;
}

// Owned by `main`, through the chain of parents.
bool ownedByMainWindow(const QWidget& window, const QWidget* main)
{
    for (const QWidget* owner = window.parentWidget(); owner; owner = owner->parentWidget())
        if (owner == main)
            return true;
    return false;
}

bool windowEndsWithWork(const QWidget& window, const QWidget* main)
{
    if (&window == main || !window.isVisible())
        return false;
    switch (window.windowType()) {
    case Qt::Popup:
    case Qt::ToolTip:
    case Qt::SplashScreen:
    case Qt::Desktop:
        return false;
    default:
        break;
    }
    return ownedByMainWindow(window, main) && WorkTieOf(window) == WorkTie::EndsWithWork;
}

// "the Symbol Table window", after the window's title (else its object
// name, else its class).
QString workWindowName(const QWidget& window)
{
    QString title = window.windowTitle();
    if (title.isEmpty())
        title = window.objectName();
    if (title.isEmpty())
        title = QString::fromLatin1(window.metaObject()->className());
    return QStringLiteral("the %1 window").arg(title);
}

} // namespace

void WorkWindows::Install(QWidget* main)
{
    ownerOfWorkWindows() = main;
    WorkHolders::SetUnregistered([] {
        std::vector<WorkHolders::Holder> holders;
        for (QWidget* window : Shown()) {
            WorkHolders::Holder holder;
            holder.name = workWindowName(*window);
            holder.parts = WorkHolders::kWork;
            // As its close box does: a dialog is cancelled, a tool window
            // closes as its Close does.
            holder.end = [window = QPointer<QWidget>(window)] {
                if (window)
                    window->close();
            };
            holders.push_back(std::move(holder));
        }
        return holders;
    });
}

void WorkWindows::Uninstall()
{
    WorkHolders::SetUnregistered(nullptr);
    ownerOfWorkWindows() = nullptr;
}

QList<QWidget*> WorkWindows::Shown()
{
    QList<QWidget*> shown;
    const QWidget* main = ownerOfWorkWindows().data();
    if (!main || !qobject_cast<QApplication*>(QCoreApplication::instance()))
        return shown;
    for (QWidget* window : QApplication::topLevelWidgets())
        if (windowEndsWithWork(*window, main))
            shown << window;
    return shown;
}

} // namespace korrin
