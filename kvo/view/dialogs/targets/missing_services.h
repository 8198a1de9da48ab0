#pragma once
// Services of other parts of the program that the targets forms and the
// warning reach: the Talking Pilot's targets switch, and those not built
// yet, each of which says so once per run (NotBuilt) and does nothing else.

namespace kvo::targets::missing {

// The Talking Pilot's targets channel: its switch turns the spoken target
// warnings on.
bool TargetsChannelEnabled();

}  // namespace kvo::targets::missing
