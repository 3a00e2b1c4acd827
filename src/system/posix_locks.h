// Record locks on POSIX (fcntl F_SETLK), which DOS emulators and other
// programs that share a file take on the parts they read or write, rather
// than flock: a bulletin written in place is held by one too. And the flock
// a run holds each bulletin and its folder with.
#pragma once

#include <fcntl.h>
#include <sys/file.h>

#include <cerrno>

namespace quorveld {

// The whole file, for writing.
inline struct flock whole_file_for_writing() {
  struct flock lock = {};
  lock.l_type = F_WRLCK;
  lock.l_whence = SEEK_SET;
  return lock;
}

// Takes a record lock for writing on the whole file open as `fd`. It lasts
// until the process closes any descriptor of the file. Returns 0, or the
// error number: EAGAIN or EACCES where another process holds a lock on part
// of it; ENOLCK or EINVAL where the file system keeps no such locks.
inline int take_record_lock(int fd) {
  struct flock lock = whole_file_for_writing();
  return ::fcntl(fd, F_SETLK, &lock) == 0 ? 0 : errno;
}

// Whether another process holds a record lock on part of the file open as
// `fd`, which a write would meet; nothing is taken.
inline bool record_locked_elsewhere(int fd) {
  struct flock lock = whole_file_for_writing();
  return ::fcntl(fd, F_GETLK, &lock) == 0 && lock.l_type != F_UNLCK;
}

// Whether `error`, from take_record_lock(), says another process holds one.
inline bool held_by_a_record_lock(int error) {
  return error == EAGAIN || error == EACCES;
}

// Takes the flock a run holds a bulletin, or its folder, with: exclusive,
// without waiting. Returns 0, or the error number: EWOULDBLOCK where another
// open of the file holds one.
inline int take_flock(int fd) {
  return ::flock(fd, LOCK_EX | LOCK_NB) == 0 ? 0 : errno;
}

// Whether a run's take_flock() would fail on the file open as `fd`, a
// descriptor of the caller's own: tried, and let go at once. Returns 0 or
// the error number.
inline int try_flock(int fd) {
  int error = take_flock(fd);
  if (error == 0) {
    ::flock(fd, LOCK_UN);
  }
  return error;
}

}  // namespace quorveld
