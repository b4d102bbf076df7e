#pragma once
// The self-checks of a build. The build the tests and the tools run on (ORVEX_CHECKED) and every
// debug build check themselves as they run: a record view used after the arena shifted, and the
// record invariants at the end of every window event. A failed check names what it found and
// stops the program there, where the fault happened rather than where it shows. The program
// as it ships and the benchmarks carry none of it.

#include <string_view>

namespace orvex {

#if defined(ORVEX_CHECKED) || !defined(NDEBUG)
inline constexpr bool kSelfChecks = true;
#else
inline constexpr bool kSelfChecks = false;
#endif

// What the program is doing, for the report of a failed check: the replay names the script
// line it runs. Empty by default.
void SetSelfCheckContext(std::string_view context);

// Writes "orvex: self-check failed: ", the context if any, and `what` to the standard error,
// and aborts.
[[noreturn]] void FailSelfCheck(std::string_view what);

} // namespace orvex
