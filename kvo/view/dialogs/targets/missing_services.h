#pragma once
// Services of other parts of the program that the targets forms and the
// warning reach and that are not built yet. Each says so once per run
// (NotBuilt) and does nothing else.

namespace kvo::targets::missing {

// The Talking Pilot's targets channel: its switch reads off until the
// Talking Pilot is built.
bool TargetsChannelEnabled();

}  // namespace kvo::targets::missing
