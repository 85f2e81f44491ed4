#pragma once
// The document as its vector objects see it. Objects live below the document model,
// so they reach the size and resolution of their document through this interface,
// which the document's core implements.

namespace sarn {

class CVectorDocument {
 public:
  virtual int Width() const = 0;
  virtual int Height() const = 0;
  virtual int Dpi() const = 0;

 protected:
  ~CVectorDocument() = default;
};

}  // namespace sarn
