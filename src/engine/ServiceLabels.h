#pragma once

#include "store/Enumerations.h"

namespace halvorin {

/// The service's name as the user knows it: "Full Disk Access", "Input Monitoring", "Automation".
QString serviceLabel(TCCService service);

/// What a grant gives, to follow "Got" or "Lost": the service's name, or for Automation "control of" its target.
QString grantLabel(TCCService service, const QString& targetName);

} // namespace halvorin
