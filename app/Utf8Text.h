#pragma once
// Bytes from the system (file names, arguments, INI files) turned into text
// the toolkit can show: it takes only valid UTF-8 and shows nothing at all
// for anything else.
#include <string>

/// True for well-formed UTF-8: no overlong forms, surrogates or values
/// beyond U+10FFFF.
bool IsValidUtf8(const std::string& AText);
/// The text with every ill-formed sequence (each maximal invalid part)
/// replaced by U+FFFD; valid UTF-8 comes back unchanged.
std::string ValidUtf8(const std::string& AText);
/// Each byte taken as the Windows-1252 character of that code: its
/// printable characters at 0x80-0x9F (the euro sign, curly quotes and
/// dashes), Latin-1 for every other byte, the five unassigned ones included.
std::string Windows1252ToUtf8(const std::string& AText);
/// Text from a file that may mix encodings: valid UTF-8 as it is, anything
/// else as Windows-1252, which is what such files from Windows editors hold.
std::string TextOfBytes(const std::string& AText);

/// UTF-16 code units (big- or little-endian) as UTF-8. A lone surrogate and
/// an odd last byte become U+FFFD; AWellFormed tells whether any did.
std::string Utf16ToUtf8(const std::string& ABytes, bool ABigEndian, bool& AWellFormed);
/// Valid UTF-8 as UTF-16 code units in the given byte order.
std::string Utf8ToUtf16(const std::string& AText, bool ABigEndian);
