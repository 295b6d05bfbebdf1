#include "commands/FileCommands.h"

#include "datafile/DataFile.h"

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

FileCommands::FileCommands(FrameStore &store, Dialogs &dialogs, Board board, QString startFolder)
    : store_(store), dialogs_(dialogs), board_(std::move(board)), startFolder_(std::move(startFolder))
{
}

// A save that was asked for and failed stops the new play, so the unsaved
// play is not lost; a cancelled save dialog does not.
void FileCommands::New()
{
    if (!dialogs_.AskYesNo(QStringLiteral("新規にデータを作成しますよろしいですか ?")))
        return;
    if (dialogs_.AskYesNo(QStringLiteral("現在のデータを保存しますか ?")) && Save() == SaveOutcome::Failed)
        return;
    if (board_.replacingPlay)
        board_.replacingPlay();
    store_.RenewFrames();
    store_.DataFileName = FrameStore::DefaultFileName;
    board_.showFileName();
    board_.makeFrame1Current();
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
    if (board_.replacingPlay)
        board_.replacingPlay();
    const QString previous = store_.DataFileName;
    store_.DataFileName = path;
    if (const QString why = ReadDataFile(store_); !why.isEmpty()) {
        store_.DataFileName = previous;
        dialogs_.ShowMessage(why);
        return;
    }
    board_.showFileName();
    board_.makeFrame1Current();
}

FileCommands::SaveOutcome FileCommands::Save()
{
    const std::optional<QString> chosen = dialogs_.SaveFileName(startFolder_, Filter);
    if (!chosen)
        return SaveOutcome::Cancelled;
    const QString previous = store_.DataFileName;
    store_.DataFileName = withTxtExtension(*chosen);
    if (const QString why = WriteDataFile(store_); !why.isEmpty()) {
        store_.DataFileName = previous;
        dialogs_.ShowMessage(why);
        return SaveOutcome::Failed;
    }
    board_.showFileName();
    return SaveOutcome::Saved;
}
