#pragma once
// The library's error family. The class is the kind of error; the message
// says what went wrong.
#include <stdexcept>
#include <initializer_list>
#include <string>

namespace HashLib {

class EHashLibException : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

#define HLP_DECLARE_ERROR(Name)                                                \
    class Name : public EHashLibException {                                    \
    public:                                                                    \
        using EHashLibException::EHashLibException;                            \
    };

HLP_DECLARE_ERROR(EArgumentHashLibException)
HLP_DECLARE_ERROR(EArgumentNilHashLibException)
HLP_DECLARE_ERROR(EArgumentInvalidHashLibException)
HLP_DECLARE_ERROR(EArgumentOutOfRangeHashLibException)
HLP_DECLARE_ERROR(EIndexOutOfRangeHashLibException)
HLP_DECLARE_ERROR(EInvalidOperationHashLibException)
HLP_DECLARE_ERROR(ENotImplementedHashLibException)
HLP_DECLARE_ERROR(ENullReferenceHashLibException)
HLP_DECLARE_ERROR(EUnsupportedTypeHashLibException)

#undef HLP_DECLARE_ERROR

/// Fills the placeholders of a message text in order: "%s" and "%d" take the
/// next argument, "%0:d" / "%1:d" the numbered one. The texts are the
/// library's own; arguments are inserted verbatim, never parsed.
std::string FormatMessageText(const char* AText, std::initializer_list<std::string> AArgs);

} // namespace HashLib
