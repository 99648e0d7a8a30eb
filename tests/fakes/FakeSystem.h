#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/clockfile/CivilCalendar.h"
#include "windows/dialog/DialogServices.h"
#include "windows/drives/LetterDrives.h"
#include "core/presenter/KelvanePresenter.h"
#include "tests/unit/core/clockfile/CalendarTimeTesting.h"

namespace kelvane::testing {

// A clock that stands still until a test moves it on. Time passing moves the wall clock and the
// steady clock alike; a daylight-saving change or a time server steps the wall clock alone.
class FakeClock : public LocalClock {
public:
    CalendarTime GetLocalTime() const override { return now; }
    std::int64_t SteadyMilliseconds() const override { return steady; }
    void Advance(std::int64_t milliseconds) {
        StepWall(milliseconds);
        steady += milliseconds;
    }
    void StepWall(std::int64_t milliseconds) {
        const FileTicks ticks = *CivilCalendar{}.SystemTimeToFileTime(now);
        now = *CivilCalendar{}.FileTimeToSystemTime(ticks + static_cast<FileTicks>(milliseconds * 10'000));
    }
    CalendarTime now = At(2024, 5, 1, 12, 30, 44, 999);
    std::int64_t steady = 7'200'000;  // two hours since the machine started
};

// The civil calendar, or a converter that fails on demand.
class FakeCalendar : public CalendarConverter {
public:
    std::optional<FileTicks> SystemTimeToFileTime(const CalendarTime& time) const override {
        if (failToTicks) return std::nullopt;
        return civil.SystemTimeToFileTime(time);
    }
    std::optional<CalendarTime> FileTimeToSystemTime(FileTicks ticks) const override {
        if (failToRecord) return std::nullopt;
        return civil.FileTimeToSystemTime(ticks);
    }
    bool failToTicks = false;
    bool failToRecord = false;
    CivilCalendar civil;
};

// Drives by letter, each answering the queries as set up; every query is counted.
class FakeDrives : public DriveQueries {
public:
    struct Drive {
        unsigned type = kRemovable;
        std::optional<std::wstring> label = std::wstring{};
        std::optional<Space> space = Space{64ULL << 20, 64ULL << 20, 64ULL << 20};
    };

    std::uint32_t LogicalDrives() override {
        ++maskQueries;
        if (maskOverride) return *maskOverride;
        std::uint32_t mask = 0;
        for (const auto& [letter, drive] : drives) mask |= std::uint32_t{1} << (letter - L'A');
        return mask;
    }
    unsigned DriveType(const std::wstring& root) override {
        queried.push_back(L"type " + root);
        const auto it = drives.find(root.at(0));
        return it == drives.end() ? 1U : it->second.type;  // 1: no root directory
    }
    std::optional<std::wstring> VolumeLabel(const std::wstring& root) override {
        queried.push_back(L"volume " + root);
        const auto it = drives.find(root.at(0));
        return it == drives.end() ? std::nullopt : it->second.label;
    }
    std::optional<Space> DiskSpace(const std::wstring& root) override {
        queried.push_back(L"space " + root);
        const auto it = drives.find(root.at(0));
        return it == drives.end() ? std::nullopt : it->second.space;
    }

    std::map<wchar_t, Drive> drives;
    std::optional<std::uint32_t> maskOverride;
    std::vector<std::wstring> queried;
    int maskQueries = 0;
};

// Files in memory, by path. Creating can be refused per path; a write can fail after
// keeping only a prefix of the bytes (a full card); flushing and closing can fail.
class FakeFiles : public FileOutput {
public:
    class File : public OutputFile {
    public:
        File(FakeFiles& owner, std::wstring path) : m_owner(owner), m_path(std::move(path)) {}
        bool Write(std::string_view bytes) override {
            if (m_owner.whileWriting) m_owner.whileWriting();
            std::string& content = m_owner.contents[m_path];
            if (m_owner.writableBytes && bytes.size() > *m_owner.writableBytes) {
                content += bytes.substr(0, *m_owner.writableBytes);
                return false;
            }
            content += bytes;
            return true;
        }
        bool Flush() override {
            ++m_owner.flushes;
            return !m_owner.failFlush;
        }
        bool Close() override {
            m_owner.open.erase(m_path);
            ++m_owner.closes;
            return !m_owner.failClose;
        }
        ~File() override { m_owner.open.erase(m_path); }

    private:
        FakeFiles& m_owner;
        std::wstring m_path;
    };

    std::unique_ptr<OutputFile> CreateForWriting(const std::wstring& path) override {
        createdPaths.push_back(path);
        if (refusedPaths.count(path) || open.count(path)) return nullptr;
        contents[path].clear();
        open.insert(path);
        return std::make_unique<File>(*this, path);
    }
    std::string ToThreadCodePage(const std::wstring& text) const override {
        if (conversion) return *conversion;
        return std::string(text.begin(), text.end());  // the line is plain ASCII
    }

    std::map<std::wstring, std::string> contents;
    std::set<std::wstring> refusedPaths;
    std::set<std::wstring> open;
    std::optional<std::size_t> writableBytes;
    std::vector<std::wstring> createdPaths;
    std::optional<std::string> conversion;  // what the code page makes of any text
    std::function<void()> whileWriting;     // a slow card
    bool failFlush = false;
    bool failClose = false;
    int flushes = 0;
    int closes = 0;
};

// Records every message; `whileOpen` runs as if the user's nested events happened while
// the box waited, once per box.
class FakeMessageBoxes : public MessageBoxPort {
public:
    void Show(const std::wstring& text) override {
        shown.push_back(text);
        if (whileOpen) {
            auto nested = std::exchange(whileOpen, nullptr);
            nested();
        }
    }
    std::vector<std::wstring> shown;
    std::function<void()> whileOpen;
};

class FakeFonts : public FontFactory {
public:
    std::optional<LogicalFont> Describe(FontHandle font) const override {
        const auto it = fonts.find(font);
        if (it == fonts.end()) return std::nullopt;
        return it->second;
    }
    FontHandle Create(const LogicalFont& description) override {
        if (refuseCreation) return FontHandle::None;
        const auto handle = FontHandle{next++};
        fonts[handle] = description;
        live.insert(handle);
        return handle;
    }
    void Release(FontHandle font) override {
        live.erase(font);
        released.push_back(font);
    }

    // The template's font, as the controls receive it from the dialog.
    FontHandle AddTemplateFont(const LogicalFont& description) {
        const auto handle = FontHandle{next++};
        fonts[handle] = description;
        return handle;
    }

    std::map<FontHandle, LogicalFont> fonts;
    std::set<FontHandle> live;
    std::vector<FontHandle> released;
    std::uintptr_t next = 0x100;
    bool refuseCreation = false;
};

class FakeResources : public ProgramResources {
public:
    IconHandle IconResource(int id) override { return IconHandle{static_cast<std::uintptr_t>(0x1000 + id)}; }
    std::wstring StringResource(int id) override {
        const auto it = strings.find(id);
        return it == strings.end() ? std::wstring{} : it->second;
    }
    std::optional<VersionParts> ReadProductVersion() override {
        ++versionReads;
        return version;
    }

    std::map<int, std::wstring> strings{{101, L"&About Kelvane..."}};
    std::optional<VersionParts> version = VersionParts{1, 0, 0, 1};
    int versionReads = 0;
};

// Records each sound it is asked to play; `whilePlaying` runs at each, to see the window as it
// was at that moment.
class FakeSounds : public SoundPort {
public:
    void Play(Cue cue) override {
        played.push_back(cue);
        if (whilePlaying) whilePlaying();
    }
    std::vector<Cue> played;
    std::function<void()> whilePlaying;
};

// Every service of the workflow and of the Windows dialog, faked; drives by letter.
struct FakeSystem {
    FakeClock clock;
    FakeCalendar calendar;
    FakeDrives drives;
    LetterDrives letters{drives};
    FakeFiles files;
    FakeMessageBoxes messages;
    FakeFonts fonts;
    FakeResources resources;
    FakeSounds sounds;

    DialogServices Services() {
        return DialogServices{clock, calendar, letters, files, messages, fonts, resources, sounds};
    }
    WorkflowServices Workflow() { return WorkflowServices{clock, calendar, letters, files}; }
};

}  // namespace kelvane::testing
