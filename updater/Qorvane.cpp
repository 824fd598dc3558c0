#include "Qorvane.h"

#include <string>
#include <string_view>

#include "FindFile.h"
#include "Install.h"
#include "UpdateData.h"
#include "framework/core/ErrorCallback.h"
#include "framework/core/FileInStream.h"
#include "game/app/data/BoxCaption.h"
#include "game/app/data/ShowErrorAndExit.h"
#include "layer_files.h"

namespace Qorvane {

namespace {

constexpr wchar_t kGame[] = L"Karvelle";
constexpr wchar_t kNewGame[] = L"Karvelle.new";
constexpr wchar_t kGameBackup[] = L"Karvelle.old";
constexpr wchar_t kArchive[] = L"data.dat";
constexpr wchar_t kNewArchive[] = L"data.dat.new";
constexpr wchar_t kArchiveBackup[] = L"data.dat.old";
constexpr wchar_t kOldestArchiveBackup[] = L"data.dat.old2";
constexpr wchar_t kReplayFolder[] = L"replay";
constexpr wchar_t kReplayPattern[] = L"replay/*.dat";
constexpr wchar_t kSaves[][16] = {L"score.dat", L"score2.dat"};

constexpr wchar_t kGameMissing[] = L"Karvelleが見つかりません。";
constexpr wchar_t kArchiveMissing[] = L"data.datが見つかりません。";
constexpr wchar_t kConfirm[] =
    L"アップデートを実行します。\r\nセーブデータ、リプレイはすべて初期化さ"
    L"れます。\r\nよろしいですか？";
constexpr wchar_t kAlreadyCurrent[] = L"既にver1.10になっています。";
constexpr wchar_t kReadFailed[] = L"ファイルを正常に読み取れませんでした。";
constexpr wchar_t kDone[] = L"正常に完了しました。";

int show(const wchar_t* text) {
    MessageBoxW(nullptr, text, Qor::kBoxCaption, MB_OK);
    return 0;
}

bool isFile(const wchar_t* name) {
    DWORD attributes = GetFileAttributesW(name);
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

// A folder that cannot be made is not reported: the replay clean-up then finds nothing.
void makeReplayFolder() {
    DWORD attributes = GetFileAttributesW(kReplayFolder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY))
        CreateDirectoryW(kReplayFolder, nullptr);
}

uint32_t sizeOfFile(const wchar_t* name) {
    Vesk::FileInStream in(name);
    uint32_t size = in.GetSize();
    in.Close();
    return size;
}

bool readWholeFile(const wchar_t* name, Bytes& out) {
    Vesk::FileInStream in(name);
    out.resize(in.GetSize());
    bool whole = in.Read(out.data(), uint32_t(out.size())) == out.size();
    in.Close();
    return whole;
}

// Only plain files named exactly "*.dat" in a real folder: never through a link, never a folder.
void deleteReplays() {
    DWORD attributes = GetFileAttributesW(kReplayFolder);
    if (attributes == INVALID_FILE_ATTRIBUTES || !(attributes & FILE_ATTRIBUTE_DIRECTORY) ||
        (attributes & FILE_ATTRIBUTE_REPARSE_POINT))
        return;
    constexpr DWORD kNotPlain =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
    FindFile find;
    for (find.Open(kReplayPattern); find.IsValid(); find.Next()) {
        std::wstring name = find.GetFileName();
        if ((find.Entry().dwFileAttributes & kNotPlain) || !name.ends_with(L".dat")) continue;
        DeleteFileW((std::wstring(kReplayFolder) + L"/" + name).c_str());
    }
}

// Deletes that fail are not reported: the new installation stands either way.
void cleanUp() {
    for (const wchar_t* save : kSaves)
        DeleteFileW(save);
    deleteReplays();
    for (const wchar_t* backup : {kGameBackup, kArchiveBackup, kOldestArchiveBackup})
        DeleteFileW(backup);
}

void deleteNewFiles() {
    KeepLastError keep;
    DeleteFileW(kNewArchive);
    DeleteFileW(kNewGame);
}

// What an update leaves until its last step: backups, and new files not yet swapped in.
bool hasLeftovers() {
    for (const wchar_t* name :
         {kGameBackup, kArchiveBackup, kOldestArchiveBackup, kNewGame, kNewArchive})
        if (GetFileAttributesW(name) != INVALID_FILE_ATTRIBUTES) return true;
    return false;
}

// The current pair is in place: an update that stopped before its clean-up is finished now. The
// backups go last, so a run ended during this one still leaves something for the next.
int finishOrRefuse() {
    if (!hasLeftovers()) return show(kAlreadyCurrent);
    deleteNewFiles();
    cleanUp();
    return show(kDone);
}

// From the checked installation on: the new files, then the swap, then the clean-up. An archive
// already updated (an earlier run stopped between the two swaps) leaves only the game's step.
int install(const UpdateData& update, Build build, ByteSpan archive, bool archiveUpdated) {
    bool written =
        (archiveUpdated || WriteNewFile(kNewArchive, update.NewArchive(archive, build), false)) &&
        WriteNewFile(kNewGame, {update.Game()}, true);
    if (!written) {
        deleteNewFiles();
        return show(kReadFailed);
    }
    const wchar_t* archiveBackup = build == Build::Oldest ? kOldestArchiveBackup : kArchiveBackup;
    Commit commit;
    if ((!archiveUpdated && !commit.Replace(kArchive, kNewArchive, archiveBackup)) ||
        !commit.Replace(kGame, kNewGame, kGameBackup)) {
        commit.Undo();
        deleteNewFiles();
        Vesk::ReportLastError();
        return 0;
    }
    cleanUp();
    return show(kDone);
}

} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    Vesk::ErrorCallback = Qor::ShowErrorAndExit;
    if (!isFile(kGame)) return show(kGameMissing);
    if (!isFile(kArchive)) return show(kArchiveMissing);
    if (MessageBoxW(nullptr, kConfirm, Qor::kBoxCaption, MB_YESNO | MB_ICONQUESTION) != IDYES)
        return 0;
    // Held until the process ends: a second updater in the folder changes nothing.
    if (LayerLockFolderW(L".") == INVALID_HANDLE_VALUE) return show(kReadFailed);
    makeReplayFolder();
    UpdateData update;
    if (!update.Load()) return show(kReadFailed);
    Build build = update.BuildOf(sizeOfFile(kGame));
    if (build == Build::Current) return finishOrRefuse();
    if (build == Build::Unknown) return show(kReadFailed);
    Bytes archive;
    if (!readWholeFile(kArchive, archive)) return show(kReadFailed);
    ArchiveState state = update.Check(archive, build);
    if (state == ArchiveState::Damaged) return show(kReadFailed);
    return install(update, build, archive, state == ArchiveState::Updated);
}

} // namespace Qorvane
