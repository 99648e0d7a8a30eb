#pragma once

#include <deque>
#include <functional>
#include <string>
#include <utility>

namespace kelvane::gtk {

// The window's message boxes, one at a time: a message that comes while another is open shows
// once that one is closed, and each message's `then` runs once the user has closed it.
class MessageQueue {
public:
    explicit MessageQueue(std::function<void(const std::wstring&)> show) : m_show(std::move(show)) {}

    void Add(std::wstring text, std::function<void()> then) {
        m_waiting.push_back({std::move(text), std::move(then)});
        if (!m_open) ShowNext();
    }

    // The user closed the open message.
    void Closed() {
        if (!m_open) return;
        m_open = false;
        const std::function<void()> then = std::exchange(m_then, nullptr);
        if (then) then();
        if (!m_open) ShowNext();
    }

private:
    struct Message {
        std::wstring text;
        std::function<void()> then;
    };

    void ShowNext() {
        if (m_waiting.empty()) return;
        Message next = std::move(m_waiting.front());
        m_waiting.pop_front();
        m_then = std::move(next.then);
        m_open = true;
        m_show(next.text);
    }

    std::function<void(const std::wstring&)> m_show;
    std::deque<Message> m_waiting;
    std::function<void()> m_then;  // of the open message
    bool m_open = false;
};

}  // namespace kelvane::gtk
