#pragma once

#include <QDialog>
#include <QStringList>

class Dialogs;
class QCheckBox;
class QFrame;
class QLabel;
class QPushButton;

// The tips window: one tip at a time from the tips file. The opener creates
// it at the first opening and keeps it to the end of the run, so `Tips` and
// `CurrentTip` carry over from one opening to the next.
class FormTip : public QDialog {
    Q_OBJECT
public:
    // `tipsFile` is the full path of the tips file, read again at every
    // opening. `dialogs`, when given, reports a setting that could not be
    // written or a settings file that is not used; without it neither is
    // reported.
    FormTip(QWidget *parent, const QString &tipsFile, Dialogs *dialogs = nullptr);

    // Makes the window fresh for this opening, then shows it modally unless
    // the setting is 0; returns when the window has closed.
    void ShowModal();

    // Appends the file's lines to `Tips` and shows the next tip; false when
    // the file is missing or cannot be read (then nothing is appended).
    bool LoadTips(const QString &sFile);
    void NextTip();
    void DisplayCurrentTip();

    // What `lblTipText` shows when there is no tips file.
    static QString MissingFileMessage();

private:
    void createControls();
    // Each opening's start; false when the window closed itself.
    bool Form_Load();
    void chkLoadTipsAtStartup_Click(bool checked);
    // Says once why the settings file is not used, if it is not.
    void reportSettingProblem();

    QString tipsFile_;
    Dialogs *dialogs_ = nullptr;
    // Why the last LoadTips gave false for a file that exists; empty when
    // the file was missing.
    QString readFailure_;
    bool settingProblemShown_ = false;

    QFrame *Picture1 = nullptr;
    QLabel *Label1 = nullptr;
    QLabel *lblTipText = nullptr;
    QPushButton *cmdOK = nullptr;
    QPushButton *cmdNextTip = nullptr;
    QCheckBox *chkLoadTipsAtStartup = nullptr;

    QStringList Tips;
    qint32 CurrentTip = 0; // numbered from 1; 0 before the first tip

    friend class FormTipTestAccess;
};
