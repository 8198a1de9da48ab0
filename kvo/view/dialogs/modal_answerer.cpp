/*
 * Lets code answer a modal question in the user's place. An installed answerer takes precedence;
 * without one, the environment variable supplies a fixed answer, and with neither the caller gets
 * nullopt and must have the question shown. AskModalAnswerer also records the Shift state of the
 * answer it returns, and LastAnswerHeldShift reads that record.
 */
#include "kvo/view/dialogs/modal_answerer.h"

#include <cstdio>
#include <cstdlib>

namespace kvo::view {

namespace {

ModalAnswerer g_installed;
bool g_last_shift = false;

const ModalAnswerer* EnvAnswerer() {
    // The variable is read once, on the first call that gets here; later changes to it have no
    // effect. Text that names no answer falls back to a plain OK.
    static const ModalAnswerer from_env = []() -> ModalAnswerer {
        const char* v = std::getenv("KVO_TEST_ANSWER");
        if (!v || !*v) return nullptr;
        const ModalAnswer answer = ParseModalAnswer(v).value_or(ModalAnswer{});
        return [answer](ModalQuestion& q) {
            std::fprintf(stderr, "KVO %s \"%s\": %s\n", q.name.c_str(), q.caption.c_str(),
                         q.text.c_str());
            return answer;
        };
    }();
    return from_env ? &from_env : nullptr;
}

}  // namespace

std::optional<ModalAnswer> ParseModalAnswer(const std::string& text) {
    struct Named {
        const char* name;
        ModalAnswer answer;
    };
    static const Named kNamed[] = {
        {"ok", {kResultOk, false}},         {"cancel", {kResultCancel, false}},
        {"yes", {kResultYes, false}},       {"no", {kResultNo, false}},
        {"retry", {kResultRetry, false}},   {"abort", {kResultAbort, false}},
        {"ignore", {kResultIgnore, false}}, {"shift", {kResultOk, true}},
    };
    for (const Named& n : kNamed)
        if (text == n.name) return n.answer;
    char* end = nullptr;
    const long code = std::strtol(text.c_str(), &end, 10);
    // The end check rejects text such as "4x", and the lower bound rejects "-1", so
    // kResultShowWindow cannot come from parsed text.
    if (!text.empty() && end && *end == '\0' && code > 0 && code < 100000)
        return ModalAnswer{static_cast<int>(code), false};
    return std::nullopt;
}

void SetModalAnswerer(ModalAnswerer answerer) {
    g_installed = std::move(answerer);
}

const ModalAnswerer* ActiveModalAnswerer() {
    return g_installed ? &g_installed : EnvAnswerer();
}

std::optional<ModalAnswer> AskModalAnswerer(ModalQuestion& question) {
    const ModalAnswerer* answerer = ActiveModalAnswerer();
    if (!answerer) return std::nullopt;
    // A copy: the answerer may replace itself while it answers.
    const ModalAnswerer ask = *answerer;
    const ModalAnswer answer = ask(question);
    // Returning before the assignment keeps the Shift state of the previous real answer.
    if (answer.result == kResultShowWindow) return std::nullopt;
    g_last_shift = answer.shift;
    return answer;
}

bool LastAnswerHeldShift() {
    return g_last_shift;
}

}  // namespace kvo::view
