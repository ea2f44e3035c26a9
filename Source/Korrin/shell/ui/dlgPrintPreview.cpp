/*
 * Shows the pages a supplied paint function draws and lets the user leaf, zoom, print or change
 * the page setup. The preview widget asks for pages through paintRequested, which is passed on to
 * m_paint with the printer to draw on. Its previewChanged signal and the page buttons both end in
 * reflectPage(), which keeps the label and the buttons in step with the page shown. Printing and
 * page setup are commands set from outside after construction, and their bool results decide
 * whether the window closes or the pages are painted again.
 */
#include "dlgPrintPreview.h"

#include "application/ui/DialogLayout.h"

#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrintPreviewWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>

namespace korrin {

namespace {

QPushButton* previewButton(const QString& text, const QString& name, const QString& tip, QWidget* parent)
{
    auto* b = dialog_layout::Named(new QPushButton(text, parent), name);
    b->setToolTip(tip);
    // Push buttons in a QDialog are auto-default unless told otherwise, so Enter could press one
    // of them, such as Print, unasked.
    b->setAutoDefault(false);
    return b;
}

QFrame* previewDivider(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

} // namespace

// The printer is held by reference through the preview widget and is not owned, so it must outlive
// this window. The print and page setup buttons do nothing until their commands are set.
dlgPrintPreview::dlgPrintPreview(QPrinter& printer, Painter paint, QWidget* parent)
    : QDialog(parent)
    , m_paint(std::move(paint))
{
    setObjectName(QStringLiteral("dlgPrintPreview"));
    setWindowTitle(QStringLiteral("Print Preview"));
    // CustomizeWindowHint turns off the default title bar hints, so each wanted part has to be
    // named here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::WindowMaximizeButtonHint);

    auto* cmdPrint = previewButton(QStringLiteral("&Print..."), QStringLiteral("cmdPrint"),
                            QStringLiteral("Print these pages"), this);
    auto* cmdPageSetup = previewButton(QStringLiteral("Page Set&up..."), QStringLiteral("cmdPageSetup"),
                                QStringLiteral("Choose the paper, its orientation and the margins"), this);
    m_cmdPrevious = previewButton(QStringLiteral("< P&revious"), QStringLiteral("cmdPrevious"),
                           QStringLiteral("Show the previous page"), this);
    m_cmdNext = previewButton(QStringLiteral("&Next >"), QStringLiteral("cmdNext"), QStringLiteral("Show the next page"), this);
    auto* cmdZoomIn = previewButton(QStringLiteral("Zoom &In"), QStringLiteral("cmdZoomIn"), QStringLiteral("Enlarge the pages"),
                             this);
    auto* cmdZoomOut = previewButton(QStringLiteral("Zoom &Out"), QStringLiteral("cmdZoomOut"),
                              QStringLiteral("Make the pages smaller"), this);
    auto* cmdFitWidth = previewButton(QStringLiteral("Fit &Width"), QStringLiteral("cmdFitWidth"),
                               QStringLiteral("Show a page as wide as the window"), this);
    auto* cmdWholePage = previewButton(QStringLiteral("&Whole Page"), QStringLiteral("cmdWholePage"),
                                QStringLiteral("Show a whole page in the window"), this);
    auto* cmdClose = previewButton(QStringLiteral("&Close"), QStringLiteral("cmdClose"),
                            QStringLiteral("Close the preview without printing"), this);
    m_lblPage = dialog_layout::Named(new QLabel(this), QStringLiteral("lblPage"));

    m_preview = dialog_layout::Named(new QPrintPreviewWidget(&printer, this), QStringLiteral("ppvPages"));
    m_preview->setViewMode(QPrintPreviewWidget::SinglePageView);
    m_preview->setZoomMode(QPrintPreviewWidget::FitInView);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdPrint);
    buttons->addWidget(cmdPageSetup);
    buttons->addWidget(previewDivider(this));
    buttons->addWidget(m_cmdPrevious);
    buttons->addWidget(m_lblPage);
    buttons->addWidget(m_cmdNext);
    buttons->addWidget(previewDivider(this));
    buttons->addWidget(cmdZoomIn);
    buttons->addWidget(cmdZoomOut);
    buttons->addWidget(cmdFitWidth);
    buttons->addWidget(cmdWholePage);
    buttons->addStretch();
    buttons->addWidget(cmdClose);
    auto* column = new QVBoxLayout(this);
    column->addLayout(buttons);
    // The stretch factor gives the pages all the spare height when the window grows.
    column->addWidget(m_preview, 1);

    // A page of the usual proportions at a readable size, within the screen.
    QSize size(900, 820);
    // Keeps the window within nine tenths of the free screen area: with 1366 x 728 available the
    // limit is 1229 x 655, and the size becomes 900 x 655.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableSize() * 9 / 10);
    // The width never drops below what the button row needs, even if that exceeds the screen limit
    // above.
    size.setWidth(std::max(size.width(), column->sizeHint().width()));
    resize(size);

    // Runs each time the preview is generated, not just once. An empty std::function would throw
    // when called, so without a painter nothing is drawn.
    connect(m_preview, &QPrintPreviewWidget::paintRequested, this, [this](QPrinter* target) {
        if (m_paint)
            m_paint(target);
    });
    connect(m_preview, &QPrintPreviewWidget::previewChanged, this, &dlgPrintPreview::reflectPage);
    connect(cmdPrint, &QPushButton::clicked, this, &dlgPrintPreview::print);
    connect(cmdPageSetup, &QPushButton::clicked, this, &dlgPrintPreview::pageSetup);
    connect(m_cmdPrevious, &QPushButton::clicked, this, [this] { showPage(m_preview->currentPage() - 1); });
    connect(m_cmdNext, &QPushButton::clicked, this, [this] { showPage(m_preview->currentPage() + 1); });
    // zoomIn and zoomOut take a zoom factor with a default value. Connected directly they would
    // receive the bool of clicked as that factor, so the lambdas call them without an argument.
    connect(cmdZoomIn, &QPushButton::clicked, m_preview, [this] { m_preview->zoomIn(); });
    connect(cmdZoomOut, &QPushButton::clicked, m_preview, [this] { m_preview->zoomOut(); });
    connect(cmdFitWidth, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitToWidth);
    connect(cmdWholePage, &QPushButton::clicked, m_preview, &QPrintPreviewWidget::fitInView);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::reject);
    // No pages have been generated yet, so this sets the label to "No pages" and disables both
    // page buttons until previewChanged arrives.
    reflectPage();
}

int dlgPrintPreview::PageCount() const
{
    return m_preview->pageCount();
}

QString dlgPrintPreview::PageText() const
{
    return m_lblPage->text();
}

// The window closes only if the command reports success; a print that returns false leaves the
// preview open.
void dlgPrintPreview::print()
{
    if (m_print && m_print())
        accept();
}

void dlgPrintPreview::pageSetup()
{
    // updatePreview() makes the widget request its pages again, so m_paint runs with the new
    // setup. A false result skips that repaint.
    if (m_pageSetup && m_pageSetup())
        m_preview->updatePreview();
}

void dlgPrintPreview::showPage(int page)
{
    // Page numbers start at 1. The inner max keeps the upper bound at 1 or more, since std::clamp
    // is undefined when the upper bound is below the lower one, as it would be with 0 pages. With
    // 3 pages, a request for page 4 shows page 3.
    m_preview->setCurrentPage(std::clamp(page, 1, std::max(1, m_preview->pageCount())));
    reflectPage();
}

void dlgPrintPreview::reflectPage()
{
    const int pages = m_preview->pageCount();
    // Page 0 stands for an empty preview and makes both comparisons below false. On page 1 of 3,
    // Previous is off and Next is on; on page 3 it is the other way round.
    const int page = pages > 0 ? std::clamp(m_preview->currentPage(), 1, pages) : 0;
    m_lblPage->setText(pages > 0 ? QStringLiteral("Page %1 of %2").arg(page).arg(pages) : QStringLiteral("No pages"));
    m_cmdPrevious->setEnabled(page > 1);
    m_cmdNext->setEnabled(page < pages);
}

} // namespace korrin
