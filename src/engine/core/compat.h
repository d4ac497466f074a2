#pragma once
// The two pieces of C++20 that the browser build's standard library (Emscripten 3.1.6's libc++)
// does not have, in one place, so that the rest of the code reads as plain C++20:
//   - coroutines: its <coroutine> is missing; the same types live in <experimental/coroutine>,
//     which its compiler (clang 14) still accepts. Code names them through dovo::coro.
//   - std::from_chars of a float: missing (integers are there). FloatFromChars reads a float
//     exactly as std::from_chars(first, last, value) does in its general format.
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <string>
#include <system_error>

#if __has_include(<coroutine>)
#include <coroutine>
namespace dovo::coro {
using std::coroutine_handle;
using std::suspend_always;
using std::suspend_never;
}  // namespace dovo::coro
#else
#include <experimental/coroutine>
namespace dovo::coro {
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
using std::experimental::suspend_never;
}  // namespace dovo::coro
#endif

#if defined(__cpp_lib_to_chars) || (defined(__GLIBCXX__) && __GNUC__ >= 11)
#define DOVO_HAS_FLOAT_FROM_CHARS 1
#endif

namespace dovo {

/// std::from_chars of a float through strtof, with from_chars's rules: no leading blanks or
/// '+', no hexadecimal, ptr past the last character read, errc::invalid_argument when nothing
/// was read, errc::result_out_of_range (value untouched) past float's range. Where the standard
/// library has the real one FloatFromChars uses that; this one stays for the others and for
/// the tests that hold the two side by side.
inline std::from_chars_result FloatFromCharsPortable(const char* first, const char* last,
                                                     float& value) {
    const std::from_chars_result nothing{first, std::errc::invalid_argument};
    if (first == last || *first == '+' || *first == ' ' || (*first >= '\t' && *first <= '\r'))
        return nothing;
    // strtof reads to a terminating zero, and reads "0x..." as hexadecimal, which the general
    // format does not: it reads the "0" alone.
    std::string text(first, last);
    const std::size_t x = text.find_first_of("xX");
    if (x != std::string::npos) text.resize(x);
    char* end = nullptr;
    errno = 0;
    const float read = std::strtof(text.c_str(), &end);
    if (end == text.c_str()) return nothing;
    const std::from_chars_result result{first + (end - text.c_str()), std::errc()};
    if (errno == ERANGE && (read == HUGE_VALF || read == -HUGE_VALF || read == 0.0f))
        return {result.ptr, std::errc::result_out_of_range};
    value = read;
    return result;
}

/// std::from_chars(first, last, value) for a float, in every build.
inline std::from_chars_result FloatFromChars(const char* first, const char* last, float& value) {
#ifdef DOVO_HAS_FLOAT_FROM_CHARS
    return std::from_chars(first, last, value);
#else
    return FloatFromCharsPortable(first, last, value);
#endif
}

}  // namespace dovo
