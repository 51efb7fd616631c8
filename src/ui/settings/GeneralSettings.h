#pragma once

#include "ui/kit/core/View.h"

namespace halvorin {

class AppModel;

/// The tab for opening at login, the state of each source, and quitting.
class GeneralSettings {
public:
    explicit GeneralSettings(AppModel& model)
        : m_model(model)
    {
    }

    View body();

private:
    View loginSection();
    void readAgain();

    AppModel& m_model;
};

} // namespace halvorin
