// What the Symbol Table window lists and does, without the window: one row
// per variable of the specification's symbol table (all charts, or one
// chart), each remembering the variable's ID and chart ID; a click looks the
// variable up again; Apply renames and revalues; Purge deletes unused
// variables. Reading the table again costs what it lists: each chart is
// found once per read, not once per row.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

namespace korrin {

class repLSC;
class repVariable;

class clsSymbolTableList {
public:
    clsSymbolTableList();
    ~clsSymbolTableList();
    clsSymbolTableList(const clsSymbolTableList&) = delete;
    clsSymbolTableList& operator=(const clsSymbolTableList&) = delete;

    // The row text: chart (12, never cut), ID (4), name (cut or padded to
    // 8), value (12, never cut), type (13) and the flags "(c)" and "(b)".
    static QString FormatVariableRow(const repVariable& variable);

    // Only variables of this chart are listed; none lists all.
    void SetLSCFilter(const repLSC* chart);
    // Reads the table again; answers whether any row differs from what was
    // listed before (a row added, gone or reading otherwise). Rows that read
    // as before cost a comparison each, and no text is made.
    bool Refill();
    const QStringList& Rows() const { return m_rows; }
    // The rows as the window lists them: every column as wide as its widest
    // entry and at least as its width above, with a blank after each entry,
    // so the columns line up under their heads whatever the names' lengths.
    QStringList AlignedRows() const;
    // The column heads "LSC", "ID", "Name", "Value", "Type", "(c)(b)" at the
    // columns of AlignedRows.
    QString AlignedHeads() const;

    // The variable of a row (0-based), looked up again; none when its chart
    // or the variable can no longer be found.
    std::shared_ptr<repVariable> VariableAt(int row) const;
    // The row (0-based) that lists this very variable; -1 when none does.
    int RowOf(const repVariable& variable) const;

    // Names are limited to 8 characters ("Variable names are limited to 8
    // characters!"): false, nothing written. Otherwise writes, refills and
    // redraws play-in's chart.
    bool Apply(repVariable& variable, const QString& name, const QString& value);
    // Deletes the variables no element of the specification's charts uses.
    void Purge();

    // What a row was read from (clsSymbolTableList.cpp).
    struct RowSource;

private:
    QString m_filterID;
    bool m_filtered = false;
    QStringList m_rows;
    std::vector<QStringList> m_fields; // each row's columns, the name already cut
    std::vector<int> alignedWidths() const;
    struct Entry {
        int id;
        QString chartID;
    };
    std::vector<Entry> m_entries;
    std::vector<RowSource> m_sources;
    bool m_read = false;
};

} // namespace korrin
