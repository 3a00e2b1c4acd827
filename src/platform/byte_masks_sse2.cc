// The masks with SSE2, which every x86-64 processor has.
#include <emmintrin.h>

#include "platform/byte_masks.h"

namespace quorveld {

std::uint32_t line_end_mask(const char* bytes) {
  __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i ends =
      _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n')));
  return static_cast<std::uint32_t>(_mm_movemask_epi8(ends));
}

std::uint32_t keyword_mask(const char* bytes) {
  __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
  __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 1));
  // 'A' to 'Z' moved to the bottom of the signed range: one compare tests it.
  __m128i shifted = _mm_add_epi8(next, _mm_set1_epi8(static_cast<char>(0x80 - 'A')));
  __m128i upper = _mm_cmplt_epi8(shifted, _mm_set1_epi8(static_cast<char>(-128 + 26)));
  __m128i places = _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(' ')), upper);
  return static_cast<std::uint32_t>(_mm_movemask_epi8(places));
}

}  // namespace quorveld
