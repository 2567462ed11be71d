/*
 * Switches a day's claimed mark; a day without one is skipped.
 */
#include "economy/SingInItem.h"

#include "platform/scene/Node.h"

void SingInItem::SetClaimed(bool claimed) {
    if (mask) mask->SetActive(claimed);
}
