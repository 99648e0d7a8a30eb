// Times Windows programs from their start to their first visible top-level window, inside Wine,
// for scripts/bench.sh. The clock starts just before CreateProcessW and stops when the new
// process's main thread has a visible top-level window; its windows are looked for every
// millisecond (Wine 8 sends no show events to other processes' hooks). Asking for one thread's
// windows keeps each look to a few calls to the Wine server, which the starting program needs.
//
// Commands on standard input, one per line, each answered by one line on standard output:
//   start PATH   starts the program: "visible MS" (milliseconds, to 0.01) or "error TEXT"
//   stop         ends the program started last: "stopped"
//   quit         ends the timer
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

constexpr DWORD kPollMs = 1;
constexpr double kGiveUpMs = 60'000;

BOOL CALLBACK FindVisibleWindow(HWND window, LPARAM lParam) {
    if (!::IsWindowVisible(window)) return TRUE;
    *reinterpret_cast<bool*>(lParam) = true;
    return FALSE;
}

double MillisecondsSince(const LARGE_INTEGER& start) {
    LARGE_INTEGER now, frequency;
    ::QueryPerformanceCounter(&now);
    ::QueryPerformanceFrequency(&frequency);
    return static_cast<double>(now.QuadPart - start.QuadPart) * 1000.0 / static_cast<double>(frequency.QuadPart);
}

std::wstring Widen(const char* text) {
    const int length = ::MultiByteToWideChar(CP_UTF8, 0, text, -1, nullptr, 0);
    std::wstring wide(length > 0 ? length : 1, L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text, -1, wide.data(), length);
    wide.resize(std::wcslen(wide.c_str()));
    return wide;
}

void Answer(const char* text) {
    std::fputs(text, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class Timer {
public:
    ~Timer() { Stop(); }

    void Start(const char* path) {
        Stop();
        std::wstring commandLine = L"\"" + Widen(path) + L"\"";
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process{};
        LARGE_INTEGER started;
        ::QueryPerformanceCounter(&started);
        if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              &process)) {
            char text[64];
            std::snprintf(text, sizeof text, "error CreateProcess failed (%lu)", ::GetLastError());
            Answer(text);
            return;
        }
        ::CloseHandle(process.hThread);
        m_process = process.hProcess;

        bool found = false;
        for (;;) {
            ::EnumThreadWindows(process.dwThreadId, &FindVisibleWindow, reinterpret_cast<LPARAM>(&found));
            const double elapsed = MillisecondsSince(started);
            if (found) {
                char text[64];
                std::snprintf(text, sizeof text, "visible %.2f", elapsed);
                Answer(text);
                return;
            }
            if (elapsed > kGiveUpMs) {
                Answer("error no visible window");
                return;
            }
            if (::WaitForSingleObject(m_process, kPollMs) == WAIT_OBJECT_0) {
                Answer("error the program ended before showing a window");
                return;
            }
        }
    }

    void Stop() {
        if (!m_process) return;
        ::TerminateProcess(m_process, 0);
        ::WaitForSingleObject(m_process, 10'000);
        ::CloseHandle(m_process);
        m_process = nullptr;
    }

private:
    HANDLE m_process = nullptr;
};

}  // namespace

int main() {
    Timer timer;
    char line[4096];
    while (std::fgets(line, sizeof line, stdin)) {
        line[std::strcspn(line, "\r\n")] = '\0';
        if (std::strncmp(line, "start ", 6) == 0) {
            timer.Start(line + 6);
        } else if (std::strcmp(line, "stop") == 0) {
            timer.Stop();
            Answer("stopped");
        } else if (std::strcmp(line, "quit") == 0) {
            break;
        } else {
            Answer("error unknown command");
        }
    }
    return 0;
}
