/*
 * Turns each row of the block kind list into one pool registration.
 */
#include "gameplay/BlockKinds.h"

#include "gameplay/TrackMark.h"

void RegisterBlockKinds() {
    // Block templates carry a track mark.
    RegisterTrackMarkLoader();
// Base and Path go unused here because the Kind class already carries both.
#define CADENCE_REGISTER_BLOCK_KIND(Base, Kind, Path) RegisterEntityKind<Kind>(PoolType::Kind);
    CADENCE_BLOCK_KINDS(CADENCE_REGISTER_BLOCK_KIND)
#undef CADENCE_REGISTER_BLOCK_KIND
}
