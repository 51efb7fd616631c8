#pragma once

#include <QString>

/// Parts of a path, from its text alone.
namespace halvorin::Paths {

/// "Mail.app" for "/Applications/Mail.app/".
inline QString lastComponent(const QString& path)
{
    QStringView rest = path;
    while (rest.endsWith(u'/'))
        rest.chop(1);
    return rest.sliced(rest.lastIndexOf(u'/') + 1).toString();
}

/// The last component without its last extension. A leading dot starts none.
inline QString stem(const QString& path)
{
    const QString name = lastComponent(path);
    const qsizetype dot = name.lastIndexOf(u'.');
    return dot > 0 ? name.first(dot) : name;
}

} // namespace halvorin::Paths
