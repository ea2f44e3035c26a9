// The "Print Preview" window of File > Print Preview: the pages the print
// routine paints on the session's printer, shown as they will come out of
// it, with page and zoom buttons. Its Print... runs the same print command
// as File > Print... (the preview closes once the chart was printed) and
// its Page Setup... the same page setup, after which the pages are painted
// again.
#pragma once

#include <QDialog>

#include <functional>

class QLabel;
class QPrintPreviewWidget;
class QPrinter;
class QPushButton;

namespace korrin {

class dlgPrintPreview : public QDialog {
    Q_OBJECT
public:
    // Paints every page on the printer it is given.
    using Painter = std::function<void(QPrinter*)>;
    // A command of the window's buttons; true when it did what it says.
    using Command = std::function<bool()>;

    dlgPrintPreview(QPrinter& printer, Painter paint, QWidget* parent = nullptr);

    void SetPrintCommand(Command print) { m_print = std::move(print); }
    void SetPageSetupCommand(Command pageSetup) { m_pageSetup = std::move(pageSetup); }

    QPrintPreviewWidget* Preview() const { return m_preview; }
    // The pages shown; 0 before the window was first shown.
    int PageCount() const;
    // "Page n of m" under the buttons.
    QString PageText() const;

private:
    void print();
    void pageSetup();
    void showPage(int page);
    void reflectPage();

    Painter m_paint;
    Command m_print;
    Command m_pageSetup;
    QPrintPreviewWidget* m_preview;
    QLabel* m_lblPage;
    QPushButton* m_cmdPrevious;
    QPushButton* m_cmdNext;
};

} // namespace korrin
