#pragma once

#include "app/AppModel.h"
#include "app/MenuBarExtra.h"

namespace halvorin {

/// The running application: the model, and the mark in the menu bar from which everything starts. It has no main
/// window, so closing its last window does not end it. Needs a QApplication.
class HalvorinApp {
public:
    HalvorinApp(const Platform& platform, const Desktop& desktop, const Views& views);

private:
    AppModel m_model;
    MenuBarExtra m_menuBarExtra;
};

} // namespace halvorin
