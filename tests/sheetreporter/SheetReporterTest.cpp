// SheetReporter: its report states against a recording spreadsheet
// application, and real reports written, closed and read back.
#include "CallText.h"
#include "ComponentLoader.h"
#include "IFunctionLib.h"
#include "ISpreadsheetApp.h"
#include "WorkbookReader.h"
#include "clsFuncs.h"

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <quazip.h>
#include <quazipfile.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

using namespace sheetreporter;

namespace {

// A spreadsheet application that records every call and fails the one
// named in `failAt` (the first time it comes).
struct Recording {
    // Calls stand in the order they came. Take moves them out, so a test compares only what
    // happened since its last look.
    std::vector<std::string> calls;
    // The name is matched as the beginning of a call text, so "open" also hits "open
    // missing.xlsx". An empty string means that no call fails.
    std::string failAt;
    // Keyed by row, then column. Take leaves this map alone, so a test can still look up a written
    // value after the report is closed.
    std::map<std::pair<int, int>, std::string> cells;

    // The call is recorded before it can fail, so a failed call is the last entry of the list.
    // Clearing failAt before the throw makes the failure happen once, and the clean-up calls that
    // follow, such as "quit", go through.
    void Call(const std::string& call)
    {
        calls.push_back(call);
        // With a start position of 0, rfind can match only at the very beginning, which makes this
        // a prefix test.
        if (!failAt.empty() && call.rfind(failAt, 0) == 0) {
            failAt.clear();
            throw SpreadsheetError("failed: " + call);
        }
    }
};

// Holds the log by reference, as the book and the application do, so the Recording must outlive
// all three.
class RecordingSheet : public IWorksheet {
public:
    explicit RecordingSheet(Recording& log)
        : m_log(log)
    {
    }
    void SetCell(int row, int col, const QString& value) override
    {
        // Logging comes first. If it throws, the map below stays unchanged, as a write that failed
        // should leave no cell. An empty value still leaves its separating blank, so the text is
        // "cell 1 1 " with a blank at the end.
        m_log.Call("cell " + std::to_string(row) + " " + std::to_string(col) + " " + value.toStdString());
        m_log.cells[{row, col}] = value.toStdString();
    }

private:
    Recording& m_log;
};

// Both ways to get a worksheet return the same sheet and differ only in the text they log, which
// is how the tests see which one was asked for.
class RecordingBook : public IWorkbook {
public:
    RecordingBook(Recording& log, QString name)
        : m_log(log)
        , m_sheet(log)
        , m_name(std::move(name))
    {
    }
    IWorksheet* FirstWorksheet() override
    {
        m_log.Call("first worksheet");
        return &m_sheet;
    }
    IWorksheet* ActiveSheet() override
    {
        m_log.Call("active sheet");
        return &m_sheet;
    }
    // Not logged, so the expected call lists need not say when or how often the name is read. It
    // is empty for an added workbook and the given file name for an opened one.
    QString FullName() const override { return m_name; }
    // Writes no file. The path is kept in the call text, which the tests then match against a
    // pattern.
    void SaveAs(const QString& path) override { m_log.Call("save " + path.toStdString()); }

private:
    Recording& m_log;
    RecordingSheet m_sheet;
    QString m_name;
};

// Owns the one workbook it hands out. Callers get a plain pointer that is valid until the next
// workbook is added or opened, or until Quit.
class RecordingApp : public ISpreadsheetApp {
public:
    explicit RecordingApp(Recording& log)
        : m_log(log)
    {
        // A "create" failure does not come from here: the factory in the fixture handles that name
        // first and clears it.
        m_log.Call("create");
    }
    void SetVisible(bool visible) override { m_log.Call(visible ? "visible" : "hidden"); }
    IWorkbook* AddWorkbook() override
    {
        m_log.Call("add workbook");
        m_book = std::make_unique<RecordingBook>(m_log, QString());
        return m_book.get();
    }
    IWorkbook* OpenWorkbook(const QString& fileName) override
    {
        m_log.Call("open " + fileName.toStdString());
        m_book = std::make_unique<RecordingBook>(m_log, fileName);
        return m_book.get();
    }
    void Quit() override
    {
        m_log.Call("quit");
        // The book goes with the application, so workbook and worksheet pointers dangle after Quit
        // and must be dropped by then.
        m_book.reset();
    }

private:
    Recording& m_log;
    std::unique_ptr<RecordingBook> m_book;
};

using Calls = std::vector<std::string>;

// The factory and the question whether a report is open are static in clsFuncs, so they outlast
// one test. SetUp and TearDown therefore have to leave the class idle and without this fixture's
// factory.
class SheetReporterStates : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The function captures this fixture, so it must be taken out again in TearDown before the
        // fixture is destroyed.
        clsFuncs::SetSpreadsheetFactory([this]() -> std::unique_ptr<ISpreadsheetApp> {
            // Throws before a RecordingApp exists, so neither "create" nor "quit" is logged. That
            // is why the "create" row of the failed starts expects an empty call list.
            if (log.failAt == "create") {
                log.failAt.clear();
                throw SpreadsheetError("cannot create");
            }
            return std::make_unique<RecordingApp>(log);
        });
    }
    void TearDown() override
    {
        // A failure that was set but never reached would otherwise strike the closing call below.
        // The report is closed while the log still exists, and the factory is removed last.
        log.failAt.clear();
        EXPECT_EQ(Apply("CloseCurReport", {}), "True");
        clsFuncs::SetSpreadsheetFactory({});
    }

    // One call as the program makes it: a failed call is "N/A".
    std::string Apply(const std::string& name, const std::vector<std::string>& params)
    {
        // Goes through the same text form of a call that the library parses, so the tests cover
        // the parsing of names and parameters too.
        std::string text = korrin::contract::WriteFunctionInfo(name, params);
        std::string result;
        // Keeping "N/A" apart from the returned text lets a test tell a failed call from one that
        // succeeded with an empty result.
        if (lib.ApplyFunction(text, result) != korrin::contract::Status::Ok)
            return "N/A";
        return result;
    }
    // The calls made since the last look.
    Calls Take()
    {
        // A moved-from vector is valid but its content is unspecified, so it is cleared explicitly
        // before new calls are added.
        Calls calls = std::move(log.calls);
        log.calls.clear();
        return calls;
    }

    Recording log;
    clsFuncs lib;
};

// Walks one report from idle to open and back, and checks after each step both the answer and the
// calls it caused.
TEST_F(SheetReporterStates, ANewReportIsFilledAndClosedInOrder)
{
    EXPECT_EQ(Apply("NewReport", {}), "True");
    EXPECT_EQ(Take(), (Calls{"create", "visible", "add workbook", "first worksheet"}));
    // While a report is open, both start functions answer "True" without touching the application.
    // Even the file name given to OpenReport is not opened.
    EXPECT_EQ(Apply("NewReport", {}), "True"); // one workbook only
    EXPECT_EQ(Apply("OpenReport", {"/tmp/x.xlsx"}), "True");
    EXPECT_TRUE(Take().empty());

    struct Case {
        std::vector<std::string> params;
        const char* result;
        Calls calls;
    };
    // Halves go to the even neighbour: 2.5 gives 2 and 3.5 gives 4. Rows and columns must fit 16
    // signed bits, -32768 to 32767, so 40000 and -32769 are refused with an empty result and no
    // call. A missing third argument is written like an empty one.
    const Case cases[] = {
        {{"2", "3", "42"}, "True", {"cell 2 3 42"}},
        {{"2.5", "1", "x"}, "True", {"cell 2 1 x"}}, // 2.5 rounds to 2
        {{"3.5", "1", "y"}, "True", {"cell 4 1 y"}},
        {{"a", "1", "x"}, "", {}},
        {{"1", "", "x"}, "", {}},
        {{"40000", "1", "x"}, "", {}},
        {{"1", "-32769", "x"}, "", {}},
        {{"", "", ""}, "True", {}}, // three empty arguments write nothing
        {{"1", "1", ""}, "True", {"cell 1 1 "}},
        {{"1", "2"}, "True", {"cell 1 2 "}},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Apply("AddData", c.params), c.result) << testing::PrintToString(c.params);
        EXPECT_EQ(Take(), c.calls) << testing::PrintToString(c.params);
    }

    EXPECT_EQ(Apply("CloseCurReport", {}), "True");
    // The loop has taken the cell calls already, so the save and the quit are left, in that order.
    const Calls calls = Take();
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[1], "quit");
    // The time stamp changes with each run, so only its shape is checked: eight digits, an
    // underscore and six digits. The group captures the folder for the comparison below.
    const QRegularExpression saved(QStringLiteral("^save (.*)/Report_\\d{8}_\\d{6}\\.xlsx$"));
    const QRegularExpressionMatch match = saved.match(QString::fromStdString(calls[0]));
    ASSERT_TRUE(match.hasMatch()) << calls[0];
    // Comparing QDir objects compares the folders they refer to, not the spelling of their paths.
    EXPECT_EQ(QDir(match.captured(1)), QDir::current());
    EXPECT_FALSE(clsFuncs::ReportOpen());

    // Idle again: nothing to write into, nothing to close.
    EXPECT_EQ(Apply("AddData", {"1", "1", "x"}), "");
    // Closing with nothing open counts as success and makes no call, which TearDown relies on
    // after tests that closed their report themselves.
    EXPECT_EQ(Apply("CloseCurReport", {}), "True");
    EXPECT_TRUE(Take().empty());
}

// Unlike a new report, an opened one writes into the sheet that is active in the workbook, and its
// saved name is built from the file's own folder and name.
TEST_F(SheetReporterStates, AnOpenedWorkbookIsSavedBesideItsFile)
{
    EXPECT_EQ(Apply("OpenReport", {"/data/runs/Book1.xlsx"}), "True");
    EXPECT_EQ(Take(), (Calls{"create", "visible", "open /data/runs/Book1.xlsx", "active sheet"}));
    EXPECT_EQ(Apply("AddData", {"1", "1", "v"}), "True");
    EXPECT_EQ(Apply("CloseCurReport", {}), "True");
    const Calls calls = Take();
    // The first of the three is the cell written since the last look, followed by the save and the
    // quit.
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^save /data/runs/Book1_\\d{8}_\\d{6}\\.xlsx$"))
                    .match(QString::fromStdString(calls[1]))
                    .hasMatch())
        << calls[1];
    EXPECT_EQ(calls[2], "quit");

    // Only the last suffix is cut, so "Old.report.xls" keeps "Old.report" as its base. The result
    // ends in .xlsx whatever the old suffix was.
    EXPECT_EQ(clsFuncs::SaveName("/a/b/Old.report.xls", "20260101_120000"), "/a/b/Old.report_20260101_120000.xlsx");
    EXPECT_EQ(clsFuncs::SaveName("", "20260101_120000"),
              QDir::current().filePath("Report_20260101_120000.xlsx").toStdString());
}

// Each row makes one step of the start fail. The expected calls end with "quit" wherever the
// application already existed, so a half-started one is not left running.
TEST_F(SheetReporterStates, AFailedStartDropsWhatItCreatedAndLeavesTheLibraryIdle)
{
    struct Case {
        const char* function;
        std::vector<std::string> params;
        const char* failAt;
        Calls calls;
    };
    const Case cases[] = {
        {"OpenReport", {"missing.xlsx"}, "open", {"create", "visible", "open missing.xlsx", "quit"}},
        {"OpenReport", {"chart.xlsx"}, "active sheet", {"create", "visible", "open chart.xlsx", "active sheet", "quit"}},
        {"NewReport", {}, "add workbook", {"create", "visible", "add workbook", "quit"}},
        {"NewReport", {}, "first worksheet", {"create", "visible", "add workbook", "first worksheet", "quit"}},
        {"NewReport", {}, "visible", {"create", "visible", "quit"}},
        {"NewReport", {}, "create", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        // Used up by the first call that matches, so the later start in the same round runs
        // without a failure.
        log.failAt = c.failAt;
        EXPECT_EQ(Apply(c.function, c.params), "False");
        EXPECT_EQ(Take(), c.calls);
        EXPECT_FALSE(clsFuncs::ReportOpen());
        // An empty result here shows that no worksheet pointer survived from the start that
        // failed.
        EXPECT_EQ(Apply("AddData", {"1", "1", "x"}), "");
        EXPECT_EQ(Apply("CloseCurReport", {}), "True");
        EXPECT_TRUE(Take().empty());
        // The next start really starts.
        EXPECT_EQ(Apply("NewReport", {}), "True");
        EXPECT_EQ(Take(), (Calls{"create", "visible", "add workbook", "first worksheet"}));
        EXPECT_EQ(Apply("AddData", {"1", "1", "x"}), "True");
        EXPECT_EQ(Apply("CloseCurReport", {}), "True");
        // Drops the cell, save and quit calls, so the comparison in the next round starts from an
        // empty list.
        Take();
    }
}

// The order matters in closing: quitting comes only after a save that worked. Otherwise the cells
// already written would be lost with the application.
TEST_F(SheetReporterStates, ASaveThatFailsKeepsTheReportOpen)
{
    EXPECT_EQ(Apply("NewReport", {}), "True");
    EXPECT_EQ(Apply("AddData", {"1", "1", "kept"}), "True");
    Take();
    // A prefix is needed here, because the full call text holds a path with a time stamp.
    log.failAt = "save";
    EXPECT_EQ(Apply("CloseCurReport", {}), "False");
    const Calls failed = Take();
    ASSERT_EQ(failed.size(), 1u); // no quit
    EXPECT_TRUE(clsFuncs::ReportOpen());
    EXPECT_EQ(Apply("AddData", {"2", "1", "more"}), "True");
    // Answers "True" because the old report is still open, and does not replace it with an empty
    // one.
    EXPECT_EQ(Apply("NewReport", {}), "True");
    Take();
    EXPECT_EQ(Apply("CloseCurReport", {}), "True");
    const Calls closed = Take();
    // The second attempt saves and quits as usual, since the failure was used up by the first.
    ASSERT_EQ(closed.size(), 2u);
    EXPECT_EQ(closed[1], "quit");
    EXPECT_EQ(log.cells.at({1, 1}), "kept");
}

// Function names are compared with their case and as a whole. An unknown name is still a call that
// succeeds, with "Not implemented" as its result, so Apply does not give "N/A" here.
TEST_F(SheetReporterStates, NamesAndCallTexts)
{
    EXPECT_EQ(Apply("newreport", {}), "Not implemented");
    EXPECT_EQ(Apply("Close", {}), "Not implemented");
    EXPECT_TRUE(Take().empty());
    // The closing tag of Function_Info is missing, so the text cannot be read as a call. The
    // status tells of the failure and the caller's result string is left as it was.
    std::string broken = "<Function_Info><Param1>1</Param1>";
    std::string result = "unchanged";
    EXPECT_EQ(lib.ApplyFunction(broken, result), korrin::contract::Status::Failed);
    EXPECT_EQ(result, "unchanged");
}

// The real application, through the plug-in as the program loads it.
class SheetReporterFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        // New reports are saved in the current folder, so the test moves into its temporary one
        // and remembers where to return.
        previous = QDir::currentPath();
        ASSERT_TRUE(QDir::setCurrent(folder.path()));
        QString error;
        lib = korrin::ComponentLoader::Create<IFunctionLib>("SheetReporter.clsFuncs", "", &error);
        ASSERT_TRUE(lib) << error.toStdString();
    }
    void TearDown() override
    {
        // The order matters: the report is closed while the temporary folder is still current, so
        // a file saved here lands in it. The library is released next, and the folder is left
        // before QTemporaryDir removes it. The check covers a SetUp that stopped before the
        // library was loaded.
        if (lib)
            Apply("CloseCurReport", {});
        lib.reset();
        QDir::setCurrent(previous);
    }
    std::string Apply(const std::string& name, const std::vector<std::string>& params)
    {
        std::string text = korrin::contract::WriteFunctionInfo(name, params);
        std::string result;
        if (!korrin::CallPlugin([&] { return lib->ApplyFunction(text, result); }))
            return "N/A";
        return result;
    }
    QStringList Reports(const QString& pattern) const
    {
        return QDir(folder.path()).entryList({pattern}, QDir::Files, QDir::Name);
    }

    QTemporaryDir folder;
    QString previous;
    std::shared_ptr<IFunctionLib> lib;
};

TEST_F(SheetReporterFiles, AReportIsWrittenClosedAndReadBack)
{
    ASSERT_EQ(Apply("NewReport", {}), "True");
    // Covers plain text, a whole number, a decimal number, letters outside ASCII with characters
    // that XML must escape, and a number of fifteen decimals. Each has to come back as exactly the
    // same text.
    const struct {
        const char* row;
        const char* col;
        const char* value;
    } writes[] = {{"1", "1", "Speed"}, {"1", "2", "Time"}, {"2", "1", "42"},
                  {"2", "2", "12.5"},  {"3", "3", "Größe & <mehr>"}, {"4", "1", "0.333333333333333"}};
    for (const auto& w : writes)
        ASSERT_EQ(Apply("AddData", {w.row, w.col, w.value}), "True") << w.value;
    // A refused write leaves the report open, and the cell must not show up in the expected map
    // below.
    ASSERT_EQ(Apply("AddData", {"0", "1", "x"}), ""); // there is no row 0
    ASSERT_EQ(Apply("CloseCurReport", {}), "True");
    const QStringList saved = Reports(QStringLiteral("Report_*.xlsx"));
    ASSERT_EQ(saved.size(), 1);
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^Report_\\d{8}_\\d{6}\\.xlsx$")).match(saved[0]).hasMatch());
    EXPECT_EQ(Reports(QStringLiteral(".report-*")).size(), 0); // no part left behind
    const QString path = QDir(folder.path()).filePath(saved[0]);
    const std::optional<CellMap> cells = ReadActiveSheetCells(path);
    ASSERT_TRUE(cells);
    // Keys are row first, then column, so {2, 1} is the cell A2.
    const CellMap expected = {{{1, 1}, "Speed"}, {{1, 2}, "Time"}, {{2, 1}, "42"},
                              {{2, 2}, "12.5"},  {{3, 3}, QStringLiteral("Größe & <mehr>")},
                              {{4, 1}, "0.333333333333333"}};
    EXPECT_EQ(*cells, expected);

    // Opened again, extended and closed: a new file beside it holds both.
    ASSERT_EQ(Apply("OpenReport", {path.toStdString()}), "True");
    ASSERT_EQ(Apply("AddData", {"5", "2", "added"}), "True");
    ASSERT_EQ(Apply("CloseCurReport", {}), "True");
    const QFileInfo original(path);
    // The underscore after the base name keeps the opened file itself out of the list, because its
    // base name is followed directly by ".xlsx".
    QStringList extended = Reports(original.completeBaseName() + QStringLiteral("_*.xlsx"));
    ASSERT_EQ(extended.size(), 1);
    const std::optional<CellMap> again = ReadActiveSheetCells(QDir(folder.path()).filePath(extended[0]));
    ASSERT_TRUE(again);
    // The new file must hold the cells that were read from the old one as well as the added one.
    CellMap both = expected;
    both[{5, 2}] = QStringLiteral("added");
    EXPECT_EQ(*again, both);
    EXPECT_EQ(*ReadActiveSheetCells(path), expected); // the opened file is untouched
}

TEST_F(SheetReporterFiles, AnExistingFileIsNeverOverwritten)
{
    // Files in the way for this second and the next.
    const QDateTime now = QDateTime::currentDateTime();
    QStringList blockers;
    // Makes three files, for the current second and the two after it, so that a report closed a
    // little later still meets a taken name.
    for (int s = 0; s <= 2; ++s) {
        const QString name = QStringLiteral("Report_%1.xlsx").arg(now.addSecs(s).toString("yyyyMMdd_hhmmss"));
        QFile file(QDir(folder.path()).filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("keep");
        blockers << file.fileName();
    }
    ASSERT_EQ(Apply("NewReport", {}), "True");
    ASSERT_EQ(Apply("AddData", {"1", "1", "new"}), "True");
    ASSERT_EQ(Apply("CloseCurReport", {}), "True");
    for (const QString& b : blockers) {
        QFile file(b);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), "keep");
    }
    // The three files in the way and the new report, which had to take another name or a later
    // stamp.
    EXPECT_EQ(Reports(QStringLiteral("Report_*.xlsx")).size(), 4);
}

TEST_F(SheetReporterFiles, AWorkbookThatCannotBeReadGivesFalseAndTheLibraryStaysIdle)
{
    QFile junk(QDir(folder.path()).filePath("junk.xlsx"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a workbook");
    // Closing flushes the text to disk, so that OpenReport finds the content and not an empty
    // file.
    junk.close();
    EXPECT_EQ(Apply("OpenReport", {junk.fileName().toStdString()}), "False");
    EXPECT_EQ(Apply("OpenReport", {"missing.xlsx"}), "False");
    EXPECT_EQ(Apply("AddData", {"1", "1", "x"}), "");
    // A start that works after two that failed shows that neither left a half-open report behind.
    // TearDown closes this one.
    EXPECT_EQ(Apply("NewReport", {}), "True");
    EXPECT_EQ(Apply("AddData", {"1", "1", "x"}), "True");
}

TEST(WorkbookReader, APartWithAnElementOfTooManyAttributesIsRefusedBeforeItIsParsed)
{
    QTemporaryDir folder;
    // A workbook of one sheet whose first cell carries `attributes`
    // attributes besides its own.
    const auto workbook = [&folder](int attributes) {
        // Each attribute gets its own name, x0="0", x1="1" and so on, because XML does not allow
        // the same attribute twice in one element.
        QString extra;
        for (int i = 0; i < attributes; ++i)
            extra += QStringLiteral(" x%1=\"%1\"").arg(i);
        // The least a reader needs to find a sheet: the workbook names rId1, the relationships
        // lead from rId1 to worksheets/sheet1.xml, taken relative to xl, and the sheet holds one
        // cell. The type "str" makes the cell's value plain text and not an index into a table of
        // shared strings.
        const std::pair<const char*, QString> parts[] = {
            {"xl/workbook.xml", "<workbook xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
                                "<sheets><sheet name=\"S\" sheetId=\"1\" r:id=\"rId1\"/></sheets></workbook>"},
            {"xl/_rels/workbook.xml.rels",
             "<Relationships><Relationship Id=\"rId1\" Type=\"http://x/worksheet\" Target=\"worksheets/sheet1.xml\"/>"
             "</Relationships>"},
            {"xl/worksheets/sheet1.xml",
             "<worksheet><sheetData><row r=\"1\"><c r=\"A1\" t=\"str\"" + extra + "><v>cell</v></c></row></sheetData>"
             "</worksheet>"},
        };
        // The count is part of the name, so the two workbooks of this test do not collide in the
        // folder.
        const QString path = folder.filePath(QStringLiteral("w%1.xlsx").arg(attributes));
        QuaZip zip(path);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the path.
        EXPECT_TRUE(zip.open(QuaZip::mdCreate));
        for (const auto& [name, text] : parts) {
            QuaZipFile file(&zip);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly, QuaZipNewInfo(QLatin1String(name))));
            file.write(text.toUtf8());
            file.close();
        }
        // Closing writes the archive's directory, without which the file could not be opened as a
        // zip.
        zip.close();
        return path;
    };
    // The cell's own two attributes and the rest up to the bound: read.
    const std::optional<CellMap> read = ReadActiveSheetCells(workbook(62));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->at(CellKey{1, 1}), QStringLiteral("cell"));
    QString error;
    // 63 more attributes and the cell's own r and t make 65, one over the bound of 64. With 62
    // above, the cell had exactly 64.
    EXPECT_FALSE(ReadActiveSheetCells(workbook(63), &error));
    // The message names the part, and the line is 1 because the sheet's text has no line breaks.
    EXPECT_EQ(error, QStringLiteral("xl/worksheets/sheet1.xml: line 1: the element <c> has more than 64 attributes"));
}

TEST(WorkbookReader, CellReferences)
{
    struct Case {
        const char* text;
        std::optional<CellKey> key;
    };
    // Column letters count in base 26 without a zero: AA is 26 + 1 = 27 and XFD is 24 * 676 + 6 *
    // 26 + 4 = 16384, the last column accepted. XFE would be 16385. Row 0, small letters, a
    // missing row or column, digits before letters and a sign are refused.
    const Case cases[] = {
        {"A1", CellKey{1, 1}},   {"C2", CellKey{2, 3}},  {"Z10", CellKey{10, 26}}, {"AA3", CellKey{3, 27}},
        {"XFD1", CellKey{1, 16384}}, {"XFE1", std::nullopt}, {"A0", std::nullopt},  {"1A", std::nullopt},
        {"a1", std::nullopt},    {"A", std::nullopt},    {"", std::nullopt},       {"A-1", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParseCellReference(QString::fromLatin1(c.text)), c.key) << c.text;
}

} // namespace
