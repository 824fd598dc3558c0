/*
 * Pins down how INI files are read and written through the profile calls, byte for byte where
 * writing is concerned. The fixture gives each test its own folder holding test.ini. Tests put raw
 * bytes there with write, call the API through the wide path in file, and compare the bytes
 * returned by text. Failing calls are covered too: they must leave the existing file as it was.
 * The last test is separate and checks the size rules of GetCurrentDirectoryW.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "layer_files.h"
#include "wcharconv.h"

namespace {

namespace fs = std::filesystem;

// The UTF-16LE bytes of ASCII text, behind the byte-order mark when marked.
std::string utf16(const std::string& ascii, bool marked = true) {
    // The text "A" becomes FF FE 41 00, or 41 00 without the mark.
    std::string out = marked ? "\xFF\xFE" : "";
    for (char c : ascii)
        out += std::string{c, '\0'};
    return out;
}

class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id and test name keep test programs that run side by side out of each
        // other's folder. A folder left by an earlier run with the same id is cleared first.
        dir = fs::temp_directory_path() /
              ("karvelle-ini-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = WideText::FromUtf8((dir / "test.ini").string());
    }
    void TearDown() override { fs::remove_all(dir); }
    void write(const std::string& text) {
        // Binary mode keeps line ends as given. The stream is a temporary, so it is closed, and
        // its bytes written, before the next statement calls the API.
        std::ofstream(dir / "test.ini", std::ios::binary) << text;
    }
    std::string text() {
        std::ifstream in(dir / "test.ini", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir;
    std::wstring file;
};

TEST_F(ProfileTest, IntegersAsTheSystemReadsThem) {
    struct Case {
        // Held as std::string so that a case can contain NUL bytes, as the UTF-16 and binary ones
        // do.
        const char* name;
        std::string file; // "-": no file
        int expected;     // the default is 77
    };
    const Case cases[] = {
        {"missing file", "-", 77},
        {"plain", "[Volume]\r\nBGM=42\r\n", 42},
        {"names ignore case", "[volume]\nbgm=42\n", 42},
        {"blanks around names and values", "  [ Volume ]  \n\t BGM \t=  42  \n", 42},
        {"byte order mark", "\xEF\xBB\xBF[Volume]\nBGM=42\n", 42},
        {"no end of line", "[Volume]\nBGM=42", 42},
        {"negative", "[Volume]\nBGM=-20\n", -20},
        {"plus sign", "[Volume]\nBGM=+7\n", 7},
        {"leading digits", "[Volume]\nBGM=12abc\n", 12},
        {"no digits", "[Volume]\nBGM=abc\n", 0},
        {"hex is not read", "[Volume]\nBGM=0x10\n", 0},
        {"empty value", "[Volume]\nBGM=\n", 77},
        {"quoted", "[Volume]\nBGM=\"42\"\n", 42},
        {"wraps", "[Volume]\nBGM=4294967297\n", 1},
        {"first key wins", "[Volume]\nBGM=1\nBGM=2\n", 1},
        {"first section only", "[Volume]\nSE=1\n[Volume]\nBGM=2\n", 77},
        {"key of another section", "[Window]\nBGM=42\n", 77},
        {"key before any section", "BGM=42\n[Volume]\n", 77},
        {"comment", "[Volume]\n;BGM=42\n", 77},
        {"line without equals", "[Volume]\nBGM\n", 77},
        {"binary junk", std::string("[Volume]\n\x01\xff\0=\n", 14), 77},
        {"UTF-16 with its mark", utf16("[Volume]\r\nBGM=42\r\n"), 42},
        {"UTF-16 without a mark", utf16("[Volume]\r\nBGM=42\r\n", false), 77},
        {"at the size bound", "[Volume]\nBGM=42\n" + std::string(kLayerProfileMaxBytes - 16, ';'),
         42},
        {"past the size bound", "[Volume]\nBGM=42\n" + std::string(kLayerProfileMaxBytes - 15, ';'),
         77},
    };
    for (const Case& c : cases) {
        // Without this, the missing-file case would see whatever file was there before it.
        fs::remove(dir / "test.ini");
        if (c.file != "-") write(c.file);
        // The call returns an unsigned value, and the cast turns 4294967276 back into -20. An
        // empty value gives the default 77, but text without digits gives 0. The number wraps at
        // 32 bits, so 4294967297 reads as 1. In the size cases the two lines take 16 bytes:
        // padding of the maximum less 16 hits the bound exactly, and one byte more makes the whole
        // file count as unreadable.
        EXPECT_EQ(int(GetPrivateProfileIntW(L"Volume", L"BGM", 77, file.c_str())), c.expected)
            << c.name;
    }
}

TEST_F(ProfileTest, StringsAreCutToTheBuffer) {
    write("[A]\nkey=hello\nnext=x\n[B]\n[C]\nk=v\n");
    wchar_t buffer[16];
    // The filler shows where the call stopped writing, since an untouched buffer holds no
    // terminator.
    std::wmemset(buffer, L'#', 16);
    EXPECT_EQ(GetPrivateProfileStringW(L"a", L"KEY", L"d", buffer, 16, file.c_str()), 5u);
    EXPECT_STREQ(buffer, L"hello");
    // Four places hold three characters and the NUL, and the result counts the three.
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"key", L"d", buffer, 4, file.c_str()), 3u);
    EXPECT_STREQ(buffer, L"hel");
    // The default loses its trailing blanks; a null default is empty.
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"none", L"dflt  ", buffer, 16, file.c_str()), 4u);
    EXPECT_STREQ(buffer, L"dflt");
    EXPECT_EQ(GetPrivateProfileStringW(L"A", L"none", nullptr, buffer, 16, file.c_str()), 0u);
    EXPECT_STREQ(buffer, L"");

    // Lists end in two NULs; one cut short returns size - 2.
    std::wmemset(buffer, L'#', 16);
    // A null section asks for the section names. The result counts the NUL after each name but not
    // the closing one: A, B and C with their NULs make 6. The empty section B is listed too.
    EXPECT_EQ(GetPrivateProfileStringW(nullptr, nullptr, L"", buffer, 16, file.c_str()), 6u);
    EXPECT_EQ(std::wstring(buffer, 7), std::wstring(L"A\0B\0C\0\0", 7));
    // A null key asks for the keys of one section: 4 places for key and 5 for next, NULs included,
    // make 9.
    EXPECT_EQ(GetPrivateProfileStringW(L"A", nullptr, L"", buffer, 16, file.c_str()), 9u);
    EXPECT_EQ(std::wstring(buffer, 10), std::wstring(L"key\0next\0\0", 10));
    // With 6 places the result is 4, the room left beside two closing NULs; next does not fit.
    EXPECT_EQ(GetPrivateProfileStringW(L"A", nullptr, L"", buffer, 6, file.c_str()), 4u);
    EXPECT_EQ(std::wstring(buffer, 6), std::wstring(L"key\0\0\0", 6));
}

TEST_F(ProfileTest, WritesKeepEveryOtherLine) {
    const std::string before = "; settings\n[Volume]\n  bgm = 150\n\n[Mine]\nx = \"1\"\n";
    write(before);
    EXPECT_TRUE(WritePrivateProfileStringW(L"VOLUME", L"BGM", L"100", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"SE", L"90", file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Window", L"width", L"800", file.c_str()));
    // The changed line keeps the file's own spelling of the key but loses its blanks. The new key
    // goes in before the blank line that ends its section, and the new section goes at the end.
    // Comments, the untouched section and the LF line ends stay the same.
    EXPECT_EQ(text(), "; settings\n[Volume]\nbgm=100\nSE=90\n\n[Mine]\nx = \"1\"\n"
                      "[Window]\nwidth=800\n");
    EXPECT_EQ(GetPrivateProfileIntW(L"Volume", L"BGM", 0, file.c_str()), 100u);

    // A null value deletes the key; a null key, as in the next call, deletes the section with
    // everything in it.
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"SE", nullptr, file.c_str()));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Mine", nullptr, nullptr, file.c_str()));
    EXPECT_EQ(text(), "; settings\n[Volume]\nbgm=100\n\n[Window]\nwidth=800\n");
    // New contents pass through this temporary name, which must not be left behind after a
    // successful write.
    EXPECT_FALSE(fs::exists(dir / "test.ini.tmp"));
}

TEST_F(ProfileTest, NewFileAndFailedWrites) {
    // A new file uses CRLF; so does a file without any end of line.
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"BGM", L"1", file.c_str()));
    EXPECT_EQ(text(), "[Volume]\r\nBGM=1\r\n");
    write("[Volume]");
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"BGM", L"2", file.c_str()));
    EXPECT_EQ(text(), "[Volume]\r\nBGM=2\r\n");

    // A folder in the way of the temporary file: the write fails and the file stays.
    fs::create_directory(dir / "test.ini.tmp");
    EXPECT_FALSE(WritePrivateProfileStringW(L"Volume", L"BGM", L"3", file.c_str()));
    EXPECT_EQ(text(), "[Volume]\r\nBGM=2\r\n");
    // The parent folder does not exist, and the write must fail rather than succeed by creating
    // it.
    std::wstring missing = WideText::FromUtf8((dir / "none" / "x.ini").string());
    EXPECT_FALSE(WritePrivateProfileStringW(L"Volume", L"BGM", L"3", missing.c_str()));
}

TEST_F(ProfileTest, UnreadableFilesAreLeftAsTheyAre) {
    // A device that never ends reads as a file that cannot be read, without reading it all.
    fs::create_symlink("/dev/zero", dir / "test.ini");
    EXPECT_EQ(GetPrivateProfileIntW(L"Volume", L"BGM", 77, file.c_str()), 77u);
    EXPECT_FALSE(WritePrivateProfileStringW(L"Volume", L"BGM", L"1", file.c_str()));
    // The failed write must not have replaced the link with a regular file.
    EXPECT_EQ(fs::read_symlink(dir / "test.ini"), "/dev/zero");
    fs::remove(dir / "test.ini");

    // The padding alone reaches the bound, so the two lines in front put the file 16 bytes over
    // it.
    const std::string big = "[Volume]\nBGM=42\n" + std::string(kLayerProfileMaxBytes, ';');
    write(big);
    EXPECT_FALSE(WritePrivateProfileStringW(L"Volume", L"BGM", L"1", file.c_str()));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both large texts.
    EXPECT_TRUE(text() == big);
}

TEST_F(ProfileTest, Utf16FilesAreWrittenBackInUtf16) {
    write(utf16("[Volume]\r\nBGM=42\r\n[Mine]\r\nx=1\r\n"));
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"SE", L"7", file.c_str()));
    // The mark stays at the front once, and the added line is in two-byte units like the rest.
    // Single-byte text in the middle would shift everything after it.
    EXPECT_EQ(text(), utf16("[Volume]\r\nBGM=42\r\nSE=7\r\n[Mine]\r\nx=1\r\n"));
    EXPECT_EQ(GetPrivateProfileIntW(L"Volume", L"SE", 0, file.c_str()), 7u);
}

TEST_F(ProfileTest, APlantedTemporaryIsNeverWrittenThrough) {
    std::ofstream(dir / "victim", std::ios::binary) << "victim";
    // The temporary's name is already taken by a link to another file. Writing through it would
    // overwrite victim, and renaming it into place would turn test.ini into a link. The write must
    // succeed with neither of these happening.
    fs::create_symlink(dir / "victim", dir / "test.ini.tmp");
    EXPECT_TRUE(WritePrivateProfileStringW(L"Volume", L"BGM", L"1", file.c_str()));
    EXPECT_FALSE(fs::is_symlink(dir / "test.ini"));
    EXPECT_EQ(text(), "[Volume]\r\nBGM=1\r\n");
    std::ifstream victim(dir / "victim", std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(victim), {}), "victim");
}

TEST(CurrentDirectoryTest, ReportsTheSizeItNeeds) {
    std::wstring cwd = WideText::FromUtf8(fs::current_path().string());
    // The size returned for a short buffer includes the NUL, but the length returned on success
    // does not. For "/tmp", sizes 0 and 4 both return 5, and size 5 returns 4.
    DWORD needed = GetCurrentDirectoryW(0, nullptr);
    EXPECT_EQ(needed, cwd.size() + 1);
    std::wstring small(cwd.size(), L'#');
    EXPECT_EQ(GetCurrentDirectoryW(DWORD(small.size()), small.data()), needed);
    // A buffer one place too small must stay untouched, not receive a cut path.
    EXPECT_EQ(small, std::wstring(cwd.size(), L'#'));
    std::wstring buffer(needed, L'#');
    EXPECT_EQ(GetCurrentDirectoryW(needed, buffer.data()), cwd.size());
    EXPECT_EQ(std::wstring(buffer.c_str()), cwd);
}

} // namespace
