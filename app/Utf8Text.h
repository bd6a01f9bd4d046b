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
/// Each byte taken as the Latin-1 character of that code.
std::string Latin1ToUtf8(const std::string& AText);
