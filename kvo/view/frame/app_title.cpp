#include "kvo/view/frame/app_title.h"

std::string KvoWindowTitle() {
    return std::string("Tidewisp - v") + kKvoVersion;
}
