/*
 * Shows alerts and the save panel as Qt dialogs and hands the answers to callbacks, so the caller
 * goes on while a dialog is still open. Both methods build the dialog on the heap, connect their
 * own handler, and end in `present`, which takes over its lifetime and shows it.
 */
#include "platform/host/desktop/HostDialogs.h"

#include "platform/host/HostFiles.h"

#include <QFileDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QSettings>

namespace halvorin {

HostDialogs::HostDialogs(MacFolder folder)
    : m_folder(std::move(folder))
{
    // The save panel remembers its places in a file of Qt's, which would otherwise land in the real home folder.
    if (const auto preferences = m_folder.nativePath(m_folder.preferencesFolder()); preferences && m_folder.isSet())
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, *preferences);
}

void HostDialogs::showAlert(const Alert& alert, std::function<void(int)> answered)
{
    auto* box = new QMessageBox(QMessageBox::NoIcon, "Halvorin", alert.message);
    box->setInformativeText(alert.informativeText);
    // The box's own text format does not reach its second label.
    for (QLabel* label : box->findChildren<QLabel*>())
        label->setTextFormat(Qt::PlainText);
    if (auto* message = box->findChild<QLabel*>("qt_msgbox_label")) {
        QFont font = message->font();
        font.setBold(true);
        message->setFont(font);
    }

    QList<QPushButton*> buttons;
    // Qt takes a single '&' in a button's text for a shortcut mark, so "Q&A" is passed as "Q&&A".
    for (QString title : alert.buttons)
        buttons.append(box->addButton(title.replace('&', "&&"), QMessageBox::AcceptRole));
    // `first` and `last` need a list that is not empty, so an alert has to carry at least one
    // button.
    box->setDefaultButton(buttons.first());
    box->setEscapeButton(buttons.last());

    QObject::connect(box, &QDialog::finished, box, [box, buttons, answered = std::move(answered)] {
        // The index is -1 when none of these buttons was pressed. That counts as the last one: 1
        // of two buttons.
        const qsizetype pressed = buttons.indexOf(box->clickedButton());
        if (answered)
            answered(int(pressed < 0 ? buttons.size() - 1 : pressed));
    });
    present(box);
}

void HostDialogs::showSavePanel(const SavePanel& panel, std::function<void(const Destination&)> chosen)
{
    const QString filter = panel.extension.toUpper() + " (*." + panel.extension + ')';
    auto* dialog = new QFileDialog(nullptr, "Save", startFolder(), filter);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setDefaultSuffix(panel.extension);
    // A slash would be read as a folder: "May 1/2" becomes "May 1-2".
    dialog->selectFile(QString(panel.suggestedName).replace('/', '-'));

    QObject::connect(dialog, &QDialog::accepted, dialog, [this, dialog, chosen = std::move(chosen)] {
        const QString path = dialog->selectedFiles().value(0);
        // Nothing is written until the receiver calls this. It holds its own copy of the path, so
        // it still works once the dialog is deleted.
        const auto write = [path](const QByteArray& bytes) {
            // The user chose the place, and a folder or a file there that is a link stands for where it leads.
            HostFiles machine = HostFiles::ofThisMachine();
            return machine.writeAtomically(machine.resolvingLinks(path), bytes, 0644);
        };
        chosen({m_folder.macPath(path).value_or(path), write});
    });
    present(dialog);
}

QString HostDialogs::startFolder() const
{
    const HostFiles files(m_folder);
    const QString documents = files.home() + "/Documents";
    return files.nativePath(files.exists(MacText(documents)) ? documents : files.home());
}

void HostDialogs::present(QDialog* dialog)
{
    // The handler deletes the dialogs still open when this object goes, so none is left to call
    // back into it.
    m_open.add(dialog);
    // Deleted from the event loop, since the dialog is still emitting its signal here and other
    // handlers read from it.
    QObject::connect(dialog, &QDialog::finished, dialog, &QObject::deleteLater);
    dialog->setAttribute(Qt::WA_QuitOnClose, false);
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
    dialog->raise();
    dialog->activateWindow();
}

} // namespace halvorin
