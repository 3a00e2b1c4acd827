// Writes a synthetic Alexi/Mail log of about the given size to standard
// output: nightly runs of a begin line, chatter, the seven count lines and an
// exit line, one run in five marked " DERIV ", with CR LF line ends.
// A chatty log is a busy board's: every run tosses mail for many areas, so
// about one line in fifty is a count line, the chatter lines are long (up to
// 230 characters), and one chatter line in twenty holds a ": " that starts
// no count.
//
//   make_log BYTES > MAIL.LOG
//   make_log BYTES chatty > MAIL.LOG
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string two(int value) {
  char text[8];
  std::snprintf(text, sizeof text, "%02d", value % 100);
  return text;
}

std::string run_text(long run) {
  static const char* const kMonths[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                        "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  bool deriv = run % 5 == 4;
  std::string lead = deriv ? "+ DERIV  " : "+ ";
  std::string quiet = deriv ? "  DERIV  " : "  ";
  std::string date = two(static_cast<int>(run % 28 + 1)) + kMonths[run % 12] + two(26);
  std::string time = two(static_cast<int>(run % 24)) + ":" + two(static_cast<int>(run % 60)) + ":";
  auto at = [&](int second) { return time + two(second); };
  long seed = run * 2654435761L;
  auto count = [&](int salt, int range) {
    return std::to_string(((seed >> (salt * 3)) & 0x7fffffff) % range);
  };
  std::string text;
  auto line = [&text](const std::string& content) { text += content + "\r\n"; };
  line("----------  " + date + ", Alexi/Mail log opened");
  line(lead + at(2) + "  Begin Alexi/Mail 2.10, " + date + " (nightly event)");
  line(quiet + at(2) + "  Scanning inbound directory C:\\FIDO\\INBOUND");
  line(quiet + at(4) + "  Unpacking 0000FFFE.MO" + count(1, 10) + " from 1:3801/0, " +
       count(2, 90000) + " bytes");
  line(quiet + at(8) + "  Tossing packets");
  line(quiet + at(11) + "  Total inbound messages processed: " + count(3, 400));
  line(quiet + at(11) + "  Echomail imported: " + count(4, 380));
  line(quiet + at(11) + "  Netmail imported: " + count(5, 20));
  line(quiet + at(11) + "  Messages in unknown areas (dumped): " + count(6, 10));
  line(quiet + at(12) + "  Scanning message base for outbound mail");
  line(quiet + at(15) + "  Echomail exported: " + count(7, 150));
  line(quiet + at(15) + "  Netmail exported: " + count(8, 10));
  line(quiet + at(15) + "  Total outbound messages written: " + count(9, 160));
  line(quiet + at(16) + "  Packing mail for 1:3801/0");
  line("");
  line(lead + at(17) + "  Exiting with errorlevel 0");
  return text;
}

// The chatter of a busy run, some 340 lines, around the same begin, count and
// exit lines.
std::string chatty_run_text(long run) {
  static const char* const kAreas[] = {"FIDONET.SYSOP", "RA_UTIL",  "BBS_CARNIVAL", "DOS_ANSI",
                                       "MODEM_TALK",    "RIPSCRIP", "NET_DEV",      "GAMES"};
  std::string plain = run_text(run);
  std::size_t tossing = plain.find("Tossing packets");
  std::size_t line_start = plain.rfind('\n', tossing) + 1;
  std::string prefix = plain.substr(line_start, tossing - line_start);
  std::string chatter;
  unsigned long seed = static_cast<unsigned long>(run) * 2654435761UL + 1;
  auto next = [&seed](unsigned long range) {
    seed = seed * 6364136223846793005UL + 1442695040888963407UL;
    return (seed >> 33) % range;
  };
  for (int i = 0; i < 340; ++i) {
    std::string area = kAreas[next(8)];
    std::string text = prefix + "Area " + area + " - " + std::to_string(next(40)) +
                       " messages from 1:" + std::to_string(3800 + next(40)) + "/" +
                       std::to_string(next(400));
    if (i % 20 == 7) {
      text += ", Subject: Re: Nodelist update for week " + std::to_string(next(52));
    }
    std::size_t length = 40 + next(190);
    while (text.size() < length) {
      text += " and Echo " + area;
    }
    chatter += text.substr(0, length) + "\r\n";
  }
  return plain.insert(line_start, chatter);
}

}  // namespace

int main(int argc, char** argv) {
  bool chatty = argc == 3 && std::string(argv[2]) == "chatty";
  if (argc != 2 && !chatty) {
    std::fprintf(stderr, "usage: make_log BYTES [chatty] > MAIL.LOG\n");
    return 2;
  }
  long long wanted = std::atoll(argv[1]);
  long long written_bytes = 0;
  for (long run = 0; written_bytes < wanted; ++run) {
    std::string text = chatty ? chatty_run_text(run) : run_text(run);
    std::fwrite(text.data(), 1, text.size(), stdout);
    written_bytes += static_cast<long long>(text.size());
  }
  return 0;
}
