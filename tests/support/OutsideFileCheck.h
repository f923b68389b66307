#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

// The check every file for an outside reader (NF-e text, EFD, slip file) the suite writes must
// pass. The files are Windows-1252 held to the characters it shares with Latin-1, lines ended by
// CR LF. The writers' encoder never writes a "?" of its own: a character outside that set is
// written as its plain equivalent or left out (platform::toWindows1252). So a "?" in a file is
// one a stored value held, and a test whose texts hold none may find none.
namespace testing_support {

enum class QuestionMarks {
    None,  // the test's texts hold no "?": any "?" in the file stands for a character
    Typed, // a text the test stored holds a "?", which the file writes as it is
};

// What is wrong with the file's bytes, one sentence each; empty when nothing is: a byte 0x80 to
// 0x9F (a Latin-1 reader's control character, Windows-1252's "€", "Œ", "—" …), a format
// character (the soft hyphen 0xAD: Windows-1252 holds no other), a control character but the CR
// LF that ends each line, a line not ended by CR LF, a "?" where none was typed.
[[nodiscard]] QStringList outsideFileFaults(const QByteArray& bytes, QuestionMarks questionMarks = QuestionMarks::None);

// The file's lines as a reader takes them (Latin-1, which the bytes share with Windows-1252 once
// they pass the check), the check's faults reported as failures of the running test.
[[nodiscard]] QStringList checkedOutsideFileLines(const QByteArray& bytes, QuestionMarks questionMarks = QuestionMarks::None);

// The bytes of these lines as the writers encode them, each ended by CR LF: for a file built in
// memory and checked as it would be written.
[[nodiscard]] QByteArray outsideFileBytes(const QStringList& lines);

} // namespace testing_support
