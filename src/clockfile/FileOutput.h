#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace kelvane {

// A file open for writing only, shared with nobody while it is open.
class OutputFile {
public:
    virtual ~OutputFile() = default;
    // False when the system reports an error or writes fewer bytes than asked.
    virtual bool Write(std::string_view bytes) = 0;
    virtual void Close() = 0;
};

class FileOutput {
public:
    virtual ~FileOutput() = default;
    // Creates the file or empties an existing one; null on any failure.
    virtual std::unique_ptr<OutputFile> CreateForWriting(const std::wstring& path) = 0;
    // The text in the code page of the calling thread, one byte per character here.
    virtual std::string ToThreadCodePage(const std::wstring& text) const = 0;
};

}  // namespace kelvane
