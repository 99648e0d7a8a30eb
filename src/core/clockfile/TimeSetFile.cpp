#include "core/clockfile/TimeSetFile.h"

namespace kelvane {

TimeSetOutcome WriteTimeSet(FileOutput& files, const ClockTarget& target, const std::optional<std::wstring>& path) {
    if (target.nStatus != ClockStatus::Computed) return TimeSetOutcome::ClockFailed;
    if (!path) return TimeSetOutcome::NoDiskSelected;

    // The camera reads exactly one byte per character; a failed conversion must not pass for
    // a written file.
    const std::string bytes = files.ToThreadCodePage(target.strLine);
    if (bytes.size() != target.strLine.size()) return TimeSetOutcome::CannotWrite;

    const std::unique_ptr<OutputFile> file = files.CreateForWriting(*path);
    if (!file) return TimeSetOutcome::CannotCreate;
    // The user switches the camera off seconds later: the bytes must be on the card by then.
    const bool written = file->Write(bytes) && file->Flush();
    const bool closed = file->Close();
    return written && closed ? TimeSetOutcome::Written : TimeSetOutcome::CannotWrite;
}

}  // namespace kelvane
