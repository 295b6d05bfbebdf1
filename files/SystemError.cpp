/*
 * Turns an errno into the cause that the file writing code puts in its messages. The number comes
 * in as an argument, so a caller must take errno before another system call overwrites it.
 */
#include "files/SystemError.h"

#include <cerrno>
#include <cstring>

QString SystemErrorText(int error)
{
    switch (error) {
    case ENOSPC:
        return QStringLiteral("ディスクの空き容量が足りません");
    case EDQUOT:
        return QStringLiteral("ディスクの使用量の上限（クォータ）を超えます");
    case EFBIG:
        return QStringLiteral("ファイルの大きさの上限を超えます（システムの制限）");
    case EACCES:
    // One text serves both, as either way the system refused the user permission.
    case EPERM:
        return QStringLiteral("アクセスが許可されていません");
    case EROFS:
        return QStringLiteral("読み取り専用の場所には書き込めません");
    case ENAMETOOLONG:
        return QStringLiteral("ファイル名またはパスが長すぎます");
    case EIO:
        return QStringLiteral("ディスクの読み書きでエラーが起きました（入出力エラー）");
    case ENOENT:
        return QStringLiteral("ファイルまたはフォルダーがありません");
    case ENOTDIR:
        return QStringLiteral("パスの途中にフォルダーではないものがあります");
    case EISDIR:
        return QStringLiteral("同じ名前のフォルダーがあります");
    case ELOOP:
        return QStringLiteral("シンボリックリンクが多すぎるか、循環しています");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("開いているファイルが多すぎます");
    case ENOMEM:
        return QStringLiteral("メモリーが足りません");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("ファイルが使用中です");
    case EEXIST:
        return QStringLiteral("同じ名前のファイルがすでにあります");
    case ENXIO:
    case ENODEV:
        return QStringLiteral("装置がありません");
    default:
        break;
    }
    // A glibc extension that gives the symbol, such as "EXDEV", and null for a number it does not
    // know; the bare number is shown then.
    const char *name = strerrorname_np(error);
    return name ? QStringLiteral("システムのエラー %1").arg(QString::fromLatin1(name))
                : QStringLiteral("システムのエラー（番号 %1）").arg(error);
}
