#pragma once

#include "dialogs/Dialogs.h"

#include <QPointer>
#include <QWidget>

// Qt's message boxes and file dialogs, modal to the owner window, but for
// the save dialog, which has no owner and leaves the board usable.
class QtDialogs : public Dialogs {
public:
    static inline const QString Caption = QStringLiteral("KORVANTE");

    void SetOwner(QWidget *owner) { owner_ = owner; }

    void ShowMessage(const QString &text) override;
    bool AskYesNo(const QString &text) override;
    std::optional<QString> OpenFileName(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> SaveFileName(const QString &folder, const QString &filter) override;
    std::optional<QStringList> OpenFileNames(const QString &title, const QString &folder, const QString &filter) override;
    std::optional<QString> FolderName(const QString &title, const QString &folder) override;

private:
    // Becomes null when the owner is deleted, so no dangling parent is passed on.
    QPointer<QWidget> owner_;
};
