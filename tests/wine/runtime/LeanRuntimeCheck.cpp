// With the lean runtime linked in, as in kelvane.exe, the failures that the standard library
// reports are still C++ exceptions that the calling code catches, with the library's message.
// Prints one line per case and "N passed, M failed"; the exit status is 1 if any failed.
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <string>
#include <vector>

namespace {

int g_passed = 0;
int g_failed = 0;

void Report(const char* name, bool passed, const char* detail) {
    std::printf("%s  %s%s%s\n", passed ? "PASS" : "FAIL", name, detail[0] ? ": " : "", detail);
    ++(passed ? g_passed : g_failed);
}

// Runs body, which must throw an exception of type Expected whose what() contains message.
template <class Expected, class Body>
void ExpectThrow(const char* name, const char* message, Body body) {
    try {
        body();
        Report(name, false, "nothing was thrown");
    } catch (const Expected& error) {
        const bool named = std::strstr(error.what(), message) != nullptr;
        Report(name, named, named ? "" : error.what());
    } catch (...) {
        Report(name, false, "an exception of another type");
    }
}

}  // namespace

int main() {
    ExpectThrow<std::exception>("a length error carries the library's message", "vector::reserve", [] {
        std::vector<int> numbers;
        numbers.reserve(numbers.max_size() + 1);
    });
    ExpectThrow<std::exception>("an index out of range", "__pos", [] {
        const std::wstring text = L"ab";
        static_cast<void>(text.substr(3));
    });
    ExpectThrow<std::bad_alloc>("more memory than an address space holds", "std::bad_alloc", [] {
        static_cast<void>(std::allocator<int>().allocate(PTRDIFF_MAX / sizeof(int) + 1));
    });
    ExpectThrow<std::bad_alloc>("a byte count past the largest size", "std::bad_array_new_length", [] {
        static_cast<void>(std::allocator<int>().allocate(SIZE_MAX / sizeof(int) + 1));
    });
    std::printf("%d passed, %d failed\n", g_passed, g_failed);
    return g_failed == 0 ? 0 : 1;
}
