#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kelvane {

// A file open for writing only, shared with nobody while it is open. Each call returns false
// when the system reports an error.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // Also false when fewer bytes than asked were written.
    virtual bool Write(std::string_view bytes) = 0;
    // Hands what was written to the device, past any write cache.
    virtual bool Flush() = 0;
    virtual bool Close() = 0;
};

class FileOutput {
public:
    virtual ~FileOutput() = default;
    // Creates the file or empties an existing plain file; null on any failure. Anything else at
    // the path (a link, a folder, a pipe, a device, a file that has other names too) is
    // refused and left as it was.
    virtual std::unique_ptr<OutputFile> CreateForWriting(const std::wstring& path) = 0;
    // The text in the code page of the calling thread; empty when it cannot be converted.
    virtual std::string ToThreadCodePage(const std::wstring& text) const = 0;
};

}  // namespace kelvane
