#pragma once

#include "recovery/Recovery.h"

#include <QList>
#include <QString>

// Every word the coach is shown about the recovery file, in Japanese; the
// mechanism (Recovery.h) only says what happened.
namespace RecoveryText {

// One line of why the copy was not written.
[[nodiscard]] QString Fault(const RecoveryFault &fault);
// What keepingFailed() and keepingResumed() are shown as.
[[nodiscard]] QString Failed(const RecoveryFault &fault);
[[nodiscard]] QString Resumed();
// What the coach is told after `copy` is restored, when it is older than
// its run's latest change: how much older. Empty otherwise.
[[nodiscard]] QString OlderNote(const Recovery::Earlier &copy);
// The question for copies that do not read: each with the load's reason;
// Yes discards them.
[[nodiscard]] QString DamagedQuestion(const QList<Recovery::Damaged> &damaged);

} // namespace RecoveryText
