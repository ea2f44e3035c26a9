/*
 * Takes the application model from the repository singleton on each call and fills the type box
 * from it, turning the model's types, numbered from 1, into the vector the other LoadTypes takes.
 */
#include "application/ui/ProgramModel.h"

#include "application/repApplication.h"
#include "application/ui/ctlTypeCombo.h"
#include "core/Singletons.h"
#include "model/repRepository.h"

namespace korrin {

namespace dialog_layout {

std::shared_ptr<repApplication> CurrentApplication()
{
    return Singletons::Get<repRepository>().Application();
}

} // namespace dialog_layout

void ctlTypeCombo::LoadTypes()
{
    const auto app = dialog_layout::CurrentApplication();
    std::vector<std::shared_ptr<repType>> types;
    // AppTypes() is the last valid number, so a model without types leaves the box empty.
    for (int i = 1; i <= app->AppTypes(); ++i)
        types.push_back(app->AppType(i));
    LoadTypes(std::move(types));
}

} // namespace korrin
