/*
 * Picks a prime no smaller than a given count: the smallest listed prime that is large enough or,
 * past the list, the next prime found by trial division.
 */
#include "engine/nrbf/NrbfCodec.h"

namespace engine::nrbf
{

std::int32_t HashSizeFor(std::size_t i_count)
{
    static constexpr std::int32_t kPrimes[] = {
        3,      7,      11,     17,     23,     29,     37,     47,     59,     71,      89,      107,    131,
        163,    197,    239,    293,    353,    431,    521,    631,    761,    919,     1103,    1327,   1597,
        1931,   2333,   2801,   3371,   4049,   4861,   5839,   7013,   8419,   10103,   12143,   14591,  17519,
        21023,  25229,  30293,  36353,  43627,  52361,  62851,  75431,  90523,  108631,  130363,  156437, 187751,
        225307, 270371, 324449, 389357, 467237, 560689, 672827, 807403, 968897, 1162687, 1395263, 1674319};
    for (std::int32_t prime : kPrimes)
    {
        // The list rises, so the first hit is the smallest: a count of 12 gives 17, and 0 gives 3.
        if (static_cast<std::size_t>(prime) >= i_count)
        {
            return prime;
        }
    }
    // Past the table: the next odd number with no odd divisor.
    for (auto candidate = static_cast<std::int64_t>(i_count | 1);; candidate += 2)
    {
        bool prime = true;
        // Candidates are odd, so odd divisors up to the square root suffice; the square is taken
        // in 64 bits.
        for (std::int64_t divisor = 3; divisor * divisor <= candidate; divisor += 2)
        {
            if (candidate % divisor == 0)
            {
                prime = false;
                break;
            }
        }
        if (prime)
        {
            return static_cast<std::int32_t>(candidate);
        }
    }
}

} // namespace engine::nrbf
