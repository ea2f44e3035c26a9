#include "WorkWindows.h"

#include "WorkTie.h"
#include "core/WorkHolders.h"

#include <QApplication>
#include <QPointer>
#include <QWidget>

#include <dlfcn.h>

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

// The loaded file (the program, a Qt library, a plug-in) that holds `address`.
const void* fileHolding(const void* address)
{
    Dl_info info{};
    return dladdr(address, &info) != 0 ? info.dli_fbase : nullptr;
}

// A window whose class is the program's own: its meta-object, which moc
// writes beside the class, lies in the file that holds this code. Every
// window class of the program declares Q_OBJECT, so a window the program
// made without handing it an owner is still known as the program's, while
// a panel's form class lies in its plug-in.
bool programsOwnClass(const QWidget& window)
{
    static const char here = 0;
    static const void* const program = fileHolding(&here);
    return program != nullptr && fileHolding(window.metaObject()) == program;
}

// The window at the top of `window`'s chain of owners.
const QWidget& topOwner(const QWidget& window)
{
    const QWidget* top = &window;
    while (top->parentWidget())
        top = top->parentWidget();
    return *top;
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
    // Owned by the main window, or owned by nothing but of the program's own
    // making: a window made without an owner ends with the work too.
    const bool programs = ownedByMainWindow(window, main) || programsOwnClass(topOwner(window));
    return programs && WorkTieOf(window) == WorkTie::EndsWithWork;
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
            if (dynamic_cast<ITypedInputWindow*>(window))
                holder.takeInput = [window = QPointer<QWidget>(window)] {
                    auto* typed = dynamic_cast<ITypedInputWindow*>(window.data());
                    return !typed || !window->isVisible() || typed->TakeTypedInput();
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
