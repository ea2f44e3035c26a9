#include "QtPrompts.h"

#include "TitleBar.h"
#include "TopMost.h"
#include "WorkTie.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QSpacerItem>
#include <QStyle>

#include <algorithm>

namespace korrin {

namespace {

QWidget* parentWindow()
{
    return QApplication::activeWindow();
}

QMessageBox::StandardButtons standardButtons(MsgButtons buttons)
{
    switch (buttons) {
    case MsgButtons::Ok:
        return QMessageBox::Ok;
    case MsgButtons::OkCancel:
        return QMessageBox::Ok | QMessageBox::Cancel;
    case MsgButtons::YesNo:
        return QMessageBox::Yes | QMessageBox::No;
    case MsgButtons::YesNoCancel:
        return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    case MsgButtons::RetryCancel:
        return QMessageBox::Retry | QMessageBox::Cancel;
    case MsgButtons::AbortRetryIgnore:
        return QMessageBox::Abort | QMessageBox::Retry | QMessageBox::Ignore;
    }
    return QMessageBox::Ok;
}

QMessageBox::Icon standardIcon(MsgIcon icon)
{
    switch (icon) {
    case MsgIcon::None:
        return QMessageBox::NoIcon;
    case MsgIcon::Information:
        return QMessageBox::Information;
    case MsgIcon::Warning:
        return QMessageBox::Warning;
    case MsgIcon::Critical:
        return QMessageBox::Critical;
    case MsgIcon::Question:
        return QMessageBox::Question;
    }
    return QMessageBox::NoIcon;
}

MsgResult resultOf(int button)
{
    switch (button) {
    case QMessageBox::Yes:
        return MsgResult::Yes;
    case QMessageBox::No:
        return MsgResult::No;
    case QMessageBox::Retry:
        return MsgResult::Retry;
    case QMessageBox::Abort:
        return MsgResult::Abort;
    case QMessageBox::Ignore:
        return MsgResult::Ignore;
    case QMessageBox::Cancel:
        return MsgResult::Cancel;
    default:
        return MsgResult::Ok;
    }
}

} // namespace

namespace {

// Runs a file dialog of the mode; the chosen files, or none when cancelled.
QStringList runFileDialog(const QString& title, const QString& filter, const QString& initialPath,
                          QFileDialog::AcceptMode accept, QFileDialog::FileMode mode)
{
    QFileDialog dialog(parentWindow(), title, initialPath, QtFileFilter(filter));
    dialog.setAcceptMode(accept);
    dialog.setFileMode(mode);
    // A name typed without a suffix gets the filter's before the dialog
    // checks it, so a file it would replace is asked about first.
    if (accept == QFileDialog::AcceptSave)
        dialog.setDefaultSuffix(DefaultSuffixOf(filter));
    // A file typed into the name box is selected as its folder and name.
    if (!initialPath.isEmpty() && !QFileInfo(initialPath).isDir())
        dialog.selectFile(initialPath);
    // The prompt service's dialogs answer their caller, whatever the work.
    SetWorkTie(dialog, WorkTie::Independent);
    KeepAboveTopMostWindows(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

// A box that, once placed as it shows (centred on the window it concerns),
// moves clear of a window kept above all others that it would cover: over
// the Chart Trace window it would take the next click meant for a step.
template <class Box>
class ClearOfWindowsAboveAll : public Box {
public:
    using Box::Box;

protected:
    void showEvent(QShowEvent* event) override
    {
        Box::showEvent(event);
        if (!event->spontaneous())
            KeepClearOfWindowsAboveAll(this);
    }
};

// The text's area of a message box whose text is taller than the screen
// has room for (a question that names many items, one a line): the text
// scrolls in an area that leaves the box, its buttons included, on the
// screen. A shorter text is shown as the box shows it.
class TextThatFitsTheScreen {
public:
    explicit TextThatFitsTheScreen(QMessageBox& box) : m_box(box) {}

    // Before the box shows: the text moves into a scrolling area sized to
    // the screen, when it needs one.
    void Prepare()
    {
        auto* grid = qobject_cast<QGridLayout*>(m_box.layout());
        QLabel* label = m_box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        const QScreen* screen = m_box.screen();
        if (!grid || !label || !screen)
            return;
        m_box.ensurePolished();
        const QRect room = screen->availableGeometry();
        // What the window system adds round the box (title bar and frame),
        // and a margin so that the box does not touch the screen's edges.
        const int frame = m_box.style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, &m_box) + 2 * kEdge;
        const int natural = label->sizeHint().width();
        // As wide as half the screen, within the width the box takes at
        // most (the screen's, less room for its icon and margins).
        const int boxWidest = room.width() <= 1024 ? room.width() : std::min(room.width() - 480, 1000);
        const int widest = std::min(std::max(kTextWidth, room.width() / 2), boxWidest - kIconAndMargins);
        const int width = std::max(kTextWidth / 2, std::min(natural, widest));
        const bool wrapped = label->wordWrap();
        label->setWordWrap(true);
        const int textHeight = label->heightForWidth(width);
        // Well within the screen, the box shows the text as it does.
        if (textHeight <= room.height() / 2) {
            label->setWordWrap(wrapped);
            return;
        }
        auto* area = new QScrollArea(&m_box);
        area->setObjectName(QStringLiteral("korrin_msgbox_text"));
        area->setFrameShape(QFrame::NoFrame);
        area->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        area->setWidgetResizable(true);
        area->setBackgroundRole(QPalette::Window);
        delete grid->replaceWidget(label, area);
        area->setWidget(label);
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int scrollBar = m_box.style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, area);
        // The box's height without the text: its buttons, icon and margins.
        area->setMinimumSize(width + scrollBar, 1);
        const int rest = grid->totalMinimumSize().height();
        const int lines = 3 * label->fontMetrics().lineSpacing();
        const int height = std::max(lines, std::min(textHeight, room.height() - frame - rest));
        area->setMinimumSize(width + scrollBar, height);
        area->setMaximumHeight(height);
        m_area = area;
    }

    // As the box shows, after it sized itself: the text wraps in its area.
    void Shown()
    {
        if (!m_area)
            return;
        if (auto* label = qobject_cast<QLabel*>(m_area->widget()))
            label->setWordWrap(true);
    }

private:
    static constexpr int kTextWidth = 500;
    static constexpr int kEdge = 8;
    static constexpr int kIconAndMargins = 120;
    QMessageBox& m_box;
    QScrollArea* m_area = nullptr;
};

// A message box whose text, however long, leaves its buttons on the screen.
class ScreenMessageBox : public QMessageBox {
public:
    ScreenMessageBox(Icon icon, const QString& title, const QString& text, StandardButtons buttons, QWidget* parent)
        : QMessageBox(icon, title, text, buttons, parent), m_text(*this)
    {
    }
    void FitToScreen() { m_text.Prepare(); }

protected:
    void showEvent(QShowEvent* event) override
    {
        QMessageBox::showEvent(event);
        m_text.Shown();
    }

private:
    TextThatFitsTheScreen m_text;
};

} // namespace

MsgResult QtPrompts::MessageBox(const QString& text, MsgButtons buttons, MsgIcon icon,
                                const QString& title)
{
    ClearOfWindowsAboveAll<ScreenMessageBox> box(standardIcon(icon), title, text, standardButtons(buttons),
                                                 parentWindow());
    // The box is only as wide as its text and buttons need, which cuts a
    // longer title ("Chart-Trace Warning" over "Chart-Trace is over."). A
    // row of no height under its controls holds the title's width; the box
    // takes its size from its layout's least size as it shows.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout())) {
        const QMargins margins = grid->contentsMargins();
        const int width = TitleBarWidth(title) - margins.left() - margins.right();
        grid->addItem(new QSpacerItem(width, 0, QSizePolicy::Minimum, QSizePolicy::Fixed), grid->rowCount(), 0, 1,
                      std::max(grid->columnCount(), 1));
    }
    box.FitToScreen();
    SetWorkTie(box, WorkTie::Independent);
    KeepAboveTopMostWindows(&box);
    return resultOf(box.exec());
}

std::optional<QString> QtPrompts::InputBox(const QString& prompt, const QString& title,
                                           const QString& defaultText)
{
    ClearOfWindowsAboveAll<QInputDialog> dialog(parentWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(prompt);
    dialog.setTextValue(defaultText);
    dialog.setInputMode(QInputDialog::TextInput);
    // The box is only as wide as its prompt needs, which cuts a longer
    // title ("PanelComposer") in the title bar. Its layout (made as it
    // shows) sets its size from the controls', so the prompt's line is made
    // wide enough.
    if (auto* label = dialog.findChild<QLabel*>()) {
        const int margins = dialog.style()->pixelMetric(QStyle::PM_LayoutLeftMargin, nullptr, &dialog)
                            + dialog.style()->pixelMetric(QStyle::PM_LayoutRightMargin, nullptr, &dialog);
        label->setMinimumWidth(std::max(label->minimumSizeHint().width(), TitleBarWidth(title) - margins));
    }
    SetWorkTie(dialog, WorkTie::Independent);
    KeepAboveTopMostWindows(&dialog);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.textValue();
}

QString QtPrompts::OpenFileName(const QString& title, const QString& filter,
                                const QString& initialPath)
{
    const QStringList files =
        runFileDialog(title, filter, initialPath, QFileDialog::AcceptOpen, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.first();
}

QString QtPrompts::SaveFileName(const QString& title, const QString& filter,
                                const QString& initialPath)
{
    const QStringList files = runFileDialog(title, filter, initialPath, QFileDialog::AcceptSave, QFileDialog::AnyFile);
    return files.isEmpty() ? QString() : files.first();
}

QStringList QtPrompts::OpenFileNames(const QString& title, const QString& filter,
                                     const QString& initialPath)
{
    return runFileDialog(title, filter, initialPath, QFileDialog::AcceptOpen, QFileDialog::ExistingFiles);
}

} // namespace korrin
