#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

class QRawFont;

namespace halvorin::kit {

/// A copy of the OpenType font `file` under the name `family` and `style`, whose substitution table names each script
/// that its positioning table names, and substitutes nothing. Its checksums hold. Nothing when `file` is no single
/// font, or already has a substitution table or no positioning table.
///
/// Qt 6.4 refuses a face for a script that it shapes with OpenType (Arabic to Sinhala, Khmer, N'Ko) unless the face's
/// substitution table names the script, and then draws boxes; a face that only places marks, such as a Thaana face,
/// has no such table. No Qt version is known yet that also looks in the positioning table, which would make this copy
/// unneeded.
std::optional<QByteArray> withScriptsNamedForSubstitution(
    const QByteArray& file, const QString& family, const QString& style);

/// The advance that `font` gives `character` by its own metrics, in ems; nothing when it has no glyph for it.
std::optional<double> advanceInEms(const QRawFont& font, char32_t character);

} // namespace halvorin::kit
