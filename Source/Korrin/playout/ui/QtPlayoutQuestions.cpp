/*
 * Puts play-out's messages and loop questions on screen and holds the caller until the user
 * responds. Messages wait in a local event loop, so further ones can open inside the first;
 * m_shown keeps them in order of nesting for closing or raising. A loop question runs as a dialog,
 * and its answer is read back only if it was accepted. Layout figures are mostly in twips and are
 * converted to pixels where widgets are placed.
 */
#include "QtPlayoutQuestions.h"

#include "PromptService.h"
#include "TopMost.h"
#include "Twips.h"
#include "application/ui/DialogRunner.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFont>
#include <QFontMetrics>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>

#include <algorithm>
#include <vector>

namespace korrin {

namespace {

constexpr int kMsgLabelLeft = 240;
constexpr int kMsgLabelTop = 120;
constexpr int kMsgButtonWidth = 855;
constexpr int kMsgButtonHeight = 375;

QRect playoutTwipsRect(int left, int top, int width, int height)
{
    return QRect(TwipsToPixels(left), TwipsToPixels(top), TwipsToPixels(width), TwipsToPixels(height));
}

} // namespace

// ---------------------------------------------------------------------------
// frmMsgBox

frmMsgBox::frmMsgBox(QWidget* parent)
    : QDialog(parent)
    , m_lblMsg(new QLabel(this))
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("frmMsgBox"));
    setWindowTitle(PlayoutQuestions::MessageCaption());
    setWindowFlags((windowFlags() | Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
                   & ~(Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
    m_lblMsg->setObjectName(QStringLiteral("lblMsg"));
    m_lblMsg->setGeometry(playoutTwipsRect(kMsgLabelLeft, kMsgLabelTop, 4335, 495));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(playoutTwipsRect(2040, 720, kMsgButtonWidth, kMsgButtonHeight));
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { finish(); });
    // Only a starting size: ShowMsg fixes another one to suit its text.
    resize(TwipsToPixels(4680), TwipsToPixels(1125));
    move(TwipsToPixels(10740), TwipsToPixels(555));
}

void frmMsgBox::ShowMsg(const QString& msg, bool modal)
{
    // The label fits the text; the window fits the label and the button.
    const QFontMetrics metrics(m_lblMsg->font());
    // The huge rectangle and the absence of a word-wrap flag mean that lines break only where the
    // message itself has line breaks.
    const QRect text = metrics.boundingRect(QRect(0, 0, 100000, 100000), Qt::AlignLeft | Qt::TextExpandTabs, msg);
    const int labelWidth = PixelsToTwips(text.width()) + 100;
    const int labelHeight = PixelsToTwips(text.height()) + 60;
    m_lblMsg->setText(msg);
    // All in twips: a text 240 high gives a label of 300, a button top of 300 + 120 + 40 = 460 and
    // a window height of 460 + 375 + 440 = 1275.
    const int buttonTop = labelHeight + kMsgLabelTop + 40;
    // Never narrower than its title, which the window manager would cut;
    // in a window widened for it, the text and OK stand in the middle.
    const int needed = TwipsToPixels(labelWidth + kMsgLabelLeft + 100);
    const int width = std::max(needed, MinimumWidthForTitle());
    // Half the spare width goes to the left: with 200 pixels needed and 260 taken for the title,
    // the label moves right by 30.
    const QRect label = playoutTwipsRect(kMsgLabelLeft, kMsgLabelTop, labelWidth, labelHeight)
                            .translated((width - needed) / 2, 0);
    m_lblMsg->setGeometry(label);
    const int buttonWidth = TwipsToPixels(kMsgButtonWidth);
    // Centred on the label after its shift, so the button follows the text without a correction of
    // its own.
    m_cmdOK->setGeometry(label.center().x() - buttonWidth / 2, TwipsToPixels(buttonTop), buttonWidth,
                         TwipsToPixels(kMsgButtonHeight));
    setFixedSize(width, TwipsToPixels(buttonTop + kMsgButtonHeight + 440));

    // Cleared before the window appears, so an earlier showing cannot end this one.
    m_finished = false;
    setModal(modal);
    // A tool window kept on top (Chart Trace) would cover the message the
    // user is to confirm; standing over it, the message would take the
    // click meant for one of its buttons.
    KeepClearOfTopMostWindows(this);
    KeepAboveTopMostWindows(this);
    show();
    raise();
    // If the window was finished while being shown, its signal has already gone out; a loop
    // entered now would miss it and keep waiting.
    if (m_finished)
        return;
    QEventLoop wait;
    connect(this, &frmMsgBox::finishedShowing, &wait, &QEventLoop::quit);
    // The owner may delete this window during the wait. The loop then ends too, and nothing after
    // exec() may touch a member.
    connect(this, &QObject::destroyed, &wait, &QEventLoop::quit);
    wait.exec();
}

int frmMsgBox::MinimumWidthForTitle() const
{
    // Title bars draw their text in a bold face beside an icon and the
    // close button.
    QFont title = font();
    title.setBold(true);
    constexpr int kTitleBarRoom = 120;
    // The result is in pixels, unlike most sizes here: a title 200 wide asks for 320.
    return QFontMetrics(title).horizontalAdvance(windowTitle()) + kTitleBarRoom;
}

void frmMsgBox::finish()
{
    // The flag is set before the signal, because ShowMsg relies on it when no loop is listening
    // yet.
    m_finished = true;
    hide();
    emit finishedShowing();
}

// CloseMessage also arrives here, through close(), so a stopped message releases its waiting
// caller in the same way as a confirmed one.
void frmMsgBox::closeEvent(QCloseEvent* event)
{
    // The close box confirms like OK, so the engine never waits forever.
    event->accept();
    finish();
}

// ---------------------------------------------------------------------------
// dlgLoopQuestion

dlgLoopQuestion::dlgLoopQuestion(QWidget* parent)
    : QDialog(parent)
    , m_lblQuestion(new QLabel(this))
    , m_txtAnswer(new QLineEdit(this))
    , m_optLimit(nullptr)
    , m_optPrompt(nullptr)
    , m_cmdOK(new QPushButton(QStringLiteral("OK"), this))
{
    setObjectName(QStringLiteral("dlgLoopQuestion"));
    setWindowTitle(PlayoutQuestions::QuestionCaption());
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_lblQuestion->setObjectName(QStringLiteral("lblQuestion"));
    m_lblQuestion->setGeometry(playoutTwipsRect(120, 120, 3132 - 372 - 120, 252));
    m_txtAnswer->setObjectName(QStringLiteral("txtAnswer"));
    m_txtAnswer->setGeometry(playoutTwipsRect(2880, 120, 372, 372));
    auto* frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    frame->setGeometry(playoutTwipsRect(240, 480, 3012, 840));
    m_optLimit = new QRadioButton(QStringLiteral("Stop after specified #iterations"), frame);
    m_optLimit->setObjectName(QStringLiteral("optLimit"));
    m_optLimit->move(TwipsToPixels(120), TwipsToPixels(240));
    m_optPrompt = new QRadioButton(QStringLiteral("Prompt every specified #iterations"), frame);
    m_optPrompt->setObjectName(QStringLiteral("optPrompt"));
    m_optPrompt->move(TwipsToPixels(120), TwipsToPixels(480));
    // The two buttons share a parent and so exclude each other. With one checked from the start,
    // okClicked needs to read only optPrompt.
    m_optLimit->setChecked(true);
    // The options keep their whole captions: the frame and the dialog widen
    // when the font needs more room than the design gives.
    m_optLimit->adjustSize();
    m_optPrompt->adjustSize();
    // Measured in the frame's coordinates after adjustSize, with 8 pixels to spare: a right edge
    // at 240 widens a 200-pixel frame to 248.
    const int needed = std::max(m_optLimit->geometry().right(), m_optPrompt->geometry().right()) + 8;
    if (needed > frame->width())
        frame->resize(needed, frame->height());
    const int width = std::max(TwipsToPixels(3375), frame->geometry().right() + TwipsToPixels(120));
    setFixedSize(width, TwipsToPixels(1920));
    m_cmdOK->setObjectName(QStringLiteral("cmdOK"));
    m_cmdOK->setGeometry(playoutTwipsRect(1200, 1440, 972, 372));
    // The final width is known only now, so OK is centred and the answer box moved to the right
    // edge here. The question label comes last, since it fills the space up to the box's new
    // position.
    m_cmdOK->move((width - m_cmdOK->width()) / 2, m_cmdOK->y());
    m_txtAnswer->move(width - TwipsToPixels(120) - m_txtAnswer->width(), m_txtAnswer->y());
    m_lblQuestion->resize(m_txtAnswer->x() - m_lblQuestion->x() - TwipsToPixels(60), m_lblQuestion->height());
    m_cmdOK->setDefault(true);
    connect(m_cmdOK, &QPushButton::clicked, this, [this] { okClicked(); });
}

void dlgLoopQuestion::PopupQuantitiveQuestion(const QString& question)
{
    m_lblQuestion->setText(question);
}

// Only switches prompting on; with askAgain false the option already checked stays, which in a new
// dialog is the limit.
void dlgLoopQuestion::SetLoopInfo(bool askAgain, int iterations)
{
    if (askAgain)
        m_optPrompt->setChecked(true);
    m_txtAnswer->setText(QString::number(iterations));
}

void dlgLoopQuestion::okClicked()
{
    bool numeric = false;
    // Blanks around the number are dropped, so " 12 " gives 12. Empty text, "2.5" or a value too
    // large for an int fails and leaves the dialog open.
    const int n = m_txtAnswer->text().trimmed().toInt(&numeric);
    if (!numeric) {
        Prompts::Get().MessageBox(QStringLiteral("Number of loop Iterations should be numeric!"), MsgButtons::Ok,
                                  MsgIcon::Warning, windowTitle());
        return;
    }
    // Stored from the parsed number rather than the typed text, so "007" becomes "7" and the later
    // conversion back cannot fail.
    m_result = QString::number(n);
    m_askAgain = m_optPrompt->isChecked();
    accept();
}

// ---------------------------------------------------------------------------
// QtPlayoutQuestions

void QtPlayoutQuestions::ShowMessage(const QString& text)
{
    // The owner is the window's parent and may delete it during the wait; the QPointer then turns
    // null and the final delete does nothing.
    QPointer<frmMsgBox> window = new frmMsgBox(m_owner);
    // Closing must not delete the window, because ShowMsg is still running in it and the delete
    // below ends its life.
    window->setAttribute(Qt::WA_DeleteOnClose, false);
    // A message may be shown while another waits (a nested reaction):
    // Stop closes them all.
    m_shown.push_back(window);
    window->ShowMsg(text, false);
    // Removal is by value. If the window was deleted meanwhile, the pointer compares as null and
    // any null entries go with it.
    m_shown.erase(std::remove(m_shown.begin(), m_shown.end(), window), m_shown.end());
    delete window.data();
}

void QtPlayoutQuestions::CloseMessage()
{
    // Works on a copy, so changes to m_shown while a window closes cannot upset the iteration.
    // Closing ends each wait; the list entries go later, as each ShowMessage returns.
    const std::vector<QPointer<frmMsgBox>> shown = m_shown;
    for (const QPointer<frmMsgBox>& window : shown)
        if (window)
            window->close();
}

void QtPlayoutQuestions::BringMessageForward()
{
    // The innermost message is the one the reaction waits for.
    for (auto it = m_shown.rbegin(); it != m_shown.rend(); ++it) {
        frmMsgBox* window = it->data();
        // An outer message already confirmed is hidden but stays listed until the inner waits
        // return, so it has to be passed over.
        if (!window || !window->isVisible())
            continue;
        window->raise();
        window->activateWindow();
        return;
    }
}

LoopAnswer QtPlayoutQuestions::AskLoopIterations(const QString& question, const LoopAnswer& preset)
{
    dlgLoopQuestion dialog(m_owner);
    dialog.PopupQuantitiveQuestion(question);
    dialog.SetLoopInfo(preset.askAgain, preset.iterations);
    DialogRunner::Exec(dialog);
    // Cancelling or closing returns the preset untouched. Otherwise a preset of 5 without
    // prompting, changed to 8 with the prompt option, returns 8 and true.
    if (dialog.result() != QDialog::Accepted)
        return preset;
    return LoopAnswer{dialog.GetQuantitiveResult().toInt(), dialog.ShouldAskAgain()};
}

} // namespace korrin
