#pragma once

#include "ui/kit/core/View.h"

#include <QStringList>

namespace halvorin {

/// An icon that takes the size, weight and colour of text: `Symbol("chevron.right").size(9).bold()`. The names are
/// listed in Symbols.cmake; any other draws nothing.
View Symbol(const QString& name);

QStringList symbolNames();

} // namespace halvorin
