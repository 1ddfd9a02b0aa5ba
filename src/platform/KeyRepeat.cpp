#include "KeyRepeat.h"

namespace {
// Longer than any auto-repeat delay: a press after that with no release seen (a release lost
// to a broken grab) is taken as new, so the key can never stay dead.
constexpr std::uint32_t kLongestRepeatGapMs = 1000;
} // namespace

bool KeyRepeat::isNewPress(std::uint32_t key, std::uint32_t time)
{
    State &state = m_keys[key];
    // Unsigned differences: the server's clock wraps after 49 days.
    const bool repeat = (state.down && time - state.pressTime < kLongestRepeatGapMs)
        || (state.released && state.releaseTime == time);
    state.down = true;
    state.released = false;
    state.pressTime = time;
    return !repeat;
}

void KeyRepeat::released(std::uint32_t key, std::uint32_t time)
{
    State &state = m_keys[key];
    state.down = false;
    state.released = true;
    state.releaseTime = time;
}
