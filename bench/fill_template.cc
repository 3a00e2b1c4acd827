// Times the template filler on drawn screens full of codes: 8 KiB (the size
// of a screen of 80 by 25 drawn with colours), then 256 KiB, 1 MiB and 4 MiB,
// which show that the time grows with the size and no faster; as a plain
// and as a RIP template, and the same bytes with every @ taken out, which
// the filler only copies. Each figure is the median of RUNS fills (default
// 11).
//
//   fill_template [RUNS]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "templates/template_fill.h"
#include "templates/template_scan.h"

namespace {

using quorveld::TemplateValues;
using quorveld::ValueEscape;

// One row of a drawn screen: colour sequences, frame bytes, codes of each
// kind (totals, titles, the period, the days and their bars) and an e-mail
// address, whose @ begins no code.
std::string screen_row(int row) {
  std::string day = std::to_string(row % 31 + 1);
  return "\x1b[0;1;33m\xB3 @INBOUND-R8@ \x1b[0;36m@TITLE1-C30@ @DAY" + day + "_DATE@ @DAY" + day +
         "_INBOUND_BAR-L20@ @DAY" + day + "_RUNS-Z3@ \xB3 sysop@board.example @PERIOD@\r\n";
}

std::string screen_of(std::size_t bytes) {
  std::string screen;
  for (int row = 0; screen.size() < bytes; ++row) {
    screen += screen_row(row);
  }
  screen.resize(bytes);
  return screen;
}

TemplateValues a_month() {
  TemplateValues values;
  values.totals = {123456, 2345, 34567, 4567, 56, 67, 7};
  values.title1 = "The Board's Mail | Nightly!";
  values.period = "From 21Dec26 at 03:15:02 to 24Dec26 at 03:15:16";
  for (int day = 0; day < 31; ++day) {
    values.latest_days.push_back({"24Dec26", day % 3, {day * 37 % 500, 1, 2, 3, 4, 5, 6}});
  }
  return values;
}

// The median time of `runs` fills, in seconds.
double median_fill(const std::string& screen, const TemplateValues& values, ValueEscape escape,
                   int runs) {
  std::vector<double> times;
  std::size_t bytes = 0;
  for (int run = 0; run < runs; ++run) {
    auto start = std::chrono::steady_clock::now();
    bytes += quorveld::fill_template_codes(screen, values, escape).size();
    times.push_back(
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (bytes == 0) {
    std::abort();  // keeps the fills from being left out
  }
  std::sort(times.begin(), times.end());
  return times[times.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
  int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 11;
  TemplateValues values = a_month();
  std::printf("%-9s %7s %10s %7s %8s %10s %10s\n", "template", "codes", "plain", "MiB/s", "ns/code",
              "RIP", "no @");
  for (std::size_t kib : {8, 256, 1024, 4096}) {
    std::string screen = screen_of(kib * 1024);
    std::string copy = screen;
    std::replace(copy.begin(), copy.end(), '@', '*');
    std::size_t codes = quorveld::scan_template(screen).codes.size();
    double plain = median_fill(screen, values, ValueEscape::kNone, runs);
    double rip = median_fill(screen, values, ValueEscape::kRip, runs);
    double copied = median_fill(copy, values, ValueEscape::kNone, runs);
    std::printf("%5zu KiB %7zu %7.3fms %7.0f %8.1f %7.3fms %7.3fms\n", kib, codes, plain * 1000,
                static_cast<double>(kib) / 1024 / plain, plain * 1e9 / static_cast<double>(codes),
                rip * 1000, copied * 1000);
  }
  return 0;
}
