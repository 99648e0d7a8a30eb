#include "platform/linux/PosixFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <unistd.h>

#include "platform/linux/Utf8.h"

namespace kelvane::posix {

namespace {
class PosixFile final : public OutputFile {
public:
    explicit PosixFile(int descriptor) : m_descriptor(descriptor) {}
    PosixFile(const PosixFile&) = delete;
    PosixFile& operator=(const PosixFile&) = delete;
    ~PosixFile() override {
        if (m_descriptor >= 0) ::close(m_descriptor);
    }

    // The system may take fewer bytes than asked; the rest goes in further calls until it
    // reports an error, such as a full card.
    bool Write(std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t written = ::write(m_descriptor, bytes.data(), bytes.size());
            if (written < 0 && errno == EINTR) continue;
            if (written <= 0) return false;
            bytes.remove_prefix(static_cast<std::size_t>(written));
        }
        return true;
    }

    bool Flush() override { return ::fsync(m_descriptor) == 0; }

    // Not retried on EINTR: on Linux the descriptor is released whatever close reports.
    bool Close() override {
        const int descriptor = m_descriptor;
        m_descriptor = -1;
        return ::close(descriptor) == 0;
    }

private:
    int m_descriptor;
};
}  // namespace

std::unique_ptr<OutputFile> PosixFiles::CreateForWriting(const std::wstring& path) {
    const std::string name = ToUtf8(path);
    if (name.empty()) return nullptr;
    int descriptor = -1;
    do {
        descriptor = ::open(name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return nullptr;
    return std::make_unique<PosixFile>(descriptor);
}

// The file's line is plain digits and signs; anything else grows longer than one byte per
// character, which the writer refuses.
std::string PosixFiles::ToThreadCodePage(const std::wstring& text) const { return ToUtf8(text); }

}  // namespace kelvane::posix
