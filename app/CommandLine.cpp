#include "CommandLine.h"

#include <algorithm>

namespace {
bool IsAscii(const std::string& AText)
{
    for (const char c : AText)
        if (static_cast<unsigned char>(c) > 127) return false;
    return true;
}

std::string StandIn(size_t AIndex)
{
    if (AIndex == 0) return "quillsum"; // the toolkit names the program after it
    // A control character keeps it apart from anything typed.
    return "\x1F" "quillsum-argument-" + std::to_string(AIndex);
}
} // namespace

std::vector<std::string> ToolkitArguments(const std::vector<std::string>& ARaw)
{
    std::vector<std::string> handed;
    handed.reserve(ARaw.size());
    for (size_t i = 0; i < ARaw.size(); ++i) {
        // The toolkit also takes "--" out (the end of its options), which
        // here is a file name like any other.
        if (IsAscii(ARaw[i]) && ARaw[i] != "--") {
            handed.push_back(ARaw[i]);
            continue;
        }
        // Never the same as an argument given: the real bytes are found
        // again by matching.
        std::string standIn = StandIn(i);
        while (std::find(ARaw.begin(), ARaw.end(), standIn) != ARaw.end()) standIn += '\x1F';
        handed.push_back(standIn);
    }
    return handed;
}

std::vector<std::string> ProgramArguments(const std::vector<std::string>& ARaw,
                                          const std::vector<std::string>& ALeft)
{
    const std::vector<std::string> handed = ToolkitArguments(ARaw);
    std::vector<std::string> args;
    // The toolkit only takes arguments out, so what it left is a
    // subsequence of what it was handed.
    size_t next = 1;
    for (size_t j = 1; j < ALeft.size(); ++j) {
        size_t i = next;
        while (i < handed.size() && handed[i] != ALeft[j]) ++i;
        if (i == handed.size()) {
            args.push_back(ALeft[j]); // not one of ours: taken as the toolkit gives it
            continue;
        }
        args.push_back(ARaw[i]);
        next = i + 1;
    }
    return args;
}
