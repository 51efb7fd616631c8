/*
 * Lets QKeySequence write a shortcut in the platform's native text form.
 */
#include "platform/host/HostKeyNames.h"

#include <QKeySequence>

namespace halvorin {

QString HostKeyNames::shortcut(QKeyCombination keys) const
{
    return QKeySequence(keys).toString(QKeySequence::NativeText);
}

} // namespace halvorin
