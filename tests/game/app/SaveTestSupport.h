// A scratch folder per test, whole-file helpers and a recording error callback.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

#include "framework/core/ErrorCallback.h"
#include "wcharconv.h"

namespace SaveTest {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// The static inside an inline function is one list for the whole program, so reports from any
// source file land here. SetUp empties it for each test.
inline std::vector<std::wstring>& Reports() {
    static std::vector<std::wstring> reports;
    return reports;
}
inline void RecordError(const wchar_t* text) {
    Reports().emplace_back(text);
}

// A file that cannot be opened gives an empty result, the same as an empty file, so tests check
// existence separately where it matters.
inline Bytes ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}
inline void WriteAll(const fs::path& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

class ScratchTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test programs running at the same time apart. The name leaves out
        // the suite, so remove_all below also clears what an equally named test left.
        dir = fs::temp_directory_path() /
              ("karvelle-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::create_directories(dir);
        Reports().clear();
        saved = Vesk::ErrorCallback;
        Vesk::ErrorCallback = RecordError;
    }
    void TearDown() override {
        Vesk::ErrorCallback = saved;
        fs::remove_all(dir);
    }
    std::wstring path(const std::string& name) const {
        return WideText::FromUtf8((dir / name).string());
    }

    fs::path dir;
    Vesk::ErrorCallbackFunction saved = nullptr;
};

} // namespace SaveTest
