// Small logs the tests share: one night of the mail processor each (a begin
// line, one count and an exit line), and a log of known days.
#pragma once

#include <string>

namespace quorveld::testing_support {

// 131 echomails imported.
inline const std::string kEchomailNight =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Echomail imported: 131\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// 142 inbound messages processed.
inline const std::string kInboundNight =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Total inbound messages processed: 142\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// 4 netmails imported.
inline const std::string kNetmailNight =
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  03:15:11  Netmail imported: 4\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n";

// Counts before the first begin line; a date with three runs, one of them
// with the DERIV marker; a count on the line of a begin line, before it;
// a run without an exit line; a date that reads as no date; a day that
// comes back after another.
inline const std::string kKnownDaysLog =
    "  Echomail imported: 3\r\n"
    "+ 03:15:02  Begin Alexi/Mail 2.10, 21Dec26 (nightly)\r\n"
    "  03:15:11  Total inbound messages processed: 142\r\n"
    "+ 03:15:17  Exiting with errorlevel 0\r\n"
    "+ DERIV  12:00:00  Begin Alexi/Mail 2.10, 21Dec26 (noon)\r\n"
    "  DERIV  12:00:05  Netmail exported: 4\r\n"
    "+ DERIV  12:00:09  Exiting with errorlevel 0\r\n"
    "  Echomail exported: 5  Begin Alexi/Mail 2.10, 21Dec26\r\n"
    "  18:00:03  Messages in unknown areas (dumped): 1\r\n"
    "+ 18:00:04  Exiting with errorlevel 1\r\n"
    "+ 03:15:01  Begin Alexi/Mail 2.10, 22Dec26 (nightly)\r\n"
    "  03:15:10  Total outbound messages written: 61\r\n"
    "  03:15:11  Netmail imported: 9\r\n"
    "+ 03:15:07  Begin Alexi/Mail 2.10, Xmas 26\r\n"
    "  03:15:16  Echomail imported: 20\r\n"
    "+ 03:15:22  Exiting with errorlevel 0\r\n"
    "+ 03:15:03  Begin Alexi/Mail 2.10, 24Dec26 (nightly)\r\n"
    "+ 03:15:04  Exiting with errorlevel 0\r\n"
    "+ 03:15:05  Begin Alexi/Mail 2.10, 22Dec26 (late)\r\n"
    "  03:15:06  Total inbound messages processed: 7\r\n"
    "+ 03:15:09  Exiting with errorlevel 0\r\n";

}  // namespace quorveld::testing_support
