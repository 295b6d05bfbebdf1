#include "BoardFixture.h"
#include "board/CommentBox.h"
#include "datafile/DataFile.h"
#include "datafile/Limits.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMimeData>
#include <QTemporaryDir>

// The comment box's limit, through the window: typing stops at it, a longer
// paste is refused with a message, and what the box holds is in the frame.
class TestCommentBox : public QObject {
    Q_OBJECT
private slots:
    void initTestCase();
    void paste_upToTheLimit_isTaken_data();
    void paste_upToTheLimit_isTaken();
    void typing_stopsAtTheLimit_andDeletingStillWorks();
    void lookAlikes_showAsTheFileHoldsThem_data();
    void lookAlikes_showAsTheFileHoldsThem();
    void unholdable_isRefusedWithItsName_data();
    void unholdable_isRefusedWithItsName();
    void longCommentFromAFile_showsItsBeginning_andIsSavedWhole();
};

void TestCommentBox::initTestCase()
{
    QStandardPaths::setTestModeEnabled(true);
}

void TestCommentBox::paste_upToTheLimit_isTaken_data()
{
    QTest::addColumn<int>("length");
    QTest::addColumn<bool>("taken");
    QTest::newRow("a short text") << 12 << true;
    QTest::newRow("exactly the limit") << int(CommentBox::MaxLength) << true;
    QTest::newRow("one more") << int(CommentBox::MaxLength) + 1 << false;
    QTest::newRow("a whole book") << 1100000 << false;
}

void TestCommentBox::paste_upToTheLimit_isTaken()
{
    QFETCH(int, length);
    QFETCH(bool, taken);
    BoardFixture b;
    QGuiApplication::clipboard()->setText(QString(length, QLatin1Char('p')));
    b.comments()->setFocus();
    b.comments()->selectAll();   // the pasted text replaces the selection
    QTest::keyClick(b.window(), Qt::Key_V, Qt::ControlModifier);
    if (taken) {
        QCOMPARE(b.current().GetComment(), QString(length, QLatin1Char('p')));
        QCOMPARE(b.dialogs.messages(), QStringList());
        QCOMPARE(b.play.UndoHistory().count(), 1);
    } else {
        QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
        QCOMPARE(b.dialogs.messages(),
                 QStringList{QStringLiteral("コメントは 20000 文字までです。貼り付ける文章は %1 文字あるため、貼り付けませんでした。")
                                 .arg(length)});
        QCOMPARE(b.play.UndoHistory().count(), 0);
    }
}

void TestCommentBox::typing_stopsAtTheLimit_andDeletingStillWorks()
{
    BoardFixture b;
    const QString almost(CommentBox::MaxLength - 2, QLatin1Char('x'));
    b.current().PutComment(almost);
    b.form.RefreshFrameView();
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    for (const char c : QByteArray("abcd"))
        QTest::keyClick(b.window(), c);
    QCOMPARE(b.current().GetComment(), almost + "ab");
    QTest::keyClick(b.window(), Qt::Key_Return);
    QCOMPARE(b.current().GetComment(), almost + "ab");
    // One message for the run of refused keys (c, d and Return).
    const QString full = QStringLiteral("コメントは 20000 文字までです。これ以上は入力できません。");
    QCOMPARE(b.dialogs.messages(), QStringList{full});
    QTest::keyClick(b.window(), Qt::Key_Backspace);
    QTest::keyClick(b.window(), 'z');
    QCOMPARE(b.current().GetComment(), almost + "az");
    // A new run of refused keys, a new message; an input method's word too.
    QTest::keyClick(b.window(), 'q');
    QTest::keyClick(b.window(), 'q');
    QCOMPARE(b.dialogs.messages(), (QStringList{full, full}));
    QTest::keyClick(b.window(), Qt::Key_Backspace);
    QInputMethodEvent commit;
    commit.setCommitString(QStringLiteral("漢字"));
    QCoreApplication::sendEvent(b.comments(), &commit);
    QCOMPARE(b.current().GetComment(), almost + "a漢");
    QCOMPARE(b.dialogs.messages(), (QStringList{full, full, full}));
}

// Typed, pasted or committed by an input method, 〜 and ¥ show at once as
// the characters that a save and a load give back.
void TestCommentBox::lookAlikes_showAsTheFileHoldsThem_data()
{
    QTest::addColumn<int>("how");   // 0 typed, 1 pasted, 2 an input method's commit
    QTest::newRow("typed") << 0;
    QTest::newRow("pasted") << 1;
    QTest::newRow("input method") << 2;
}

void TestCommentBox::lookAlikes_showAsTheFileHoldsThem()
{
    QFETCH(int, how);
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->selectAll();
    const QString typed = QStringLiteral("3〜5 ¥");
    if (how == 0) {
        // Key events carrying the text, as a keyboard layout gives them
        // (QTest's key clicks take Latin-1 only).
        for (const QChar c : typed) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
            QCoreApplication::sendEvent(b.comments(), &press);
        }
    } else if (how == 1) {
        QGuiApplication::clipboard()->setText(typed);
        QTest::keyClick(b.window(), Qt::Key_V, Qt::ControlModifier);
    } else {
        QInputMethodEvent commit;
        commit.setCommitString(typed);
        QCoreApplication::sendEvent(b.comments(), &commit);
    }
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("3～5 \\"));
    QCOMPARE(b.current().GetComment(), QStringLiteral("3～5 \\"));
}

namespace {

// How a text reaches the box, each as the real event of its kind.
enum How { Typed, Pasted, Dropped, InputMethod };

void bring(BoardFixture &b, How how, const QString &text)
{
    switch (how) {
    case Typed:
        // One key with the text, as a keyboard layout or a compose key gives it.
        QTest::sendKeyEvent(QTest::Click, b.window(), Qt::Key_unknown, text, Qt::NoModifier);
        break;
    case Pasted:
        QGuiApplication::clipboard()->setText(text);
        QTest::keyClick(b.window(), Qt::Key_V, Qt::ControlModifier);
        break;
    case Dropped: {
        QMimeData data;
        data.setText(text);
        QWidget *view = b.comments()->viewport();
        const QPointF at(view->width() - 4, 8);   // after the end of the first line
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &move);
        QDropEvent drop(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &drop);
        QVERIFY(drop.isAccepted());
        break;
    }
    case InputMethod: {
        QInputMethodEvent commit;
        commit.setCommitString(text);
        QCoreApplication::sendEvent(b.comments(), &commit);
        break;
    }
    }
}

} // namespace

// Whatever brings it, a character that code page 932 cannot hold never
// reaches the frame: the whole text is refused with a message naming it, so
// the play can always be saved.
void TestCommentBox::unholdable_isRefusedWithItsName_data()
{
    QTest::addColumn<int>("how");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("named");
    QTest::addColumn<QString>("did");
    const QString typed = QStringLiteral("入力しませんでした。");
    const QString pasted = QStringLiteral("貼り付ける文章にこの文字があるため、貼り付けませんでした。");
    QTest::newRow("typed emoji") << int(Typed) << QStringLiteral("😀") << QStringLiteral("「😀」（U+1F600）") << typed;
    QTest::newRow("typed é") << int(Typed) << QStringLiteral("é") << QStringLiteral("「é」（U+00E9）") << typed;
    QTest::newRow("typed ü") << int(Typed) << QStringLiteral("ü") << QStringLiteral("「ü」（U+00FC）") << typed;
    QTest::newRow("pasted 挡 in a sentence")
        << int(Pasted) << QStringLiteral("ここで挡拆する") << QStringLiteral("「挡」（U+6321）") << pasted;
    QTest::newRow("pasted emoji after a look-alike")
        << int(Pasted) << QStringLiteral("3〜5 🏀") << QStringLiteral("「🏀」（U+1F3C0）") << pasted;
    QTest::newRow("dropped é") << int(Dropped) << QStringLiteral("Café") << QStringLiteral("「é」（U+00E9）") << pasted;
    QTest::newRow("dropped NUL") << int(Dropped) << QStringLiteral("a%1b").arg(QChar(0)) << QStringLiteral("U+0000")
                                 << pasted;
    QTest::newRow("input method 挡") << int(InputMethod) << QStringLiteral("挡") << QStringLiteral("「挡」（U+6321）")
                                     << typed;
    QTest::newRow("input method emoji in a word")
        << int(InputMethod) << QStringLiteral("速攻😀") << QStringLiteral("「😀」（U+1F600）") << typed;
}

void TestCommentBox::unholdable_isRefusedWithItsName()
{
    QFETCH(int, how);
    QFETCH(QString, text);
    QFETCH(QString, named);
    QFETCH(QString, did);
    BoardFixture b;
    b.comments()->setFocus();
    b.comments()->moveCursor(QTextCursor::End);
    bring(b, How(how), text);
    QCOMPARE(b.comments()->toPlainText(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1"));
    QCOMPARE(b.play.UndoHistory().count(), 0);
    QCOMPARE(b.dialogs.messages(),
             QStringList{named + QStringLiteral("は、データファイル（コードページ 932、Shift-JIS）に保存できない文字です。") + did});

    // The same way still brings what the file holds.
    b.dialogs.asked.clear();
    bring(b, How(how), QStringLiteral("ｶﾀｶﾅ"));
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 1ｶﾀｶﾅ"));
    QCOMPARE(b.dialogs.messages(), QStringList());
}

// A comment at the reader's limit, 1 MiB on one line: its frame shows the
// beginning read-only, typing leaves it alone, and a save keeps it whole.
void TestCommentBox::longCommentFromAFile_showsItsBeginning_andIsSavedWhole()
{
    QTemporaryDir dir;
    const QString comment(DataFileLimits::MaxFieldBytes, QLatin1Char('L'));
    FrameStore play;
    play.CreateFrames();
    play.Frames(3).PutComment(comment);
    play.DataFileName = dir.filePath("long.txt");
    QCOMPARE(WriteDataFile(play), QString());

    BoardFixture b;
    b.form.LoadPlay(dir.filePath("long.txt"));
    QCOMPARE(b.dialogs.messages(), QStringList());
    b.scrollBar()->setValue(3);
    const QStringList lines = b.comments()->toPlainText().split(u'\n');
    QCOMPARE(lines.size(), 2);
    QVERIFY2(lines[0].contains(QStringLiteral("このコメントは 1048576 文字あり")), qPrintable(lines[0]));
    QCOMPARE(lines[1], QString(CommentBox::MaxLength, QLatin1Char('L')));
    QVERIFY(b.comments()->isReadOnly());
    b.comments()->setFocus();
    QTest::keyClick(b.window(), 'x');
    QTest::keyClick(b.window(), Qt::Key_Backspace);
    QCOMPARE(b.current().GetComment(), comment);
    QCOMPARE(b.play.UndoHistory().count(), 1);   // the load

    // Another frame is edited as ever; back on frame 3 nothing changed.
    b.scrollBar()->setValue(4);
    QVERIFY(!b.comments()->isReadOnly());
    b.comments()->moveCursor(QTextCursor::End);
    QTest::keyClick(b.window(), 'y');
    QCOMPARE(b.current().GetComment(), QStringLiteral("COMMENTS 4y"));
    b.scrollBar()->setValue(3);
    QCOMPARE(b.current().GetComment(), comment);

    b.dialogs.fileAnswers.push_back(dir.filePath("again.txt"));
    QTest::keyClick(b.window(), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(b.dialogs.messages(), QStringList());
    FrameStore back;
    back.CreateFrames();
    back.DataFileName = dir.filePath("again.txt");
    QCOMPARE(ReadDataFile(back), QString());
    QCOMPARE(back.Frames(3).GetComment(), comment);
    QCOMPARE(back.Frames(4).GetComment(), QStringLiteral("COMMENTS 4y"));
}

QTEST_MAIN(TestCommentBox)
#include "test_commentbox.moc"
