/*
 * Connects the AI-apps view to the model: its apps go in, and the view's actions come back as
 * calls on the model.
 */
#include "ui/aiapps/AIAppsWindow.h"

#include "app/AppModel.h"

namespace halvorin {

// The base gets this lambda before `m_model` and `m_choice` exist, so it must not run during
// construction.
AIAppsWindow::AIAppsWindow(AppModel& model)
    : RootView({&model.platform().appearance, &model.platform().files}, [this] { return body(); })
    , m_model(model)
{
}

View AIAppsWindow::body()
{
    return AIAppsContent{
        .apps = m_model.aiApps(),
        .choice = m_choice,
        .review = [this](AlertID id) { m_model.openAlertInReport(id); },
        .reveal = [this](const MacText& path) { m_model.desktop().opener.reveal(path); },
        .openReport = [this] { m_model.openReport(); },
    };
}

} // namespace halvorin
