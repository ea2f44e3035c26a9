/*
 * Computes the header's order, row and label from the chart on every call, so they follow changes
 * to its elements with nothing to update. Without a chart it answers as for an empty one.
 */
#include "clsForbiddenHeader.h"

#include "ElementKinds.h"
#include "ILSCElement.h"
#include "repLSC.h"

namespace korrin {

repLSC* clsForbiddenHeader::LSC() const
{
    return m_LSC;
}

void clsForbiddenHeader::SetLSC(repLSC* chart)
{
    m_LSC = chart;
}

int clsForbiddenHeader::DisplayOrder() const
{
    if (!m_LSC || m_LSC->Elements() == 0)
        return 1;
    auto last = m_LSC->Element(m_LSC->Elements());
    return last ? last->DisplayOrder() + 1 : m_LSC->Elements() + 1;
}

int clsForbiddenHeader::Position() const
{
    if (!m_LSC || m_LSC->Elements() == 0)
        return 3;
    // The row follows the last element by 3: a last row of 7 puts the header on row 10, leaving
    // rows 8 and 9 between.
    auto last = m_LSC->Element(m_LSC->Elements());
    return last ? last->Position() + 3 : 3;
}

QString clsForbiddenHeader::Label() const
{
    if (m_LSC && m_LSC->Forbiddens() > 0)
        return QStringLiteral("Forbidden Elements");
    return QStringLiteral("No Forbidden Elements");
}

int clsForbiddenHeader::GrpKind() const
{
    return korrin::GrpKind::ForbiddenHeader;
}

bool clsForbiddenHeader::SupportMenuOption(int option) const
{
    return option == MenuOption::ShowHideForbiddenArea;
}

} // namespace korrin
