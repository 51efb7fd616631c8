#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

using TextChanged = std::function<void(const QString&)>;

/// One line of editable text with no frame of its own, as wide as it is offered. It shows `text`, which its owner
/// keeps and changes in `onChange`; while that is empty it shows `prompt`, which is also its accessibility label.
View TextField(QString prompt, QString text, TextChanged onChange);

} // namespace halvorin
