#pragma once
#include <cstddef>

/// A scene field whose file name is the member's own name: `BR_FIELD(v, m_PlayerSpeed)` reads and writes
/// "m_PlayerSpeed". The name comes from the member, so the two cannot drift apart.
#define BR_FIELD(visitor, member) (visitor).Field(#member, member)

/// A count or size read from data that must lie in [lo, hi]: `BR_FIELD_IN(v, segments, 1, 256)`. A file
/// value outside is refused with the limits named, so that data cannot make the engine allocate or
/// loop without bound, or overflow.
#define BR_FIELD_IN(visitor, member, lo, hi) (visitor).Bounded(#member, member, lo, hi)

/// An engine property whose file name is the member's name without its "m_" and with a lower-case first letter:
/// `BR_PROPERTY(v, m_AnchorMax)` reads and writes "anchorMax".
#define BR_PROPERTY(visitor, member)                                                                                   \
    (visitor).Field(                                                                                                   \
        [] {                                                                                                           \
            static constexpr ::engine::PropertyName<sizeof(#member)> s_Name(#member);                                  \
            return s_Name.text;                                                                                        \
        }(),                                                                                                           \
        member)

namespace engine {

/// The file name of an "m_"-prefixed engine member, computed at compile time (see BR_PROPERTY).
template <std::size_t N> struct PropertyName {
    char text[N]{};
    consteval explicit PropertyName(const char (&member)[N]) {
        std::size_t from = (N > 3 && member[0] == 'm' && member[1] == '_') ? 2 : 0;
        std::size_t i = 0;
        for (std::size_t j = from; j < N; ++j, ++i)
            text[i] = member[j];
        if (from && text[0] >= 'A' && text[0] <= 'Z') text[0] = static_cast<char>(text[0] - 'A' + 'a');
    }
};

} // namespace engine
