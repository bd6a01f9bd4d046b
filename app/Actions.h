#pragma once
// The text rules behind the compare, clipboard, virus-scan and About actions.
#include <stdexcept>
#include <string>

inline constexpr const char* kOnlyForWindows = "Only for Windows";
inline constexpr const char* kPleaseWait = "Please wait...";
inline constexpr const char* kCalcTimePrefix = "Calc time:  ";
inline constexpr const char* kHashErrorKey = "WARNINGhasherror";
inline constexpr const char* kHashErrorDefault = "WARNING hash error";
inline constexpr const char* kHashOkKey = "Hashok";
inline constexpr const char* kHashOkDefault = "Hash OK";
inline constexpr const char* kRestartKey = "Prorestart";
inline constexpr const char* kRestartDefault = "For changes, please restart";
inline constexpr const char* kMakerUrl = "https://quillsum.org";
inline constexpr const char* kVirusTotalUrl = "https://www.virustotal.com";

class EFormatError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// Removes leading and trailing characters of code 32 or below.
std::string TrimControl(const std::string& AText);
/// Removes leading and trailing characters of code 32 or below, Unicode
/// white space and the zero-width characters (U+200B-U+200D, U+2060, U+FEFF)
/// from UTF-8 text.
std::string TrimBlanks(const std::string& AText);
/// Both trimmed of blanks, same length, equal with only a-z folded to A-Z.
bool DigestsMatch(const std::string& AExpected, const std::string& AResult);
/// Every byte outside ALPHA / DIGIT / "-" / "." / "_" / "~" becomes %XX.
std::string PercentEncodeUnreserved(const std::string& AText);
/// The VirusTotal report page of the text, which is sent as it stands.
std::string VirusTotalUrl(const std::string& AResultText);
/// Each "%s" takes the next of two line breaks ("\r\n"); "%%" is a percent
/// sign. A third argument or any other conversion throws EFormatError; the
/// text is never handed to printf.
std::string FormatInfo2(const std::string& AText);
/// The About box's second text before formatting.
std::string AboutInfo2Default();
