#pragma once
// The toolkit's key codes and the virtual keys of the key tables
// (kvo/view/model/keys/key_codes.h), both ways.

class wxKeyEvent;

// The toolkit's key code of a virtual key (0 for none).
int WxKeyOf(int virtual_key);
// The virtual key of a key event (0 for a key the tables do not know).
int VirtualKeyOf(const wxKeyEvent& event);
