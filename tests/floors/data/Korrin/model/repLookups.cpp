// Reaches managers through the service locator far more often than the
// model floor may.
#include "repThing.h"

namespace {
// Holds 25 separate lookups, one per statement and each naming a different type. What counts here
// is how often Singletons::Get is written, so folding the calls into a loop or helper, or keeping
// a reference, would lower that number.
void readAll()
{
    Singletons::Get<Manager1>().Read();
    Singletons::Get<Manager2>().Read();
    Singletons::Get<Manager3>().Read();
    Singletons::Get<Manager4>().Read();
    Singletons::Get<Manager5>().Read();
    Singletons::Get<Manager6>().Read();
    Singletons::Get<Manager7>().Read();
    Singletons::Get<Manager8>().Read();
    Singletons::Get<Manager9>().Read();
    Singletons::Get<Manager10>().Read();
    Singletons::Get<Manager11>().Read();
    Singletons::Get<Manager12>().Read();
    Singletons::Get<Manager13>().Read();
    Singletons::Get<Manager14>().Read();
    Singletons::Get<Manager15>().Read();
    Singletons::Get<Manager16>().Read();
    Singletons::Get<Manager17>().Read();
    Singletons::Get<Manager18>().Read();
    Singletons::Get<Manager19>().Read();
    Singletons::Get<Manager20>().Read();
    Singletons::Get<Manager21>().Read();
    Singletons::Get<Manager22>().Read();
    Singletons::Get<Manager23>().Read();
    Singletons::Get<Manager24>().Read();
    // The type numbers run from 1 without a gap, so this last one, 25, is also the count of
    // lookups.
    Singletons::Get<Manager25>().Read();
}
} // namespace
