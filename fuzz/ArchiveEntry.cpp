// data.dat: the size table, then two streams over one member driven by the bytes after the last
// member (which the format ignores), checked against the file's own bytes. The file is written
// and opened three times per input (the directory and the two streams), in memory-backed storage
// where the system has it.
#include <fstream>

#include "FuzzCheck.h"
#include "FuzzEntries.h"
#include "MemoryStreams.h"
#include "framework/core/ErrorCallback.h"
#include "game/app/data/ArcDirectory.h"
#include "game/app/data/ArcInStream.h"
#include "game/app/data/LittleEndian.h"
#include "wcharconv.h"

namespace Fuzz {

namespace {

int reports = 0;
void countReport(const wchar_t*) {
    ++reports;
}

const std::wstring& archivePath() {
    return ScratchFile("data.dat");
}

// A model of one member stream: its position and the plain bytes it must deliver.
struct Model {
    const uint8_t* plainAt(uint32_t i) const { return file + offset + i; }
    const uint8_t* file;
    uint32_t offset, size, position = 0;
};

void checkRead(Qor::ArcInStream& in, Model& m, uint32_t count) {
    uint8_t buffer[512];
    if (count > sizeof buffer) count = sizeof buffer;
    uint32_t expected = count < m.size - m.position ? count : m.size - m.position;
    FUZZ_CHECK(in.Read(buffer, count) == expected);
    for (uint32_t i = 0; i < expected; ++i)
        FUZZ_CHECK((buffer[i] ^ Qor::kArcScrambleByte) == *m.plainAt(m.position + i));
    m.position += expected;
}

void checkSeek(Qor::ArcInStream& in, Model& m, int32_t offset, int origin) {
    int64_t base = origin == 0 ? 0 : origin == 1 ? m.position : int64_t(m.size);
    int64_t target = base + offset;
    bool ok = origin >= 0 && origin <= 2 && target >= 0 && target <= int64_t(m.size);
    FUZZ_CHECK(in.Seek(offset, origin) == ok);
    if (ok) m.position = uint32_t(target);
    FUZZ_CHECK(in.Tell() == m.position);
}

} // namespace

int ArchiveFile(const uint8_t* data, size_t size) {
    if (size >= (size_t(1) << 31)) return 0;
    Vesk::ErrorCallbackFunction saved = Vesk::ErrorCallback;
    Vesk::ErrorCallback = countReport;
    reports = 0;
    std::ofstream(WideText::ToNativePath(archivePath()), std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    Qor::ArcDirectory directory(archivePath().c_str());
    MemoryInStream memory(data, size);
    uint32_t sizes[Qor::kArcMemberCount];
    bool valid = Qor::ArcDirectory::ReadTable(memory, sizes);
    FUZZ_CHECK(valid == (reports == 0));

    uint64_t end = Qor::kArcTableBytes;
    for (int i = 0; i < Qor::kArcMemberCount; ++i) {
        FUZZ_CHECK(directory.GetSize(i) == sizes[i]);
        FUZZ_CHECK(directory.GetOffset(i) == end);
        end += sizes[i];
    }
    FUZZ_CHECK(!valid || end <= size);

    // The member, then operations: operation, 32-bit argument.
    constexpr size_t kOpBytes = 5;
    constexpr size_t kMaxOps = 16;
    const uint8_t* ops = data + (valid ? end : size);
    if (ops == data + size) {
        Vesk::ErrorCallback = saved;
        return 0;
    }
    int index = *ops++ % Qor::kArcMemberCount;
    Qor::ArcInStream a(archivePath().c_str(), directory, index);
    Qor::ArcInStream b(archivePath().c_str(), directory, index);
    Model ma{data, directory.GetOffset(index), directory.GetSize(index)};
    Model mb = ma;
    FUZZ_CHECK(a.GetSize() == ma.size && a.IsOpen());
    size_t opCount = size_t(data + size - ops) / kOpBytes;
    for (size_t k = 0; k < opCount && k < kMaxOps; ++k) {
        const uint8_t* op = ops + k * kOpBytes;
        int32_t arg = int32_t(Qor::LoadLe32(op + 1));
        checkSeek(a, ma, arg, op[0] % 4);
        checkRead(a, ma, uint32_t(arg) % 600);
        checkRead(b, mb, op[0]);
        checkSeek(b, mb, int32_t(0u - uint32_t(arg)), op[0] >> 6);
        checkRead(a, ma, 512);
        checkRead(b, mb, 512);
    }
    Vesk::ErrorCallback = saved;
    return 0;
}

} // namespace Fuzz
