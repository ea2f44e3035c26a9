/*
 * Tests how charts are split into pages and printed, the page setup dialog, and the cut, copy and
 * paste commands. Printing is checked by splitting a picture into tiles, printing it to a PDF file
 * and previewing it, and then comparing the page counts. The dialog is driven by a handler that
 * presses its controls while the edit call is waiting. The edit commands are tested on a real
 * window, where the focused field, its selection and the clipboard together decide what is
 * possible, so that window has to be active first.
 */
#include "PrintedPages.h"
#include "TestSupport.h"
#include "WidgetDriving.h"
#include "application/ui/DialogRunner.h"
#include "diagram/IBoard.h"
#include "shell/ui/ChartPrintout.h"
#include "shell/ui/clsEditCommands.h"
#include "shell/ui/dlgPageSetup.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <functional>

using namespace korrin;
using namespace korrin::test;

namespace {

// --- pages ---------------------------------------------------------------

TEST(ChartPrintoutTest, APictureGoesOnPagesRowsThenColumnsAtItsDrawnSize)
{
    // A page of 960 x 1920 device pixels at 192 dpi holds 480 x 960 board
    // pixels (a board pixel is 1/96 inch).
    const QSizeF page(960, 1920);
    struct Case {
        const char* name;
        QSize picture;
        QList<QRect> tiles;
    };
    // Tiles are cut at full page size and the last one takes the rest: a width of 1000 gives 480 +
    // 480 + 40. In "both" the two tiles of the upper row come before the two of the lower one. A
    // picture of exactly one page must not get an empty second page.
    const Case cases[] = {
        {"fits", {300, 200}, {QRect(0, 0, 300, 200)}},
        {"exactly one page", {480, 960}, {QRect(0, 0, 480, 960)}},
        {"too wide", {1000, 100}, {QRect(0, 0, 480, 100), QRect(480, 0, 480, 100), QRect(960, 0, 40, 100)}},
        {"too high", {100, 1000}, {QRect(0, 0, 100, 960), QRect(0, 960, 100, 40)}},
        {"both",
         {500, 1000},
         {QRect(0, 0, 480, 960), QRect(480, 0, 20, 960), QRect(0, 960, 480, 40), QRect(480, 960, 20, 40)}},
        {"empty", {0, 0}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(chart_printout::PageTiles(c.picture, page, 192), c.tiles) << c.name;
    // A printable area smaller than a board pixel holds nothing.
    EXPECT_TRUE(chart_printout::PageTiles({100, 100}, QSizeF(1, 1), 192).isEmpty());
    // A resolution of 0 has no usable scale, so the answer is no tiles at all.
    EXPECT_TRUE(chart_printout::PageTiles({100, 100}, page, 0).isEmpty());
}

// A picture with a dark mark every 100 board pixels, so every page of it
// shows something.
chart_printout::ChartPicture markedPicture(const QSize& size)
{
    // The size is captured by value, so the drawing function does not depend on the caller's
    // variable.
    return chart_printout::ChartPicture::Drawn(size, [size](IBoard& board) {
        board.SetPenWidth(3);
        // For a width of 1500 the marks begin at x = 10, 110 and so on to 1410, each 60 board
        // pixels wide.
        for (int x = 0; x < size.width(); x += 100)
            for (int y = 0; y < size.height(); y += 100)
                board.Box(x + 10, y + 10, x + 70, y + 70);
        board.SetPenWidth(1);
    });
}

// The part `tile` of the picture as an image at the board's size.
QImage rendered(const chart_printout::ChartPicture& picture, const QRect& tile)
{
    QImage image(tile.size(), QImage::Format_RGB32);
    // A new QImage has undefined pixels. Without the white ground, counting dark pixels would
    // count leftovers.
    image.fill(Qt::white);
    QPainter painter(&image);
    picture.Paint(painter, tile);
    return image;
}

TEST(ChartPrintoutTest, PreviewAndPrintPaintTheSamePagesWithTheSameRoutine)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("pages.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(file);
    // A5 in landscape is 210 x 148 mm. The margins leave 190 x 128 mm, or about 718 x 484 board
    // pixels, so the picture of 1500 x 700 needs three columns and two rows.
    printer.setPageLayout(QPageLayout(QPageSize(QPageSize::A5), QPageLayout::Landscape, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
    const chart_printout::ChartPicture picture = markedPicture(QSize(1500, 700));
    // Measured from the printer in its own device pixels, after the layout is set, because the
    // layout decides the printable area.
    const QList<QRect> tiles = chart_printout::PageTiles(
        picture.size(), QSizeF(printer.width(), printer.height()), printer.resolution());
    ASSERT_GT(tiles.size(), 2);

    EXPECT_EQ(chart_printout::Print(printer, picture), tiles.size());
    EXPECT_EQ(PdfPageCount(file), tiles.size());
    // The marks are drawn as lines, not as a picture.
    EXPECT_EQ(PdfImageCount(file), 0);
    // Each page is also painted on its own, so a page that would come out blank is named by its
    // position.
    for (const QRect& tile : tiles)
        EXPECT_GT(DarkPixels(rendered(picture, tile)), 0) << tile.x() << "," << tile.y();

    QPrintPreviewWidget preview(&printer);
    // The preview asks for its pages through this signal, so it must be connected before
    // updatePreview. The handler calls the same Print as above, now with the preview's printer.
    QObject::connect(&preview, &QPrintPreviewWidget::paintRequested,
                     [&picture](QPrinter* target) { chart_printout::Print(*target, picture); });
    preview.updatePreview();
    EXPECT_EQ(preview.pageCount(), tiles.size());

    // Nothing to print prints no page.
    EXPECT_EQ(chart_printout::Print(printer, chart_printout::ChartPicture()), 0);
}

TEST(ChartPrintoutTest, APrinterThatCannotStartPrintsNoPage)
{
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    // The folder does not exist, so the PDF file cannot be created and painting cannot begin.
    // Print must report 0 pages and not the count of tiles.
    printer.setOutputFileName(QStringLiteral("/nonexistent-folder/for/pages.pdf"));
    EXPECT_EQ(chart_printout::Print(printer, markedPicture(QSize(200, 200))), 0);
}

// --- page setup -------------------------------------------------------------

TEST(PageSetupDialogTest, OKKeepsTheChosenLayoutAndRefusesMarginsThatLeaveNoRoom)
{
    // Catches the warning about the margins, which would otherwise wait for a user.
    PromptScope prompts;
    const QPageLayout start(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                            QPageLayout::Millimeter);
    int shown = 0;
    // Takes the place of the user: it runs when Edit shows the dialog, and Edit returns after it.
    // A fatal assertion in here leaves only the handler, not the test.
    DialogRunner::HandlerScope scope([&](QDialog& d) {
        ++shown;
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Page Setup"));
        auto* size = Child<QComboBox>(d, QStringLiteral("cboPaperSize"));
        ASSERT_NE(size, nullptr);
        EXPECT_EQ(size->currentText(), QPageSize::name(QPageSize::A4));
        Choose(d, QStringLiteral("cboPaperSize"), QPageSize::name(QPageSize::Letter));
        Click(d, QStringLiteral("optLandscape"));
        // 100 + 100 mm of margins leave nothing of a Letter sheet's 216 mm
        // height in landscape: refused with a warning, the dialog stays.
        Child<QDoubleSpinBox>(d, QStringLiteral("txtTop"))->setValue(100);
        Child<QDoubleSpinBox>(d, QStringLiteral("txtBottom"))->setValue(100);
        Click(d, QStringLiteral("cmdOK"));
        EXPECT_TRUE(d.isVisible());
        ASSERT_EQ(prompts->Records().size(), 1u);
        EXPECT_TRUE(prompts->Last().text.startsWith(QStringLiteral("The margins leave"))) << prompts->Last().text.toStdString();
        EXPECT_EQ(prompts->Last().icon, MsgIcon::Warning);
        // 20 + 25 mm leave 171 of the 216 mm, so this time OK closes the dialog.
        Child<QDoubleSpinBox>(d, QStringLiteral("txtTop"))->setValue(20);
        Child<QDoubleSpinBox>(d, QStringLiteral("txtBottom"))->setValue(25);
        Click(d, QStringLiteral("cmdOK"));
        EXPECT_FALSE(d.isVisible());
    });
    const std::optional<QPageLayout> chosen = dlgPageSetup::Edit(start);
    // Still one, because the refused OK kept the same dialog open and did not show a second one.
    EXPECT_EQ(shown, 1);
    ASSERT_TRUE(chosen.has_value());
    // Compares the dimensions, so a page size with another name but the same measures would pass.
    EXPECT_TRUE(chosen->pageSize().isEquivalentTo(QPageSize(QPageSize::Letter)));
    EXPECT_EQ(chosen->orientation(), QPageLayout::Landscape);
    // The order is left, top, right, bottom. The sides still have the 10 mm they started with.
    EXPECT_EQ(chosen->margins(QPageLayout::Millimeter), QMarginsF(10, 20, 10, 25));
}

TEST(PageSetupDialogTest, CancelKeepsTheLayoutItWasGiven)
{
    PromptScope prompts;
    DialogRunner::HandlerScope scope([](QDialog& d) {
        Click(d, QStringLiteral("optLandscape"));
        Click(d, QStringLiteral("cmdCancel"));
    });
    // An empty optional tells the caller to keep its layout, even though the orientation was
    // changed before Cancel.
    EXPECT_FALSE(dlgPageSetup::Edit(QPageLayout()).has_value());
    EXPECT_TRUE(prompts->Records().empty());
}

// --- cut, copy and paste ----------------------------------------------------

// What Cut, Copy and Paste can do.
struct State {
    bool cut;
    bool copy;
    bool paste;
    bool operator==(const State&) const = default;
};

// Lets the test framework print a State in words when a comparison fails.
std::ostream& operator<<(std::ostream& out, const State& s)
{
    return out << "cut " << s.cut << " copy " << s.copy << " paste " << s.paste;
}

// A window with one field of each kind; the focus is put in one of them.
class EditCommandsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto* column = new QVBoxLayout(&window);
        line = new QLineEdit(QStringLiteral("line text"), &window);
        readOnly = new QLineEdit(QStringLiteral("fixed text"), &window);
        readOnly->setReadOnly(true);
        password = new QLineEdit(QStringLiteral("secret"), &window);
        password->setEchoMode(QLineEdit::Password);
        text = new QTextEdit(&window);
        text->setPlainText(QStringLiteral("rich text"));
        plain = new QPlainTextEdit(QStringLiteral("plain text"), &window);
        combo = new QComboBox(&window);
        combo->setEditable(true);
        combo->addItem(QStringLiteral("combo text"));
        fixedCombo = new QComboBox(&window);
        fixedCombo->addItem(QStringLiteral("choice"));
        button = new QPushButton(QStringLiteral("Button"), &window);
        // The list type is spelled out because the fields are pointers to different classes, from
        // which no common type could be deduced.
        for (QWidget* w : std::initializer_list<QWidget*>{line, readOnly, password, text, plain, combo, fixedCombo, button})
            column->addWidget(w);
        window.show();
        window.activateWindow();
        // Widgets get the keyboard focus only in an active window, and every test here depends on
        // the focus.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        // Paste depends on the clipboard, so each test starts with a known text in it.
        QGuiApplication::clipboard()->setText(QStringLiteral("from the clipboard"));
    }

    void focus(QWidget* w)
    {
        w->setFocus();
        // A fatal assertion leaves only this helper, so the calling test goes on even if the focus
        // did not move.
        ASSERT_EQ(QApplication::focusWidget(), w);
    }

    State state() const { return {commands.CanCut(), commands.CanCopy(), commands.CanPaste()}; }

    // Owns the fields below as their parent, so the pointers are never deleted at the end of a
    // test. Declared before the commands, it is also destroyed after them.
    QWidget window;
    QLineEdit* line = nullptr;
    QLineEdit* readOnly = nullptr;
    QLineEdit* password = nullptr;
    QTextEdit* text = nullptr;
    QPlainTextEdit* plain = nullptr;
    QComboBox* combo = nullptr;
    QComboBox* fixedCombo = nullptr;
    QPushButton* button = nullptr;
    // Exists before any field gets the focus, so it can follow the focus from the start.
    clsEditCommands commands;
};

TEST_F(EditCommandsTest, WhatCanBeDoneFollowsTheFocusedFieldItsSelectionAndTheClipboard)
{
    struct Case {
        const char* name;
        QWidget* field;
        // Run after the focus has moved, so the selection is made in the field that the commands
        // are looking at.
        std::function<void()> select;
        State expected;
    };
    // A password can be pasted into but never copied or cut, and a read-only line can only be
    // copied from. An editable combo box counts through its line edit, while a fixed one and a
    // button offer nothing.
    const Case cases[] = {
        {"line, nothing selected", line, [&] { line->deselect(); }, {false, false, true}},
        {"line, text selected", line, [&] { line->selectAll(); }, {true, true, true}},
        {"read-only line, text selected", readOnly, [&] { readOnly->selectAll(); }, {false, true, false}},
        {"password, text selected", password, [&] { password->selectAll(); }, {false, false, true}},
        {"text box, text selected", text, [&] { text->selectAll(); }, {true, true, true}},
        {"plain text box, nothing selected", plain, [] {}, {false, false, true}},
        {"editable combo, text selected", combo, [&] { combo->lineEdit()->selectAll(); }, {true, true, true}},
        {"combo that is not editable", fixedCombo, [] {}, {false, false, false}},
        {"button", button, [] {}, {false, false, false}},
    };
    for (const Case& c : cases) {
        focus(c.field);
        c.select();
        EXPECT_EQ(state(), c.expected) << c.name;
    }

    // An empty clipboard leaves nothing to paste.
    focus(line);
    QGuiApplication::clipboard()->clear();
    EXPECT_FALSE(commands.CanPaste());
}

TEST_F(EditCommandsTest, TheCommandsActOnTheFocusedFieldAndTellWhenTheirStateChanges)
{
    // Starts on a widget without text, so that moving to the line is a real change of state that
    // must be signalled.
    focus(button);
    int changes = 0;
    QObject::connect(&commands, &clsEditCommands::StateChanged, [&] { ++changes; });
    focus(line);
    EXPECT_GT(changes, 0);
    EXPECT_EQ(commands.Field(), line);

    changes = 0;
    // Selecting alone turns cut and copy on, which must be signalled without any move of the
    // focus.
    line->setSelection(0, 4); // "line"
    EXPECT_GT(changes, 0);
    commands.Copy();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("line"));
    commands.Cut();
    EXPECT_EQ(line->text(), QStringLiteral(" text"));
    EXPECT_FALSE(commands.CanCut()); // the selection went with the text
    // Cut has put "line" on the clipboard again, so pasting it in front of " text" restores the
    // whole text.
    line->setCursorPosition(0);
    commands.Paste();
    EXPECT_EQ(line->text(), QStringLiteral("line text"));

    // The clipboard changing is told too.
    changes = 0;
    QGuiApplication::clipboard()->setText(QStringLiteral("new"));
    EXPECT_GT(changes, 0);

    // A combo box's field is its line edit.
    focus(combo);
    EXPECT_EQ(commands.Field(), combo->lineEdit());
    // With everything selected, the paste replaces "combo text" and does not insert into it.
    combo->lineEdit()->selectAll();
    commands.Paste();
    EXPECT_EQ(combo->currentText(), QStringLiteral("new"));

    // Commands that cannot act change nothing.
    focus(readOnly);
    // With text selected, a Cut that ignored the read-only state would show as missing text.
    readOnly->selectAll();
    commands.Cut();
    commands.Paste();
    EXPECT_EQ(readOnly->text(), QStringLiteral("fixed text"));
    focus(password);
    password->selectAll();
    commands.Copy();
    // Still the text set earlier in this test, so neither the refused cut nor the refused copy has
    // reached the clipboard.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("new"));

    // A field that goes away leaves no field behind.
    focus(text);
    // Kept only to compare the address after the field is deleted, and never dereferenced.
    const QWidget* gone = text;
    // Deleting a child takes it out of its parent, so the window will not delete it a second time.
    delete text;
    text = nullptr;
    // Not compared with null, because the focus may pass to another field when this one goes.
    EXPECT_NE(commands.Field(), gone);
    // Must not reach the deleted field through a stale pointer.
    commands.Paste();
}

} // namespace
