#pragma once
// Names the GPX files use beyond the GPX 1.1 standard's own.

namespace kvo::routes {

// Namespace of the program's own "kvo:" extension elements. Files written
// before it was declared use the bare prefix "kvo:"; both are read.
inline constexpr const char* kKvoGpxNamespace = "urn:tidewisp:kvo:gpx-extensions:1";
inline constexpr const char* kGpxCreator = "Tidewisp - KVO - https://tidewisp.org";

}  // namespace kvo::routes
