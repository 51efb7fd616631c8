#pragma once

namespace halvorin {

/// Qt leaves popups out of the application's windows as a screen reader finds them. After this call an open one is
/// among them. It must come before the event loop starts.
void makePopupsAccessible();

} // namespace halvorin
