// Memory that held a password is overwritten to its last byte, and a
// password line is read off a terminal without showing it and off the
// selected file system.

#include "platform/file_system_seam.h"
#include "platform/memory_volume.h"
#include "platform/secret_input.h"
#include "platform/secret_memory.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <string>
#include <termios.h>
#include <unistd.h>
#include <vector>

namespace {

// Every byte of the string's storage up to its capacity is zero.
bool StorageIsZero(const std::string& text)
{
    const char* bytes = text.data();
    // The bound is the capacity, not the size: a wiped string is empty, so a loop up to size()
    // would look at no byte and pass.
    for (std::size_t i = 0; i < text.capacity(); ++i)
        if (bytes[i] != '\0')
            return false;
    return true;
}

// Shortening 8 letters to 2 puts a terminator at index 2 and leaves five p's behind it, so a wipe
// of just size() bytes would leave text for StorageIsZero to find.
TEST(WipeString, OverwritesTheWholeStorageNotOnlyTheText)
{
    // A text made shorter still holds the rest of the longer one behind its
    // end; both lengths of storage, in the string and on the heap.
    for (const std::size_t length : {std::size_t{8}, std::size_t{100}}) {
        std::string text(length, 'p');
        text.resize(2);
        const char* storage = text.data();
        platform::WipeString(text);
        EXPECT_TRUE(text.empty());
        // This must hold before the bytes are checked: had the string moved to new storage,
        // StorageIsZero would look at the new bytes and say nothing of the old ones.
        ASSERT_EQ(text.data(), storage) << "the storage is kept, so that nothing is given back unwiped";
        EXPECT_TRUE(StorageIsZero(text)) << length;
    }
}

TEST(WipeString, ListsAreWipedLineByLine)
{
    std::vector<std::string> lines{"*VALUE Secret123\r\n", std::string(64, 's')};
    platform::WipeStrings(lines);
    // The lines are emptied but stay in the list; an emptied list would let the loop below pass
    // without a check.
    ASSERT_EQ(lines.size(), 2u);
    for (const std::string& line : lines) {
        EXPECT_TRUE(line.empty());
        EXPECT_TRUE(StorageIsZero(line));
    }
}

TEST(AssignSecret, LeavesNothingOfTheReplacedTextInTheStorage)
{
    std::string target(60, 'o');
    const char* storage = target.data();
    platform::AssignSecret(target, "new");
    ASSERT_EQ(target.data(), storage);
    EXPECT_EQ(target, "new");
    // The word "new" takes 3 of the 60 bytes. The other 57 are copied by count, since a copy up to
    // the first zero byte would stop before the leftovers.
    EXPECT_EQ(std::string(storage + 3, 57).find('o'), std::string::npos);
    // Wiping the target before the copy would lose the text here, as source and target share one
    // storage.
    platform::AssignSecret(target, target); // itself: unchanged
    EXPECT_EQ(target, "new");
}

// A pseudo-terminal: the program's side (the terminal it reads) and the
// side that types into it.
class Terminal {
public:
    Terminal()
    {
        m_typing = ::posix_openpt(O_RDWR | O_NOCTTY);
        // Both calls must succeed before the program's side can be opened by name. On failure
        // m_file stays null, which the tests check through File() before they use the terminal.
        if (m_typing < 0 || ::grantpt(m_typing) != 0 || ::unlockpt(m_typing) != 0)
            return;
        const char* name = ::ptsname(m_typing);
        m_file = name ? std::fopen(name, "rb") : nullptr;
    }
    ~Terminal()
    {
        if (m_file)
            std::fclose(m_file);
        if (m_typing >= 0)
            ::close(m_typing);
    }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    std::FILE* File() const { return m_file; }
    // Asks the terminal anew at each call, so a change made by other code through the same stream
    // shows. Needs a non-null m_file; if tcgetattr fails, the zeroed settings give 0.
    tcflag_t LocalModes() const
    {
        struct termios settings {};
        ::tcgetattr(::fileno(m_file), &settings);
        return settings.c_lflag;
    }
    bool Type(const std::string& text) const
    {
        return ::write(m_typing, text.data(), text.size()) == static_cast<ssize_t>(text.size());
    }

private:
    int m_typing = -1;
    std::FILE* m_file = nullptr;
};

TEST(TerminalEchoOff, HidesWhatIsTypedAndPutsTheTerminalBack)
{
    const Terminal terminal;
    ASSERT_NE(terminal.File(), nullptr) << "no pseudo-terminal";
    const tcflag_t before = terminal.LocalModes();
    ASSERT_TRUE(before & ECHO) << "a new terminal echoes";
    {
        const platform::CTerminalEchoOff quiet(terminal.File());
        EXPECT_FALSE(terminal.LocalModes() & ECHO);
        EXPECT_TRUE(terminal.LocalModes() & ECHONL) << "the line end still shows";
    }
    // The whole flag word is compared, so an ECHONL left set fails the test just as a missing ECHO
    // does.
    EXPECT_EQ(terminal.LocalModes(), before);
}

// Nothing is compared: the test passes if a plain file and a null stream go through without a
// crash. The inner scope ends the first object while its file is still open.
TEST(TerminalEchoOff, LeavesOtherStreamsAlone)
{
    std::FILE* file = std::tmpfile();
    ASSERT_NE(file, nullptr);
    {
        const platform::CTerminalEchoOff quiet(file);
    }
    const platform::CTerminalEchoOff none(nullptr);
    std::fclose(file);
}

TEST(ReadSecretLine, ReadsALineTypedAtATerminalAndPutsTheTerminalBack)
{
    const Terminal terminal;
    ASSERT_NE(terminal.File(), nullptr) << "no pseudo-terminal";
    const tcflag_t before = terminal.LocalModes();
    // Typed before the read, or the read would wait for input. The terminal queues the line, so
    // ReadSecretLine must keep queued input when it turns the echo off.
    ASSERT_TRUE(terminal.Type("Typed123\n"));
    std::string line;
    EXPECT_EQ(platform::ReadSecretLine(terminal.File(), line, 64), platform::SecretLineResult::Read);
    EXPECT_EQ(line, "Typed123");
    EXPECT_EQ(terminal.LocalModes(), before);
}

TEST(ReadSecretLine, NoStreamIsAReadError)
{
    std::string line = "old";
    EXPECT_EQ(platform::ReadSecretLine(nullptr, line, 64), platform::SecretLineResult::ReadError);
    EXPECT_TRUE(line.empty());
}

TEST(ReadSecretFileLine, ReadsTheSelectedFileSystem)
{
    platform::MemoryVolume volume;
    volume.PutFile("/order/pw.txt", "OnTheVolume\r\nsecond\r\n");
    const platform::ScopedFileSystem selected(volume);
    std::string line;
    EXPECT_EQ(platform::ReadSecretFileLine("/order/pw.txt", line, 64), platform::SecretLineResult::Read);
    EXPECT_EQ(line, "OnTheVolume");
    EXPECT_EQ(platform::ReadSecretFileLine("/order/none.txt", line, 64), platform::SecretLineResult::CannotOpen);
    EXPECT_EQ(platform::ReadSecretFileLine("/order", line, 64), platform::SecretLineResult::CannotOpen);
    // The line has 11 characters, one over the limit of 10.
    EXPECT_EQ(platform::ReadSecretFileLine("/order/pw.txt", line, 10), platform::SecretLineResult::TooLong);
}

} // namespace
