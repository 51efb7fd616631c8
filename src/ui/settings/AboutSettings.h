#pragma once

#include "base/Observed.h"
#include "ui/kit/core/View.h"

namespace halvorin {

class AppModel;

/// The tab for the version and updates, diagnostics, feedback, acknowledgements and uninstalling.
class AboutSettings {
public:
    explicit AboutSettings(AppModel& model)
        : m_model(model)
    {
    }

    View body();

private:
    View updatesRow();
    View supportSection();
    View uninstallSection();
    View uninstallDialog();
    View licences();

    AppModel& m_model;
    Observed<bool> m_confirmUninstall;
    Observed<bool> m_copied;
    Observed<bool> m_showLicences;
};

} // namespace halvorin
