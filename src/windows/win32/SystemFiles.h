/*
 * Declares the file output that opens files for writing and converts text to the thread's code
 * page.
 */
#pragma once

#include "core/ports/FileOutput.h"

namespace kelvane::win32 {

class SystemFiles final : public FileOutput {
public:
    std::unique_ptr<OutputFile> CreateForWriting(const std::wstring& path) override;
    std::string ToThreadCodePage(const std::wstring& text) const override;
};

}  // namespace kelvane::win32
