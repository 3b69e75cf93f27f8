/*
 * Turns a moment into the push service's text form and back. Names come from fixed English tables,
 * so no locale plays a part. Parsing eats the view from the front: each helper removes what it
 * matched and leaves the view alone when it fails, so the order of the calls is the grammar of the
 * text.
 */
#include "platform/sdk/push_time.hpp"

#include <array>
#include <charconv>
#include <cstdio>

namespace kw::sdk {
namespace {

using namespace std::chrono;

// Sunday comes first because the position must equal weekday::c_encoding(), which both directions
// use.
constexpr std::array<std::string_view, 7> kWeekdays = {"Sunday",   "Monday", "Tuesday", "Wednesday",
                                                       "Thursday", "Friday", "Saturday"};
constexpr std::array<std::string_view, 12> kMonths = {
    "January", "February", "March",     "April",   "May",      "June",
    "July",    "August",   "September", "October", "November", "December"};

// Reads a name of `names` up to `end`; its index or -1.
int read_name(std::string_view& text, const auto& names, char end) {
    const std::size_t stop = text.find(end);
    if (stop == std::string_view::npos)
        return -1;
    // The terminator is dropped with the name: after "Wednesday," the view begins at " 23".
    const std::string_view word = text.substr(0, stop);
    for (std::size_t i = 0; i < names.size(); ++i) {
        if (names[i] == word) {
            text.remove_prefix(stop + 1);
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Reads exactly `digits` digits.
bool read_number(std::string_view& text, std::size_t digits, int& out) {
    if (text.size() < digits)
        return false;
    for (std::size_t i = 0; i < digits; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    // The check above keeps out a sign or a short number such as "-1" or "2:", which from_chars
    // would partly accept. At most four digits are asked for, so the value fits an int.
    std::from_chars(text.data(), text.data() + digits, out);
    text.remove_prefix(digits);
    return true;
}

bool read_literal(std::string_view& text, std::string_view literal) {
    if (!text.starts_with(literal))
        return false;
    text.remove_prefix(literal.size());
    return true;
}

// The clock counts nanoseconds from 1970: it holds 1677-09-21 to 2262-04-11, so a send time
// is refused outside the whole years within that.
constexpr int kFirstYear = 1678;
constexpr int kLastYear = 2261;

}  // namespace

std::string format_send_time(system_clock::time_point when) {
    // Rounding down keeps the time of day positive before 1970: half a second before the epoch
    // gives 23:59:59 on 31 December 1969.
    const auto seconds = floor<std::chrono::seconds>(when);
    const auto day = floor<days>(seconds);
    const year_month_day date{day};
    const hh_mm_ss time{seconds - day};
    const weekday wd{day};
    // The longest text, with "Wednesday" and "September", has 37 characters.
    char buffer[64];
    std::snprintf(
        buffer, sizeof buffer, "%s, %02u %s %04d %02d:%02d:%02d",
        std::string(kWeekdays[wd.c_encoding()]).c_str(), static_cast<unsigned>(date.day()),
        std::string(kMonths[static_cast<unsigned>(date.month()) - 1]).c_str(),
        static_cast<int>(date.year()), static_cast<int>(time.hours().count()),
        static_cast<int>(time.minutes().count()), static_cast<int>(time.seconds().count()));
    return buffer;
}

std::optional<system_clock::time_point> parse_send_time(std::string_view text) {
    const int wd = read_name(text, kWeekdays, ',');
    int d = 0;
    int y = 0;
    int h = 0;
    int m = 0;
    int s = 0;
    if (wd < 0 || !read_literal(text, " ") || !read_number(text, 2, d) || !read_literal(text, " "))
        return std::nullopt;
    const int month = read_name(text, kMonths, ' ');
    if (month < 0 || !read_number(text, 4, y) || !read_literal(text, " ") ||
        !read_number(text, 2, h) || !read_literal(text, ":") || !read_number(text, 2, m) ||
        !read_literal(text, ":") || !read_number(text, 2, s) || !text.empty())
        return std::nullopt;
    const year_month_day date{year{y}, std::chrono::month{static_cast<unsigned>(month + 1)},
                              day{static_cast<unsigned>(d)}};
    // This must come before the conversion to days, which would turn 31 April into 1 May. A leap
    // second, 60, is refused too.
    if (!date.ok() || y < kFirstYear || y > kLastYear || h > 23 || m > 59 || s > 59)
        return std::nullopt;
    const sys_days day_point{date};
    // The weekday is redundant but must agree: 23 December 2026 passes only as a Wednesday.
    if (weekday{day_point}.c_encoding() != static_cast<unsigned>(wd))
        return std::nullopt;
    return system_clock::time_point{day_point + hours{h} + minutes{m} + seconds{s}};
}

}  // namespace kw::sdk
