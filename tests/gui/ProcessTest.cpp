// The built program under the test display: it starts, its window can be
// found by its caption, and "&Close" ends it cleanly.
#include "ProgramRun.h"

TEST_F(GuiTest, ProgramWindowIsFoundByItsCaptionAndCloses)
{
    // A copy of its own, so that the settings it writes land in the test folder.
    const fs::path exe = Dir / "quillsum";
    fs::copy_file(QUILLSUM_EXE, exe);
    CopyRepoLanguage("en");
    const fs::path file = MakeFile("abc.txt", "abc");

    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::execl(exe.c_str(), exe.c_str(), file.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    }
    const std::string found = RunCommand("timeout 60 xdotool search --sync --onlyvisible --name '^QUILLSUM 2\\.2$' 2>/dev/null");
    const std::string id = found.substr(0, found.find('\n'));
    EXPECT_FALSE(id.empty()) << "window not found";
    if (!id.empty()) {
        const std::string tree = RunCommand("xwininfo -root -tree");
        EXPECT_NE(tree.find("\"QUILLSUM 2.2\""), std::string::npos);
    }
    int status = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    pid_t done = 0;
    for (int tick = 0; (done = ::waitpid(pid, &status, WNOHANG)) == 0 && std::chrono::steady_clock::now() < end; ++tick) {
        // Click "&Close" (design position 824, 192) until the program ends:
        // a click that comes before the window takes input is lost.
        if (!id.empty() && tick % 20 == 0)
            RunCommand("xdotool mousemove --window " + id + " 840 205 click 1 2>/dev/null");
        wxMilliSleep(50);
    }
    if (done == 0) {
        ::kill(pid, SIGKILL);
        ::waitpid(pid, &status, 0);
        FAIL() << "the program did not end after Close";
    }
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_NE(ReadFile(Dir / "quillsum.ini").find("[POSITION]"), std::string::npos);
}
