#pragma once
// The signed-URL rule every content server applies, built in from deploy/signed-url.cfg (the
// file scripts/serve hands to nginx), so that cadence-cdn and the nginx edge cannot drift.

namespace cdn {

// Minutes a stamp may lie from the server's clock, either side.
inline constexpr int kWindowMinutes = CADENCE_STAMP_WINDOW_MINUTES;
// The zone every stamp is read in, minutes east of UTC.
inline constexpr int kStampZoneMinutes = CADENCE_STAMP_ZONE_MINUTES;

}  // namespace cdn
