/*
 * Feeds any bytes to the property list parser and aborts when a list that parses gives out invalid
 * UTF-16 or more text than its limits allow.
 */
#include "base/PropertyList.h"

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Not copied, so that the sanitizer sees a read of even one byte past the end.
    const auto list =
        halvorin::PropertyList::parse(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    if (!list)
        return 0;
    for (const char* key : {"", "Label", "Program", "ProgramArguments", "Mixed", "Empty", "Schlüssel"}) {
        const QStringList texts = list->texts(key).value_or(QStringList()) << list->text(key).value_or("");
        qsizetype length = 0;
        for (const QString& text : texts) {
            length += text.size();
            if (!text.isValidUtf16())
                std::abort();
        }
        // The array may fill the limit; the single text appended to it gets the input's own size
        // as its allowance.
        if (length > halvorin::PropertyList::listLengthLimit + qsizetype(size))
            std::abort();
    }
    return 0;
}
