// Reading and applying the program's window colours.

#include "kvo/core/util/system_colours.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "kvo/core/util/utils.h"
#include "platform/profile/profile_store.h"

namespace {

constexpr const char* kColoursSection = "Control Panel\\Colors";

// Colour arrays are indexed by the position in this table, not by the element number, so moving a
// row changes which element a stored colour belongs to.
constexpr std::array<SystemColourElement, kSystemColourCount> kElements{{
    {0, "Scrollbar"},
    {1, "Background"},
    {2, "ActiveTitle"},
    {3, "InactiveTitle"},
    {4, "Menu"},
    {5, "Window"},
    {6, "WindowFrame"},
    {7, "MenuText"},
    {8, "WindowText"},
    {9, "TitleText"},
    {10, "ActiveBorder"},
    {11, "InactiveBorder"},
    {12, "AppWorkspace"},
    {13, "Hilight"},
    {14, "HilightText"},
    {15, "ButtonFace"},
    {16, "ButtonShadow"},
    {17, "GrayText"},
    {18, "ButtonText"},
    {19, "InactiveTitleText"},
    {20, "ButtonHilight"},
    {21, "ButtonDkShadow"},
    {22, "ButtonLight"},
    {23, "InfoText"},
    {24, "InfoWindow"},
    {27, "GradientActiveTitle"},
    {28, "GradientInactiveTitle"},
    {26, "HotTrackingColor"},
    {29, "MenuHilight"},
    {30, "MenuBar"},
}};

// Not owned: whoever sets it keeps it alive until it is replaced or set to nullptr.
WindowColours* g_windows = nullptr;
std::array<uint32_t, kSystemColourCount> g_applied{};
bool g_anyApplied = false;

// Red in the low byte; only the low byte of each number counts.
uint32_t Rgb(long r, long g, long b) {
    // 255, 128, 0 gives 0x0080FF; a number of 300 counts as 44.
    return static_cast<uint32_t>((r & 0xff) | ((g & 0xff) << 8) | ((b & 0xff) << 16));
}

}  // namespace

const std::array<SystemColourElement, kSystemColourCount>& SystemColourElements() {
    return kElements;
}

// Colours applied earlier are not passed on to the new layer; it gets them at the next
// ApplySystemColours.
void SetWindowColours(WindowColours* windows) {
    g_windows = windows;
}

const std::array<uint32_t, kSystemColourCount>& AppliedWindowColours() {
    return g_applied;
}

// Tells colours applied as black from the zeros g_applied starts with.
bool WindowColoursApplied() {
    return g_anyApplied;
}

// The profile section wins over the toolkit, and the two are never mixed. Entries without a usable
// colour keep what the caller put there, so the array should be filled with defaults first. Gives
// 0 when there is no array or no source, and 1 otherwise, even if no entry was changed.
int CUtils::ReadSystemColours(uint32_t* colours, int count) {
    if (!colours) return 0;
    const int n = std::min(std::max(count, 0), kSystemColourCount);
    const kvo::profile::ProfileStore& profile = kvo::profile::AppProfile();
    // A section without values is as good as none.
    if (!profile.ValueNames(kColoursSection).empty()) {
        for (int i = 0; i < n; ++i) {
            const auto text = profile.Find(kColoursSection, kElements[size_t(i)].value);
            long r, g, b;
            // Three numbers are needed, as in "255 128 0"; what follows them is ignored.
            if (text && text->size() < 64 &&
                std::sscanf(text->c_str(), "%ld %ld %ld", &r, &g, &b) == 3)
                colours[i] = Rgb(r, g, b);
        }
        return 1;
    }
    if (!g_windows) return 0;
    for (int i = 0; i < n; ++i) {
        uint32_t c;
        if (g_windows->ToolkitColour(kElements[size_t(i)].element, &c)) colours[i] = c;
    }
    return 1;
}

int CUtils::ApplySystemColours(const uint32_t* colours) {
    if (!colours) return 1;
    // Reads kSystemColourCount entries whatever the caller has, so a shorter array must not be
    // passed.
    std::copy(colours, colours + kSystemColourCount, g_applied.begin());
    g_anyApplied = true;
    if (g_windows) g_windows->Apply(g_applied);
    return 1;
}
