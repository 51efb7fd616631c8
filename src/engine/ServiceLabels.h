#pragma once

#include "base/MacText.h"
#include "store/Enumerations.h"

namespace halvorin {

/// The service's name as the user knows it: "Full Disk Access", "Input Monitoring", "Automation".
QString serviceLabel(TCCService service);

/// What a grant gives, to follow "Got" or "Lost": the service's name, or for Automation "control of" its target.
QString grantLabel(TCCService service, const QString& targetName);
/// The same for a target that the Mac named.
MacText grantLabel(TCCService service, const MacText& targetName);

} // namespace halvorin
