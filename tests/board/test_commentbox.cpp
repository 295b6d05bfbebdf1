#include "BoardFixture.h"
#include "board/CommentBox.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>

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
    QTest::keyClick(b.window(), Qt::Key_Backspace);
    QTest::keyClick(b.window(), 'z');
    QCOMPARE(b.current().GetComment(), almost + "az");
    QCOMPARE(b.dialogs.messages(), QStringList());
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

QTEST_MAIN(TestCommentBox)
#include "test_commentbox.moc"
