#pragma once

#include "core/ports/FileOutput.h"

namespace kelvane::posix {

// Files through open, write, fsync and close; paths and text as UTF-8.
class PosixFiles final : public FileOutput {
public:
    std::unique_ptr<OutputFile> CreateForWriting(const std::wstring& path) override;
    std::string ToThreadCodePage(const std::wstring& text) const override;
};

}  // namespace kelvane::posix
