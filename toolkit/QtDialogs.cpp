#include "toolkit/QtDialogs.h"

#include <QDir>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>

namespace {

// File names are shown as they are: a name like "<b>x</b>.txt" is no markup.
int runMessage(QWidget *owner, const QString &text, QMessageBox::StandardButtons buttons)
{
    QMessageBox box(QMessageBox::NoIcon, QtDialogs::Caption, text, buttons, owner);
    box.setTextFormat(Qt::PlainText);
    if (buttons & QMessageBox::Yes)
        box.setDefaultButton(QMessageBox::Yes);
    return box.exec();
}

// Qt's own dialog, the same on every desktop: it accepts a name that does not
// exist when opening, and never asks about overwriting or adds an extension.
// Left to itself it would also close on a name in a folder that does not
// exist; this one says so and stays open.
class FileDialog : public QFileDialog {
    Q_OBJECT
public:
    using QFileDialog::QFileDialog;

    void accept() override
    {
        const QStringList chosen = selectedFiles();
        if (!chosen.isEmpty()) {
            const QFileInfo info(chosen.first());
            if (!info.isDir() && !info.absoluteDir().exists()) {
                runMessage(this, QStringLiteral("フォルダー「%1」がありません。").arg(QDir::toNativeSeparators(info.absolutePath())),
                           QMessageBox::Ok);
                return;
            }
        }
        QFileDialog::accept();
    }
};

std::optional<QString> runFileDialog(QWidget *owner, const QString &title, const QString &folder,
                                     const QString &filter, QFileDialog::AcceptMode mode)
{
    FileDialog dialog(owner, title, folder, filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setAcceptMode(mode);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (owner) {
        dialog.exec();
    } else {
        // No owner: the board stays usable while the name is chosen, and the
        // play is written as it is when the dialog closes. The dialog does not
        // keep the program running once the board is closed.
        dialog.setAttribute(Qt::WA_QuitOnClose, false);
        QEventLoop loop;
        QObject::connect(&dialog, &QDialog::finished, &loop, &QEventLoop::quit);
        dialog.show();
        loop.exec(QEventLoop::DialogExec);
    }
    if (dialog.result() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace

void QtDialogs::ShowMessage(const QString &text)
{
    runMessage(owner_, text, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString &text)
{
    return runMessage(owner_, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

std::optional<QString> QtDialogs::OpenFileName(const QString &title, const QString &folder, const QString &filter)
{
    return runFileDialog(owner_, title, folder, filter, QFileDialog::AcceptOpen);
}

std::optional<QString> QtDialogs::SaveFileName(const QString &folder, const QString &filter)
{
    return runFileDialog(nullptr, QString(), folder, filter, QFileDialog::AcceptSave);
}

#include "QtDialogs.moc"

std::optional<QStringList> QtDialogs::OpenFileNames(const QString &title, const QString &folder, const QString &filter)
{
    QFileDialog dialog(owner_, title, folder, filter);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles();
}

std::optional<QString> QtDialogs::FolderName(const QString &title, const QString &folder)
{
    QFileDialog dialog(owner_, title, folder);
    dialog.setObjectName(QStringLiteral("FileDialog"));
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::Directory);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}
