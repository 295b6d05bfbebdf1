/*
 * Turns the faults and copies that Recovery reports into Japanese messages. Failed wraps the line
 * that Fault makes for the failing step, and OlderNote formats its times and the gap between them
 * with the two helpers at the top. Nothing is kept between calls.
 */
#include "recovery/RecoveryText.h"

#include <QStringList>

namespace RecoveryText {

namespace {

QString when(const QDateTime &time)
{
    return time.toString(QStringLiteral("yyyy/MM/dd HH:mm:ss"));
}

QString duration(qint64 ms)
{
    // Cut to whole units, never rounded up, with the two largest shown: 3,725,000 ms is 3725 s,
    // given as 1 hour 2 minutes, the last 5 seconds dropped.
    const qint64 s = ms / 1000;
    if (s < 60)
        return QStringLiteral("%1 秒").arg(s);
    if (s < 3600)
        return QStringLiteral("%1 分 %2 秒").arg(s / 60).arg(s % 60);
    if (s < 86400)
        return QStringLiteral("%1 時間 %2 分").arg(s / 3600).arg(s % 3600 / 60);
    return QStringLiteral("%1 日 %2 時間").arg(s / 86400).arg(s % 86400 / 3600);
}

} // namespace

QString Fault(const RecoveryFault &fault)
{
    switch (fault.step) {
    case RecoveryFault::Step::Encode:
        // An encoding fault carries no path, so its cause stands alone.
        return fault.cause;
    case RecoveryFault::Step::MakeFolder:
        // Both values go in through one arg call, so a "%2" inside a folder name is not taken for
        // a placeholder.
        return QStringLiteral("フォルダー「%1」を作成できません（%2）").arg(fault.path, fault.cause);
    case RecoveryFault::Step::CreateLock:
        return QStringLiteral("「%1」を作成できません（%2）").arg(fault.path, fault.cause);
    case RecoveryFault::Step::NoFreeName:
        return QStringLiteral("フォルダー「%1」に控えの名前を決められません").arg(fault.path);
    case RecoveryFault::Step::Write:
        break;
    }
    // The writer's cause already says what failed: it is said once.
    return QStringLiteral("復元用の控え「%1」を保存できません。%2").arg(fault.path, fault.cause);
}

QString Failed(const RecoveryFault &fault)
{
    return QStringLiteral("作業中のプレーの控え（異常終了したときに復元するためのファイル）を保存できません。"
                          "このままでは、保存していない変更が異常終了で失われます。\n%1")
        .arg(Fault(fault));
}

QString Resumed()
{
    return QStringLiteral("作業中のプレーの控えを、再び保存できるようになりました。");
}

QString OlderNote(const Recovery::Earlier &copy)
{
    const std::optional<qint64> older = Recovery::OlderByMs(copy);
    // Empty too when either time is unknown, and for a gap under one second, which would read as 0
    // seconds.
    if (!older || *older < 1000)
        return {};
    return QStringLiteral("復元した控えは %1 の状態です。前回の作業の最後の変更（%2）より %3 古く、"
                          "それより後の変更は控えに書き込めなかったため含まれていません。")
        .arg(when(copy.holds), when(copy.lastChange), duration(*older));
}

QString DamagedQuestion(const QList<Recovery::Damaged> &damaged)
{
    QStringList whys;
    for (const Recovery::Damaged &d : damaged)
        whys << d.why;
    return QStringLiteral("前回の作業の控えのうち、次のものは壊れているため復元できません。\n\n%1\n\n"
                          "壊れている控えを削除しますか ?")
        .arg(whys.join(QStringLiteral("\n\n")));
}

} // namespace RecoveryText
