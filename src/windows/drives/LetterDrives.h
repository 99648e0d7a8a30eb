#pragma once

#include "core/drives/DriveSource.h"
#include "windows/drives/DriveQueries.h"

namespace kelvane {

// Windows' drives: the removable drives C: to Z:, each keyed by its letter.
class LetterDrives final : public DriveSource {
public:
    explicit LetterDrives(DriveQueries& queries) : m_queries(queries) {}

    std::vector<DriveRow> ScanRows() override;
    std::wstring TimeSetPath(const std::wstring& key) const override;

private:
    DriveQueries& m_queries;
};

}  // namespace kelvane
