// The card's file is written through the program's own writer on a drive letter that Wine has
// only just been told of, while Wine still names the open file by the Unix path's drive (Z:)
// rather than by the new letter. A plain file of the
// card's own is emptied and written all the same; a second name of it is still refused.
// Prints one line per case and "N passed, M failed"; the exit status is 1 if any failed.
//
//   fresh_letter_check <Unix folder>   a folder of the test's own, empty
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "RemovableDrive.h"
#include "windows/win32/SystemFiles.h"

namespace {

int g_passed = 0;
int g_failed = 0;

void Report(const char* name, bool passed, const std::string& detail = {}) {
    std::printf("%s  %s%s%s\n", passed ? "PASS" : "FAIL", name, detail.empty() ? "" : ": ", detail.c_str());
    ++(passed ? g_passed : g_failed);
}

// The folder as Windows programs reach it through Wine's Z: drive.
std::wstring ThroughZ(const std::string& unixPath) {
    std::wstring path = L"Z:";
    for (const char c : unixPath) path += c == '/' ? L'\\' : static_cast<wchar_t>(static_cast<unsigned char>(c));
    return path;
}

bool PutFile(const std::wstring& path, const char* bytes) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(std::strlen(bytes));
    const bool done = ::WriteFile(file, bytes, size, &written, nullptr) && written == size;
    return ::CloseHandle(file) && done;
}

std::string Contents(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return "(cannot be read)";
    char buffer[64] = {};
    DWORD got = 0;
    ::ReadFile(file, buffer, sizeof buffer - 1, &got, nullptr);
    ::CloseHandle(file);
    return std::string(buffer, got);
}

// The name Wine gives a file once it is open.
std::wstring OpenedName(const std::wstring& path) {
    HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                OPEN_EXISTING, 0, nullptr);
    wchar_t name[MAX_PATH] = {};
    ::GetFinalPathNameByHandleW(file, name, MAX_PATH, FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
    ::CloseHandle(file);
    return name;
}

// The writer's whole use of a file: opened, written, flushed, closed.
bool WriteThrough(const std::wstring& path, const char* line) {
    kelvane::win32::SystemFiles files;
    std::unique_ptr<kelvane::OutputFile> file = files.CreateForWriting(path);
    return file && file->Write(line) && file->Flush() && file->Close();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fresh_letter_check <Unix folder>\n");
        return 2;
    }
    const std::string card = argv[1];
    const std::wstring cardThroughZ = ThroughZ(card);
    constexpr wchar_t kLetter = L'K';
    const std::wstring onCard = L"K:\\TIMESET.TXT";
    const char* line = "2027-01-02 16:05:00";

    if (!PutFile(cardThroughZ + L"\\TIMESET.TXT", "an older, longer line of the camera's")) {
        Report("the card's old file is made", false);
        return 1;
    }
    // Wine reads its drives at most once a second: a name asked for fills its memory of them, and
    // a letter defined after it may be unknown to it until the next second. The card comes
    // again until the letter's file is named by Z:, then the writer has its turn.
    bool namedByZ = false;
    for (int round = 0; round < 20 && !namedByZ; ++round) {
        e2e::RemoveDrive(kLetter);
        ::Sleep(50 + 37 * round);
        OpenedName(cardThroughZ + L"\\TIMESET.TXT");
        if (e2e::DefineRemovableDrive(kLetter, card) != 0) break;
        namedByZ = OpenedName(onCard).rfind(L"\\\\?\\Z:", 0) == 0;
    }
    Report("Wine names the fresh letter's file by Z: for a moment", namedByZ);
    Report("the file already on a card that has just come is written", WriteThrough(onCard, line));
    Report("it holds the new line alone", Contents(cardThroughZ + L"\\TIMESET.TXT") == line,
           Contents(cardThroughZ + L"\\TIMESET.TXT"));

    // A second name of the card's file: emptying it would change the other too.
    const std::wstring other = cardThroughZ + L"\\OTHER.TXT";
    const bool linked = ::CreateHardLinkW(other.c_str(), (cardThroughZ + L"\\TIMESET.TXT").c_str(), nullptr);
    Report("a second name of the file is made", linked);
    if (linked) {
        Report("a file of two names is refused", !WriteThrough(onCard, line));
        Report("and kept as it was", Contents(other) == line, Contents(other));
    }
    e2e::RemoveDrive(kLetter);

    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed ? 1 : 0;
}
