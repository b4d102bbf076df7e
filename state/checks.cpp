/*
 * Keeps a context text and, when a check fails, prints it ahead of the fault and aborts.
 */
#include "state/checks.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace orvex {

namespace {

std::string context;

} // namespace

void SetSelfCheckContext(std::string_view now) { context = now; }

void FailSelfCheck(std::string_view what) {
    const std::string where = context.empty() ? std::string{} : context + ": ";
    // The precision limits the print, as a string_view need not end in a zero byte.
    std::fprintf(stderr, "orvex: self-check failed: %s%.*s\n", where.c_str(),
                 static_cast<int>(what.size()), what.data());
    std::abort();
}

} // namespace orvex
