/*
 * Checks TextRule on rows that pair a text with the first character the data file cannot hold, or
 * with an empty string where all of it can be kept. Unholdable must return that character, and
 * Refusal must be empty in exactly the cases where Unholdable is.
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
};

void TestTextRule::unholdable_isTheFirstCharacterTheFileCannotHold_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("unholdable");
    // It lies above U+FFFF and takes two UTF-16 units, hence fromUcs4 instead of a single QChar.
    const char32_t tag = 0xe0041;
    QTest::newRow("empty") << QString() << QString();
    QTest::newRow("Japanese, half-width katakana, ASCII") << QStringLiteral("速攻ｶｯﾄ 3-2 \\~") << QString();
    QTest::newRow("look-alikes are held as themselves") << QStringLiteral("3〜5 ¥ − —") << QString();
    QTest::newRow("accented letter") << QStringLiteral("Café") << QStringLiteral("é");
    QTest::newRow("umlaut") << QStringLiteral("Müller") << QStringLiteral("ü");
    QTest::newRow("simplified Chinese") << QStringLiteral("挡拆") << QStringLiteral("挡");
    // The expected value is both surrogates of the first emoji; the second emoji is not reported.
    QTest::newRow("emoji, the pair whole") << QStringLiteral("a😀b🏀") << QStringLiteral("😀");
    QTest::newRow("after a look-alike") << QStringLiteral("〜é") << QStringLiteral("é");
    QTest::newRow("a tag the converter would drop") << QStringLiteral("A%1").arg(QString::fromUcs4(&tag, 1))
                                                    << QString::fromUcs4(&tag, 1);
    // QString keeps its length, so the NUL neither ends the text nor hides the "c" after it.
    QTest::newRow("NUL") << QStringLiteral("ab%1c").arg(QChar(0)) << QString(QChar(0));
    // Named by the replacement character that stands for it.
    QTest::newRow("lone surrogate") << QStringLiteral("a%1").arg(QChar(0xd800)) << QString(QChar(0xfffd));
}

void TestTextRule::unholdable_isTheFirstCharacterTheFileCannotHold()
{
    QFETCH(QString, text);
    QFETCH(QString, unholdable);
    QCOMPARE(TextRule::Unholdable(text), unholdable);
    QCOMPARE(TextRule::Refusal(text).isEmpty(), unholdable.isEmpty());
    // A refusal has to open with the offending character as Named writes it.
    if (!unholdable.isEmpty())
        QVERIFY2(TextRule::Refusal(text).startsWith(TextRule::Named(unholdable)), qPrintable(TextRule::Refusal(text)));
}

QTEST_APPLESS_MAIN(TestTextRule)
#include "test_textrule.moc"
