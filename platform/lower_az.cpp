#include "platform/lower_az.h"

#include <cstdint>
#include <cstring>

// Eight bytes at a time: a byte gets 0x20 added when it lies in 'A'..'Z'.
std::string_view LowerAZInto(std::string_view text, std::string& buffer)
{
    buffer.resize(text.size());
    const char* in = text.data();
    char* out = buffer.data();
    size_t i = 0;
    constexpr std::uint64_t ones = 0x0101010101010101ULL;
    constexpr std::uint64_t highs = 0x8080808080808080ULL;
    for (; i + 8 <= text.size(); i += 8) {
        std::uint64_t word;
        std::memcpy(&word, in + i, 8);
        const std::uint64_t low7 = word & ~highs;
        const std::uint64_t aboveZ = low7 + (0x7F - 'Z') * ones;  // high bit: low7 > 'Z'
        const std::uint64_t fromA = low7 + (0x80 - 'A') * ones;   // high bit: low7 >= 'A'
        const std::uint64_t upper = ~word & (fromA ^ aboveZ) & highs;
        word |= upper >> 2;
        std::memcpy(out + i, &word, 8);
    }
    for (; i < text.size(); ++i)
        out[i] = LowerAZ(in[i]);
    return buffer;
}

std::string LowerAZ(std::string_view text)
{
    std::string lowered;
    LowerAZInto(text, lowered);
    return lowered;
}

void AppendLowerAZ(std::string& out, std::string_view text)
{
    for (char c : text)
        out.push_back(LowerAZ(c));
}
