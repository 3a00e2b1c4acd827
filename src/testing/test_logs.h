// Small logs the tests share, each one night of the mail processor: a begin
// line, one count and an exit line.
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

}  // namespace quorveld::testing_support
