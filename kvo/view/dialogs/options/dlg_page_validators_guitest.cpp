// The options pages' number edits: what text each bound type takes.
#include <gtest/gtest.h>

#include <string>

#include "kvo/view/dialogs/options/dlg_page_validators.h"

namespace {

using kvo::options_ui::NumberValidator;

template <typename T>
struct Case {
    const char* text;
    bool taken;
    T value;
};

template <typename T>
void ExpectTaken(const Case<T>& c) {
    T value{};
    ASSERT_EQ(NumberValidator<T>::Parse(c.text, &value), c.taken) << '"' << c.text << '"';
    if (c.taken) {
        EXPECT_EQ(value, c.value) << '"' << c.text << '"';
    }
}

// A speed, heading, capacity or ring typed as "nan", "inf" or a number no
// float holds would reach the dead reckoning, the fuel totals and the
// profile as no number at all: the edit refuses it like any other non-number.
TEST(OptionsNumberEdits, TakeOnlyFiniteNumbersTheirTypeHolds) {
    for (const Case<float>& c : {Case<float>{"12.5", true, 12.5f},
                                 {" 5 ", true, 5.0f},
                                 {"-3", true, -3.0f},
                                 {"3e38", true, 3e38f},
                                 {"nan", false, 0.0f},
                                 {"NAN", false, 0.0f},
                                 {"inf", false, 0.0f},
                                 {"-Infinity", false, 0.0f},
                                 {"1e39", false, 0.0f},
                                 {"-1e39", false, 0.0f},
                                 {"", false, 0.0f},
                                 {"5 knots", false, 0.0f}})
        ExpectTaken(c);
    for (const Case<double>& c : {Case<double>{"-33.8", true, -33.8},
                                  {"1e300", true, 1e300},
                                  {"nan", false, 0.0},
                                  {"inf", false, 0.0}})
        ExpectTaken(c);
    for (const Case<int>& c : {Case<int>{"42", true, 42}, {"nan", false, 0}, {"inf", false, 0}})
        ExpectTaken(c);
    for (const Case<unsigned>& c :
         {Case<unsigned>{"50", true, 50u}, {"nan", false, 0u}, {"inf", false, 0u}})
        ExpectTaken(c);
}

}  // namespace
