/*
 * Builds the trace's button window and passes its clicks to the trace manager. Install hands the
 * manager a factory; the manager then owns the window it makes and drives it through
 * IChartTraceWindow to show, hide or unfold it for a question. Clicks on the trace commands, the
 * close box and Escape all go through guarded(), which refuses them while the engine is busy.
 * Hiding is left to the manager, so the window does not vanish while the trace still holds its
 * chart.
 */
#include "dlgChartTrace.h"

#include "TopMost.h"
#include "Twips.h"
#include "WorkTie.h"
#include "core/Singletons.h"
#include "playout/clsUserCallQuestion.h"
#include "playout/mgrExecutionMgr.h"
#include "playout/ui/dlgChartTraceQuestion.h"
#include "core/mgrEnvironmentMgr.h"
#include "core/ui/IMainFrame.h"
#include "tracing/mgrChartTraceMgr.h"

#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QIcon>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace korrin {

namespace {

// The question dialog's design width (twips): the question frame holds it.
constexpr int kTraceQuestionWidth = 3375;
constexpr int kTraceMargin = 120;

enum class TraceGlyph { BackToStart, FromCursor, NextStep };

// The buttons' pictures, drawn in code: a bar and a triangle pointing back,
// a cursor line and a triangle pointing on, a triangle pointing on.
QIcon traceIcon(TraceGlyph glyph)
{
    QPixmap pixmap(16, 16);
    // A new pixmap's content is undefined until it is filled.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 0, 128));
    QPainterPath triangle;
    switch (glyph) {
    case TraceGlyph::BackToStart:
        painter.drawRect(QRectF(2, 3, 2.5, 10));
        triangle.moveTo(13, 3);
        triangle.lineTo(13, 13);
        triangle.lineTo(5, 8);
        break;
    case TraceGlyph::FromCursor:
        painter.setBrush(QColor(128, 0, 0));
        painter.drawRect(QRectF(2, 2, 2, 12));
        // The triangle is filled after the switch with whatever brush was set last, so blue has to
        // be restored here.
        painter.setBrush(QColor(0, 0, 128));
        triangle.moveTo(6, 3);
        triangle.lineTo(6, 13);
        triangle.lineTo(14, 8);
        break;
    case TraceGlyph::NextStep:
        painter.setBrush(QColor(0, 112, 0));
        triangle.moveTo(4, 2);
        triangle.lineTo(4, 14);
        triangle.lineTo(13, 8);
        break;
    }
    // Two lines are enough for each triangle, since filling closes the path.
    painter.drawPath(triangle);
    // Painting has to end before the icon takes the pixmap.
    painter.end();
    return QIcon(pixmap);
}

QPushButton* traceButton(QWidget* parent, const QString& name, const QString& tip)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(name);
    button->setToolTip(tip);
    // Dialog buttons are auto-default unless told otherwise, and the focused one would then take
    // Enter from the next-step button.
    button->setAutoDefault(false);
    return button;
}

} // namespace

dlgChartTrace::dlgChartTrace(mgrChartTraceMgr& manager, QWidget* parent)
    : QDialog(parent), m_manager(manager)
{
    setObjectName(QStringLiteral("dlgChartTrace"));
    setWindowTitle(QStringLiteral("Chart Trace"));
    // A tool window with a fixed border and no minimise or maximise button.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setModal(false);

    m_cmdBack = traceButton(this, QStringLiteral("cmdBack"), QStringLiteral("Back to Start"));
    m_cmdBack->setIcon(traceIcon(TraceGlyph::BackToStart));
    m_cmdFromCursor = traceButton(this, QStringLiteral("cmdFromCursor"), QStringLiteral("Trace from Cursor"));
    m_cmdFromCursor->setIcon(traceIcon(TraceGlyph::FromCursor));
    m_cmdPlay = traceButton(this, QStringLiteral("cmdPlay"), QStringLiteral("Trace Next Step"));
    m_cmdPlay->setIcon(traceIcon(TraceGlyph::NextStep));
    m_cmdPlay->setDefault(true);
    m_cmdSetCursor = traceButton(this, QStringLiteral("cmdSetCursor"), QStringLiteral("Set cursor before last played step"));
    m_cmdSetCursor->setText(QStringLiteral("Set Cursor"));
    m_cmdClose = traceButton(this, QStringLiteral("cmdClose"), QStringLiteral("Back to Start and close the window"));
    m_cmdClose->setText(QStringLiteral("Close"));
    const int iconButton = TwipsToPixels(495);
    for (QPushButton* b : {m_cmdBack, m_cmdFromCursor, m_cmdPlay})
        b->setFixedWidth(iconButton);

    // The question's place: Frame1 inside Frame2, shown as the window grows.
    m_frame2 = new QFrame(this);
    m_frame2->setObjectName(QStringLiteral("Frame2"));
    m_frame2->setFrameShape(QFrame::StyledPanel);
    m_frame1 = new QFrame(m_frame2);
    m_frame1->setObjectName(QStringLiteral("Frame1"));

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(TwipsToPixels(60));
    buttons->addWidget(m_cmdBack);
    buttons->addWidget(m_cmdFromCursor);
    buttons->addWidget(m_cmdPlay);
    buttons->addSpacing(TwipsToPixels(120));
    buttons->addWidget(m_cmdSetCursor);
    buttons->addWidget(m_cmdClose);
    auto* inner = new QVBoxLayout(m_frame2);
    inner->setContentsMargins(TwipsToPixels(60), TwipsToPixels(60), TwipsToPixels(60), TwipsToPixels(60));
    inner->addWidget(m_frame1);
    auto* outer = new QVBoxLayout(this);
    const int margin = TwipsToPixels(kTraceMargin);
    outer->setContentsMargins(margin, margin, margin, margin);
    outer->setSpacing(margin);
    outer->addLayout(buttons);
    outer->addWidget(m_frame2, 1);
    // The sizes come from setFixedWidth and SetQuestionState; the layout must not impose its own
    // minimum on the folded window.
    outer->setSizeConstraint(QLayout::SetNoConstraint);

    // The question frame is as wide as the widest question the trace puts.
    clsUserCallQuestion probeQuestion;
    // The probe is never shown; it only measures how wide the loop-count question gets.
    probeQuestion.PopupQuantitiveQuestion(QStringLiteral("How many times should the loop run ?"));
    const dlgChartTraceQuestion probe(probeQuestion);
    const int questionWidth = std::max(probe.width(), TwipsToPixels(kTraceQuestionWidth));
    // With 15 twips to a pixel, a question of 3375 twips needs 225 + 2 * 8 + 16 = 257 pixels,
    // unless the button row asks for more.
    const int width = std::max(outer->sizeHint().width(), questionWidth + 2 * margin + TwipsToPixels(4 * 60));
    setFixedWidth(width);
    // Starts folded. This touches the frame and the buttons, so it comes after they are made.
    SetQuestionState(false);

    connect(m_cmdBack, &QPushButton::clicked, this, [this] { guarded(&mgrChartTraceMgr::BackToStart); });
    connect(m_cmdFromCursor, &QPushButton::clicked, this, [this] { guarded(&mgrChartTraceMgr::GotoCursor); });
    connect(m_cmdPlay, &QPushButton::clicked, this, [this] { guarded(&mgrChartTraceMgr::PlayNext); });
    connect(m_cmdSetCursor, &QPushButton::clicked, this, [this] { setCursorClicked(); });
    connect(m_cmdClose, &QPushButton::clicked, this, [this] { guarded(&mgrChartTraceMgr::Close); });
}

// The result tells only whether the command was run, not whether the manager then turned it down
// with a message of its own.
bool dlgChartTrace::guarded(void (mgrChartTraceMgr::*command)())
{
    mgrExecutionMgr& engine = Singletons::Get<mgrExecutionMgr>();
    if (engine.RefuseWhileBusy())
        return false;
    // A step plays the chart's messages on the application: the values it
    // sets and the copies it starts show in every view that stays.
    const WorkChange change;
    // Held until the command returns, so a click arriving while the command waits for an answer is
    // refused. Being declared last, it ends before the WorkChange.
    mgrExecutionMgr::BusyScope busy(engine);
    (m_manager.*command)();
    return true;
}

void dlgChartTrace::setCursorClicked()
{
    if (Singletons::Get<mgrExecutionMgr>().RefuseWhileBusy())
        return;
    // Must precede Close, which goes back to the start and so forgets the element traced last.
    m_manager.SetCursorAtCurrentPosition();
    if (Singletons::Get<mgrEnvironmentMgr>().PlayMode() == mgrEnvironmentMgr::kPlayIn)
        return;
    // A main window that is missing, destroyed or no IMainFrame gives nullptr here: the mode
    // stays, and the trace still closes.
    if (auto* frame = dynamic_cast<IMainFrame*>(m_mainWindow.data()))
        frame->TogglePlayMode(mgrEnvironmentMgr::kPlayIn);
    guarded(&mgrChartTraceMgr::Close);
}

void dlgChartTrace::EnableTraceButtons(bool enabled)
{
    m_cmdPlay->setEnabled(enabled);
    m_cmdBack->setEnabled(enabled);
    m_cmdClose->setEnabled(enabled);
}

void dlgChartTrace::SetQuestionState(bool asking)
{
    m_asking = asking;
    m_frame2->setVisible(asking);
    // Unfolding adds 2520 twips, which is 168 pixels at 15 twips each.
    setFixedHeight(TwipsToPixels(asking ? kQuestionHeight : kFoldedHeight));
    EnableTraceButtons(!asking);
}

int dlgChartTrace::QLeft() const
{
    // Screen position in twips; it is meaningful once SetQuestionState(true) has shown the frame.
    return PixelsToTwips(m_frame1->mapToGlobal(QPoint(0, 0)).x());
}

int dlgChartTrace::QTop() const
{
    return PixelsToTwips(m_frame1->mapToGlobal(QPoint(0, 0)).y());
}

void dlgChartTrace::ShowWindow()
{
    // First shown at the main window's upper right, clear of the charts'
    // start.
    if (!m_placed) {
        // Set even without a main window, so later calls leave the window where the user moved it.
        m_placed = true;
        if (m_mainWindow) {
            const QRect frame = m_mainWindow->frameGeometry();
            // At 15 twips to a pixel this is 20 pixels in from the right edge and 80 down: a right
            // edge at 1199 and a width of 257 give x = 922.
            move(frame.right() - width() - TwipsToPixels(300), frame.top() + TwipsToPixels(1200));
        }
    }
    show();
    raise();
}

void dlgChartTrace::HideWindow()
{
    hide();
}

void dlgChartTrace::SetTopMost(bool topMost)
{
    // The qualification is needed: the plain name would find this member instead of the free
    // function.
    korrin::SetTopMost(this, topMost);
}

void dlgChartTrace::closeEvent(QCloseEvent* event)
{
    // The frame's close box closes as Close does; refused like it while the
    // engine is busy or a question is open.
    event->ignore();
    if (m_asking)
        return;
    guarded(&mgrChartTraceMgr::Close);
}

void dlgChartTrace::keyPressEvent(QKeyEvent* event)
{
    // Escape would reject the dialog behind the trace's back: it closes as
    // Close does.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        // Goes through closeEvent, so Escape is refused in the same cases as the close box.
        close();
        return;
    }
    QDialog::keyPressEvent(event);
}

void dlgChartTrace::Install(QWidget* mainWindow)
{
    mgrChartTraceMgr::SetWindowFactory(
        [main = QPointer<QWidget>(mainWindow)](mgrChartTraceMgr& manager) -> std::unique_ptr<IChartTraceWindow> {
            // Made without a parent, because the unique_ptr is its owner.
            auto window = std::make_unique<dlgChartTrace>(manager);
            window->SetMainWindow(main);
            return window;
        });
}

} // namespace korrin
