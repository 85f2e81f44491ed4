#pragma once
// File locks for documents in shared folders: a lock file beside each document a
// user has open (the document's name + ".lock", holding the user's name as UTF-16
// little-endian without byte-order mark), and the user's own list of the lock
// files he holds, lock.xml in his settings folder, so that they can be removed
// when documents close and, at the latest, at start and end of the program.
// Every file error is silent: the lock simply is not taken or not removed.

#include <string>
#include <vector>

namespace sarn {

class CLockInfo {
 public:
  // Appends the names listed in folder + "lock.xml" (nothing when it is missing or
  // does not parse or has no "Files" root).
  static void GetLockList(const std::u16string& folder, std::vector<std::u16string>& list);
  // Writes folder + "lock.xml" anew with the list (an empty list gives <Files/>).
  static bool SaveLockList(const std::u16string& folder, const std::vector<std::u16string>& list);
  // The user name held in a lock file; empty when it is missing, empty or unreadable.
  static std::u16string ReadLockUser(const std::u16string& lockPath);

  // Takes the lock of a document. The lock file is created exclusively: a lock
  // file that another user made first is never overwritten, and then the lock is
  // not listed (so that closing the document never deletes someone else's lock).
  // True when this user holds the lock afterwards.
  bool LockAdd(const std::u16string& folder, const std::u16string& documentPath) const;
  // Gives the lock of a document back: deletes the lock file when this user's list
  // names it and takes it off the list.
  void LockRelease(const std::u16string& folder, const std::u16string& documentPath) const;
  // Removes every lock file of this user's list and the list itself (whether or not
  // locking is enabled).
  static void LockReleaseAll(const std::u16string& folder);

  bool enabled = false;
  std::u16string userName = u"UserName";
};

}  // namespace sarn
