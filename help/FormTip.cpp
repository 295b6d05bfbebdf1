/*
 * Shows tips from a text file in a modal window, one at a time. Each ShowModal runs Form_Load,
 * which resets the controls, stops if the setting is 0, and otherwise has LoadTips read the file
 * and NextTip show a line. The tip list and the position in it outlive an opening, while the
 * label, the check box and the failure text start afresh. Toggling the check box writes the
 * setting at once, and trouble with it is reported through `dialogs_`, if there is one.
 */
#include "help/FormTip.h"

#include "dialogs/Dialogs.h"
#include "tips/TipsFile.h"
#include "settings/Settings.h"
#include "tips/TipsSetting.h"
#include "toolkit/Placed.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>

namespace {

const QString CrLf = QStringLiteral("\r\n");

// Why an existing tips file gave no tips, in the missing-file message's style.
QString readFailureText(const TipsFileResult &result, const QString &fileName)
{
    using Status = TipsFileResult::Status;
    QString reason;
    switch (result.status) {
    case Status::TooLarge:
        reason = QStringLiteral("ﾌｧｲﾙが大きすぎます (1 MB まで)。");
        break;
    case Status::NotCp932:
        // `badOffset` counts from 0 and the message from 1, so offset 0 is shown as byte 1.
        reason = QStringLiteral("先頭から %1 ﾊﾞｲﾄ目に Shift-JIS (ｺｰﾄﾞ ﾍﾟｰｼﾞ 932) ではない文字があります。")
                     .arg(result.badOffset + 1);
        break;
    // LoadTips does not ask for a text on Missing or Read, so from there this reason means
    // Unreadable.
    case Status::Unreadable:
    case Status::Missing:
    case Status::Read:
        reason = QStringLiteral("ﾌｧｲﾙを開けないか、読み取れませんでした。");
        break;
    }
    return QStringLiteral("ﾌｧｲﾙ ") + fileName + QStringLiteral(" を読み込めませんでした。 ") + CrLf + CrLf + reason;
}

} // namespace

FormTip::FormTip(QWidget *parent, const QString &tipsFile, Dialogs *dialogs)
    : QDialog(parent), tipsFile_(tipsFile), dialogs_(dialogs)
{
    setWindowTitle(QStringLiteral("ﾜﾝﾎﾟｲﾝﾄ"));
    // Sizable, but with neither minimize nor maximize button.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    createControls();
}

void FormTip::createControls()
{
    // The layout is fixed: a change of size moves nothing.
    Picture1 = placed<QFrame>(this, "Picture1", {120, 120, 3735, 2715});
    Picture1->setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setAutoFillBackground(true);

    // A child of Picture1, as is lblTipText, so its position counts from the frame's corner and
    // not the window's.
    Label1 = placed<QLabel>(Picture1, "Label1", {120, 120, 3495, 255}, QStringLiteral("便利な使い方..."));
    Label1->setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    lblTipText = placed<QLabel>(Picture1, "lblTipText", {240, 600, 3255, 1875});
    lblTipText->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // A tip is shown as written, never read as markup.
    lblTipText->setTextFormat(Qt::PlainText);
    lblTipText->setWordWrap(true);

    cmdOK = placed<QPushButton>(this, "cmdOK", {4080, 120, 1215, 375}, QStringLiteral("OK"));
    cmdOK->setDefault(true);

    cmdNextTip = placed<QPushButton>(this, "cmdNextTip", {4080, 600, 1215, 375}, QStringLiteral("次を表示(&N)"));

    chkLoadTipsAtStartup = placed<QCheckBox>(this, "chkLoadTipsAtStartup", {120, 2940, 3255, 315},
                                             QStringLiteral("起動時にﾜﾝﾎﾟｲﾝﾄを表示する(&S)"));

    connect(cmdOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(cmdNextTip, &QPushButton::clicked, this, &FormTip::NextTip);
    // toggled, not clicked: the opening's own checking writes too.
    connect(chkLoadTipsAtStartup, &QCheckBox::toggled, this, &FormTip::chkLoadTipsAtStartup_Click);
}

void FormTip::ShowModal()
{
    // With the setting at 0 the window is never shown, and the caller simply gets control back.
    if (!Form_Load())
        return;
    // Every opening starts at the same place and size, whatever the last
    // one was resized to.
    setGeometry(ToPixels(TwipsRect{2370, 2400, 5415, 3285}));
    exec();
}

bool FormTip::Form_Load()
{
    // A fresh window at every opening: no text yet and the box unchecked,
    // without writing the setting.
    lblTipText->clear();
    {
        // If the last opening left the box checked, unchecking it would run the toggled handler
        // and save the setting as off. The block must end before the box is checked again below,
        // where the signal is wanted.
        const QSignalBlocker blocker(chkLoadTipsAtStartup);
        chkLoadTipsAtStartup->setChecked(false);
    }
    readFailure_.clear();

    // Comes before the setting is looked at, so the user hears of an unused settings file even
    // when no window opens.
    reportSettingProblem();
    if (TipsSetting::Read() == 0) {
        done(QDialog::Rejected);
        return false;
    }
    // The box was just unchecked, so this does emit toggled and writes the setting back as on.
    chkLoadTipsAtStartup->setChecked(true);
    // An empty `readFailure_` means that the file is missing or no file name was given.
    if (!LoadTips(tipsFile_))
        lblTipText->setText(readFailure_.isEmpty() ? MissingFileMessage() : readFailure_);
    return true;
}

bool FormTip::LoadTips(const QString &sFile)
{
    readFailure_.clear();
    if (sFile.isEmpty())
        return false;
    const TipsFileResult file = ReadTipsFile(sFile);
    if (file.status != TipsFileResult::Status::Read) {
        if (file.status != TipsFileResult::Status::Missing)
            readFailure_ = readFailureText(file, QFileInfo(sFile).fileName());
        return false;
    }
    // Earlier lines stay. With a file of 3 lines, a second opening makes 6 entries, and the
    // position moves on from where the first one stopped.
    Tips.append(file.lines);
    NextTip();
    return true;
}

void FormTip::NextTip()
{
    CurrentTip = CurrentTip + 1;
    // With 3 tips the numbers run 1, 2, 3, and then 4 goes back to 1. With no tips the number
    // stays at 1 and DisplayCurrentTip shows nothing new.
    if (CurrentTip > Tips.size())
        CurrentTip = 1;
    DisplayCurrentTip();
}

void FormTip::DisplayCurrentTip()
{
    // Leaves the label alone, so a message about a missing or unreadable file stays when the user
    // asks for the next tip.
    if (Tips.isEmpty() || CurrentTip < 1 || CurrentTip > Tips.size())
        return;
    lblTipText->setText(Tips.at(CurrentTip - 1));
}

// Names TIPOFDAY.TXT whatever path the window was given.
QString FormTip::MissingFileMessage()
{
    return QStringLiteral("ﾌｧｲﾙ ") + QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" が見つかりませんでした。 ")
        + CrLf + CrLf
        + QStringLiteral("「メモ帳」を使用して、1 行に 1 つのﾜﾝﾎﾟｲﾝﾄという形式でﾃｷｽﾄ ﾌｧｲﾙを作成し、")
        + QStringLiteral("TIPOFDAY.TXT") + QStringLiteral(" という名前で保存してください。 ")
        + QStringLiteral("その後、そのﾌｧｲﾙをｱﾌﾟﾘｹｰｼｮﾝと同じﾌｫﾙﾀﾞに保存してください。");
}

void FormTip::chkLoadTipsAtStartup_Click(bool checked)
{
    // Written before `dialogs_` is looked at: without it the setting is still saved, and only the
    // report is dropped.
    const TipsSetting::WriteResult result = TipsSetting::Write(checked);
    if (!dialogs_)
        return;
    switch (result) {
    case TipsSetting::WriteResult::Saved:
        break;
    case TipsSetting::WriteResult::SavedOverUnreadable:
        dialogs_->ShowMessage(QStringLiteral("設定は保存しましたが、設定ファイル %1 に読めない内容があったため、"
                                             "ファイルを書き直しました（読めなかった内容は失われました）。")
                                  .arg(Settings::FileName()));
        break;
    case TipsSetting::WriteResult::NotSaved:
        dialogs_->ShowMessage(QStringLiteral("設定をﾌｧｲﾙ %1 に保存できませんでした。").arg(Settings::FileName()));
        break;
    // Goes through the once-only report, so repeated toggling does not repeat the message.
    case TipsSetting::WriteResult::Skipped:
        reportSettingProblem();
        break;
    }
}

// Once for the window's life, which is the run: the file stays as it is
// until the user sees to it.
void FormTip::reportSettingProblem()
{
    if (settingProblemShown_ || !dialogs_)
        return;
    if (const QString problem = Settings::Problem(); !problem.isEmpty()) {
        dialogs_->ShowMessage(problem);
        // Set only after a message was really shown, so a problem that first appears at a later
        // opening is still reported.
        settingProblemShown_ = true;
    }
}
