/*
 * Takes and releases document locks by combining two things: lock files created next to documents,
 * and a lock.xml list in the settings folder that names the lock files this user made. LockAdd
 * creates the file and lists it. LockRelease and LockReleaseAll delete only files that are listed
 * and whose names contain ".lock", then rewrite or delete the list. Every call reads the list
 * fresh from disk, so no list is kept in memory between calls.
 */
#include "app/shell/lock_info.h"

#include <fcntl.h>
#include <unistd.h>

#include <tinyxml2.h>

#include <algorithm>
#include <cerrno>

#include "engine/util/code_page.h"
#include "engine/util/file_probe.h"
#include "engine/util/file_read.h"
#include "engine/util/native_path.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

namespace {

constexpr const char16_t* kUntitled = u"Untitled";
constexpr const char16_t* kListName = u"lock.xml";

// This tests for ".lock" anywhere in the name, not only at its end. It is the guard that limits
// which listed entries may be deleted.
bool HasLockSuffix(const std::u16string& entry) { return entry.find(u".lock") != std::u16string::npos; }

// Creates the lock file only when no file of that name exists, so that two users
// cannot both believe they hold it.
bool CreateLockFile(const std::u16string& path, const std::u16string& user) {
  std::string native;
  if (!ToNativePath(path, native)) return false;
  // O_EXCL makes the open fail when the file already exists, so an existing lock is never
  // truncated or taken over.
  const int fd = ::open(native.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) return false;
  std::string bytes;
  bytes.reserve(user.size() * 2);
  // Each char16_t is written low byte first, which gives UTF-16 little-endian with no byte-order
  // mark.
  for (char16_t c : user) {
    bytes.push_back(static_cast<char>(c & 0xFF));
    bytes.push_back(static_cast<char>(c >> 8));
  }
  size_t done = 0;
  bool ok = true;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    // A write interrupted by a signal is retried. A zero or other failed write ends the loop as an
    // error.
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  // A failed close also counts as a failed write.
  if (::close(fd) != 0) ok = false;
  // A half-written lock would name nobody; take it away again.
  if (!ok) ::unlink(native.c_str());
  return ok;
}

}  // namespace

void CLockInfo::GetLockList(const std::u16string& folder, std::vector<std::u16string>& list) {
  CFileRead file;
  if (!file.Open(folder + kListName)) return;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlText(reinterpret_cast<const char*>(file.buffer.data()), file.buffer.size(), &doc)) return;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Files");
  if (!root) return;
  for (tinyxml2::XMLElement* e = root->FirstChildElement("File"); e; e = e->NextSiblingElement("File"))
    list.push_back(AttributeUnicode(e, "name"));
}

bool CLockInfo::SaveLockList(const std::u16string& folder, const std::vector<std::u16string>& list) {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Files");
  doc.InsertEndChild(root);
  for (const std::u16string& entry : list) {
    tinyxml2::XMLElement* e = doc.NewElement("File");
    SetAttributeUnicode(e, "name", entry);
    root->InsertEndChild(e);
  }
  return XmlSaveFile(doc, folder + kListName);
}

std::u16string CLockInfo::ReadLockUser(const std::u16string& lockPath) {
  CFileRead file;
  if (!file.Open(lockPath)) return {};
  std::u16string text;
  text.reserve(file.buffer.size() / 2);
  // A trailing odd byte does not make a whole character and is dropped.
  for (size_t i = 0; i + 1 < file.buffer.size(); i += 2)
    text.push_back(static_cast<char16_t>(file.buffer[i] | (file.buffer[i + 1] << 8)));
  return text;
}

bool CLockInfo::LockAdd(const std::u16string& folder, const std::u16string& documentPath) const {
  // Documents that were never saved have no path beside which a lock could be placed.
  if (!enabled || documentPath == kUntitled) return false;
  const std::u16string lockPath = documentPath + u".lock";
  std::vector<std::u16string> list;
  GetLockList(folder, list);
  // An entry that is already listed counts as held, and no file is created again.
  bool held = std::find(list.begin(), list.end(), lockPath) != list.end();
  if (!held && CreateLockFile(lockPath, userName)) {
    list.push_back(lockPath);
    held = true;
  }
  // The list is rewritten even when it did not change, and a failed save is ignored.
  SaveLockList(folder, list);
  return held;
}

void CLockInfo::LockRelease(const std::u16string& folder, const std::u16string& documentPath) const {
  if (!enabled || documentPath == kUntitled) return;
  const std::u16string lockPath = documentPath + u".lock";
  std::vector<std::u16string> list;
  GetLockList(folder, list);
  // The search runs from the end, so only the last matching entry is removed. std::next(it).base()
  // turns the reverse iterator into the forward iterator of that same element.
  auto it = std::find(list.rbegin(), list.rend(), lockPath);
  if (it != list.rend()) {
    if (HasLockSuffix(*it)) NRemoveFile(*it);
    list.erase(std::next(it).base());
  }
  SaveLockList(folder, list);
}

void CLockInfo::LockReleaseAll(const std::u16string& folder) {
  std::vector<std::u16string> list;
  GetLockList(folder, list);
  for (const std::u16string& entry : list)
    if (HasLockSuffix(entry)) NRemoveFile(entry);
  // The list file itself is deleted rather than emptied.
  NRemoveFile(folder + kListName);
}

}  // namespace sarn
