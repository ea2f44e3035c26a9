/*
 * Makes a condition of two sections, a synchronization on the object and a time comparison that
 * the user completes in a dialog. The dialog runs first, and the condition is built only after it
 * is confirmed, from the chart and cursor as they are then. A process-wide flag admits one such
 * call at a time.
 */
#include "utlTimedCondition.h"

#include "clsCondSectionEdit.h"

#include "application/IAppObject.h"
#include "core/WorkHolders.h"
#include "model/ElementKinds.h"
#include "model/clsCursor.h"
#include "model/repCondExpression.h"
#include "model/repCondSection.h"
#include "model/repCondition.h"
#include "model/repLSC.h"

#include <QPointer>

namespace korrin {

namespace {

utlTimedCondition::SectionAsker& sectionAsker()
{
    static utlTimedCondition::SectionAsker asker;
    return asker;
}

bool& waiting()
{
    static bool flag = false;
    return flag;
}

} // namespace

void utlTimedCondition::SetSectionAsker(SectionAsker asker)
{
    sectionAsker() = std::move(asker);
}

bool utlTimedCondition::Waiting()
{
    return waiting();
}

std::shared_ptr<repCondition> utlTimedCondition::CreateTimedCondition(const std::shared_ptr<IAppObject>& obj,
                                                                      repLSC& lsc)
{
    const SectionAsker asker = sectionAsker();
    // The flag is tested before anything is built: the user interface runs during the dialog, so
    // this function can be entered again from inside the call to asker below.
    if (!obj || !asker || waiting())
        return nullptr;

    auto sync = std::make_shared<repCondSection>();
    sync->SetSectionKind(repCondSection::kSynchronization);
    sync->SetAppObject(obj);
    auto time = std::make_shared<repCondSection>();
    time->SetSectionKind(repCondSection::kTime);
    time->SetOperator(repCondSection::kOpGreater);

    // A local is enough here, because asker returns only after the dialog has ended.
    clsCondSectionEdit edit;
    edit.Load(time, &lsc);
    // Turns null if the chart is destroyed during the dialog. lsc is a plain reference, so after
    // the wait it must not be used before this guard is tested.
    QPointer<repLSC> guard(&lsc);
    waiting() = true;
    bool confirmed = false;
    {
        // The condition goes into the chart once the dialog ends: nothing
        // replaces the work meanwhile.
        const WorkHolders::Registration holder = WorkHolders::Register(
            {QStringLiteral("the time constraint's dialog"), WorkHolders::kEverything,
             [] {
                 return QStringLiteral("A time constraint is being made ...\r\nFinish its dialog and then proceed !");
             },
             {}, {}});
        confirmed = asker(edit, lsc);
    }
    waiting() = false;
    if (!confirmed || !guard)
        return nullptr;

    // Placed where the cursor stands now: the chart may have changed while
    // the dialog was open.
    auto condition = std::make_shared<repCondition>();
    condition->SetRootLSC(&lsc);
    condition->SetSymbolic(true);
    // The ID is drawn after the dialog, so elements added to the chart in the meantime have
    // already taken theirs.
    condition->SetID(lsc.GetNewElemID());
    const int displayOrder = lsc.GetNextDisplayOrder();
    condition->SetDisplayOrder(displayOrder);
    condition->SetPosition(lsc.GetNextPosition(LSCKind::Condition));
    condition->SetTemperature(lsc.IsInPreChart(displayOrder) ? Temperature::Cold : Temperature::Hot);
    auto expression = std::make_shared<repCondExpression>();
    expression->AddSection(sync);
    expression->AddSection(time);
    condition->SetExpression(expression);
    condition->AddInstance(lsc.GetInstanceByAppObjID(obj->ID()));
    const auto cursor = lsc.Cursor();
    condition->SetForbidden(cursor && cursor->IsForbidden());
    condition->SetForbiddenLevel(1);
    condition->SetForbiddenScope(1);
    return condition;
}

} // namespace korrin
