/*
 * Appends kKvoVersion to the fixed prefix, giving "Tidewisp - v9.0.4".
 */
#include "kvo/view/model/app_title.h"

std::string KvoWindowTitle() {
    return std::string("Tidewisp - v") + kKvoVersion;
}
