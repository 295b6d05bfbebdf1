#pragma once

#include "dialogs/Dialogs.h"

#include <QStringList>

#include <deque>
#include <optional>

// Answers the program's questions from a script and records what was asked.
// A question beyond the script is still recorded, and answered No or
// cancelled, so a test can check `asked`.
class ScriptedDialogs : public Dialogs {
public:
    struct Asked {
        QString kind;   // "message", "yesno", "open", "save", "openmany", "folder"
        QString text;   // the message or question; the title for "open" and "folder"
        QString folder; // the starting folder of a file dialog
        QString filter;
    };

    std::deque<bool> yesNoAnswers;
    std::deque<std::optional<QString>> fileAnswers;   // also for FolderName
    std::deque<std::optional<QStringList>> filesAnswers;   // for OpenFileNames
    QList<Asked> asked;

    void ShowMessage(const QString &text) override { asked.append({"message", text, {}, {}}); }
    bool AskYesNo(const QString &text) override
    {
        asked.append({"yesno", text, {}, {}});
        if (yesNoAnswers.empty())
            return false;
        const bool answer = yesNoAnswers.front();
        yesNoAnswers.pop_front();
        return answer;
    }
    std::optional<QString> OpenFileName(const QString &title, const QString &folder, const QString &filter) override
    {
        asked.append({"open", title, folder, filter});
        return nextFile();
    }
    std::optional<QString> SaveFileName(const QString &folder, const QString &filter) override
    {
        asked.append({"save", {}, folder, filter});
        return nextFile();
    }

    std::optional<QStringList> OpenFileNames(const QString &title, const QString &folder, const QString &filter) override
    {
        asked.append({"openmany", title, folder, filter});
        std::optional<QStringList> answer;
        if (!filesAnswers.empty()) {
            answer = filesAnswers.front();
            filesAnswers.pop_front();
        }
        return answer;
    }

    std::optional<QString> FolderName(const QString &title, const QString &folder) override
    {
        asked.append({"folder", title, folder, {}});
        return nextFile();
    }

    QStringList kinds() const
    {
        QStringList result;
        for (const Asked &a : asked)
            result << a.kind;
        return result;
    }
    QStringList messages() const
    {
        QStringList result;
        for (const Asked &a : asked)
            if (a.kind == "message")
                result << a.text;
        return result;
    }

private:
    std::optional<QString> nextFile()
    {
        std::optional<QString> answer;
        if (!fileAnswers.empty()) {
            answer = fileAnswers.front();
            fileAnswers.pop_front();
        }
        return answer;
    }
};
