#pragma once

#include <array>
#include <cstdint>

#include "map/byte_io.h"
#include "map/geometry.h"

class Camera;
struct Colour;

// Lower body: neck, hip, two knees, two feet. Key frames face left.
struct LowerBodyKind {
  static constexpr int kVertexCount = 6;
  static constexpr std::array<WorldPoint, 6> kDefault = {
      {{0, -14}, {0, -2}, {-5, 5}, {5, 5}, {-5, 12}, {5, 12}}};
  static constexpr std::array<std::array<int, 2>, 5> kBones = {
      {{0, 1}, {1, 2}, {1, 3}, {2, 4}, {3, 5}}};
};

// Upper body: shoulder, two elbows, two hands; vertex 3 holds the weapon.
struct UpperBodyKind {
  static constexpr int kVertexCount = 5;
  static constexpr std::array<WorldPoint, 5> kDefault = {
      {{0, 0}, {-5, 5}, {5, 5}, {-10, 8}, {3, 8}}};
  static constexpr std::array<std::array<int, 2>, 4> kBones = {{{0, 1}, {0, 2}, {1, 3}, {2, 4}}};
};

// A pose: the vertices of one skeleton kind, relative to its origin until moved.
template <class Kind>
class SkeletonPose {
 public:
  static constexpr int kVertexCount = Kind::kVertexCount;
  static constexpr size_t kFileBytes = kVertexCount * 8;

  SkeletonPose() : vertices_(Kind::kDefault) {}

  WorldPoint& vertex(int i) { return vertices_[i]; }
  const WorldPoint& vertex(int i) const { return vertices_[i]; }

  void translate(float dx, float dy);
  // Mirrors about the skeleton's own origin.
  void mirror();
  void interpolate(const SkeletonPose& a, const SkeletonPose& b, float t);
  // One line per bone, in world coordinates, the same colour at both ends.
  void draw(Camera& camera, Colour colour) const;

  void writeVertices(ByteWriter& out) const;
  // False, with the pose unchanged, when fewer than kFileBytes remain.
  bool readVertices(ByteReader& in);
  bool isFinite() const;

  bool operator==(const SkeletonPose&) const = default;

 private:
  std::array<WorldPoint, Kind::kVertexCount> vertices_;
};

using LowerSkeleton = SkeletonPose<LowerBodyKind>;
using UpperSkeleton = SkeletonPose<UpperBodyKind>;
