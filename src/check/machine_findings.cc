/*
 * Turns facts gathered earlier about the machine into findings, each at the configuration line
 * that names the bulletin or the log. It looks at no file itself: all it says comes from the
 * CheckFacts it is given, and its only effect is on the FindingList. For bulletins, one loop picks
 * at most one finding each, an error where the trouble stops the run's write and a warning where
 * the write goes over the old file in place. The log is judged apart, by what kind of thing its
 * path leads to and whether the check read it. The small helpers build wording that several
 * findings share.
 */
#include "check/machine_findings.h"

#include <cstdint>
#include <string>

#include "check/words.h"
#include "system/file_system.h"
#include "system/path_rules.h"

namespace quorveld {
namespace {

// The largest 64-bit value stands for a file system that gives no inode count. It must be tested
// before the number is shown or compared, or the message would quote it as a real count.
constexpr bool counts_inodes(const BulletinOutlook::Room& room) {
  return room.free_inodes != UINT64_MAX;
}

// "its file system has 0 bytes and 12 inodes free"
std::string room_words(const BulletinOutlook::Room& room) {
  // Blocks and inodes are told side by side because either can run out alone: a file system with
  // many bytes free still takes no new file at 0 inodes.
  return "its file system has " + counted(room.free_blocks * room.block_size, "byte", "bytes") +
         (counts_inodes(room) ? " and " + counted(room.free_inodes, "inode", "inodes") : "") +
         " free";
}

// What a staged file of tonight's bulletin needs: its blocks, and an inode.
std::string room_fix(const BulletinFacts& bulletin) {
  const BulletinOutlook::Room& room = bulletin.room;
  // Rounds up to whole blocks, since a file takes its space in blocks: 5000 bytes with blocks of
  // 4096 give (5000 + 4095) / 4096 = 2 blocks, so 8192 bytes. The block size must not be 0 here,
  // as it divides.
  std::uint64_t bytes = (bulletin.bytes + room.block_size - 1) / room.block_size * room.block_size;
  return "free at least " + counted(bytes, "byte", "bytes") +
         (counts_inodes(room) && room.free_inodes == 0 ? " and an inode" : "") +
         " on the file system of its folder (" + std::string(kWhereTheRoomShows) +
         "), so that a new file takes tonight's bulletin";
}

// Counts whole blocks, not the file's length, so that it compares with the room: 3 blocks of 4096
// are 12288 bytes, even if the text in them is shorter.
std::string held_bytes(const BulletinFacts& bulletin) {
  return counted(bulletin.blocks_held * bulletin.room.block_size, "byte", "bytes");
}

constexpr std::string_view kHalfWritten =
    "a caller who reads it meanwhile, or a crash, may meet it half written";

std::string bulletin_words(const BulletinFacts& bulletin) {
  return "the " + std::string(bulletin.kind->name) + " bulletin " + quoted_escaped(bulletin.path);
}

void judge_held(FindingList& found, const BulletinFacts& bulletin, int line) {
  found.fail(bulletin.kind->path_value, line,
             bulletin_words(bulletin) + " " + std::string(failure_words(bulletin.trouble)) + ": " +
                 escaped_bytes(bulletin.reason),
             "close the program that holds it, or run QUORVELD once it has let go (" +
                 std::string(kWhoHoldsAFile) + ")",
             FindingKind::kBulletin,
             "the " + std::string(bulletin.kind->name) + " bulletin " +
                 short_quoted_visible(bulletin.path) + " is held by another program");
}

void judge_no_room(FindingList& found, const BulletinFacts& bulletin, int line) {
  // A non-empty in_place means that writing over the old file counts as a way too, so the message
  // must say that this way has no room either. Otherwise only the new file is mentioned.
  std::string where = !bulletin.in_place.empty() ? "neither in a new file beside it nor in the " +
                                                       held_bytes(bulletin) + " it holds"
                                                 : "in no new file beside it";
  found.fail(bulletin.kind->path_value, line,
             bulletin_words(bulletin) + " " + std::string(failure_words(bulletin.trouble)) + ": " +
                 room_words(bulletin.room) + ", and tonight's " +
                 counted(bulletin.bytes, "byte", "bytes") + " fit " + where + " (" +
                 escaped_bytes(bulletin.room.full) + "); a run fails, every bulletin as it was",
             room_fix(bulletin), FindingKind::kBulletin,
             "the " + std::string(bulletin.kind->name) + " bulletin " +
                 short_quoted_visible(bulletin.path) + " has no room on its file system");
}

void judge_in_place(FindingList& found, const BulletinFacts& bulletin, int line) {
  // Starts with "so" because both warnings below put it after a comma, as the result of the cause
  // they name first.
  const std::string written =
      "so a run writes tonight's " + counted(bulletin.bytes, "byte", "bytes") + " over it in place";
  // Called for bulletins that are not written in place as well: a cause other than these two adds
  // no finding.
  if (bulletin.in_place_cause == InPlaceCause::kNoRoom) {
    found.warn(bulletin.kind->path_value, line,
               bulletin_words(bulletin) + " has no room for a new file beside it: " +
                   room_words(bulletin.room) + ", " + written + ", into the " +
                   held_bytes(bulletin) + " it holds; " + std::string(kHalfWritten),
               room_fix(bulletin), FindingKind::kBulletin);
  } else if (bulletin.in_place_cause == InPlaceCause::kFileSystem) {
    found.warn(
        bulletin.kind->path_value, line,
        bulletin_words(bulletin) + " stands on a file system that cannot give a new file " +
            "what it has (as FAT through FUSE has no chmod): " + escaped_bytes(bulletin.in_place) +
            ", " + written + "; " + std::string(kHalfWritten),
        "keep the bulletins on a file system that keeps permissions and owners, such as "
        "ext4",
        FindingKind::kBulletin);
  }
}

}  // namespace

// Names the same two troubles that judge_machine_bulletins has an error for; a change to one needs
// the same change in the other.
bool is_machine_trouble(BulletinTrouble trouble) {
  return trouble == BulletinTrouble::kHeld || trouble == BulletinTrouble::kNoRoom;
}

void judge_machine_bulletins(FindingList& found, const CheckFacts& facts) {
  for (const BulletinFacts& bulletin : facts.bulletins) {
    // Without a kind there is no path_value to find the line by, and the judges below all read the
    // kind, so this test must come first.
    if (bulletin.kind == nullptr) {
      continue;
    }
    int line =
        facts.config.sources.values[static_cast<std::size_t>(bulletin.kind->path_value)].line;
    if (bulletin.trouble == BulletinTrouble::kHeld) {
      judge_held(found, bulletin, line);
    } else if (bulletin.trouble == BulletinTrouble::kNoRoom) {
      judge_no_room(found, bulletin, line);
    } else if (bulletin.outcome != BulletinOutcome::kFails) {
      // A bulletin that fails for another reason is not written at all, so a warning about how it
      // is written would mislead.
      judge_in_place(found, bulletin, line);
    }
  }
}

void judge_log_kind(FindingList& found, const CheckFacts& facts) {
  const LogFacts& log = facts.log;
  // Past this point the log is no ordinary file, is in use, and was either left unread or counted.
  // The last branch below relies on that: it quotes log.bytes, which says nothing of a log left
  // unread.
  if (log.other_kind.empty() || log.switched_off || (!log.unread && !log.counted())) {
    return;
  }
  const int line = facts.config.sources.values[kLogPathValue].line;
  const std::string fix = "give the path of the log file Alexi/Mail writes";
  const std::string is = "the log is " + log.other_kind;
  // The kind is told apart by its wording, the same text the message shows, so rewording it where
  // it is set also changes which branch is taken. This test stands before the one for unread logs,
  // as a FIFO is left unread too but gets an error.
  if (log.other_kind.starts_with("a FIFO")) {
    // A writer waiting for a reader would go on at the check's open, and
    // lose its reader when the check closes it: the check cannot look.
    found.fail(kLogPathValue, line,
               is +
                   ", which the check leaves unread, as what it took a run would miss: a run "
                   "reads what a program writes into it, and fails unless one opens it for "
                   "writing within " +
                   std::to_string(kSecondsToWaitForAWriter) + " seconds",
               fix +
                   "; for a FIFO on purpose, start the program that writes into it just "
                   "before the run",
               FindingKind::kLog, "the log is a FIFO that no program may write to");
  } else if (log.unread) {
    const bool terminal = log.other_kind == "a terminal";
    found.warn(kLogPathValue, line,
               is + ", which the check leaves unread: a run reads what " +
                   (terminal ? "is typed at it" : "a program writes into it") +
                   ", up to a Ctrl-Z or its end",
               fix, FindingKind::kLog);
  } else {
    // A run stops at the first Ctrl-Z, so that offset is named where there is one, and the size
    // only where there is none. With a Ctrl-Z at byte 300 of 1000, the message says 300.
    std::string stop = log.bytes.ctrl_z_at != StoredBytes::kNoCtrlZ
                           ? "its first Ctrl-Z (byte " + std::to_string(log.bytes.ctrl_z_at) + ")"
                           : "its end (byte " + std::to_string(log.bytes.size) + ")";
    found.warn(kLogPathValue, line,
               is + ", not a file: a run reads it up to " + stop + ", as the check did, and " +
                   "fails past " + std::to_string(kLargestDeviceLog) + " bytes",
               fix, FindingKind::kLog);
  }
}

}  // namespace quorveld
