#pragma once
// Texts of the main window: elapsed time, file size and file information.
#include <cstdint>
#include <string>

/// "<n> ms" up to one second, else "<min>:<sec> min/sec" with the seconds
/// rounded half to even.
std::string FormatElapsed(int32_t AMilliseconds);
/// Size with two decimals in the binary unit below it ("1.50 KiB").
std::string FormatFileSize(int64_t ASize);
/// Length of the file in bytes; opens it for reading and writing, as the
/// file-information label always has, and throws EFOpenError on failure and
/// for anything that is not a regular file.
int64_t MeasureFile(const std::string& AFileName);
/// The part after the last '/'.
std::string ExtractFileName(const std::string& APath);
/// "File: " + file name + " " + FormatFileSize(ASize).
std::string FileInfoCaption(const std::string& APath, int64_t ASize);
/// Hexadecimal digits of AValue in lower case, at least AMinDigits of them.
std::string LowerHex(uint64_t AValue, int AMinDigits);
