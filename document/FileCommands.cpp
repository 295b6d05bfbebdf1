#include "document/FileCommands.h"

#include "document/Play.h"
#include "recovery/RecoveryText.h"

#include <utility>

namespace {

const QString Filter = QStringLiteral("TEXT File(*.txt)");

// The extension test looks at the name without the spaces at its end (only
// spaces, not tabs), but what is kept is the name as the dialog gave it.
QString withTxtExtension(const QString &path)
{
    qsizetype last = path.size();
    while (last > 0 && path[last - 1] == u' ')
        --last;
    if (path.first(last).right(4).toLower() == QStringLiteral(".txt"))
        return path;
    return path + QStringLiteral(".txt");
}

} // namespace

FileCommands::FileCommands(Play &play, Dialogs &dialogs, QString startFolder)
    : play_(play), dialogs_(dialogs), startFolder_(std::move(startFolder))
{
}

// A save that was asked for and failed stops the new play, so the unsaved
// play is not lost, and so does a save dialog open already (it would write
// the new play); a cancelled save dialog does not.
void FileCommands::New()
{
    if (!dialogs_.AskYesNo(QStringLiteral("新規にデータを作成しますよろしいですか ?")))
        return;
    if (dialogs_.AskYesNo(QStringLiteral("現在のデータを保存しますか ?"))) {
        const SaveOutcome saved = Save();
        if (saved == SaveOutcome::Failed || saved == SaveOutcome::DialogOpen)
            return;
    }
    play_.New();
}

void FileCommands::Load()
{
    const std::optional<QString> chosen = dialogs_.OpenFileName(QStringLiteral("TXTファイルを選択"), startFolder_, Filter);
    if (!chosen) {
        dialogs_.ShowMessage(QStringLiteral("キャンセルされました"));
        return;
    }
    LoadFile(*chosen);
}

void FileCommands::LoadFile(const QString &path)
{
    if (const QString why = play_.Load(path); !why.isEmpty())
        dialogs_.ShowMessage(why);
}

FileCommands::SaveOutcome FileCommands::Save()
{
    if (dialogs_.RaiseSaveDialog())
        return SaveOutcome::DialogOpen;
    const std::optional<QString> chosen = dialogs_.SaveFileName(startFolder_, Filter);
    if (!chosen)
        return SaveOutcome::Cancelled;
    if (const QString why = play_.Save(withTxtExtension(*chosen)); !why.isEmpty()) {
        dialogs_.ShowMessage(why);
        return SaveOutcome::Failed;
    }
    return SaveOutcome::Saved;
}

void FileCommands::Restore()
{
    const Play::Restored restored = play_.Restore();
    if (!restored.damaged.isEmpty() && dialogs_.AskYesNo(RecoveryText::DamagedQuestion(restored.damaged)))
        for (const Recovery::Damaged &damaged : restored.damaged)
            Recovery::Remove(damaged.copy);
    if (restored.copy)
        if (const QString older = RecoveryText::OlderNote(*restored.copy); !older.isEmpty())
            dialogs_.ShowMessage(older);
}
