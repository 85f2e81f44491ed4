#pragma once
// One running instance per user. The first start listens on a local socket named
// per user; a later start connects, hands over the path it was given and ends.
//
// Hand-off message: the identifier 0x48064806 (4 bytes, little-endian), the length
// of the path in bytes (8 bytes, little-endian), then the path in UTF-8. A length
// of 0 only brings the running window to the front.

#include <QObject>
#include <QString>

#include <cstdint>
#include <string>

class QLocalServer;
class QLocalSocket;

namespace sarn {

constexpr uint32_t kHandOffMagic = 0x48064806u;
// Paths longer than this are refused by the receiver, so a stray client cannot make
// it hold unbounded memory.
constexpr uint64_t kHandOffMaxBytes = 1u << 20;

// The socket of the current user: $XDG_RUNTIME_DIR/tavrik++.instance, else
// <temp>/tavrik++-<uid>.instance.
QString InstanceSocketName();

// The path a start was given, made absolute against this process's current folder:
// the running instance has a current folder of its own. Empty stays empty.
std::u16string AbsoluteArgumentPath(const QString& argument);

// The hand-off bytes for a path.
QByteArray EncodeHandOff(const std::u16string& path);

// Splits one complete hand-off off the front of `buffer`. Returns 1 with the path
// when one was complete, 0 when more bytes are needed, -1 when the bytes are not a
// hand-off (wrong identifier or too long) and the connection should be dropped.
int DecodeHandOff(QByteArray& buffer, std::u16string& path);

// Tries to hand the path to a running instance. True when one took it (this start
// should then end with 0); false when none is running.
bool SendToRunningInstance(const QString& socketName, const std::u16string& path);

class CSingleInstance final : public QObject {
  Q_OBJECT

 public:
  explicit CSingleInstance(QObject* parent = nullptr);
  ~CSingleInstance() override;

  // Listens on the name; a stale socket left by a crashed run is removed and the
  // listen retried once. False when the name cannot be taken.
  bool Listen(const QString& socketName);

 signals:
  // A complete hand-off arrived (the path may be empty). Emitted from the event
  // loop after the socket's handler has returned, never from inside it.
  void received(const QString& path);

 private:
  void OnConnection();
  void Read(QLocalSocket& socket, QByteArray& buffer);

  QLocalServer* server_ = nullptr;
};

}  // namespace sarn
