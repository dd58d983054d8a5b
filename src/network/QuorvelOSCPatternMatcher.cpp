/*
 * Decides whether an OSC address pattern matches an address by walking both from left to right,
 * one part at a time. The overloads for strings and OSC types end in the one for raw characters,
 * which takes parts from nextPart() and hands each pair to matchPart(). Because the split at
 * slashes comes first, no wildcard reaches across a slash, and a bracket or brace must close
 * within its own part. The two work arrays are shared between parts, and matchPart() resets them
 * at its start.
 */
#include "network/QuorvelOSCPatternMatcher.h"

#include <string_view>
#include <vector>

namespace network
{

namespace
{
/** The next non-empty part between slashes, or an empty view at the end. */
std::string_view nextPart(std::string_view& rest) noexcept
{
    while (!rest.empty() && rest.front() == '/')
        rest.remove_prefix(1);
    // Without a further slash find() returns npos, and the minimum makes the part run to the end.
    // "//a/b" yields "a" and leaves "/b" for the next call.
    const auto end = std::min(rest.find('/'), rest.size());
    const auto part = rest.substr(0, end);
    rest.remove_prefix(end);
    return part;
}

bool isInSet(std::string_view set, char c) noexcept
{
    for (std::size_t i = 0; i < set.size(); ++i)
    {
        // A '-' between two characters is a range; at either end it stands for itself.
        if (i + 2 < set.size() && set[i + 1] == '-')
        {
            // Bytes are compared unsigned, so values above 127 do not turn negative. A range
            // written backwards, such as "z-a", contains nothing.
            const auto low = static_cast<unsigned char>(set[i]);
            const auto high = static_cast<unsigned char>(set[i + 2]);
            const auto value = static_cast<unsigned char>(c);
            if (low <= value && value <= high)
                return true;
            // Together with the loop's own increment this steps past the whole range. "a-c-e" is
            // therefore the range a to c, then a plain '-' and a plain 'e'.
            i += 2;
        }
        else if (set[i] == c)
        {
            return true;
        }
    }
    return false;
}

/** Matches one pattern part against one address part.

    reachable[j] says whether the pattern read so far can end exactly at address
    position j; each pattern element turns it into the next set in one pass over
    the address (a word list in one pass per word), so no input backtracks. */
bool matchPart(std::string_view pattern, std::string_view address, std::vector<unsigned char>& reachable,
               std::vector<unsigned char>& next)
{
    const auto n = address.size();
    // There is one flag for each position from 0 to n, where n means the whole address part is
    // used up. For "a*c" against "abc" the reachable positions go from {0} to {1}, {1, 2, 3} and
    // {3}, which is a match.
    reachable.assign(n + 1, 0);
    next.assign(n + 1, 0);
    reachable[0] = 1;

    std::size_t p = 0;
    while (p < pattern.size())
    {
        std::fill(next.begin(), next.end(), 0);
        bool any = false;
        const auto c = pattern[p];

        if (c == '*')
        {
            // A run of stars means the same as one, so it costs a single pass.
            while (p < pattern.size() && pattern[p] == '*')
                ++p;
            unsigned char seen = 0;
            for (std::size_t j = 0; j <= n; ++j)
            {
                // Once a position is reachable, so are all later ones. Position j itself stays
                // included because a star may match nothing.
                seen |= reachable[j];
                next[j] = seen;
                any |= seen != 0;
            }
        }
        else if (c == '[')
        {
            const auto close = pattern.find(']', p + 1);
            if (close == std::string_view::npos)
                return false;
            auto set = pattern.substr(p + 1, close - p - 1);
            // The '!' counts as negation just in first place. "[!]" leaves an empty negated set,
            // which any one character satisfies, while "[]" matches none.
            const bool negated = !set.empty() && set.front() == '!';
            if (negated)
                set.remove_prefix(1);
            p = close + 1;

            for (std::size_t j = 0; j < n; ++j)
                if (reachable[j] && isInSet(set, address[j]) != negated)
                    any = next[j + 1] = 1;
        }
        else if (c == '{')
        {
            const auto close = pattern.find('}', p + 1);
            if (close == std::string_view::npos)
                return false;
            auto words = pattern.substr(p + 1, close - p - 1);
            p = close + 1;

            for (;;)
            {
                const auto comma = std::min(words.find(','), words.size());
                const auto word = words.substr(0, comma);
                // Every word is tried from every reachable position and all the ends are kept.
                // "{a,ab}c" thus matches "abc": the words reach positions 1 and 2, and 'c' fits at
                // 2. An empty word keeps the position where it is.
                for (std::size_t j = 0; j + word.size() <= n; ++j)
                    if (reachable[j] && address.compare(j, word.size(), word) == 0)
                        any = next[j + word.size()] = 1;
                // No comma was left, so this was the last word. A trailing comma, as in "{a,}",
                // still gives one more round with an empty word.
                if (comma == words.size())
                    break;
                words.remove_prefix(comma + 1);
            }
        }
        else
        {
            ++p;
            for (std::size_t j = 0; j < n; ++j)
                if (reachable[j] && (c == '?' || address[j] == c))
                    any = next[j + 1] = 1;
        }

        // With no position left nothing later can match. Leaving here also means that each new
        // round starts with at least one reachable position.
        if (!any)
            return false;
        reachable.swap(next);
    }
    // Reaching some position is not enough; the pattern has to end exactly at the end of the
    // address part.
    return reachable[n] != 0;
}
} // namespace

bool QuorvelOSCPatternMatcher::matches(const char* pattern, std::size_t patternLength, const char* address,
                                       std::size_t addressLength)
{
    // The bound limits the work that one long pattern can cause.
    if (patternLength > maxPatternLength)
        return false;

    std::string_view patternRest(pattern, patternLength);
    std::string_view addressRest(address, addressLength);
    std::vector<unsigned char> reachable, next;

    for (;;)
    {
        const auto patternPart = nextPart(patternRest);
        const auto addressPart = nextPart(addressRest);
        // Both must run out in the same round: "/a" does not match "/a/b", but "/a/" matches "/a",
        // since a trailing slash adds no part.
        if (patternPart.empty() || addressPart.empty())
            return patternPart.empty() && addressPart.empty();
        if (!matchPart(patternPart, addressPart, reachable, next))
            return false;
    }
}

bool QuorvelOSCPatternMatcher::matches(const juce::String& pattern, const juce::String& address)
{
    return matches(pattern.toRawUTF8(), pattern.getNumBytesAsUTF8(), address.toRawUTF8(),
                   address.getNumBytesAsUTF8());
}

bool QuorvelOSCPatternMatcher::matches(const juce::OSCAddressPattern& pattern,
                                       const juce::OSCAddress& address)
{
    return matches(pattern.toString(), address.toString());
}

} // namespace network
