#pragma once
// Test helper: collects what the code under test writes to the Messages panel.

#include "testing/captured_messages.h"

namespace kvo::routes::testing {

using kvo::testing::CapturedMessages;

}  // namespace kvo::routes::testing
