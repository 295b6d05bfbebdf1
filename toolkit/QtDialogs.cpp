#include "toolkit/QtDialogs.h"

#include <QFileDialog>
#include <QMessageBox>

void QtDialogs::ShowMessage(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, text, QMessageBox::Ok, owner_);
    box.exec();
}

bool QtDialogs::AskYesNo(const QString &text)
{
    QMessageBox box(QMessageBox::NoIcon, Caption, text, QMessageBox::Yes | QMessageBox::No, owner_);
    box.setDefaultButton(QMessageBox::Yes);
    return box.exec() == QMessageBox::Yes;
}

namespace {

// Qt's own dialog, the same on every desktop: it accepts a name that does not
// exist when opening, and never asks about overwriting or adds an extension.
std::optional<QString> runFileDialog(QWidget *owner, const QString &title, const QString &folder,
                                     const QString &filter, QFileDialog::AcceptMode mode)
{
    QFileDialog dialog(owner, title, folder, filter);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

std::optional<QString> QtDialogs::OpenFileName(const QString &title, const QString &folder, const QString &filter)
{
    return runFileDialog(owner_, title, folder, filter, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::SaveFileName(const QString &folder, const QString &filter)
{
    return runFileDialog(owner_, QString(), folder, filter, QFileDialog::AcceptSave);
}
