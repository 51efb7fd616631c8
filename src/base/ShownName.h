#pragma once

#include "base/MacText.h"

#include <QStringList>

#include <vector>

namespace halvorin {

/// A sentence that Halvorin wrote about an app, as it may be shown: "Notes got Camera" about "Notes" holds the name
/// "Notes", isolated, and the rest " got Camera".
struct NamedSentence {
    /// Empty when the sentence does not begin with the name.
    QString name;
    QString rest;

    QString text() const { return name + rest; }
    /// For plain text and notifications: the name is isolated only where its direction needs it.
    QString plainText() const;

    bool operator==(const NamedSentence&) const = default;
};

/// The form in which a name written by an app's maker reaches a person. Stored records keep the name as the Mac gave
/// it; everything that shows or writes one out makes its shown form here, and only here does a `MacText` become a
/// `QString` that may be shown. What each character is, is read from Unicode's own properties (ICU's), so that a
/// new character is known as soon as the library knows it. A name's forms are made once for each text and kept with
/// it, whatever thread asks first.
namespace ShownName {

/// Whether the name, once cleaned, has no character of its own to see: it is empty, or made only of blanks, marks
/// with nothing to sit on, fillers, blank braille, noncharacters and invisible format characters.
bool showsNothing(const MacText& name);

/// The one rule for a name that shows nothing: such a name counts as missing, and `fallback` (the bundle
/// identifier, the file name) stands for it.
MacText orFallback(const MacText& name, const MacText& fallback);

/// The name without what could disguise it or the text around it. Line breaks, runs of white space and Hangul
/// fillers become one space and its ends lose their blanks; unpaired surrogates become U+FFFD. Gone are control
/// characters, noncharacters, marks with no character before them to sit on, direction controls that the name does
/// not close itself (and closers that close nothing of its own), and what is drawn as nothing: ZWJ and ZWNJ stay only
/// between characters that they join into one emoji or into a script's joined or conjunct forms, a script's own
/// controls (the Mongolian vowel separator) only within a word of that script, variation selectors and emoji tags
/// only after what they modify.
/// A name that shows nothing, where no fallback stood in for it, is spelled out by its characters: "U+3164".
QString cleaned(const MacText& name);

/// Cleaned, between a first-strong isolate and its pop: a name in any direction cannot reorder the text around it.
/// Windows and paper show names so.
QString isolated(const MacText& name);

/// Cleaned, and isolated only when it holds a right-to-left letter, an Arabic digit or a direction control of its
/// own; "Notes" stays "Notes". Plain text and notifications show names so, where a reader searches for them.
QString plain(const MacText& name);

/// Each name shown so, for a list such as "Runs in Terminal and iTerm".
QStringList isolated(const std::vector<MacText>& names);
QStringList plain(const std::vector<MacText>& names);

/// A stored sentence about the app called `name`, as it may be shown. The name is found only where the sentence
/// begins with it and a space follows, as Halvorin writes it; a sentence that names it elsewhere or not at all is
/// shown without a name of its own. Either way the rest, which may hold other names, loses what a name would, save
/// that its spaces stay as they are.
NamedSentence sentence(const MacText& stored, const MacText& name);

/// A sentence that Halvorin makes of a name and what it says of it: "Notes" and " can now record your screen.".
NamedSentence withName(const MacText& name, const QString& rest);

/// A stored text that holds no name of its own at its start, such as an alert's detail, as it may be shown: it
/// loses what a name would, save that its spaces stay as they are.
QString text(const MacText& stored);

} // namespace ShownName

} // namespace halvorin
