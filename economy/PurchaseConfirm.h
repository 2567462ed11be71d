#pragma once
// A weapon that costs more than a whole run can pay is asked about before the coins go, so a
// stray tap cannot spend a week of play. Cheaper weapons, and buying with too few coins (which
// opens the coin offer and spends nothing), go ahead without a question.

#include <cstdint>
#include <functional>

// True when buying weapon `price` with the coins the player has now needs a yes first.
bool PurchaseNeedsConfirm(int32_t price);
// Asks "Buy NAME for PRICE coins?"; `buy` runs only on yes.
void ConfirmPurchase(int32_t weaponId, int32_t price, std::function<void()> buy);
