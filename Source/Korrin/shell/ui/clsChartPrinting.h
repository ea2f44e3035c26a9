// File > Page Setup..., Print Preview and Print... on a chart: one printer
// for the session, made at the first of these commands, whose page layout
// Page Setup sets and whose printer (or output file) the print dialog
// chooses; both are kept for the rest of the session and used by Print
// Preview and Print alike. Print Preview and Print paint the same picture
// of the chart with the same routine (chart_printout::Print).
//
// Every dialog runs through DialogRunner, so tests answer them; a failure
// to print is told in a warning through the prompt service. A chart
// printed to a file is written to a temporary file beside it first and
// takes the file's place only once every page was written: a file the
// system cut short leaves the one it would replace as it was, and the
// warning names it and the reason.
#pragma once

#include "ChartPrintout.h"

#include <QString>

#include <memory>

class QPrinter;
class QWidget;

namespace korrin {

class repLSC;

class clsChartPrinting {
public:
    // `owner` is the parent of the dialogs (the main window); not owned.
    explicit clsChartPrinting(QWidget* owner);
    ~clsChartPrinting();
    clsChartPrinting(const clsChartPrinting&) = delete;
    clsChartPrinting& operator=(const clsChartPrinting&) = delete;

    // The "Page Setup" dialog on the session's page layout; true on OK.
    bool PageSetup();
    // The "Print Preview" window on the chart's pages.
    void PrintPreview(repLSC& chart);
    // The "Print" dialog, then the chart's pages on the chosen printer;
    // true when they were printed.
    bool Print(repLSC& chart);

    // The session's printer, made on first use.
    QPrinter& Printer();

private:
    bool printPicture(const chart_printout::ChartPicture& picture, const QString& chartName);
    // Paints the picture on the printer, through a temporary file when it
    // prints to a file; the pages printed, 0 on failure. A file printed
    // short (a full device, the file-size limit) is not kept: `failure`
    // then names the file and the reason.
    int paint(const chart_printout::ChartPicture& picture, QString& failure);

    QWidget* m_owner;
    std::unique_ptr<QPrinter> m_printer;
};

} // namespace korrin
