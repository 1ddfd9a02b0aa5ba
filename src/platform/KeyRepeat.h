// Tells a held key's auto-repeat from a new press, for hot keys read from raw key events.
#pragma once

#include <QHash>

#include <cstdint>

class KeyRepeat
{
public:
    // True when a press of key at time (the server's milliseconds) is a new press, false when it
    // is the auto-repeat of a key held down. Repeats come as presses without a release between
    // them (detectable auto-repeat) or as a release and a press with the same time stamp.
    // Releases are reported whatever modifiers are still held.
    bool isNewPress(std::uint32_t key, std::uint32_t time);
    void released(std::uint32_t key, std::uint32_t time);

private:
    struct State
    {
        bool down = false;
        bool released = false;
        std::uint32_t pressTime = 0;
        std::uint32_t releaseTime = 0;
    };
    QHash<std::uint32_t, State> m_keys;
};
