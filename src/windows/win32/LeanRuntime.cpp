// Lighter versions of two pieces of the static C++ runtime, linked into kelvane.exe ahead of
// libstdc++ so that the library's own are never pulled in.
//
// The MinGW linker keeps every function that has unwind tables once its object file is in,
// so the runtime's size is decided by which of its object files a program needs:
// - the default terminate handler prints the exception's demangled name to standard error,
//   which a window program does not have, and brings the name demangler and, through it,
//   the C library's formatted printing (about 75 KB);
// - the library's helpers that throw std::length_error, std::out_of_range and their kin
//   bring both of the library's std::string implementations (about 85 KB) to hold the
//   message.
//
// What stays the same: an exception the program does not catch ends it, and every failure
// the library reports is still a C++ exception derived from std::exception, with the
// library's message as what(). What differs: the logic and runtime errors arrive as one
// type, LibraryError, rather than as std::length_error, std::out_of_range and so on (no
// code of the program tells them apart), and a formatted message keeps its placeholders.

#include <cstdlib>
#include <exception>
#include <new>
#include <typeinfo>

namespace kelvane::win32 {
namespace {

class LibraryError final : public std::exception {
public:
    explicit LibraryError(const char* message) noexcept : m_message(message) {}
    const char* what() const noexcept override { return m_message; }

private:
    const char* m_message;  // the library passes string literals
};

}  // namespace
}  // namespace kelvane::win32

namespace __gnu_cxx {
void __verbose_terminate_handler() { std::abort(); }
}  // namespace __gnu_cxx

// Every helper of the library's object file that holds them, so that file is never needed.
namespace std {
using kelvane::win32::LibraryError;

[[noreturn]] void __throw_bad_alloc() { throw bad_alloc(); }
[[noreturn]] void __throw_bad_array_new_length() { throw bad_array_new_length(); }
[[noreturn]] void __throw_bad_cast() { throw bad_cast(); }
[[noreturn]] void __throw_bad_typeid() { throw bad_typeid(); }
[[noreturn]] void __throw_bad_exception() { throw bad_exception(); }
[[noreturn]] void __throw_logic_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_domain_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_invalid_argument(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_length_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_out_of_range(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_out_of_range_fmt(const char* format, ...) { throw LibraryError(format); }
[[noreturn]] void __throw_runtime_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_range_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_overflow_error(const char* message) { throw LibraryError(message); }
[[noreturn]] void __throw_underflow_error(const char* message) { throw LibraryError(message); }
}  // namespace std
