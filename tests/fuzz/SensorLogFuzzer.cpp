/*
 * Feeds any bytes to the path from the log tool's output to sensor uses: bytes to lines, lines to
 * a listing, the listing to attributions. It aborts when an attribution lacks a bundle ID or name,
 * or when a use by a known app goes unseen.
 */
#include "base/Unicode.h"
#include "readers/LineBuffer.h"
#include "readers/SensorLogStream.h"
#include "readers/SessionTracker.h"

#include <cstdint>
#include <cstdlib>

namespace {

using namespace halvorin;

void require(bool condition)
{
    if (!condition)
        std::abort();
}

void checkEntries(const std::optional<QSet<Attribution>>& state)
{
    for (const Attribution& attribution : state.value_or(QSet<Attribution>()))
        require(!attribution.bundleID.isEmpty() && !attribution.name.isEmpty());
}

void readAsToolOutput(QByteArrayView bytes)
{
    LineBuffer whole;
    LineBuffer halves;
    std::vector<LineBuffer::Line> lines = halves.append(bytes.first(bytes.size() / 2));
    std::ranges::move(halves.append(bytes.sliced(bytes.size() / 2)), std::back_inserter(lines));
    // Output arrives in pieces, so where it is cut, even inside a character or a line, must not
    // change the lines.
    require(lines == whole.append(bytes));
    for (const LineBuffer::Line& line : lines)
        if (const auto listing = SensorLogStream::stateInLine(line, 501))
            checkEntries(SessionTracker::attributions(*listing));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArrayView bytes(data, qsizetype(size));
    readAsToolOutput(bytes);

    const QString prefix = SessionTracker::messagePrefix.toString();
    const QString text = Unicode::fromLossyUtf8(bytes);
    // The prefix takes the text past the first check, so that the listing's own parser gets to
    // read it.
    checkEntries(SessionTracker::attributions(prefix + text));

    // Whatever an app calls itself, its use of a sensor is seen when the Mac knows that name.
    const auto known = [&](const MacText& bundleID) {
        return bundleID == "x.y" ? std::vector<MacText>{MacText(text)} : std::vector<MacText>();
    };
    // The text may hold brackets, commas or a whole false entry; the lookup by bundle ID is what
    // tells where the name ends.
    const auto named = SessionTracker::attributions(prefix + "[[cam] " + text + " (x.y)]", known);
    require(named && !named->isEmpty());
    checkEntries(named);
    return 0;
}
