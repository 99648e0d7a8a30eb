#include "RegistryDump.h"

#include "Utf8.h"

#include <cstdint>
#include <cstdio>
#include <vector>

namespace e2e {
namespace {

// FNV-1a: enough to tell whether a value's data changed.
std::uint64_t Hash(const BYTE* data, DWORD size, DWORD type)
{
    std::uint64_t hash = 1469598103934665603ULL;
    auto mix = [&hash](BYTE byte) {
        hash ^= byte;
        hash *= 1099511628211ULL;
    };
    // The type goes in first, low byte first, so the same bytes stored under another type feed the
    // hash differently.
    for (int shift = 0; shift < 32; shift += 8)
        mix(static_cast<BYTE>(type >> shift));
    for (DWORD i = 0; i < size; ++i)
        mix(data[i]);
    return hash;
}

// Names may hold any character; the dump keeps one entry per line.
std::string Printable(const std::wstring& name)
{
    std::string text;
    // The escaping works on UTF-8 bytes. A tab becomes \x09 and a backslash \x5c, so neither can
    // be mistaken for the field separator or the path separator.
    for (char c : Utf8(name)) {
        if (static_cast<unsigned char>(c) < 0x20 || c == '\\') {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(c));
            text += escaped;
        } else {
            text += c;
        }
    }
    return text;
}

class Dumper {
public:
    explicit Dumper(HANDLE file) : file_(file) {}

    void Key(HKEY key, const std::string& path, int depth)
    {
        Line(path);
        ++result.keys;
        DWORD subkeys = 0, longestSubkey = 0, values = 0, longestName = 0, longestData = 0;
        // On failure the key keeps its line and its count, but its values and subkeys are left
        // out.
        if (RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subkeys, &longestSubkey, nullptr, &values,
                             &longestName, &longestData, nullptr, nullptr) != ERROR_SUCCESS)
            return;
        // The reported name length leaves out the terminating null, so the extra room is needed.
        // It also keeps both buffers non-empty for a key without values.
        std::vector<wchar_t> name(longestName + 2);
        std::vector<BYTE> data(longestData + 2);
        for (DWORD index = 0; index < values; ++index) {
            DWORD nameSize = 0, dataSize = 0, type = 0;
            LSTATUS status = ERROR_MORE_DATA;
            // A value may grow between the two calls: then its buffers grow too.
            for (int attempt = 0; attempt < 3 && status == ERROR_MORE_DATA; ++attempt) {
                // Both sizes are in-out arguments that the call overwrites, so each attempt sets
                // them again from the buffers.
                nameSize = static_cast<DWORD>(name.size());
                dataSize = static_cast<DWORD>(data.size());
                status = RegEnumValueW(key, index, name.data(), &nameSize, nullptr, &type, data.data(), &dataSize);
                if (status == ERROR_MORE_DATA) {
                    name.resize(name.size() * 2 + 256);
                    // When the data did not fit, dataSize holds the size needed: a 10-byte buffer
                    // and a 50-byte value give 52. Otherwise the name was what did not fit, and
                    // the data buffer simply doubles.
                    data.resize(dataSize > data.size() ? dataSize + 2 : data.size() * 2);
                }
            }
            // A value that still does not fit after three attempts, or fails otherwise, gets no
            // line and is not counted.
            if (status != ERROR_SUCCESS)
                continue;
            char hash[24];
            std::snprintf(hash, sizeof hash, "%016llx",
                          static_cast<unsigned long long>(Hash(data.data(), dataSize, type)));
            // On success nameSize excludes the null. A key's default value has an empty name and
            // shows as two tabs in a row.
            Line(path + "\t" + Printable(std::wstring(name.data(), nameSize)) + "\t" + std::to_string(type) + "\t" +
                 hash);
            ++result.values;
        }
        // Links such as CurrentControlSet point sideways, never up; the depth bound is a guard.
        if (depth > 64)
            return;
        std::vector<wchar_t> subkey(longestSubkey + 2);
        for (DWORD index = 0; index < subkeys; ++index) {
            DWORD size = static_cast<DWORD>(subkey.size());
            if (RegEnumKeyExW(key, index, subkey.data(), &size, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
                continue;
            // A subkey that cannot be opened gets no line, since Key writes the line only once it
            // has a handle.
            HKEY child = nullptr;
            if (RegOpenKeyExW(key, subkey.data(), 0, KEY_READ, &child) != ERROR_SUCCESS)
                continue;
            // The child stays open while everything below it is walked, so the number of open
            // handles grows with the depth, not with the number of keys.
            Key(child, path + "\\" + Printable(std::wstring(subkey.data(), size)), depth + 1);
            RegCloseKey(child);
        }
    }

    void Flush()
    {
        DWORD written = 0;
        WriteFile(file_, buffer_.data(), static_cast<DWORD>(buffer_.size()), &written, nullptr);
        buffer_.clear();
    }

    RegistryDumpResult result;

private:
    void Line(const std::string& text)
    {
        buffer_ += text;
        buffer_ += '\n';
        // The limit is 1,048,576 bytes. It is tested after the whole line is appended, so a flush
        // never splits a line.
        if (buffer_.size() > (1 << 20))
            Flush();
    }

    HANDLE file_;
    std::string buffer_;
};

}  // namespace

RegistryDumpResult DumpRegistry(const std::wstring& path)
{
    // CREATE_ALWAYS empties an earlier dump at the same path, and the zero share mode keeps others
    // from opening the file until it is closed.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        RegistryDumpResult failed;
        failed.error = GetLastError();
        return failed;
    }
    Dumper dumper(file);
    dumper.Key(HKEY_LOCAL_MACHINE, "HKLM", 0);
    dumper.Key(HKEY_USERS, "HKU", 0);
    dumper.Flush();
    CloseHandle(file);
    return dumper.result;
}

}  // namespace e2e
