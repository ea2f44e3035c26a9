/*
 * Builds a document as one flat list of blocks that grows only at its end, so the order of the Add
 * calls is the reading order. A finished block is moved into the list and no method here changes
 * it afterwards.
 */
#include "clsSpecDocument.h"

#include <algorithm>

namespace korrin {

QString clsSpecDocument::Block::Text() const
{
    QString text;
    for (const Run& run : runs)
        text += run.text;
    return text;
}

void clsSpecDocument::AddParagraph(std::vector<Run> runs, bool centred)
{
    Block block;
    block.centred = centred;
    block.runs = std::move(runs);
    m_blocks.push_back(std::move(block));
}

void clsSpecDocument::AddLine(const QString& text)
{
    Run run;
    run.text = text;
    AddParagraph({run});
}

void clsSpecDocument::AddHeading(int level, const QString& text)
{
    Block block;
    block.kind = BlockKind::Heading;
    // Level 0 is stored as 1 and level 5 as 3.
    block.level = std::clamp(level, 1, 3);
    Run run;
    run.text = text;
    block.runs.push_back(run);
    m_blocks.push_back(std::move(block));
}

void clsSpecDocument::AddTableOfContents()
{
    Block block;
    block.kind = BlockKind::TableOfContents;
    m_blocks.push_back(std::move(block));
}

void clsSpecDocument::AddPageBreak()
{
    Block block;
    block.kind = BlockKind::PageBreak;
    m_blocks.push_back(std::move(block));
}

std::vector<const clsSpecDocument::Block*> clsSpecDocument::Headings() const
{
    // The pointers aim into m_blocks, so a later Add call, which may move the blocks, can leave
    // them dangling.
    std::vector<const Block*> headings;
    for (const Block& block : m_blocks) {
        if (block.kind == BlockKind::Heading)
            headings.push_back(&block);
    }
    return headings;
}

} // namespace korrin
