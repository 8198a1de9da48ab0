#pragma once
// The icons of "Find a Port or Service": the 40 port services (304 to 343,
// 303 + service, each in its family's colour with its letters) and the tide
// stations of the result list (230). Calling it again changes nothing.

void AddServiceIcons();
