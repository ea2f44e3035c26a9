#include "mgrSequenceMgr.h"

#include "IChartSeam.h"
#include "playout/mgrClockMgr.h"
#include "application/mgrGuiMgr.h"
#include "diagram/mgrObjectMapMgr.h"

namespace korrin {

mgrSequenceMgr::mgrSequenceMgr()
{
    // Subscribing creates the three managers; from then on their events
    // reach the recorder, which drops them until play-in recording exists.
    mgrGuiMgr& gui = Singletons::Get<mgrGuiMgr>();
    connect(&gui, &mgrGuiMgr::ObjectChanged, this, &mgrSequenceMgr::onEvent);
    connect(&gui, &mgrGuiMgr::ObjectClicked, this, &mgrSequenceMgr::onEvent);
    connect(&gui, &mgrGuiMgr::ObjectRightClicked, this, &mgrSequenceMgr::onEvent);
    mgrObjectMapMgr& map = Singletons::Get<mgrObjectMapMgr>();
    connect(&map, &mgrObjectMapMgr::ObjectClicked, this, &mgrSequenceMgr::onEvent);
    connect(&map, &mgrObjectMapMgr::ObjectRightClicked, this, &mgrSequenceMgr::onEvent);
    connect(&Singletons::Get<mgrClockMgr>(), &mgrClockMgr::ClockTicked, this, &mgrSequenceMgr::onEvent);
}

void mgrSequenceMgr::SetShowCursor(bool show)
{
    m_showCursor = show;
    if (m_currentLSC)
        m_currentLSC->NotifyLSCUpdated();
}

} // namespace korrin
