#pragma once
// A point (or a pair of per-axis factors) of the plane. A plain value, copied freely;
// point lists are std::vector<CVector2<double>>, a polygon closing implicitly from its
// last point to its first.

namespace sarn {

template <class T>
struct CVector2 {
  T x{};
  T y{};

  constexpr CVector2() = default;
  constexpr CVector2(T px, T py) : x(px), y(py) {}

  constexpr void Set(T px, T py) {
    x = px;
    y = py;
  }

  constexpr CVector2 operator+(const CVector2& o) const { return {x + o.x, y + o.y}; }
  constexpr CVector2 operator-(const CVector2& o) const { return {x - o.x, y - o.y}; }
  constexpr CVector2 operator*(T s) const { return {x * s, y * s}; }
  constexpr CVector2& operator+=(const CVector2& o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr CVector2& operator-=(const CVector2& o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr bool operator==(const CVector2& o) const = default;
};

}  // namespace sarn
