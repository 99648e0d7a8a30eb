#pragma once

#include <sigc++/connection.h>

namespace kelvane::gtk {

// Mutes a signal's handler for as long as it lives, whichever way the scope is left.
class SignalBlock {
public:
    explicit SignalBlock(sigc::connection& connection) : m_connection(connection), m_wasBlocked(connection.block()) {}
    ~SignalBlock() { m_connection.block(m_wasBlocked); }
    SignalBlock(const SignalBlock&) = delete;
    SignalBlock& operator=(const SignalBlock&) = delete;

private:
    sigc::connection& m_connection;
    bool m_wasBlocked;
};

}  // namespace kelvane::gtk
