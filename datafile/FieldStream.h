#pragma once

#include "datafile/FieldLabel.h"
#include "datafile/Limits.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <cstdint>

// Splits a data file into its fields as one stream: a comma or a line end
// (CR LF, or a lone CR or LF) ends a field, so line breaks may stand wherever
// a comma may. A text field runs from its opening to its closing quote, across
// commas and line breaks; a doubled quote inside it is one quote. Spaces and
// tabs around a field are skipped.
//
// The device is read in chunks of 64 KiB and never past the field asked for
// (plus the rest of its chunk), so a refusal takes bounded time and memory.
// Fields and the file are held to datafile/Limits.h. Every failure throws
// DataFileError naming the line, the field's place in that line and what was
// expected there.
class FieldStream {
public:
    explicit FieldStream(QIODevice &device) : device_(device) {}

    // `last`: nothing after the field is looked at, not even its delimiter.
    QString text(const FieldLabel &label, bool last = false);
    float real(const FieldLabel &label);
    std::int16_t integer(const FieldLabel &label);

private:
    struct Raw {
        QByteArray bytes;
        bool quoted = false;
    };

    // The field, valid until the next call. `expected` is kept by address
    // for the messages, so it is one of the reader's constants.
    const Raw &next(const FieldLabel &label, const QString &expected, bool last);
    void readQuoted(QByteArray &bytes);
    void readUnquoted(QByteArray &bytes);
    void endAfterQuote();
    void endLine(int c);
    void appendRun(QByteArray &bytes, char end);
    void append(QByteArray &bytes, char c);

    int peek();
    int get();
    void fill();

    [[noreturn]] void fail(const QString &why) const;
    [[noreturn]] void failExpected(const Raw &raw) const;
    QString place() const;

    QIODevice &device_;
    QByteArray chunk_;
    Raw raw_;
    qsizetype pos_ = 0;
    bool atEnd_ = false;
    qint64 consumed_ = 0;

    int line_ = 1;
    int fieldLine_ = 0;     // the line on which the current field starts
    int fieldInLine_ = 0;   // its place among the fields starting there
    const FieldLabel *label_ = nullptr;
    const QString *expected_ = nullptr;   // one of the reader's constants
};
