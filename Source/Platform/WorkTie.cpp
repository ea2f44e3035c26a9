#include "WorkTie.h"

#include <QVariant>
#include <QWidget>

namespace korrin {

namespace {

// Kept on the window itself, so that it goes with the window.
const char* const kWorkTie = "korrinWorkTie";

} // namespace

void SetWorkTie(QWidget& window, WorkTie tie)
{
    window.setProperty(kWorkTie, static_cast<int>(tie));
}

WorkTie WorkTieOf(const QWidget& window)
{
    bool known = false;
    const int tie = window.property(kWorkTie).toInt(&known);
    if (!known || tie < static_cast<int>(WorkTie::EndsWithWork) || tie > static_cast<int>(WorkTie::FollowsWork))
        return WorkTie::EndsWithWork;
    return static_cast<WorkTie>(tie);
}

} // namespace korrin
