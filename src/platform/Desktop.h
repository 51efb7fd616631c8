#pragma once

#include "platform/Dialogs.h"
#include "platform/KeyNames.h"
#include "platform/Lifecycle.h"
#include "platform/LoginItemService.h"
#include "platform/Opener.h"
#include "platform/Pasteboard.h"
#include "platform/SingleInstance.h"
#include "platform/Trash.h"
#include "platform/UpdateFramework.h"

namespace halvorin {

/// All that the application needs from the user's desktop session, beyond what watching needs. Like `Platform`, it owns
/// nothing and is copied freely.
struct Desktop {
    Lifecycle& lifecycle;
    SingleInstance& singleInstance;
    LoginItemService& loginItemService;
    UpdateFramework& updates;
    Trash& trash;

    Opener& opener;
    Pasteboard& pasteboard;
    Dialogs& dialogs;
    KeyNames& keyNames;
};

} // namespace halvorin
