/*
 * Tests the conversion between QString and code page 932 from three sides: the canonical form of a
 * text, the exact encoder and the decoder. The C library's iconv is called directly as an
 * independent reference, so the expected result of the full sweep does not come from the code
 * under test. Methods ending in _data supply rows to the test of the same name; the two sweeps
 * have none and walk all code points, or all sequences of one and two bytes. The rule behind the
 * tests is that text either encodes to bytes that decode back to it or is refused with the
 * offending character named.
 */
#include "datafile/Cp932.h"

#include <QtTest>

#include <iconv.h>

#include <cstring>

namespace {

// Gives a surrogate pair above U+FFFF, so the string can have size 2 and still be one character.
QString character(char32_t c)
{
    return QString::fromUcs4(&c, 1);
}

// What the C library's converter makes of `c` there and back, without any
// check of ours: nothing when it refuses the character.
std::optional<QString> throughIconv(char32_t c)
{
    // Opened once and kept, since the sweep comes here more than a million times. The LE names fix
    // the byte order, so no byte order mark gets into the result.
    static const iconv_t encoder = iconv_open("CP932", "UTF-32LE");
    static const iconv_t decoder = iconv_open("UTF-32LE", "CP932");
    char in[4];
    std::memcpy(in, &c, 4);
    char bytes[8];
    char *inPtr = in;
    char *outPtr = bytes;
    size_t inLeft = 4;
    size_t outLeft = sizeof bytes;
    // A call with null pointers returns the descriptor to its initial state, so an earlier refused
    // character cannot affect this one.
    iconv(encoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(encoder, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    char32_t back[2] = {};
    inPtr = bytes;
    // Only the bytes written count: a double-byte character leaves outLeft at 6, so 8 - 6 = 2 are
    // decoded.
    inLeft = sizeof bytes - outLeft;
    outPtr = reinterpret_cast<char *>(back);
    outLeft = sizeof back;
    iconv(decoder, nullptr, nullptr, nullptr, nullptr);
    if (iconv(decoder, &inPtr, &inLeft, &outPtr, &outLeft) == static_cast<size_t>(-1))
        return std::nullopt;
    // One code point leaves 4 of the 8 bytes unused, (8 - 4) / 4 = 1. A dropped character gives an
    // empty string here, which the sweep tells apart from nullopt, a refused one.
    return QString::fromUcs4(back, static_cast<qsizetype>((sizeof back - outLeft) / 4));
}

} // namespace

class TestCp932 : public QObject {
    Q_OBJECT
private slots:
    void canonical_turnsALookAlikeIntoWhatTheFileHolds_data();
    void canonical_turnsALookAlikeIntoWhatTheFileHolds();
    void canonical_leavesOtherTextAsItIs_data();
    void canonical_leavesOtherTextAsItIs();
    void canonical_coversEveryCharacterTheConverterChanges();
    void decodedText_isAlreadyCanonical();
    void exactEncoding_refusesWhatWouldNotDecodeBack_data();
    void exactEncoding_refusesWhatWouldNotDecodeBack();
};

void TestCp932::canonical_turnsALookAlikeIntoWhatTheFileHolds_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("held");
    // The bytes belong to `held`; `typed` itself must not encode.
    QTest::addColumn<QByteArray>("bytes");
    // The two literals look alike but are U+301C and U+FF5E. An editor or tool that normalises
    // text would make the row pointless.
    QTest::newRow("wave dash, as Japanese input methods type it") << "〜" << "～" << QByteArray("\x81\x60");
    QTest::newRow("yen sign") << "¥" << "\\" << QByteArray("\x5c");
    QTest::newRow("overline") << "‾" << "~" << QByteArray("\x7e");
    QTest::newRow("double vertical line") << "‖" << "∥" << QByteArray("\x81\x61");
    QTest::newRow("minus sign") << "−" << "－" << QByteArray("\x81\x7c");
    QTest::newRow("em dash") << "—" << "―" << QByteArray("\x81\x5c");
    QTest::newRow("cent sign") << "¢" << "￠" << QByteArray("\x81\x91");
    QTest::newRow("pound sign") << "£" << "￡" << QByteArray("\x81\x92");
    QTest::newRow("not sign") << "¬" << "￢" << QByteArray("\x81\xca");
    // The byte literal is split after \x60 because a hex escape takes in every hex digit that
    // follows, here the 10.
    QTest::newRow("within a text") << "9時〜10時 ¥500" << "9時～10時 \\500"
                                   << QByteArray("9\x8e\x9e\x81\x60" "10\x8e\x9e \\500");
}

void TestCp932::canonical_turnsALookAlikeIntoWhatTheFileHolds()
{
    QFETCH(QString, typed);
    QFETCH(QString, held);
    QFETCH(QByteArray, bytes);
    QCOMPARE(Cp932::Canonical(typed), held);
    QCOMPARE(Cp932::Canonical(held), held);
    QCOMPARE(EncodeCp932Exactly(held), std::optional<QByteArray>(bytes));
    QString badChar;
    // The encoder does not convert look-alikes by itself; callers have to apply Canonical first.
    QCOMPARE(EncodeCp932Exactly(typed, &badChar), std::nullopt);
    QVERIFY(typed.contains(badChar));
    // Also rules out an empty badChar, because every string contains the empty one.
    QVERIFY(!held.contains(badChar));
}

void TestCp932::canonical_leavesOtherTextAsItIs_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("empty") << QString();
    QTest::newRow("ASCII with backslash and tilde") << "C:\\plays\\~1";
    // These are results of the mapping, so a second pass must not move them on to something else.
    QTest::newRow("full-width forms") << "～∥－―￠￡￢";
    QTest::newRow("kana and kanji") << "ﾊﾟｽ アンド 速攻";
    // Canonical passes on what it cannot map; refusing is the encoder's task.
    QTest::newRow("outside code page 932") << "作戦😀é";
    QTest::newRow("line breaks and NUL") << QStringLiteral("a\r\nb%1c").arg(QChar(0));
}

void TestCp932::canonical_leavesOtherTextAsItIs()
{
    QFETCH(QString, text);
    QCOMPARE(Cp932::Canonical(text), text);
}

// The table must follow the C library: every character that its converter
// takes but gives back as another one is turned into that one. The tag
// characters (U+E0000 to U+E007F) it drops without a word are not in the
// table; they are refused instead, since a typed character must not vanish.
void TestCp932::canonical_coversEveryCharacterTheConverterChanges()
{
    int changed = 0;
    for (char32_t c = 0; c < 0x110000; ++c) {
        // Surrogates are not characters and have no UTF-32 form.
        if (c >= 0xd800 && c < 0xe000)
            continue;
        const std::optional<QString> back = throughIconv(c);
        const QString one = character(c);
        if (!back || *back == one)
            continue;
        if (back->isEmpty()) {
            // A dropped character outside the tag range fails here, so a C library that loses
            // others is noticed.
            QVERIFY2(c >= 0xe0000 && c <= 0xe007f, qPrintable(QString::number(c, 16)));
            QCOMPARE(Cp932::Canonical(one), one);
            QCOMPARE(EncodeCp932Exactly(one), std::nullopt);
            continue;
        }
        ++changed;
        QCOMPARE(Cp932::Canonical(one), *back);
    }
    // The same nine characters as the single-character rows of the first test. A further one needs
    // an entry in the table and a row.
    QCOMPARE(changed, 9);
}

// A play read from a file is written back as it was read.
void TestCp932::decodedText_isAlreadyCanonical()
{
    for (int first = 0; first < 256; ++first) {
        // -1 stands for no second byte, which makes 256 * 257 = 65792 sequences.
        for (int second = -1; second < 256; ++second) {
            QByteArray bytes(1, static_cast<char>(first));
            if (second >= 0)
                bytes += static_cast<char>(second);
            const std::optional<QString> text = DecodeCp932(bytes);
            if (!text)
                continue;
            QCOMPARE(Cp932::Canonical(*text), *text);
            // Only success is asked for, not equal bytes: code page 932 has characters with more
            // than one code, and encoding can return just one of them.
            QVERIFY(EncodeCp932Exactly(*text).has_value());
        }
    }
}

void TestCp932::exactEncoding_refusesWhatWouldNotDecodeBack_data()
{
    QTest::addColumn<QString>("text");
    // An empty badChar marks a row whose text must be accepted.
    QTest::addColumn<QString>("badChar");
    QTest::newRow("a tag character the converter drops") << "A" + character(0xe0041) + "B" << character(0xe0041);
    QTest::newRow("a look-alike after held text") << "～〜" << "〜";
    QTest::newRow("an emoji") << "作戦😀" << "😀";
    QTest::newRow("a tag character after a kanji") << "作" + character(0xe0001) << character(0xe0001);
    QTest::newRow("the same tag character twice") << character(0xe0041) + character(0xe0041) << character(0xe0041);
    QTest::newRow("a look-alike at the end of a long text") << QString(100000, u'a') + "¥" << "¥";
    // The first character beyond ASCII: code page 932 has no U+0080, so
    // it must not pass as ASCII (byte 0x80 would never read back).
    QTest::newRow("U+0080 alone") << QString(QChar(0x80)) << QString(QChar(0x80));
    QTest::newRow("U+0080 after ASCII") << "No.1 " + QString(QChar(0x80)) << QString(QChar(0x80));
    QTest::newRow("DEL, the last of ASCII") << QString(QChar(0x7f)) << QString();
    QTest::newRow("held text only") << "～ \\ ~ ∥" << QString();
    QTest::newRow("ASCII only, backslash and tilde included") << "No.1 C:\\~x" << QString();
}

void TestCp932::exactEncoding_refusesWhatWouldNotDecodeBack()
{
    QFETCH(QString, text);
    QFETCH(QString, badChar);
    // The preset value shows whether the encoder writes to its output argument on success, which
    // it must not.
    QString found = QStringLiteral("untouched");
    const std::optional<QByteArray> bytes = EncodeCp932Exactly(text, &found);
    if (badChar.isEmpty()) {
        QVERIFY(bytes.has_value());
        QCOMPARE(DecodeCp932(*bytes), std::optional<QString>(text));
        QCOMPARE(found, QStringLiteral("untouched"));
    } else {
        QCOMPARE(bytes, std::nullopt);
        QCOMPARE(found, badChar);
    }
}

QTEST_GUILESS_MAIN(TestCp932)
#include "test_cp932.moc"
