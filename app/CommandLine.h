#pragma once
// The command line as the system passed it. The toolkit converts its
// arguments to text and drops one it cannot convert (a file name that is
// not valid in the locale's encoding); it also takes out its own options
// (such as --display). So it is handed a copy in which every argument that
// is not plain ASCII stands in as a placeholder, and the program takes back
// the real bytes of whatever the toolkit left.
#include <string>
#include <vector>

/// ARaw (the program name first) with each argument that has a byte above
/// 127, and each "--", replaced by a placeholder of its own.
std::vector<std::string> ToolkitArguments(const std::vector<std::string>& ARaw);

/// The program's arguments, without the program name, as raw bytes: the
/// entries of ARaw whose stand-ins the toolkit left in ALeft (its arguments
/// after it took its options, the program name first, in order).
std::vector<std::string> ProgramArguments(const std::vector<std::string>& ARaw,
                                          const std::vector<std::string>& ALeft);
