#pragma once

namespace halvorin {

/// Qt leaves popups out of the application's windows as a screen reader finds them. After this call those that are
/// open are among them, but for those opened over a window, which are found inside it. It must come before the event
/// loop starts.
void makePopupsAccessible();

} // namespace halvorin
