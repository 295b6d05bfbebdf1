/*
 * Checks the conversions of CommentText as plain string functions, with no board or window. Qt
 * Test runs each test slot once for every row that the slot of the same name ending in _data adds,
 * and QFETCH looks a column up by its name, so the names in both must match. The rows share no
 * state, so their order does not matter.
 */
#include "board/CommentText.h"

#include <QtTest>

// How a comment travels between a frame (CR LF line breaks) and the box.
class TestCommentText : public QObject {
    Q_OBJECT
private slots:
    void shown_showsEveryBreakAsALine_data();
    void shown_showsEveryBreakAsALine();
    void stored_givesCrLf_data();
    void stored_givesCrLf();
    void typed_isWhatTheFileHolds_data();
    void typed_isWhatTheFileHolds();
    void fromRaw_keepsWhatPlainTextWouldChange_data();
    void fromRaw_keepsWhatPlainTextWouldChange();
};

void TestCommentText::shown_showsEveryBreakAsALine_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("shown");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("no break") << QStringLiteral("ｽｸﾘｰﾝ") << QStringLiteral("ｽｸﾘｰﾝ");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb") << QStringLiteral("a\nb");
    QTest::newRow("lone CR") << QStringLiteral("a\rb") << QStringLiteral("a\nb");
    QTest::newRow("lone LF") << QStringLiteral("a\nb") << QStringLiteral("a\nb");
    // Only CR followed by LF is a pair. Here LF comes first, so each character is a break of its
    // own and an empty line appears between a and b.
    QTest::newRow("LF CR is two breaks") << QStringLiteral("a\n\rb") << QStringLiteral("a\n\nb");
    // The first CR stands alone and the second pairs with the LF: two breaks, not three.
    QTest::newRow("CR CR LF") << QStringLiteral("a\r\r\nb") << QStringLiteral("a\n\nb");
    QTest::newRow("break at the end") << QStringLiteral("a\r\n") << QStringLiteral("a\n");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << QStringLiteral("a\u00a0b");
}

void TestCommentText::shown_showsEveryBreakAsALine()
{
    QFETCH(QString, stored);
    QFETCH(QString, shown);
    QCOMPARE(CommentText::Shown(stored), shown);
}

void TestCommentText::stored_givesCrLf_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("stored");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("one line") << QStringLiteral("pick and roll") << QStringLiteral("pick and roll");
    QTest::newRow("two lines") << QStringLiteral("a\nb") << QStringLiteral("a\r\nb");
    QTest::newRow("empty lines") << QStringLiteral("\n\n") << QStringLiteral("\r\n\r\n");
    QTest::newRow("no-break space") << QStringLiteral("\u00a0") << QStringLiteral("\u00a0");
}

void TestCommentText::stored_givesCrLf()
{
    QFETCH(QString, shown);
    QFETCH(QString, stored);
    QCOMPARE(CommentText::Stored(shown), stored);
    // The round trip is exact from this side only: a stored "a\rb" shows as "a\nb", which would be
    // stored as "a\r\nb".
    QCOMPARE(CommentText::Shown(CommentText::Stored(shown)), shown);
}

void TestCommentText::typed_isWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("shown");
    QTest::newRow("wave dash from an input method") << QStringLiteral("1〜3") << QStringLiteral("1～3");
    QTest::newRow("yen sign") << QStringLiteral("¥500") << QStringLiteral("\\500");
    // Escapes, because these characters are hard to tell apart on screen. Each is replaced by
    // exactly one other, so the length stays the same.
    QTest::newRow("overline, double bar, minus, dash")
        << QStringLiteral("\u203E\u2016\u2212\u2014") << QStringLiteral("~\u2225\uFF0D\u2015");
    QTest::newRow("cent, pound, not") << QStringLiteral("¢£¬") << QStringLiteral("￠￡￢");
    // The result of a replacement, such as ～, is itself left alone, and half-width katakana are
    // not widened.
    QTest::newRow("ordinary Japanese stays") << QStringLiteral("ｽｸﾘｰﾝ～") << QStringLiteral("ｽｸﾘｰﾝ～");
}

void TestCommentText::typed_isWhatTheFileHolds()
{
    QFETCH(QString, typed);
    QFETCH(QString, shown);
    QCOMPARE(CommentText::Typed(typed), shown);
}

// QTextDocument's raw text separates paragraphs with U+2029 and lines with U+2028; its plain text
// would turn a no-break space into an ordinary one.
void TestCommentText::fromRaw_keepsWhatPlainTextWouldChange_data()
{
    QTest::addColumn<QString>("raw");
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("paragraphs") << QStringLiteral("a\u2029b") << QStringLiteral("a\nb");
    QTest::newRow("line separator") << QStringLiteral("a\u2028b") << QStringLiteral("a\nb");
    QTest::newRow("no-break space") << QStringLiteral("a\u00a0b") << QStringLiteral("a\u00a0b");
}

void TestCommentText::fromRaw_keepsWhatPlainTextWouldChange()
{
    QFETCH(QString, raw);
    QFETCH(QString, text);
    QCOMPARE(CommentText::FromRaw(raw), text);
}

// Starts a QCoreApplication only, so the test needs no display; a test here that creates a widget
// would abort.
QTEST_GUILESS_MAIN(TestCommentText)
#include "test_commenttext.moc"
