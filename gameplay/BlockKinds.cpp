/*
 * Expands the kind list into one pool registration per block class.
 */
#include "gameplay/BlockKinds.h"

void RegisterBlockKinds() {
#define CADENCE_REGISTER_BLOCK_KIND(Base, Kind, Path) RegisterEntityKind<Kind>(PoolType::Kind);
    CADENCE_BLOCK_KINDS(CADENCE_REGISTER_BLOCK_KIND)
#undef CADENCE_REGISTER_BLOCK_KIND
}
