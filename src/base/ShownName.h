#pragma once

#include <QString>

namespace halvorin {

/// A sentence that Halvorin wrote about an app, as it may be shown: "Notes got Camera" about "Notes" holds the name
/// "Notes", isolated, and the rest " got Camera".
struct NamedSentence {
    /// Empty when the sentence does not begin with the name.
    QString name;
    QString rest;

    QString text() const { return name + rest; }

    bool operator==(const NamedSentence&) const = default;
};

/// The form in which a name written by an app's maker reaches a person. Stored records keep the name as the Mac gave
/// it; everything that shows or writes one out makes its shown form here.
namespace ShownName {

/// The name without what could disguise it or the text around it. Line breaks and runs of white space become one
/// space and its ends lose their blanks; unpaired surrogates become U+FFFD. Gone are control characters, direction
/// controls that the name does not close itself (and closers that close nothing of its own), and invisible format
/// characters: ZWJ and ZWNJ stay only between characters that they join, variation selectors and emoji tags only
/// after what they modify.
QString cleaned(const QString& name);

/// Cleaned, between a first-strong isolate and its pop: a name in any direction cannot reorder the text around it.
QString isolated(const QString& name);

/// A stored sentence about the app called `name`, as it may be shown. The name is found only where the sentence
/// begins with it and a space follows, as Halvorin writes it; a sentence that names it elsewhere or not at all is
/// shown without a name of its own. Either way the rest, which may hold other names, loses what a name would, save
/// that its spaces stay as they are.
NamedSentence sentence(const QString& stored, const QString& name);

/// A sentence that Halvorin makes of a name and what it says of it: "Notes" and " can now record your screen.".
NamedSentence withName(const QString& name, const QString& rest);

} // namespace ShownName

} // namespace halvorin
