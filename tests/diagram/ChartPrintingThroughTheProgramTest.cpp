// A chart printed through the assembled program is drawn on the printer, not
// pasted as a picture: the PDF file File > Print... writes holds no image
// and every text the chart's window shows as text, and Print Preview shows
// every line of the chart already at its first zoom, where a downscaled
// picture loses the thin ones. With KORRIN_SHOT_DIR set, the PDF file and
// the preview's picture go there.
#include "AssembledProgram.h"
#include "PrintDialogDriving.h"
#include "PdfText.h"
#include "PrintedPages.h"

#include "diagram/BoardText.h"
#include "diagram/GrpLSC.h"
#include "diagram/IBoard.h"
#include "model/repLSC.h"
#include "model/repRepository.h"
#include "model/repSpecification.h"
#include "shell/ProgramServices.h"
#include "shell/ui/ChartPrintout.h"
#include "shell/ui/clsChartPrinting.h"
#include "shell/ui/clsMainCommands.h"
#include "shell/ui/dlgPrintPreview.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPrintDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>

#include <cmath>
#include <vector>

namespace korrin::test {
namespace {

// A board that keeps the lines and box sides a drawing routine draws, with
// their pen style and colour, and its texts.
class StrokeLog : public BoardBase {
public:
    struct Stroke {
        QLineF line;
        int style;
        QColor color;
    };
    std::vector<Stroke> strokes;
    QStringList texts;

    void Clear() override
    {
        strokes.clear();
        texts.clear();
    }
    void Line(double x1, double y1, double x2, double y2, quint32 color) override
    {
        strokes.push_back({QLineF(x1, y1, x2, y2), EffectivePenStyle(), colorOf(color)});
    }
    void Box(double x1, double y1, double x2, double y2, quint32 color, bool filled) override
    {
        if (filled)
            return;
        for (const QLineF& side : {QLineF(x1, y1, x2, y1), QLineF(x2, y1, x2, y2), QLineF(x2, y2, x1, y2),
                                   QLineF(x1, y2, x1, y1)})
            strokes.push_back({side, EffectivePenStyle(), colorOf(color)});
    }
    void Circle(double, double, double, quint32, double) override {}
    void Arc(double, double, double, quint32, double, double) override {}
    void PrintText(double, double, const QString& text) override
    {
        if (!text.isEmpty() && qGray(colorOf(kForeColor).rgb()) < 128)
            texts << text;
    }
    double TextWidth(const QString& text) const override { return BoardText::Width(text, FontBold()); }
    double TextHeight(const QString& text) const override { return BoardText::Height(text, FontBold()); }

private:
    QColor colorOf(quint32 color) const
    {
        const quint32 c = Resolve(color);
        return QColor(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF), static_cast<int>((c >> 16) & 0xFF));
    }
};

class ChartPrintingThroughTheProgram : public AssembledProgram {
protected:
    // Opens BlendStation's chart "The first move" in its window, the active one.
    std::shared_ptr<repLSC> openChart()
    {
        prompts->EnqueueText(QStringLiteral(KORRIN_TEST_SAMPLES_DIR "/BlendStation/BlendStation.ews"));
        menu("mnuFileOpenWorkspace");
        EXPECT_TRUE(messages().isEmpty()) << messages().join('\n').toStdString();
        const std::shared_ptr<repLSC> chart
            = Singletons::Get<repRepository>().Specification()->GetLSCByID(QStringLiteral("ID6103"));
        EXPECT_NE(chart, nullptr);
        explorer().DoubleClick(explorer().Node(QStringLiteral("ID6103")));
        EXPECT_EQ(window()->OpenDiagramCount(), 1);
        return chart;
    }

    // What the chart's window draws.
    static StrokeLog drawn(repLSC& chart)
    {
        StrokeLog log;
        GrpLSC drawer(ProgramDiagramServices());
        drawer.DrawLSC(log, chart);
        return log;
    }

    QPrinter& printer() { return window()->Commands().Printing().Printer(); }

};

TEST_F(ChartPrintingThroughTheProgram, ThePdfHoldsTheChartsTextsAsTextAndNoPicture)
{
    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);
    const QString file = path(QStringLiteral("chart.pdf"));
    onDialog = [&](QDialog& d) { PrintToPdf(d, file); };
    menu("mnuFilePrint");
    EXPECT_EQ(dialogs, QStringList{QStringLiteral("Print")});
    ASSERT_EQ(PdfPageCount(file), 1);
    EXPECT_EQ(PdfImageCount(file), 0);
    if (const QByteArray dir = qgetenv("KORRIN_SHOT_DIR"); !dir.isEmpty())
        QFile::copy(file, QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("printed-chart.pdf")));

    const QStringList texts = PdfTexts(file);
    EXPECT_TRUE(texts.contains(QStringLiteral("The first move"))) << texts.join(" | ").toStdString();
    // Every text the window shows: the chart's name, its instances' names,
    // its messages' labels.
    const QStringList shown = drawn(*chart).texts;
    ASSERT_GT(shown.size(), 3);
    for (const QString& text : shown)
        EXPECT_TRUE(texts.contains(text)) << text.toStdString() << " is not in " << texts.join(" | ").toStdString();
}

TEST_F(ChartPrintingThroughTheProgram, PrintPreviewShowsEveryLineAtItsFirstZoom)
{
    const std::shared_ptr<repLSC> chart = openChart();
    ASSERT_NE(chart, nullptr);
    QImage shot;
    onDialog = [&](QDialog& d) {
        auto* preview = qobject_cast<dlgPrintPreview*>(&d);
        ASSERT_NE(preview, nullptr) << d.windowTitle().toStdString();
        ASSERT_EQ(preview->PageCount(), 1);
        shot = preview->Preview()->grab().toImage().convertToFormat(QImage::Format_RGB32);
        press(d, "cmdClose");
    };
    menu("mnuFilePrintPreview");
    ASSERT_FALSE(shot.isNull());
    if (const QByteArray dir = qgetenv("KORRIN_SHOT_DIR"); !dir.isEmpty())
        shot.save(QDir(QString::fromLocal8Bit(dir)).filePath(QStringLiteral("print-preview.png")));

    // The sheet is the white part of the picture; from it, where a board
    // pixel of the chart shows.
    QRect sheet;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x)
            if ((shot.pixel(x, y) & 0xFFFFFF) == 0xFFFFFF)
                sheet |= QRect(x, y, 1, 1);
    const double dpi = printer().resolution();
    const QRect paper = printer().pageLayout().fullRectPixels(static_cast<int>(dpi));
    const QPoint printable = printer().pageLayout().paintRectPixels(static_cast<int>(dpi)).topLeft();
    ASSERT_GT(sheet.width(), 100);
    const double scale = sheet.width() / double(paper.width());
    EXPECT_NEAR(sheet.height() / double(paper.height()), scale, 0.01);
    const QPoint origin = chart_printout::Picture(*chart).BoardArea().topLeft();
    const auto shown = [&](const QPointF& board) {
        const QPointF device = QPointF(printable) + (board - QPointF(origin)) * dpi / chart_printout::kBoardDpi;
        return QPointF(sheet.topLeft()) + device * scale;
    };
    // Ink within a pixel of the point.
    const auto inked = [&](const QPointF& at) {
        const int cx = static_cast<int>(std::floor(at.x()));
        const int cy = static_cast<int>(std::floor(at.y()));
        for (int y = cy - 1; y <= cy + 1; ++y)
            for (int x = cx - 1; x <= cx + 1; ++x)
                if (shot.rect().contains(x, y) && qGray(shot.pixel(x, y)) < 200)
                    return true;
        return false;
    };

    // Every dark line of the chart that is longer than a few board pixels:
    // its frames (the main chart's dashed box among them), the name box,
    // the instances and the messages.
    int lines = 0;
    int dashed = 0;
    for (const StrokeLog::Stroke& s : drawn(*chart).strokes) {
        if (qGray(s.color.rgb()) >= 128 || s.line.length() < 16)
            continue;
        ++lines;
        dashed += s.style != PenStyle::Solid;
        constexpr int kSamples = 20;
        int hits = 0;
        for (int i = 0; i < kSamples; ++i)
            hits += inked(shown(s.line.pointAt(0.05 + 0.9 * i / (kSamples - 1))));
        const int least = s.style == PenStyle::Solid ? kSamples * 9 / 10 : kSamples / 2;
        EXPECT_GE(hits, least) << "the line from " << s.line.x1() << "," << s.line.y1() << " to " << s.line.x2()
                               << "," << s.line.y2() << " (style " << s.style << ") shows at " << hits << " of "
                               << kSamples << " points";
    }
    EXPECT_GT(lines, 10);
    EXPECT_GT(dashed, 0);
}

} // namespace
} // namespace korrin::test
