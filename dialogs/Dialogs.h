#pragma once

#include <QString>
#include <QStringList>

#include <optional>

// The one way the program asks the user something. The window uses the Qt
// implementation (QtDialogs); tests use a scripted one that answers and
// records what was asked.
class Dialogs {
public:
    virtual ~Dialogs() = default;

    // A modal message with the single button OK.
    virtual void ShowMessage(const QString &text) = 0;
    // A modal question with Yes (the default) and No; true on Yes.
    virtual bool AskYesNo(const QString &text) = 0;
    // The chosen full path, or nothing when the user cancelled. The open
    // dialog accepts a name that does not exist; the save dialog asks
    // nothing about overwriting and adds no extension. `folder` may also
    // be a file's path, whose folder opens with its name offered.
    virtual std::optional<QString> OpenFileName(const QString &title, const QString &folder,
                                                const QString &filter) = 0;
    virtual std::optional<QString> SaveFileName(const QString &folder, const QString &filter) = 0;
    // Several existing files at once, in the order chosen; nothing when the
    // user cancelled or chose none.
    virtual std::optional<QStringList> OpenFileNames(const QString &title, const QString &folder,
                                                     const QString &filter) = 0;
    // An existing folder, starting in `folder`; nothing when the user
    // cancelled.
    virtual std::optional<QString> FolderName(const QString &title, const QString &folder) = 0;
};
