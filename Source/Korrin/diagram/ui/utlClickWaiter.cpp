/*
 * Turns a click announced by mgrDiagramListener into a return value by running a nested event loop
 * on the caller's stack. g_waitLoop points at that loop while it runs, which is how a second call
 * is refused and how Cancel reaches the wait. The click, Esc and the window's destruction all end
 * it by quitting the loop; only the click handler stores a result first, so the other endings
 * yield null.
 */
#include "utlClickWaiter.h"

#include "core/WorkHolders.h"
#include "diagram/mgrDiagramListener.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>

namespace korrin {

namespace {

QEventLoop* g_waitLoop = nullptr;

// Ends the wait on Esc pressed anywhere in the program.
class EscapeFilter : public QObject {
public:
    explicit EscapeFilter(QEventLoop& loop) : m_loop(loop) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
            // Returning true swallows the key, so the Esc that ends the wait does not also close a
            // dialog that has the focus.
            m_loop.quit();
            return true;
        }
        return QObject::eventFilter(watched, event);
    }

private:
    QEventLoop& m_loop;
};

} // namespace

std::shared_ptr<IgrpElem> utlClickWaiter::WaitForClick(QObject* window,
                                                        const std::function<bool(const IgrpElem&)>& accept)
{
    if (g_waitLoop || !window)
        return nullptr;
    QEventLoop loop;
    g_waitLoop = &loop;
    std::shared_ptr<IgrpElem> clicked;
    auto& listener = Singletons::Get<mgrDiagramListener>();
    const auto clickConnection = QObject::connect(
        &listener, &mgrDiagramListener::ElementClicked, &loop, [&](const std::shared_ptr<IgrpElem>& element) {
            // A rejected click leaves the loop running, and the user can try again.
            if (!element || (accept && !accept(*element)))
                return;
            clicked = element;
            loop.quit();
        });
    const auto endConnection = QObject::connect(window, &QObject::destroyed, &loop, &QEventLoop::quit);
    EscapeFilter escape(loop);
    QCoreApplication::instance()->installEventFilter(&escape);
    // The dialog that waits takes what is clicked into the work once the
    // wait ends: nothing replaces the work meanwhile.
    const WorkHolders::Registration holder = WorkHolders::Register(
        {QStringLiteral("a pick in a chart"), WorkHolders::kEverything,
         [] {
             return QStringLiteral("A value is being picked in a chart ...\r\nClick it in the chart, or press Esc, "
                                   "and then proceed !");
         },
         {}, {}});
    loop.exec();
    QCoreApplication::instance()->removeEventFilter(&escape);
    // The click handler holds references to locals of this call, so it is cut off before they go.
    QObject::disconnect(clickConnection);
    QObject::disconnect(endConnection);
    g_waitLoop = nullptr;
    return clicked;
}

bool utlClickWaiter::IsWaiting()
{
    return g_waitLoop != nullptr;
}

void utlClickWaiter::Cancel()
{
    if (g_waitLoop)
        g_waitLoop->quit();
}

} // namespace korrin
