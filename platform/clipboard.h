#pragma once
// The system clipboard as the engine sees it: a store of byte blocks under a few
// numbered formats, opened and closed around every exchange. The default is an
// in-memory clipboard private to the process (tests, command-line use); the
// application installs the Qt implementation at start-up.

#include <cstdint>
#include <map>
#include <vector>

namespace sarn {

// The formats the engine exchanges, numbered as the Windows standard formats.
enum class TClipFormat : int {
  Text = 1,  // 8-bit text followed by one zero byte
  Dib = 8,   // a packed device-independent bitmap (header, masks, colours, pixels)
  Dif = 5,   // the private block of this program
};

class IClipboard {
 public:
  virtual ~IClipboard() = default;
  // False when the clipboard cannot be had (held by someone else).
  virtual bool Open() = 0;
  virtual void Close() = 0;
  // Only between Open and Close.
  virtual bool Empty() = 0;
  // Adds or replaces one format and keeps the others; false when refused.
  virtual bool SetData(TClipFormat format, const std::vector<uint8_t>& bytes) = 0;
  // False when the format is not on the clipboard.
  virtual bool GetData(TClipFormat format, std::vector<uint8_t>* bytes) = 0;
  virtual bool HasFormat(TClipFormat format) = 0;
};

// A clipboard held in memory. Tests use its switches to play another program that
// holds the clipboard or refuses a format.
class CMemoryClipboard final : public IClipboard {
 public:
  bool Open() override;
  void Close() override;
  bool Empty() override;
  bool SetData(TClipFormat format, const std::vector<uint8_t>& bytes) override;
  bool GetData(TClipFormat format, std::vector<uint8_t>* bytes) override;
  bool HasFormat(TClipFormat format) override;

  // While busy, Open fails.
  void SetBusy(bool busy) { busy_ = busy; }
  // SetData of this format fails (nothing refused after ClearRefusal).
  void SetRefused(TClipFormat format) { refused_ = static_cast<int>(format); }
  void ClearRefusal() { refused_ = 0; }
  bool IsOpen() const { return open_; }

 private:
  std::map<int, std::vector<uint8_t>> formats_;
  bool open_ = false;
  bool busy_ = false;
  int refused_ = 0;
};

// The installed clipboard (a process-wide in-memory one until SetClipboardService).
IClipboard& ClipboardService();

// Installs a clipboard (nullptr restores the in-memory default). The caller keeps
// ownership and keeps it alive until it is replaced.
void SetClipboardService(IClipboard* clipboard);

}  // namespace sarn
