#include "repSubChartEnd.h"

#include "ElementKinds.h"
#include "repInstance.h"
#include "repLSC.h"
#include "repSubLSC.h"

namespace korrin {

int repSubChartEnd::Kind() const
{
    return LSCKind::SubChartEnd;
}

void repSubChartEnd::AddElemLocations()
{
    auto construct = OwnerSubLSC();
    if (!construct || construct->Kind() == LSCKind::PreChart)
        return;
    auto self = shared_from_this();
    for (int i = 1; i <= construct->Participants(); ++i) {
        if (auto instance = construct->Participant(i))
            instance->AddLocation(self);
    }
}

void repSubChartEnd::RemoveElemLocations()
{
    auto construct = OwnerSubLSC();
    if (!construct)
        return;
    for (int i = 1; i <= construct->Participants(); ++i) {
        if (auto instance = construct->Participant(i))
            instance->DeleteLocation(*this);
    }
}

int repSubChartEnd::Instances() const
{
    auto construct = OwnerSubLSC();
    return construct ? construct->Participants() : 0;
}

std::shared_ptr<repInstance> repSubChartEnd::Instance(int index) const
{
    auto construct = OwnerSubLSC();
    return construct ? construct->Participant(index) : nullptr;
}

std::shared_ptr<ILSCElement> repSubChartEnd::Clone(repLSC& target) const
{
    auto copy = std::make_shared<repSubChartEnd>();
    copy->m_ID = m_ID;
    copy->m_DisplayOrder = m_DisplayOrder;
    copy->m_Position = m_Position;
    if (auto construct = OwnerSubLSC()) {
        if (auto targetConstruct = target.GetSubLSCByID(construct->ID())) {
            copy->m_OwnerSubLSC = targetConstruct;
            targetConstruct->SetChartEnd(copy);
        }
    }
    return copy;
}

int repSubChartEnd::GrpKind() const
{
    return korrin::GrpKind::SubChartEnd;
}

bool repSubChartEnd::SupportMenuOption(int option) const
{
    return option == MenuOption::Delete;
}

} // namespace korrin
