/*
 * Exercises TIniFile, which reads settings by section and key with defaults and saves one value at
 * a time while leaving the rest of the file's bytes as they were. Reads work on the file directly
 * or on the TIniContents that Load returns. A write either replaces the file with a new copy or
 * rewrites it in place, chosen through ChooseSaveRoad, and the tests run both paths against links,
 * ACLs, inode flags, mounts, a full disk and a file-size limit. Tests that need root or kernel
 * features skip when these are missing. Tests that mount something run in a forked child with a
 * mount namespace of its own and report back through the child's exit status.
 */
#include "AppTestSupport.h"
#include "../Recode.h"
#include "../Unprivileged.h"
#include "IniFile.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <linux/fs.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>

TEST(IniFile, NoFileGivesDefaults)
{
    TTempDir dir;
    // An empty path, a missing file and a folder all read as if there were no file, so every read
    // returns its default.
    const TIniFile none("");
    EXPECT_EQ(none.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(none.ReadInteger("HASH", "Select", 10), 10);
    const TIniFile missing(dir.File("missing.ini"));
    EXPECT_EQ(missing.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(missing.ReadInteger("HASH", "Select", 10), 10);
    const TIniFile folder(dir.Path());
    EXPECT_EQ(folder.ReadString("HASH", "LANG", "EN"), "EN");
}

TEST(IniFile, NamesAreCaseInsensitive)
{
    TTempDir dir;
    // Section and key names in the file differ in case from the names asked for, while values come
    // back unchanged: only names are compared without regard to case.
    WriteFileBytes(dir.File("s.ini"), "[hash]\nselect=12\nLang=de\n\n[Program]\nHashOK=Alles gut\n");
    const TIniFile ini(dir.File("s.ini"));
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadString("program", "hashok", "Hash OK"), "Alles gut");
    EXPECT_EQ(ini.ReadString("HASH", "Missing", "dflt"), "dflt");
    // A missing key and a missing section both give the default.
    EXPECT_EQ(ini.ReadString("NOSECTION", "Select", "dflt"), "dflt");
}

TEST(IniFile, ReadIntegerTable)
{
    struct {
        const char* Value;
        int32_t Expected;
    } const kCases[] = {
        {"5", 5},      {"-1", -1},    {"+7", 7},         {" 42 ", 42},          {"75", 75},
        {"abc", 10},   {"", 10},      {"12abc", 10},     {"1.5", 10},           {"0x10", 10},
        {"--1", 10},   {"+-1", 10},   {"2147483647", 2147483647}, {"2147483648", 10},
        {"-2147483648", INT32_MIN},   {"99999999999999999999", 10},
    };
    TTempDir dir;
    // One fresh file per case. In this table, optionally signed decimals that fit int32_t, with
    // blanks around them, are accepted; hex, fractions, trailing text, a doubled sign or a value
    // past 2147483647 all give the default 10.
    for (const auto& c : kCases) {
        WriteFileBytes(dir.File("s.ini"), std::string("[HASH]\nSelect=") + c.Value + "\n");
        EXPECT_EQ(TIniFile(dir.File("s.ini")).ReadInteger("HASH", "Select", 10), c.Expected) << c.Value;
    }
}

TEST(IniFile, MalformedAndBinaryFilesDoNotBreakReads)
{
    TTempDir dir;
    // A line outside any section, a section line without its ], an empty key and a [HASH whose ]
    // sits on the next line all leave the real [HASH] block readable. CRLF line ends are read, and
    // ;c=1 is a comment, so no key ;c exists.
    WriteFileBytes(dir.File("m.ini"),
                   "no section line\n[broken\n=novalue\n[HASH\n]\n[HASH]\r\ngarbage line\r\nLANG=fr\r\n;c=1\n");
    const TIniFile m(dir.File("m.ini"));
    EXPECT_EQ(m.ReadString("HASH", "LANG", "EN"), "fr");
    EXPECT_EQ(m.ReadString("HASH", ";c", "x"), "x");

    std::string binary = PatternBytes(100000, 5);
    // A NUL byte inside 100000 pattern bytes must not break the parse; nothing matches, so the
    // defaults come back.
    binary[10] = '\0';
    WriteFileBytes(dir.File("b.ini"), binary);
    const TIniFile b(dir.File("b.ini"));
    EXPECT_EQ(b.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_EQ(b.ReadInteger("HASH", "Select", 10), 10);

    // A UTF-8 signature in front of the first section line is skipped.
    WriteFileBytes(dir.File("bom.ini"), "\xEF\xBB\xBF[HASH]\nLANG=it\n");
    EXPECT_EQ(TIniFile(dir.File("bom.ini")).ReadString("HASH", "LANG", "EN"), "it");
}

TEST(IniFile, HugeFileIsNotParsedAndNotOverwritten)
{
    TTempDir dir;
    const std::string path = dir.File("huge.ini");
    std::string text = "[HASH]\nLANG=de\n";
    // The file is larger than kMaxFileSize by the 15 header bytes. Nothing in it is parsed, even
    // though LANG=de is on the second line, and a write throws without changing the file's size.
    text.append(static_cast<size_t>(TIniFile::kMaxFileSize), ';');
    WriteFileBytes(path, text);
    TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "EN");
    EXPECT_THROW(ini.WriteString("HASH", "LANG", "fr"), EIniFileError);
    EXPECT_EQ(std::filesystem::file_size(path), text.size());
}

TEST(IniFile, WriteCreatesFolderAndKeepsOtherEntries)
{
    TTempDir dir;
    const std::string path = dir.File("a/b/quillsum.ini");
    // The folders a/b do not exist yet; the first write creates them.
    TIniFile ini(path);
    ini.WriteInteger("HASH", "Select", 12);
    ini.WriteString("HASH", "LANG", "de");
    ini.WriteInteger("POSITION", "TOP", -20);
    ini.WriteInteger("hash", "SELECT", 3); // replaces, keeps the stored spelling
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 3);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "de");
    EXPECT_EQ(ini.ReadInteger("POSITION", "TOP", 0), -20);
    const std::string text = ReadFileBytes(path);
    // The file keeps the spelling Select from the first write; the later write with SELECT changed
    // only the value.
    EXPECT_NE(text.find("Select=3"), std::string::npos) << text;
    EXPECT_NE(text.find("TOP=-20"), std::string::npos) << text;
    EXPECT_EQ(text.find("SELECT"), std::string::npos) << text;
    // No temporary file is left behind.
    size_t entries = 0;
    // a/b holds exactly one entry, the settings file, so no temporary copy is left after the four
    // writes.
    for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir.File("a/b"))) ++entries;
    EXPECT_EQ(entries, 1u);
}

TEST(IniFile, WriteKeepsCommentsAndUnknownSections)
{
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, "; settings\n[Other]\nKey=Value with blanks\n[HASH]\nLANG=de\n");
    // A write to HASH leaves the leading comment and the unknown Other section, including the
    // blanks in its value, as they were.
    TIniFile(path).WriteInteger("HASH", "Select", 5);
    const TIniFile ini(path);
    EXPECT_EQ(ini.ReadString("Other", "Key", ""), "Value with blanks");
    EXPECT_EQ(ini.ReadString("HASH", "LANG", ""), "de");
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 5);
    EXPECT_NE(ReadFileBytes(path).find("; settings"), std::string::npos);
}

TEST(IniFile, WriteFailuresThrow)
{
    TTempDir dir;
    // A path below a regular file fails for every user, root included.
    WriteFileBytes(dir.File("plain"), "x");
    // A file directly below the regular file plain fails, and so does a deeper path, whose folders
    // cannot be made.
    EXPECT_THROW(TIniFile(dir.File("plain/x.ini")).WriteString("HASH", "LANG", "de"), EIniFileError);
    EXPECT_THROW(TIniFile(dir.File("plain/sub/x.ini")).WriteInteger("HASH", "Select", 1), EIniFileError);
    // An empty path reads as defaults but cannot be written.
    EXPECT_THROW(TIniFile("").WriteString("HASH", "LANG", "de"), EIniFileError);
    try {
        TIniFile(dir.File("plain/x.ini")).WriteString("HASH", "LANG", "de");
    } catch (const EIniFileError& e) {
        // The message names the settings file's full path.
        EXPECT_NE(std::string(e.what()).find(dir.File("plain/x.ini")), std::string::npos) << e.what();
    }
    ::chmod(dir.Path().c_str(), 0755);
    // ro accepts no new entries (0555); below, locked.ini cannot be written (0444) even though its
    // folder is writable by everyone.
    std::filesystem::create_directory(dir.File("ro"));
    ::chmod(dir.File("ro").c_str(), 0555);
    // A new file in a folder that takes none, and a file that cannot be
    // written in a folder that can: each message names its cause.
    WriteFileBytes(dir.File("locked.ini"), "[HASH]\n");
    ::chmod(dir.File("locked.ini").c_str(), 0444);
    ::chmod(dir.Path().c_str(), 0777);
    // Exact messages: for the folder that accepts no new file, the folder is named after the file;
    // for the locked file only the file is named. Both end with the system's text for EACCES.
    EXPECT_TRUE(WithoutPrivileges([&] {
        const auto message = [](const std::string& APath) {
            try {
                TIniFile(APath).WriteString("HASH", "LANG", "de");
            } catch (const EIniFileError& e) {
                return std::string(e.what());
            }
            return std::string("written");
        };
        const std::string cannot = "Cannot write settings file \"";
        return message(dir.File("ro/x.ini")) ==
                   cannot + dir.File("ro/x.ini") + "\": folder \"" + dir.File("ro") + "\": Permission denied" &&
               message(dir.File("locked.ini")) == cannot + dir.File("locked.ini") + "\": Permission denied";
    }));
    // Nothing was created in ro, and locked.ini keeps its text.
    EXPECT_FALSE(std::filesystem::exists(dir.File("ro/x.ini")));
    EXPECT_EQ(ReadFileBytes(dir.File("locked.ini")), "[HASH]\n");
}

TEST(IniFile, WriteThroughLinkKeepsLink)
{
    // A link, a relative chain of two, and a link to a file not there yet,
    // which the write creates.
    TTempDir dir;
    std::filesystem::create_directory(dir.File("sub"));
    WriteFileBytes(dir.File("real.ini"), "[HASH]\nLANG=de\n");
    // link.ini points to real.ini by absolute path, sub/chain.ini points to ../link.ini relative
    // to sub, and dangling.ini points to sub/new.ini, which does not exist yet.
    std::filesystem::create_symlink(dir.File("real.ini"), dir.File("link.ini"));
    std::filesystem::create_symlink("../link.ini", dir.File("sub/chain.ini"));
    std::filesystem::create_symlink("sub/new.ini", dir.File("dangling.ini"));
    TIniFile(dir.File("link.ini")).WriteInteger("HASH", "Select", 4);
    TIniFile(dir.File("sub/chain.ini")).WriteString("HASH", "LANG", "fr");
    TIniFile(dir.File("dangling.ini")).WriteInteger("HASH", "Select", 5);
    // Each link is still a link after the writes: the text went to the file at the end of its
    // chain.
    for (const char* link : {"link.ini", "sub/chain.ini", "dangling.ini"})
        EXPECT_TRUE(std::filesystem::is_symlink(dir.File(link))) << link;
    // Select=4 was added through link.ini, then LANG was replaced through the two-link chain; both
    // changes landed in real.ini.
    EXPECT_EQ(ReadFileBytes(dir.File("real.ini")), "[HASH]\nLANG=fr\nSelect=4\n");
    // The dangling link's target was created, with its path resolved relative to the link's
    // folder.
    EXPECT_EQ(ReadFileBytes(dir.File("sub/new.ini")), "[HASH]\nSelect=5\n");
    std::filesystem::create_symlink("loop.ini", dir.File("loop.ini"));
    // A link that points to itself never reaches a file, so the write throws.
    EXPECT_THROW(TIniFile(dir.File("loop.ini")).WriteInteger("HASH", "Select", 1), EIniFileError);
}

// The kernel follows a chain of 40 links when it opens a file, and no more:
// a save goes just as far.
TEST(IniFile, LinkChainAsLongAsTheKernelFollows)
{
    for (const int links : {40, 41}) {
        SCOPED_TRACE(links);
        TTempDir dir;
        const std::string real = dir.File("real.ini"), old = "[HASH]\nSelect=1\n";
        WriteFileBytes(real, old);
        std::string next = "real.ini";
        // Builds link1 -> link2 -> ... -> linkN -> real.ini, so opening link1 follows N links.
        for (int i = links; i >= 1; --i) {
            const std::string name = "link" + std::to_string(i);
            std::filesystem::create_symlink(next, dir.File(name));
            next = name;
        }
        TIniFile ini(dir.File("link1"));
        // With exactly 40 links the file is read and written through link1, and link1 stays a
        // link.
        if (links == 40) {
            EXPECT_EQ(ini.ReadInteger("HASH", "Select", 0), 1);
            ini.WriteInteger("HASH", "Select", 2);
            EXPECT_EQ(ReadFileBytes(real), "[HASH]\nSelect=2\n");
            EXPECT_TRUE(std::filesystem::is_symlink(dir.File("link1")));
            continue;
        }
        // With 41 links the read cannot open the file and returns the default 0.
        EXPECT_EQ(ini.ReadInteger("HASH", "Select", 0), 0);
        try {
            ini.WriteInteger("HASH", "Select", 2);
            ADD_FAILURE() << "written";
        } catch (const EIniFileError& e) {
            // The message ends with link1's path and the ELOOP text, and real.ini keeps its old
            // text.
            EXPECT_TRUE(std::string(e.what()).ends_with(dir.File("link1") + "\": Too many levels of symbolic links"))
                << e.what();
        }
        EXPECT_EQ(ReadFileBytes(real), old);
    }
}

namespace {

// A POSIX ACL as the kernel stores it in an extended attribute: the owner
// rwx, the user nobody rw-, the group r-x, the mask rwx, others r-x.
std::string NobodyMayWriteAcl()
{
    struct TEntry {
        uint16_t Tag, Perm;
        uint32_t Id;
    };
    const TEntry entries[] = {
        {0x01, 7, 0xFFFFFFFF}, {0x02, 6, 65534}, {0x04, 5, 0xFFFFFFFF}, {0x10, 7, 0xFFFFFFFF}, {0x20, 5, 0xFFFFFFFF},
    };
    std::string value;
    const auto put = [&value](uint32_t AValue, int ABytes) {
        for (int i = 0; i < ABytes; ++i) value += static_cast<char>(AValue >> (8 * i));
    };
    // put appends the low ABytes bytes of a value, lowest byte first: a 4-byte version, then 8
    // bytes per entry, which makes 44 bytes for the five entries.
    put(2, 4); // the format's version
    for (const TEntry& e : entries) {
        put(e.Tag, 2);
        put(e.Perm, 2);
        put(e.Id, 4);
    }
    return value;
}

std::string AccessAcl(const std::string& APath)
{
    std::string value(256, '\0');
    // A 256-byte buffer is large enough for this test's ACLs. A failure or a missing ACL gives n
    // <= 0 and an empty string, so "" means the file has no access ACL.
    const ssize_t n = ::getxattr(APath.c_str(), "system.posix_acl_access", value.data(), value.size());
    value.resize(n > 0 ? static_cast<size_t>(n) : 0);
    return value;
}

mode_t ModeOf(const std::string& APath)
{
    struct stat st {};
    // Keeps the permission bits plus setuid, setgid and sticky; returns 0 when stat fails.
    return ::stat(APath.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

size_t EntriesIn(const std::string& AFolder)
{
    return static_cast<size_t>(std::distance(std::filesystem::directory_iterator(AFolder),
                                             std::filesystem::directory_iterator()));
}

} // namespace

// A new settings file gets what any new file of the folder gets: the mode
// the umask leaves, or the folder's default ACL. A file that had no ACL
// keeps having none.
TEST(IniFile, NewFileGetsWhatAnyNewFileGets)
{
    TTempDir dir;
    // Under each umask a new file gets 0666 minus the mask: 0644, 0600 and 0664. The old umask is
    // restored right away because the umask applies to the whole process.
    for (const mode_t mask : {mode_t{022}, mode_t{077}, mode_t{002}}) {
        const std::string path = dir.File("new" + std::to_string(mask) + ".ini");
        const mode_t before = ::umask(mask);
        TIniFile(path).WriteInteger("HASH", "Select", 3);
        ::umask(before);
        EXPECT_EQ(ModeOf(path), 0666 & ~mask) << std::oct << mask;
    }

    const std::string folder = dir.File("shared"), path = dir.File("shared/quillsum.ini");
    std::filesystem::create_directory(folder);
    const std::string acl = NobodyMayWriteAcl();
    // Puts a default ACL on the folder; on file systems without ACL support the rest of the test
    // is skipped.
    if (::setxattr(folder.c_str(), "system.posix_acl_default", acl.data(), acl.size(), 0) != 0)
        GTEST_SKIP() << "no ACLs on this file system: " << std::strerror(errno);
    WriteFileBytes(path, "[HASH]\nSelect=1\n");
    // The file received the folder's default ACL when it was made; removing that ACL and setting
    // 0644 leaves a file without an ACL to rewrite.
    ASSERT_EQ(::removexattr(path.c_str(), "system.posix_acl_access"), 0);
    ASSERT_EQ(::chmod(path.c_str(), 0644), 0);
    TIniFile(path).WriteInteger("HASH", "Select", 2);
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nSelect=2\n");
    // After the save the file still has no ACL and still has mode 0644, so rewriting an existing
    // file does not pick up the folder's default, and no temporary entry is left.
    EXPECT_EQ(AccessAcl(path), "");
    EXPECT_EQ(ModeOf(path), 0644u);
    EXPECT_EQ(EntriesIn(folder), 1u);

    const std::string made = dir.File("shared/made.ini"), saved = dir.File("shared/saved.ini");
    WriteFileBytes(made, "");
    TIniFile(saved).WriteInteger("HASH", "Select", 2);
    EXPECT_NE(AccessAcl(saved), "");
    // made is created by the test helper and saved is created new by TIniFile; both carry the same
    // ACL and mode, so the new settings file received the folder's defaults.
    EXPECT_EQ(AccessAcl(saved), AccessAcl(made));
    EXPECT_EQ(ModeOf(saved), ModeOf(made));
}

// Where no second copy can be made beside the file, the file itself takes
// the new text: a name that fits the folder while its temporary name does
// not, and a full disk (a small file system of a process of its own).
TEST(IniFile, SavesInPlaceWhereNoSecondCopyFits)
{
    TTempDir dir;
    // The name is 254 bytes long, under the 255-byte name limit of common Linux file systems, so
    // the file itself fits where a longer temporary name would not.
    const std::string path = dir.File(std::string(250, 'q') + ".ini");
    TIniFile ini(path);
    ini.WriteInteger("HASH", "Select", 1); // a new file
    ini.WriteInteger("HASH", "Select", 22);
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nSelect=22\n");
    // One entry: both writes went to the file itself.
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    if (!RunningAsRoot()) GTEST_SKIP() << "mounting a small file system needs root";
    const pid_t pid = ::fork();
    // In the child, exit status 77 means the private mount could not be set up and makes the
    // parent skip; 0 means every check passed; any other code identifies the step that failed.
    if (pid == 0) {
        // A mount of this process's own, gone with it.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", dir.Path().c_str(), "tmpfs", 0, "size=64k") != 0)
            ::_exit(77);
        const std::string full = dir.File("quillsum.ini");
        // An 8000-byte comment makes the settings file take up part of the 64k file system.
        const std::string old = "[HASH]\nSelect=1\n;" + std::string(8000, '-') + "\n";
        WriteFileBytes(full, old);
        const int fill = ::open(dir.File("fill").c_str(), O_WRONLY | O_CREAT, 0644);
        const std::string block(4096, 'f');
        // Writes 4 KiB blocks until the file system has no room left.
        while (::write(fill, block.data(), block.size()) > 0) {
        }
        ::close(fill);
        std::string expected = old;
        // [HASH]\n takes bytes 0 to 6 and Select= takes bytes 7 to 13, so byte 14 is the value 1.
        // The new text is exactly as long as the old one and needs no extra room.
        expected[14] = '2';
        try {
            TIniFile(full).WriteInteger("HASH", "Select", 2);
        } catch (const EIniFileError&) {
            ::_exit(1);
        }
        // Two entries, quillsum.ini and fill, so no temporary copy was left.
        if (ReadFileBytes(full) != expected || EntriesIn(dir.Path()) != 2) ::_exit(2);
        // A longer text the disk has no room for: an error, the old text.
        try {
            // The value adds 6000 bytes the full disk cannot hold; the write must fail with the
            // text for ENOSPC and keep the old file.
            TIniFile(full).WriteString("HASH", "LANG", std::string(6000, 'x'));
            ::_exit(3);
        } catch (const EIniFileError& e) {
            if (std::string(e.what()).find("No space left on device") == std::string::npos) ::_exit(4);
        }
        ::_exit(ReadFileBytes(full) == expected && EntriesIn(dir.Path()) == 2 ? 0 : 5);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit status 77 from the child means no file system could be mounted, so the test skips
    // rather than fails.
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no file system of its own could be mounted";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

namespace {

// chattr's flags, read (FS_IOC_GETFLAGS) or set (FS_IOC_SETFLAGS) through
// the ioctl: a fresh machine may lack chattr.
bool InodeFlagsIoctl(const std::string& APath, unsigned long ARequest, int& AFlags)
{
    // A read-only descriptor is enough for both ioctls and can be opened on folders too, which the
    // folder tests need.
    const int fd = ::open(APath.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::ioctl(fd, ARequest, &AFlags) == 0;
    ::close(fd);
    return ok;
}

bool GetInodeFlags(const std::string& APath, int& AFlags) { return InodeFlagsIoctl(APath, FS_IOC_GETFLAGS, AFlags); }

bool SetInodeFlags(const std::string& APath, int AFlags) { return InodeFlagsIoctl(APath, FS_IOC_SETFLAGS, AFlags); }

bool AddInodeFlags(const std::string& APath, int AFlags)
{
    int flags = 0;
    // Reads the current flags first, so flags that are already set stay set.
    return GetInodeFlags(APath, flags) && SetInodeFlags(APath, flags | AFlags);
}

// Takes a folder's append-only and immutable flags off again, so that it
// can be removed whatever the test did.
struct TFolderFlagsOff {
    std::string Path;
    // Runs at the end of each loop pass, before TTempDir removes the folder, and also when an
    // ASSERT leaves the test early.
    ~TFolderFlagsOff()
    {
        int flags = 0;
        if (GetInodeFlags(Path, flags)) SetInodeFlags(Path, flags & ~(FS_APPEND_FL | FS_IMMUTABLE_FL));
    }
};

} // namespace

// Where a temporary file and its rename would change the file or stay
// behind, the file itself takes the new text: a file with flags d and A
// keeps them, and an append-only or immutable folder gets no new entry.
TEST(IniFile, SavesInPlaceWhereFlagsForbidAReplacement)
{
    TTempDir dir;
    int flags = 0;
    // If the file system of the temporary folder has no inode flags, the whole test is skipped.
    if (!GetInodeFlags(dir.Path(), flags))
        GTEST_SKIP() << "no inode flags on the file system of " << dir.Path() << ": " << std::strerror(errno);

    const std::string flagged = dir.File("flagged.ini");
    WriteFileBytes(flagged, "[HASH]\nSelect=1\n");
    // Sets flags d (no dump) and A (no atime updates) on the file; a file newly put in its place
    // would not carry them.
    ASSERT_TRUE(AddInodeFlags(flagged, FS_NODUMP_FL | FS_NOATIME_FL)) << std::strerror(errno);
    struct stat before {};
    ASSERT_EQ(::stat(flagged.c_str(), &before), 0);
    TIniFile(flagged).WriteInteger("HASH", "Select", 2);
    EXPECT_EQ(ReadFileBytes(flagged), "[HASH]\nSelect=2\n");
    ASSERT_TRUE(GetInodeFlags(flagged, flags));
    EXPECT_EQ(flags & (FS_NODUMP_FL | FS_NOATIME_FL), FS_NODUMP_FL | FS_NOATIME_FL);
    struct stat after {};
    ASSERT_EQ(::stat(flagged.c_str(), &after), 0);
    // Same inode and one entry: the text was written into the file itself, and the flags remained.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(EntriesIn(dir.Path()), 1u);

    if (!RunningAsRoot()) GTEST_SKIP() << "making a folder append-only or immutable needs root";
    for (const int folderFlag : {FS_APPEND_FL, FS_IMMUTABLE_FL}) {
        const bool appendOnly = folderFlag == FS_APPEND_FL;
        SCOPED_TRACE(appendOnly ? "append-only" : "immutable");
        const std::string folder = dir.File(appendOnly ? "append" : "immutable");
        const std::string path = folder + "/quillsum.ini", added = folder + "/new.ini";
        std::filesystem::create_directory(folder);
        WriteFileBytes(path, "[HASH]\nSelect=1\n");
        // Declared before the flag is set, so the flag is removed even when the ASSERT below
        // fails.
        const TFolderFlagsOff off{folder};
        ASSERT_TRUE(AddInodeFlags(folder, folderFlag)) << std::strerror(errno);
        TIniFile ini(path);
        // Two writes through the existing file still leave a single entry.
        ini.WriteInteger("HASH", "Select", 2);
        ini.WriteInteger("HASH", "Select", 3);
        EXPECT_EQ(ReadFileBytes(path), "[HASH]\nSelect=3\n");
        EXPECT_EQ(EntriesIn(folder), 1u);
        // A new file: made under its own name where the folder takes one.
        try {
            // An append-only folder accepts a new name but an immutable one does not, so each
            // outcome is checked against the flag in use.
            TIniFile(added).WriteInteger("HASH", "Select", 4);
            EXPECT_TRUE(appendOnly) << "a new file in an immutable folder";
            EXPECT_EQ(ReadFileBytes(added), "[HASH]\nSelect=4\n");
        } catch (const EIniFileError& e) {
            EXPECT_FALSE(appendOnly) << e.what();
            EXPECT_EQ(std::string(e.what()), "Cannot write settings file \"" + added + "\": folder \"" + folder +
                                                 "\": Operation not permitted");
        }
        // The folder holds 2 entries after the new file in the append-only case and 1 in the
        // immutable case.
        EXPECT_EQ(EntriesIn(folder), appendOnly ? 2u : 1u);
    }
}

// A settings file that is a mount point (as a container is given one)
// cannot be renamed over: it is written itself. In a mount namespace of a
// process of the test's own.
TEST(IniFile, BindMountedFileIsSavedInPlace)
{
    if (!RunningAsRoot()) GTEST_SKIP() << "bind-mounting a file needs root";
    TTempDir dir;
    const std::string given = dir.File("given"), path = dir.File("given/quillsum.ini"), host = dir.File("host.ini");
    std::filesystem::create_directory(given);
    // An empty file that serves as the bind-mount point.
    WriteFileBytes(path, "");
    WriteFileBytes(host, "[HASH]\nSelect=1\n");
    const pid_t pid = ::fork();
    if (pid == 0) {
        // A private mount namespace keeps the bind mount inside this child; status 77 means the
        // namespace or the mount could not be made.
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount(host.c_str(), path.c_str(), nullptr, MS_BIND, nullptr) != 0)
            ::_exit(77);
        try {
            TIniFile(path).WriteInteger("HASH", "Select", 2);
            TIniFile(path).WriteString("HASH", "LANG", "de");
        } catch (const EIniFileError&) {
            ::_exit(1);
        }
        const std::string expected = "[HASH]\nSelect=2\nLANG=de\n";
        // host.ini is mounted at path, so both names show the same text, and given has gained no
        // entry.
        if (ReadFileBytes(path) != expected || ReadFileBytes(host) != expected) ::_exit(2);
        ::_exit(EntriesIn(given) == 1 ? 0 : 3);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    if (WIFEXITED(status) && WEXITSTATUS(status) == 77) GTEST_SKIP() << "no mount namespace of its own could be made";
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
    // The parent, outside the mount, sees that host.ini changed.
    EXPECT_EQ(ReadFileBytes(host), "[HASH]\nSelect=2\nLANG=de\n");
}

TEST(IniFile, SaveRoadKeepsWhatOthersSeeOfTheFile)
{
    struct stat mine {};
    mine.st_mode = S_IFREG | 0640;
    mine.st_nlink = 1;
    mine.st_uid = 1000;
    mine.st_gid = 100;
    struct {
        const char* Case;
        void (*Change)(struct stat&);
        bool Attributes;
        TSaveRoad Road;
    } const kCases[] = {
        {"own file", [](struct stat&) {}, false, TSaveRoad::Replace},
        {"two links", [](struct stat& s) { s.st_nlink = 2; }, false, TSaveRoad::InPlace},
        {"another owner", [](struct stat& s) { s.st_uid = 0; }, false, TSaveRoad::InPlace},
        {"another group", [](struct stat& s) { s.st_gid = 0; }, false, TSaveRoad::InPlace},
        {"ACL or label", [](struct stat&) {}, true, TSaveRoad::InPlace},
        {"not a regular file", [](struct stat& s) { s.st_mode = S_IFLNK | 0777; }, false, TSaveRoad::InPlace},
    };
    for (const auto& c : kCases) {
        struct stat st = mine;
        c.Change(st);
        // The base stat is owned by uid 1000 and gid 100, the same ids that are passed in. In this
        // table Replace comes back only for the unchanged file; each single change (a second link,
        // another owner or group, attributes, a non-regular type) gives InPlace.
        EXPECT_EQ(ChooseSaveRoad(st, c.Attributes, 1000, 100), c.Road) << c.Case;
    }
}

TEST(IniFile, WriteKeepsHardLinksOwnerAndMode)
{
    TTempDir dir;
    const std::string path = dir.File("quillsum.ini"), other = dir.File("other-name.ini");
    WriteFileBytes(path, "[HASH]\nLANG=deutsch\nSelect=12\n");
    ::chmod(path.c_str(), 0640);
    std::filesystem::create_hard_link(path, other);
    struct stat before {};
    ASSERT_EQ(::stat(path.c_str(), &before), 0);
    // LANG=deutsch becomes LANG=de; the file shrinks by five bytes, so its old end has to be cut
    // off.
    TIniFile(path).WriteString("HASH", "LANG", "de"); // shorter: the end is cut
    EXPECT_EQ(ReadFileBytes(other), "[HASH]\nLANG=de\nSelect=12\n");
    struct stat after {};
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    // Same inode and still two links: the other name sees the new text.
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_nlink, 2u);

    if (::geteuid() != 0) GTEST_SKIP() << "changing a file's owner needs root";
    std::filesystem::remove(other);
    // The file belongs to 65534 while the test runs as root; the write must keep the owner, the
    // group and mode 0640.
    ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    TIniFile(path).WriteInteger("HASH", "Select", 3);
    ASSERT_EQ(::stat(path.c_str(), &after), 0);
    EXPECT_EQ(after.st_uid, 65534u);
    EXPECT_EQ(after.st_gid, 65534u);
    EXPECT_EQ(after.st_mode & 07777, 0640u);
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nLANG=de\nSelect=3\n");
}

TEST(IniFile, WritableFileInAFolderThatTakesNoNewFile)
{
    TTempDir dir;
    const std::string folder = dir.File("ro"), path = dir.File("ro/quillsum.ini");
    std::filesystem::create_directory(folder);
    WriteFileBytes(path, "[HASH]\nSelect=12\n");
    ::chmod(path.c_str(), 0666);
    if (::geteuid() == 0) { // nobody's own, as it runs
        ASSERT_EQ(::chown(path.c_str(), 65534, 65534), 0);
    }
    ::chmod(folder.c_str(), 0555);
    ::chmod(dir.Path().c_str(), 0755);
    // The folder is 0555, so no new file can be made there; the writable file has to take both
    // writes in place.
    EXPECT_TRUE(WithoutPrivileges([&] {
        try {
            TIniFile ini(path);
            ini.WriteInteger("HASH", "Select", 3);
            ini.WriteInteger("POSITION", "TOP", 100);
            return ini.ReadInteger("HASH", "Select", 10) == 3 && ini.ReadInteger("POSITION", "TOP", 0) == 100;
        } catch (const EIniFileError&) {
            return false;
        }
    }));
    // The new section is appended after a blank line, and the folder still holds one entry.
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nSelect=3\n\n[POSITION]\nTOP=100\n");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder), std::filesystem::directory_iterator()), 1);
}

TEST(IniFile, WriteThatFailsMidwayLeavesTheOldText)
{
    // A file-size limit stops each write part-way: the old text stays, on
    // the road that replaces the file and on the one that rewrites it.
    TTempDir dir;
    const std::string path = dir.File("quillsum.ini");
    const std::string old = "[HASH]\nLANG=de\nSelect=12\n";
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked);
        WriteFileBytes(path, old);
        // The second name gives the file two links, which ChooseSaveRoad answers with InPlace;
        // without it the file is replaced.
        if (linked) std::filesystem::create_hard_link(path, dir.File("second.ini"));
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            // old is 25 bytes, so the limit is 33; the new text with 200 x's is 223 bytes, so the
            // write fails on either path.
            const struct rlimit limit = {old.size() + 8, old.size() + 8};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(2);
            // With SIGXFSZ ignored, a write past the limit returns EFBIG instead of killing the
            // child; exit 0 means the error text was the one for EFBIG.
            try {
                TIniFile(path).WriteString("HASH", "LANG", std::string(200, 'x'));
            } catch (const EIniFileError& e) {
                ::_exit(std::string(e.what()).find("File too large") != std::string::npos ? 0 : 3);
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        // On both paths the file keeps its old text and no temporary entry remains.
        EXPECT_EQ(ReadFileBytes(path), old);
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.Path()), std::filesystem::directory_iterator()),
                  linked ? 2 : 1);
        // In the pass without a second name, remove finds nothing and does nothing.
        std::filesystem::remove(dir.File("second.ini"));
    }
}

TEST(IniFile, WriteChangesOnlyItsLine)
{
    // Each case: the file before, the write, the file after it.
    struct {
        const char* Before;
        const char* Section;
        const char* Key;
        const char* Value;
        const char* After;
    } const kCases[] = {
        // Comments, blank lines, lines without "=" and spacing stay as they are.
        {"; my settings\n\n[HASH]\n# why 12\nSelect = 12   \njunk line\n\n[POSITION]\nTOP=5\n", "HASH", "Select", "3",
         "; my settings\n\n[HASH]\n# why 12\nSelect = 3   \njunk line\n\n[POSITION]\nTOP=5\n"},
        // Of a key written twice, the first copy is changed; the second stays.
        {"[HASH]\nLANG=de\nLANG=fr\n", "hash", "lang", "it", "[HASH]\nLANG=it\nLANG=fr\n"},
        // A section written twice is one section: its key may be in the second block.
        {"[HASH]\nSelect=1\n[X]\na=b\n[hash]\nLANG=de\n", "HASH", "LANG", "EN", "[HASH]\nSelect=1\n[X]\na=b\n[hash]\nLANG=EN\n"},
        // A new key goes after the last entry of the section's first block.
        {"[HASH]\nSelect=1\n; note\n\n[POSITION]\nTOP=5\n[HASH]\nx=y\n", "HASH", "LANG", "de",
         "[HASH]\nSelect=1\nLANG=de\n; note\n\n[POSITION]\nTOP=5\n[HASH]\nx=y\n"},
        {"[HASH]\n\n[POSITION]\n", "HASH", "LANG", "de", "[HASH]\nLANG=de\n\n[POSITION]\n"},
        // A new section goes at the end, after a blank line.
        {"; only a comment", "POSITION", "TOP", "7", "; only a comment\n\n[POSITION]\nTOP=7\n"},
        {"[HASH]\nSelect=1\n\n", "POSITION", "left", "-3", "[HASH]\nSelect=1\n\n[POSITION]\nleft=-3\n"},
        {"", "HASH", "Select", "10", "[HASH]\nSelect=10\n"},
        // Windows line ends are kept and used for new lines; so is a missing last line end.
        {"[HASH]\r\nSelect=1\r\n", "HASH", "LANG", "de", "[HASH]\r\nSelect=1\r\nLANG=de\r\n"},
        {"[HASH]\nSelect=1", "HASH", "LANG", "de", "[HASH]\nSelect=1\nLANG=de\n"},
        {"[HASH]\nSelect=1", "HASH", "Select", "2", "[HASH]\nSelect=2"},
        // Old Mac line ends (a CR alone), the last line's included: the new
        // line goes after it.
        {"[HASH]\rSelect=1\r", "HASH", "LANG", "de", "[HASH]\rSelect=1\rLANG=de\n"},
        {"[HASH]\r", "HASH", "LANG", "de", "[HASH]\rLANG=de\n"},
        // A UTF-8 signature stays in front; an empty value is filled in.
        {"\xEF\xBB\xBF[HASH]\nLANG=\n", "HASH", "LANG", "de", "\xEF\xBB\xBF[HASH]\nLANG=de\n"},
        // A line with "=" before any section and one with an empty key are no entries of HASH.
        {"LANG=xx\n=LANG\n[HASH]\n", "HASH", "LANG", "de", "LANG=xx\n=LANG\n[HASH]\nLANG=de\n"},
    };
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    // Each case rewrites the file, makes one write and compares every byte, then reads the value
    // back through a new TIniFile.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Before);
        WriteFileBytes(path, c.Before);
        TIniFile(path).WriteString(c.Section, c.Key, c.Value);
        EXPECT_EQ(ReadFileBytes(path), c.After);
        EXPECT_EQ(TIniFile(path).ReadString(c.Section, c.Key, "none"), c.Value);
    }
}

TEST(IniFile, FirstCopyOfAKeyIsRead)
{
    TTempDir dir;
    WriteFileBytes(dir.File("s.ini"), "[HASH]\nSelect=12\nSelect=30\n[Other]\nSelect=1\n[hash]\nSelect=40\nLANG=fr\n"
                                      "[HASH]\nLANG=de\n");
    const TIniFile ini(dir.File("s.ini"));
    // Select is 12 from its first line; LANG is fr from the [hash] block, the first place where
    // HASH has it, not de from the later [HASH] block.
    EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 12);
    EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "fr");
    EXPECT_EQ(ini.ReadInteger("Other", "Select", 10), 1);
}

TEST(IniFile, LineRulesForReading)
{
    struct {
        const char* Text;
        const char* Expected; // LANG of section HASH
    } const kCases[] = {
        {"[ HASH ] trailing words\nLANG = de \n", "de"},
        {"[HASH]\n  LANG\t=\tde x \n", "de x"},
        {"[HASH]\nLANG=a=b\n", "a=b"},
        {"[HASH]\n;LANG=de\n#LANG=fr\nLANG=it\n", "it"},
        {"[HASH]\rLANG=mac\r", "mac"},
        {"[HASH\nLANG=de\n", "EN"}, // no "]": no section line
        {"[HASH]\nLANG\n", "EN"},
        {"[HASH]\nLANG=\n", ""},
        {"[HASH]\nLANG=de;not a comment\n", "de;not a comment"},
    };
    TTempDir dir;
    // One fresh file per case: names and values lose surrounding blanks and tabs, a line starting
    // with ; or # is a comment while a ; inside a value is kept, and a key line without = has no
    // value.
    for (const auto& c : kCases) {
        SCOPED_TRACE(c.Text);
        WriteFileBytes(dir.File("s.ini"), c.Text);
        EXPECT_EQ(TIniFile(dir.File("s.ini")).ReadString("HASH", "LANG", "EN"), c.Expected);
    }
}

TEST(IniFile, LineBreakInAValueIsRefused)
{
    TTempDir dir;
    const std::string path = dir.File("s.ini");
    WriteFileBytes(path, "[HASH]\nLANG=de\n");
    EXPECT_THROW(TIniFile(path).WriteString("HASH", "LANG", "a\n[HASH]\nSelect=1"), EIniFileError);
    EXPECT_THROW(TIniFile(path).WriteString("HASH", "LANG", "a\rb"), EIniFileError);
    // Both values with a line break throw and the file keeps its text; the first value would
    // otherwise have added a section line.
    EXPECT_EQ(ReadFileBytes(path), "[HASH]\nLANG=de\n");
}

TEST(IniFile, TextIsDecodedPerValue)
{
    // A UTF-8 file with one stray byte in a comment, and values saved by a
    // Windows editor: each value is UTF-8 when it is valid UTF-8, else
    // Windows-1252.
    TTempDir dir;
    WriteFileBytes(dir.File("de.ini"), "; stray \xFF\n[MAIN]\nOpen=&\xC3\x96" "ffnen\nClose=Schlie\xDF" "en\n"
                                       "Compare=\x84Vergleichen\x93\nFile=Datei\n[Program]\nHashok=5 \x80\n");
    // Load parses the file once; ReadText decodes each value on its own, so a stray byte in a
    // comment does not change how the values decode.
    const TIniContents de = TIniFile(dir.File("de.ini")).Load();
    EXPECT_EQ(de.ReadText("MAIN", "Open", ""), "&\xC3\x96" "ffnen");
    EXPECT_EQ(de.ReadText("MAIN", "Close", ""), "Schlie\xC3\x9F" "en");
    EXPECT_EQ(de.ReadText("MAIN", "Compare", ""), "\xE2\x80\x9EVergleichen\xE2\x80\x9C");
    EXPECT_EQ(de.ReadText("Program", "Hashok", ""), "5 \xE2\x82\xAC");
    EXPECT_EQ(de.ReadText("MAIN", "File", ""), "Datei");
    // ReadString returns the stored bytes without decoding them.
    EXPECT_EQ(de.ReadString("MAIN", "Close", ""), "Schlie\xDF" "en"); // the bytes as stored
    EXPECT_EQ(de.ReadText("MAIN", "Missing", "dflt"), "dflt");
}

TEST(IniFile, Utf16FileIsReadAndWrittenBackInUtf16)
{
    const std::string before = "\xEF\xBB\xBF; Einstellungen \xE2\x82\xAC\r\n[HASH]\r\nLANG=d\xC3\xA9\r\nSelect=3\r\n";
    const std::string after = "\xEF\xBB\xBF; Einstellungen \xE2\x82\xAC\r\n[HASH]\r\nLANG=d\xC3\xA9\r\nSelect=12\r\n"
                              "\r\n[POSITION]\r\nTOP=7\r\n";
    TTempDir dir;
    const std::string path = dir.File("quillsum.ini");
    for (const char* encoding : {"UTF-16LE", "UTF-16BE"}) {
        SCOPED_TRACE(encoding);
        // The same text recoded; its leading U+FEFF becomes the byte-order mark of the chosen
        // encoding.
        WriteFileBytes(path, Recode(before, encoding));
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "d\xC3\xA9");
        EXPECT_EQ(ini.ReadInteger("HASH", "Select", 10), 3);
        EXPECT_EQ(ini.Load().ReadText("HASH", "LANG", ""), "d\xC3\xA9");
        ini.WriteInteger("HASH", "Select", 12);
        ini.WriteInteger("POSITION", "TOP", 7);
        // Writes keep the file's encoding and its CRLF line ends: after is the expected text in
        // UTF-8, recoded the same way.
        EXPECT_EQ(ReadFileBytes(path), Recode(after, encoding));

        // What UTF-16 cannot hold unchanged is refused, the file left as it was.
        EXPECT_THROW(ini.WriteString("HASH", "LANG", "d\xE9"), EIniFileError);
        EXPECT_EQ(ReadFileBytes(path), Recode(after, encoding));
    }
    // A lone surrogate reads as U+FFFD; a write would change it, so none is made.
    const std::string broken = std::string("\xFF\xFE[\0H\0]\0\n\0L\0=\0\x00\xD8\n\0", 18);
    WriteFileBytes(path, broken);
    EXPECT_EQ(TIniFile(path).ReadString("H", "L", ""), "\xEF\xBF\xBD");
    try {
        TIniFile(path).WriteInteger("H", "S", 1);
        ADD_FAILURE() << "written";
    } catch (const EIniFileError& e) {
        // The exact message is checked, and the bytes of the file stay the same.
        EXPECT_EQ(std::string(e.what()), "Cannot write settings file \"" + path + "\": the file is not well-formed UTF-16");
    }
    EXPECT_EQ(ReadFileBytes(path), broken);
}

TEST(IniFile, PipeOrDeviceAsTheFileDoesNotHang)
{
    TTempDir dir;
    const std::string fifo = dir.File("quillsum.ini");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A FIFO with no writer, and /dev/zero, which never reaches an end: reads must return defaults
    // and writes must throw instead of blocking or reading forever.
    for (const std::string& path : {fifo, std::string("/dev/zero")}) {
        SCOPED_TRACE(path);
        TIniFile ini(path);
        EXPECT_EQ(ini.ReadString("HASH", "LANG", "EN"), "EN");
        EXPECT_THROW(ini.WriteString("HASH", "LANG", "de"), EIniFileError);
    }
}

TEST(IniFile, LongLinesReadInOnePass)
{
    // A 10 MiB value after long comment and junk lines.
    TTempDir dir;
    // A 10 MiB value after a 2 MiB comment line and a 2 MiB line without =.
    const std::string big(10u << 20, 'x'), long2(2u << 20, 'y');
    const std::string path = dir.File("big.ini");
    const std::string text = "[MAIN]\n;" + long2 + "\n" + long2 + "\nOpen=" + big + "\nFile=Datei\n";
    WriteFileBytes(path, text);
    const TIniContents contents = TIniFile(path).Load();
    EXPECT_EQ(contents.ReadString("MAIN", "File", ""), "Datei");
    // The whole 10 MiB value comes back intact.
    EXPECT_EQ(contents.ReadString("MAIN", "Open", ""), big);
    TIniFile(path).WriteString("MAIN", "File", "File");
    EXPECT_EQ(TIniFile(path).ReadString("MAIN", "File", ""), "File");
    // Datei becomes File, one byte shorter, so the file shrinks by exactly one byte: the long
    // lines came through the rewrite unchanged.
    EXPECT_EQ(std::filesystem::file_size(path), text.size() - 1);
}
