// A small JSON writer for the driver's one-line answers.
#pragma once

#include <windows.h>

#include <cstdio>
#include <string>

namespace e2e {

inline std::string Utf8(const std::wstring& text)
{
    // WideCharToMultiByte treats a source length of zero as an error, so empty text never reaches
    // it.
    if (text.empty())
        return std::string();
    // The first call has no output buffer and only returns the byte count. The source length is
    // explicit, so no terminating null is counted and the string gets exactly the encoded bytes.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string result(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size, nullptr,
                        nullptr);
    return result;
}

inline std::wstring Wide(const std::string& text)
{
    if (text.empty())
        return std::wstring();
    // Same two-pass scheme as Utf8, with the count in UTF-16 units instead of bytes.
    const int size = MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring result(static_cast<size_t>(size), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), result.data(), size);
    return result;
}

// Builds one JSON object; members are added in order and the caller closes nested values.
class JsonWriter {
public:
    // Raw clears fresh_, so it has to be set again afterwards; otherwise the first member would
    // get a comma right after the brace.
    JsonWriter& Begin() { return Raw("{"), fresh_ = true, *this; }
    // The brace goes straight to out_, past Separate, so no comma precedes it. Clearing fresh_
    // gives the next sibling its comma, even when this object was empty.
    JsonWriter& End() { return out_ += '}', fresh_ = false, *this; }
    JsonWriter& BeginArray() { return Raw("["), fresh_ = true, *this; }
    JsonWriter& EndArray() { return out_ += ']', fresh_ = false, *this; }

    // Setting fresh_ keeps a comma from following the colon.
    // Begin().Key("a").Int(1).Key("b").Int(2).End() gives {"a":1,"b":2}.
    JsonWriter& Key(const char* name)
    {
        Separate();
        Quote(name);
        out_ += ':';
        fresh_ = true;
        return *this;
    }
    JsonWriter& String(const std::string& value) { return Separate(), Quote(value), *this; }
    JsonWriter& String(const std::wstring& value) { return String(Utf8(value)); }
    JsonWriter& Bool(bool value) { return Separate(), out_ += value ? "true" : "false", *this; }
    JsonWriter& Int(long long value) { return Separate(), out_ += std::to_string(value), *this; }
    JsonWriter& Number(double value)
    {
        char text[64];
        std::snprintf(text, sizeof text, "%.6f", value);
        return Separate(), out_ += text, *this;
    }
    JsonWriter& Null() { return Separate(), out_ += "null", *this; }
    JsonWriter& Rect(const RECT& rect)
    {
        BeginArray();
        Int(rect.left).Int(rect.top).Int(rect.right).Int(rect.bottom);
        return EndArray();
    }

    const std::string& Text() const { return out_; }

private:
    JsonWriter& Raw(const char* text)
    {
        Separate();
        out_ += text;
        return *this;
    }
    // Runs before each key, value and opening bracket. The flag covers one item only: whoever sets
    // it suppresses the next comma, and this call clears it again.
    void Separate()
    {
        if (!fresh_ && !out_.empty())
            out_ += ',';
        fresh_ = false;
    }
    void Quote(const std::string& value)
    {
        out_ += '"';
        // The bytes are read as unsigned so that UTF-8 bytes from 0x80 up do not look negative and
        // fall under the control-character test; they pass through unchanged.
        for (unsigned char c : value) {
            switch (c) {
            case '"': out_ += "\\\""; break;
            case '\\': out_ += "\\\\"; break;
            case '\n': out_ += "\\n"; break;
            case '\r': out_ += "\\r"; break;
            case '\t': out_ += "\\t"; break;
            default:
                if (c < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", c);
                    out_ += escaped;
                } else {
                    out_ += static_cast<char>(c);
                }
            }
        }
        out_ += '"';
    }

    std::string out_;
    bool fresh_ = true;
};

}  // namespace e2e
