#include "linux/system/PosixFiles.h"

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/shared/Utf8.h"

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

// A card prepared by someone else may hold anything at the file's name. Only a plain file of
// the card's own is emptied: a link is not followed (it could point at any file of the user's),
// a named pipe or a device is not waited on, and a file with other names is left alone, since
// emptying it would change them too. The type is read from the opened file itself, before
// anything is emptied, so nothing can be swapped in between. The file is locked before it is
// emptied: a second open while it is being written is refused and changes nothing.
std::unique_ptr<OutputFile> PosixFiles::CreateForWriting(const std::wstring& path) {
    // A name the system would read otherwise than given (one cut short at a NUL) is no name.
    const std::optional<std::string> name = ExactUtf8(path);
    if (!name || name->empty() || name->find('\0') != std::string::npos) return nullptr;
    int descriptor = -1;
    do {
        descriptor = ::open(name->c_str(), O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0644);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) return nullptr;
    auto file = std::make_unique<PosixFile>(descriptor);

    struct stat facts {};
    if (::fstat(descriptor, &facts) != 0 || !S_ISREG(facts.st_mode) || facts.st_nlink != 1) return nullptr;
    if (::flock(descriptor, LOCK_EX | LOCK_NB) != 0) return nullptr;
    // A plain file's writes wait for the card as always.
    const int flags = ::fcntl(descriptor, F_GETFL);
    if (flags < 0 || ::fcntl(descriptor, F_SETFL, flags & ~O_NONBLOCK) != 0) return nullptr;
    int emptied = -1;
    do {
        emptied = ::ftruncate(descriptor, 0);
    } while (emptied != 0 && errno == EINTR);
    if (emptied != 0) return nullptr;
    return file;
}

// The file's line is plain digits and signs; anything else grows longer than one byte per
// character, which the writer refuses.
std::string PosixFiles::ToThreadCodePage(const std::wstring& text) const {
    return ExactUtf8(text).value_or(std::string{});
}

}  // namespace kelvane::posix
