// A word-processor document in reading order, as the requirements document
// is built: paragraphs of styled runs (bold, underlined, a size in points),
// a footnote anchored after a run, headings of levels 1 to 3, the table of
// contents over those headings, page breaks and body lines. It holds text
// only; clsOdtWriter renders it as an OpenDocument text file.
#pragma once

#include <QString>

#include <vector>

namespace korrin {

class clsSpecDocument {
public:
    struct Run {
        QString text;
        bool bold = false;
        bool underline = false;
        int points = 0; // 0: the paragraph style's size
        // When not empty, a footnote with this text is anchored right
        // after the run (numbered automatically).
        QString footnote;
    };

    enum class BlockKind { Paragraph, Heading, TableOfContents, PageBreak };

    struct Block {
        BlockKind kind = BlockKind::Paragraph;
        int level = 0;        // of a heading, 1 to 3
        bool centred = false; // of a paragraph
        std::vector<Run> runs;
        // The heading's or paragraph's whole text.
        QString Text() const;
    };

    // A paragraph of runs; an empty list gives an empty paragraph.
    void AddParagraph(std::vector<Run> runs, bool centred = false);
    // A body line: one plain run, its leading blanks kept.
    void AddLine(const QString& text);
    // A heading of level 1 to 3 (a level outside is clamped).
    void AddHeading(int level, const QString& text);
    // The table of contents over the headings of levels 1 to 3; its
    // entries are the document's headings, in order.
    void AddTableOfContents();
    void AddPageBreak();

    const std::vector<Block>& Blocks() const { return m_blocks; }
    // The headings in reading order, as the table of contents lists them.
    std::vector<const Block*> Headings() const;

private:
    std::vector<Block> m_blocks;
};

} // namespace korrin
