#include "app/shell/single_instance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>

#include <unistd.h>

#include <cstdlib>
#include <memory>

namespace sarn {

namespace {

constexpr int kHeaderBytes = 12;
constexpr int kConnectMs = 2000;

void PutLE(QByteArray& out, uint64_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.append(static_cast<char>((value >> (8 * i)) & 0xFF));
}

uint64_t GetLE(const QByteArray& in, int offset, int bytes) {
  uint64_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<uint64_t>(static_cast<uint8_t>(in[offset + i])) << (8 * i);
  return v;
}

}  // namespace

QString InstanceSocketName() {
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (runtime && *runtime && QDir::isAbsolutePath(QString::fromLocal8Bit(runtime))) {
    return QDir(QString::fromLocal8Bit(runtime)).filePath(QStringLiteral("tavrik++.instance"));
  }
  return QDir(QDir::tempPath()).filePath(QStringLiteral("tavrik++-%1.instance").arg(getuid()));
}

std::u16string AbsoluteArgumentPath(const QString& argument) {
  if (argument.isEmpty()) return {};
  return QDir::current().absoluteFilePath(argument).toStdU16String();
}

QByteArray EncodeHandOff(const std::u16string& path) {
  const QByteArray utf8 = QString::fromStdU16String(path).toUtf8();
  QByteArray out;
  PutLE(out, kHandOffMagic, 4);
  PutLE(out, static_cast<uint64_t>(utf8.size()), 8);
  out.append(utf8);
  return out;
}

int DecodeHandOff(QByteArray& buffer, std::u16string& path) {
  if (buffer.size() >= 4 && GetLE(buffer, 0, 4) != kHandOffMagic) return -1;
  if (buffer.size() < kHeaderBytes) return 0;
  const uint64_t length = GetLE(buffer, 4, 8);
  if (length > kHandOffMaxBytes) return -1;
  if (static_cast<uint64_t>(buffer.size()) < kHeaderBytes + length) return 0;
  path =
      QString::fromUtf8(buffer.constData() + kHeaderBytes, static_cast<qsizetype>(length)).toStdU16String();
  buffer.remove(0, kHeaderBytes + static_cast<qsizetype>(length));
  return 1;
}

bool SendToRunningInstance(const QString& socketName, const std::u16string& path) {
  QLocalSocket socket;
  socket.connectToServer(socketName);
  if (!socket.waitForConnected(kConnectMs)) return false;
  socket.write(EncodeHandOff(path));
  while (socket.bytesToWrite() > 0) {
    if (!socket.waitForBytesWritten(kConnectMs)) break;
  }
  socket.disconnectFromServer();
  if (socket.state() != QLocalSocket::UnconnectedState) socket.waitForDisconnected(kConnectMs);
  // The running instance was there; whatever happened to the bytes, this start ends.
  return true;
}

CSingleInstance::CSingleInstance(QObject* parent) : QObject(parent), server_(new QLocalServer(this)) {
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, [this] { OnConnection(); });
}

CSingleInstance::~CSingleInstance() = default;

bool CSingleInstance::Listen(const QString& socketName) {
  if (server_->listen(socketName)) return true;
  if (server_->serverError() != QAbstractSocket::AddressInUseError) return false;
  // Nobody answered on the name (the caller tried to connect first): a stale
  // socket of a run that ended without removing it.
  QLocalServer::removeServer(socketName);
  return server_->listen(socketName);
}

void CSingleInstance::OnConnection() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    // Deleted from the event loop, never while one of its own signals runs.
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    auto buffer = std::make_shared<QByteArray>();
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, buffer] { Read(*socket, *buffer); });
    // Bytes that came with the connection itself.
    if (socket->bytesAvailable() > 0) Read(*socket, *buffer);
    // A sender that was gone before it was accepted sends no disconnected signal.
    if (socket->state() == QLocalSocket::UnconnectedState) socket->deleteLater();
  }
}

void CSingleInstance::Read(QLocalSocket& socket, QByteArray& buffer) {
  buffer.append(socket.readAll());
  for (;;) {
    std::u16string path;
    const int r = DecodeHandOff(buffer, path);
    if (r == 0) return;
    if (r < 0) {
      buffer.clear();
      socket.abort();
      return;
    }
    // Whoever takes the path may run an event loop (a message box) in which this
    // socket disconnects and goes: it hears of the path only after this handler.
    QMetaObject::invokeMethod(
        this, [this, handed = QString::fromStdU16String(path)] { emit received(handed); },
        Qt::QueuedConnection);
  }
}

}  // namespace sarn
