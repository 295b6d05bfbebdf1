/*
 * Builds one hidden notice in the board's side window and ties it to the recovery's two signals.
 * Each signal replaces the text and shows the notice, and the button hides it; both then call
 * Refit().
 */
#include "board/RecoveryNotices.h"

#include "recovery/Recovery.h"
#include "recovery/RecoveryText.h"
#include "toolkit/SideWindow.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

void SayRecoveryNotices(Recovery &recovery, QWidget *board)
{
    auto *notice = new QWidget;
    notice->setObjectName(QStringLiteral("RecoveryNotice"));
    auto *text = new QLabel(notice);
    text->setWordWrap(true);
    text->setFixedWidth(320);
    auto *close = new QPushButton(QStringLiteral("閉じる"), notice);
    auto *layout = new QHBoxLayout(notice);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(text);
    layout->addWidget(close, 0, Qt::AlignBottom);
    notice->hide();
    SideWindow &side = SideWindow::Of(board);
    side.Add(notice);
    const auto say = [notice, text, &side](const QString &message) {
        text->setText(message);
        notice->show();
        side.Refit();
    };
    QObject::connect(close, &QPushButton::clicked, notice, [notice, &side] {
        notice->hide();
        side.Refit();
    });
    // `notice` is the context of the connections, so they end when it is deleted. The captured
    // label is its child and lives no longer than that.
    QObject::connect(&recovery, &Recovery::keepingFailed, notice,
                     [say](const RecoveryFault &fault) { say(RecoveryText::Failed(fault)); });
    QObject::connect(&recovery, &Recovery::keepingResumed, notice, [say] { say(RecoveryText::Resumed()); });
}
