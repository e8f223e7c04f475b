// Names in the character set the viewer's GLUT bitmap fonts draw: Latin-1 (ISO 8859-1).
#pragma once

#include <string>
#include <string_view>

// The Latin-1 spelling of one Unicode character: its own byte when Latin-1 has it (code
// points 32 to 126 and 160 to 255), else an ASCII transliteration: the base letter of a
// Latin letter with marks (Latin Extended-A and Additional: "O" for U+014C Ō, "H" for U+1E28
// Ḩ; "e" for U+0259 ə), "oe" for U+0153 œ, a Cyrillic letter (U+0400 to U+045F) in Latin
// letters ("Zh" for Ж, "shch" for щ), "'" for a curly quote; else "?". Control characters
// give "?" too.
std::string latin1Spelling(char32_t codePoint);

// The text, read as UTF-8, in Latin-1 character by character through latin1Spelling. A
// byte that starts no valid UTF-8 sequence is taken as a Latin-1 character of its own, so
// text that already is Latin-1 (or Windows-1252 without its extras) passes through. A
// combining mark (U+0300 to U+036F) joins the ASCII letter before it where Latin-1 has the
// two as one ("e" and U+0301 give "é") and is left out otherwise.
// At most maxBytes bytes are written, never part of one character's spelling.
std::string latin1FromUtf8(std::string_view text, size_t maxBytes);
