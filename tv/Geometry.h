// Points and rectangles in screen cells. A TRect covers A (inclusive) to B (exclusive), so an
// empty rectangle has B.X <= A.X or B.Y <= A.Y.
#pragma once

#include <algorithm>

namespace tv {

struct TPoint {
  int X = 0;
  int Y = 0;
  friend bool operator==(TPoint, TPoint) = default;
  TPoint operator+(TPoint o) const { return {X + o.X, Y + o.Y}; }
  TPoint operator-(TPoint o) const { return {X - o.X, Y - o.Y}; }
};

struct TRect {
  TPoint A;
  TPoint B;

  TRect() = default;
  TRect(int ax, int ay, int bx, int by) : A{ax, ay}, B{bx, by} {}
  TRect(TPoint a, TPoint b) : A(a), B(b) {}

  friend bool operator==(const TRect&, const TRect&) = default;

  TRect& Move(int dx, int dy) {
    A.X += dx; A.Y += dy; B.X += dx; B.Y += dy;
    return *this;
  }
  TRect& Grow(int dx, int dy) {
    A.X -= dx; A.Y -= dy; B.X += dx; B.Y += dy;
    return *this;
  }
  TRect& Intersect(const TRect& r) {
    A.X = std::max(A.X, r.A.X); A.Y = std::max(A.Y, r.A.Y);
    B.X = std::min(B.X, r.B.X); B.Y = std::min(B.Y, r.B.Y);
    return *this;
  }
  bool Contains(TPoint p) const { return p.X >= A.X && p.X < B.X && p.Y >= A.Y && p.Y < B.Y; }
  bool Empty() const { return A.X >= B.X || A.Y >= B.Y; }
  int Width() const { return B.X - A.X; }
  int Height() const { return B.Y - A.Y; }
};

}  // namespace tv
