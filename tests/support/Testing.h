#pragma once

// What every test file includes: GoogleTest, and readable failure messages for our values.

#include "base/Date.h"
#include "base/MacText.h"
#include "support/RawText.h"

#include <QByteArray>
#include <QString>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <ostream>

inline std::ostream& operator<<(std::ostream& stream, const QString& text)
{
    return stream << text.toStdString();
}

inline void PrintTo(const QString& text, std::ostream* stream)
{
    *stream << '"' << text << '"';
}

inline void PrintTo(const QByteArray& bytes, std::ostream* stream)
{
    *stream << ::testing::PrintToString(bytes.toStdString());
}

namespace halvorin {

/// A test compares what the Mac said with what it wrote.
inline bool operator==(const MacText& text, const char* expected)
{
    return testing::raw(text) == QString::fromUtf8(expected);
}

inline void PrintTo(const MacText& text, std::ostream* stream)
{
    *stream << "MacText(\"" << testing::raw(text) << "\")";
}

inline void PrintTo(Date date, std::ostream* stream)
{
    *stream << date.storedText();
}

} // namespace halvorin

/// Tests live in this namespace, where our names and the usual matchers need no prefix.
namespace halvorin::testing {

using ::testing::Contains;
using ::testing::Each;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::Field;
using ::testing::IsEmpty;
using ::testing::Not;
using ::testing::Optional;
using ::testing::SizeIs;
using ::testing::UnorderedElementsAre;

/// utc("2026-03-02 14:05"); seconds and milliseconds may follow.
inline Date utc(const QString& text)
{
    return Date::fromStoredText(text + QString("0000-00-00 00:00:00.000").mid(text.size())).value();
}

/// One member of every element: pluck(apps, &AppRecord::name).
template <typename Range, typename Projection>
auto pluck(const Range& range, Projection projection)
{
    std::vector<std::remove_cvref_t<std::invoke_result_t<Projection, decltype(*std::begin(range))>>> values;
    for (const auto& element : range)
        values.push_back(std::invoke(projection, element));
    return values;
}

} // namespace halvorin::testing
