/*
 * Counts claims once per blocker: a repeated Hold changes nothing, so disable followed by destroy
 * releases once.
 */
#include "game/presentation/BlockerController.h"

engine::Event<bool> BlockerController::OnBlock;
int BlockerController::s_iClaims = 0;

void BlockerController::Hold(bool i_bHeld)
{
    if (m_bHolding == i_bHeld)
    {
        return;
    }
    m_bHolding = i_bHeld;
    s_iClaims += i_bHeld ? 1 : -1;
    OnBlock.Raise(i_bHeld);
}
