/*
 * Pins down how TextRule treats characters that the data file cannot hold or that would disturb a
 * displayed text. Three tables feed three checks: which character of a text is refused first, how
 * a character is named in a message, and how control and direction characters are blanked out for
 * display. The first check also ties the functions together, since the refusal text must begin
 * with the name of the very character that was found. All of it works on plain strings, without
 * files or shared state.
 */
#include "datafile/TextRule.h"

#include <QtTest>

// The rule every stored text passes: the first character the data file
// cannot hold, whole, once the look-alikes are mapped.
class TestTextRule : public QObject {
    Q_OBJECT
private slots:
    void unholdable_isTheFirstCharacterTheFileCannotHold_data();
    void unholdable_isTheFirstCharacterTheFileCannotHold();
    void named_showsAControlCharacterByItsNumberAlone_data();
    void named_showsAControlCharacterByItsNumberAlone();
    void withoutControls_leavesNoControlOrDirectionCharacter_data();
    void withoutControls_leavesNoControlOrDirectionCharacter();
};

void TestTextRule::unholdable_isTheFirstCharacterTheFileCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unholdable");
    // Beyond U+FFFF, so a QString holds it as the two units DB40 DC41; fromUcs4 builds that pair.
    const char32_t tag = 0xe0041;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("Japanese, half-width katakana, ASCII") << QStringLiteral("速攻ｶｯﾄ 3-2 \\~") << QString();
    // Look-alikes count as holdable, so the result is empty rather than the mapped character.
    QTest::newRow("look-alikes are held as themselves") << QStringLiteral("3〜5 ¥ − —") << QString();
    QTest::newRow("accented letter") << QStringLiteral("Café") << QStringLiteral("é");
    QTest::newRow("umlaut") << QStringLiteral("Müller") << QStringLiteral("ü");
    QTest::newRow("simplified Chinese") << QStringLiteral("挡拆") << QStringLiteral("挡");
    // An emoji is two UTF-16 units, and both must come back, not half of the pair. The second
    // emoji is not reported, only the first.
    QTest::newRow("emoji, the pair whole") << QStringLiteral("a😀b🏀") << QStringLiteral("😀");
    QTest::newRow("after a look-alike") << QStringLiteral("〜é") << QStringLiteral("é");
    QTest::newRow("a tag the converter would drop") << QStringLiteral("A%1").arg(QString::fromUcs4(&tag, 1))
                                                    << QString::fromUcs4(&tag, 1);
    // A string holding one NUL has length 1 and is not empty, so it still differs from "nothing
    // found". It goes in through arg(), and the search must not stop at it as a C string would.
    QTest::newRow("NUL") << QStringLiteral("ab%1c").arg(QChar(0)) << QString(QChar(0));
    // Named by the replacement character that stands for it.
    QTest::newRow("lone surrogate") << QStringLiteral("a%1").arg(QChar(0xd800)) << QString(QChar(0xfffd));
}

void TestTextRule::unholdable_isTheFirstCharacterTheFileCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, unholdable);
    QCOMPARE(TextRule::Unholdable(text), unholdable);
    // Refusal and Unholdable must agree: no refusal exactly when nothing unholdable was found.
    QCOMPARE(TextRule::Refusal(text).isEmpty(), unholdable.isEmpty());
    if (!unholdable.isEmpty())
        QVERIFY2(TextRule::Refusal(text).startsWith(TextRule::Named(unholdable)), qPrintable(TextRule::Refusal(text)));
}

void TestTextRule::named_showsAControlCharacterByItsNumberAlone_data()
{
    QTest::addColumn<QString>("character");
    QTest::addColumn<QString>("named");
    QTest::newRow("a letter") << QStringLiteral("é") << QStringLiteral("「é」（U+00E9）");
    // The brackets make a space visible; control characters get the number alone, as they would
    // show nothing or upset the line.
    QTest::newRow("a space") << QStringLiteral(" ") << QStringLiteral("「 」（U+0020）");
    QTest::newRow("NUL") << QString(QChar(0)) << QStringLiteral("U+0000");
    QTest::newRow("tab") << QStringLiteral("\t") << QStringLiteral("U+0009");
    QTest::newRow("DEL") << QString(QChar(0x7f)) << QStringLiteral("U+007F");
    QTest::newRow("C1, first") << QString(QChar(0x80)) << QStringLiteral("U+0080");
    QTest::newRow("C1, next line") << QString(QChar(0x85)) << QStringLiteral("U+0085");
    QTest::newRow("C1, last") << QString(QChar(0x9f)) << QStringLiteral("U+009F");
    // The C1 controls run from U+0080 to U+009F, so U+00A0 is the first code past them and is
    // shown in brackets again.
    QTest::newRow("no-break space, after C1") << QString(QChar(0xa0)) << QStringLiteral("「%1」（U+00A0）").arg(QChar(0xa0));
    QTest::newRow("right-to-left override") << QString(QChar(0x202e)) << QStringLiteral("U+202E");
}

void TestTextRule::named_showsAControlCharacterByItsNumberAlone()
{
    QFETCH(QString, character);
    QFETCH(QString, named);
    QCOMPARE(TextRule::Named(character), named);
}

void TestTextRule::withoutControls_leavesNoControlOrDirectionCharacter_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("keepLineBreaks");
    QTest::addColumn<QString>("shown");
    QTest::newRow("plain") << QStringLiteral("速攻 A") << false << QStringLiteral("速攻 A");
    // One space replaces each control, so the four between the letters give exactly "a b c d e".
    QTest::newRow("C0, DEL and C1") << QStringLiteral("a\tb%1c%2d%3e").arg(QChar(0x7f), QChar(0x80), QChar(0x9f)) << false
                                    << QStringLiteral("a b c d e");
    // Shown as it is, the override would reverse what follows, and the name would read
    // "playexe.txt".
    QTest::newRow("a name that reads backwards") << QStringLiteral("play%1txt.exe").arg(QChar(0x202e)) << false
                                                 << QStringLiteral("play txt.exe");
    QTest::newRow("every direction mark") << QStringLiteral("%1%2%3%4%5%6%7")
                                                 .arg(QChar(0x061c), QChar(0x200e), QChar(0x200f), QChar(0x202a), QChar(0x202d),
                                                      QChar(0x2066), QChar(0x2069))
                                          << false << QString(7, u' ');
    // Even with line breaks kept, only \n survives; \r turns into a space.
    QTest::newRow("line breaks, kept") << QStringLiteral("a\nb\rc") << true << QStringLiteral("a\nb c");
    QTest::newRow("line breaks, not kept") << QStringLiteral("a\nb") << false << QStringLiteral("a b");
}

void TestTextRule::withoutControls_leavesNoControlOrDirectionCharacter()
{
    QFETCH(QString, text);
    QFETCH(bool, keepLineBreaks);
    QFETCH(QString, shown);
    QCOMPARE(TextRule::WithoutControls(text, keepLineBreaks), shown);
}

// No application object is created, as these string functions need no event loop.
QTEST_APPLESS_MAIN(TestTextRule)
#include "test_textrule.moc"
