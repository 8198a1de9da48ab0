// Read-back of the state for tests.

#include "chartlib/chart_state.h"

namespace kvo::chartlib {

std::vector<std::string> ChartFolders() {
    return State().chartFolders;
}
int Palette() {
    return State().palette;
}
int NightLevel() {
    return State().nightLevel;
}
int RegionWidth() {
    return State().regionWidth;
}
int RegionHeight() {
    return State().regionHeight;
}

}  // namespace kvo::chartlib
