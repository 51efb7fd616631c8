// A text module as an earlier build of Halvorin would have it: it names another version of the interface, and lays
// nothing, so that calling it would be a fault of the program that loads it.

#include "ui/kit/paper/UnseenText.h"

#include <cstdlib>

extern "C" Q_DECL_EXPORT std::uint32_t halvorinUnseenText()
{
    return halvorinUnseenTextVersion - 1;
}

extern "C" Q_DECL_EXPORT HalvorinUnseenResult halvorinLayUnseenText(const HalvorinUnseenRequest*)
{
    std::abort();
}

extern "C" Q_DECL_EXPORT void halvorinReleaseUnseenText(HalvorinUnseenResult*)
{
    std::abort();
}
