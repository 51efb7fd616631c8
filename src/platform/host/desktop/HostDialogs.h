#pragma once

#include "platform/Dialogs.h"
#include "platform/host/MacFolder.h"

#include <QObjectCleanupHandler>

class QDialog;

namespace halvorin {

/// Qt's standard dialogs. The save panel browses this machine, starting in the home folder that the Mac folder has,
/// since a file that is saved for the user must be where their other programs find it.
class HostDialogs final : public Dialogs {
public:
    explicit HostDialogs(MacFolder folder);

    void showAlert(const Alert& alert, std::function<void(int)> answered) override;
    void showSavePanel(const SavePanel& panel, std::function<void(const Destination&)> chosen) override;

private:
    /// Takes the dialog over, and deletes it when it is answered.
    void present(QDialog* dialog);
    QString startFolder() const;

    MacFolder m_folder;
    QObjectCleanupHandler m_open;
};

} // namespace halvorin
