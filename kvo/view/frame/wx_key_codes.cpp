#include "kvo/view/frame/wx_key_codes.h"

#include <wx/event.h>

#include "kvo/view/model/keys/key_codes.h"

namespace {

struct KeyPair {
    int vk;
    int wx;
};

// Keys whose codes differ; digits, letters and the space bar are the same.
constexpr KeyPair kKeys[] = {
    {kVkBack, WXK_BACK},
    {kVkTab, WXK_TAB},
    {kVkReturn, WXK_RETURN},
    {kVkReturn, WXK_NUMPAD_ENTER},
    {kVkEscape, WXK_ESCAPE},
    {kVkPageUp, WXK_PAGEUP},
    {kVkPageDown, WXK_PAGEDOWN},
    {kVkEnd, WXK_END},
    {kVkHome, WXK_HOME},
    {kVkLeft, WXK_LEFT},
    {kVkUp, WXK_UP},
    {kVkRight, WXK_RIGHT},
    {kVkDown, WXK_DOWN},
    {kVkInsert, WXK_INSERT},
    {kVkDelete, WXK_DELETE},
    // The numeric pad with Num Lock off; after the main keys, which the
    // accelerators are made of.
    {kVkPageUp, WXK_NUMPAD_PAGEUP},
    {kVkPageDown, WXK_NUMPAD_PAGEDOWN},
    {kVkEnd, WXK_NUMPAD_END},
    {kVkHome, WXK_NUMPAD_HOME},
    {kVkLeft, WXK_NUMPAD_LEFT},
    {kVkUp, WXK_NUMPAD_UP},
    {kVkRight, WXK_NUMPAD_RIGHT},
    {kVkDown, WXK_NUMPAD_DOWN},
    {kVkInsert, WXK_NUMPAD_INSERT},
    {kVkDelete, WXK_NUMPAD_DELETE},
    {kVkMultiply, WXK_NUMPAD_MULTIPLY},
    {kVkMultiply, WXK_MULTIPLY},
    {kVkAdd, WXK_NUMPAD_ADD},
    {kVkAdd, WXK_ADD},
    {kVkSubtract, WXK_NUMPAD_SUBTRACT},
    {kVkSubtract, WXK_SUBTRACT},
    {kVkSlash, '/'},
    // "+" and "-" of the main keyboard, as the toolkit reports the keys
    // with and without Shift on the common layouts.
    {kVkAdd, '+'},
    {kVkAdd, '='},
    {kVkSubtract, '-'},
    {kVkSubtract, '_'},
};

}  // namespace

int WxKeyOf(int vk) {
    if (vk >= kVkF1 && vk <= kVkF12) return WXK_F1 + (vk - kVkF1);
    for (const KeyPair& k : kKeys)
        if (k.vk == vk) return k.wx;
    if (vk == kVkSpace || (vk >= '0' && vk <= '9') || (vk >= 'A' && vk <= 'Z')) return vk;
    return 0;
}

int VirtualKeyOf(const wxKeyEvent& event) {
    const int code = event.GetKeyCode();
    if (code >= WXK_F1 && code <= WXK_F12) return kVkF1 + (code - WXK_F1);
    for (const KeyPair& k : kKeys)
        if (k.wx == code) return k.vk;
    if (code >= 'a' && code <= 'z') return code - 'a' + 'A';
    if (code == ' ' || (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z')) return code;
    return 0;
}
