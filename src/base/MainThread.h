/*
 * Asserts, where `Q_ASSERT` is active, that the caller runs on the application object's thread.
 */
#pragma once

#include <QCoreApplication>
#include <QThread>

namespace halvorin {

inline void assertMainThread()
{
    Q_ASSERT(QThread::currentThread() == QCoreApplication::instance()->thread());
}

} // namespace halvorin
