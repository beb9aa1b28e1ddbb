/*
 * Implements the pose operations for both skeleton kinds, instantiated at the end for the lower
 * and the upper body. A pose is a fixed array of vertices. Drawing walks the kind's bone table,
 * and the file form is each vertex's x and then y, four bytes each.
 */
#include "anim/skeleton.h"

#include <cmath>

#include "render/camera.h"

template <class Kind>
void SkeletonPose<Kind>::translate(float dx, float dy) {
  for (WorldPoint& v : vertices_) {
    v.x += dx;
    v.y += dy;
  }
}

template <class Kind>
void SkeletonPose<Kind>::mirror() {
  for (WorldPoint& v : vertices_) v.x = -v.x;
}

template <class Kind>
void SkeletonPose<Kind>::interpolate(const SkeletonPose& a, const SkeletonPose& b, float t) {
  for (int i = 0; i < kVertexCount; ++i) {
    vertices_[i].x = a.vertices_[i].x + (b.vertices_[i].x - a.vertices_[i].x) * t;
    vertices_[i].y = a.vertices_[i].y + (b.vertices_[i].y - a.vertices_[i].y) * t;
  }
}

template <class Kind>
void SkeletonPose<Kind>::draw(Camera& camera, Colour colour) const {
  for (const auto& bone : Kind::kBones) {
    const WorldPoint& a = vertices_[bone[0]];
    const WorldPoint& b = vertices_[bone[1]];
    camera.DrawLine(a.x, a.y, b.x, b.y, colour, colour);
  }
}

template <class Kind>
void SkeletonPose<Kind>::writeVertices(ByteWriter& out) const {
  for (const WorldPoint& v : vertices_) {
    out.f32(v.x);
    out.f32(v.y);
  }
}

template <class Kind>
bool SkeletonPose<Kind>::readVertices(ByteReader& in) {
  // The whole size is checked first, so the loop can ignore readF32's results, and a short input
  // leaves the pose untouched.
  if (in.remaining() < kFileBytes) return false;
  for (WorldPoint& v : vertices_) {
    in.readF32(v.x);
    in.readF32(v.y);
  }
  return true;
}

template <class Kind>
bool SkeletonPose<Kind>::isFinite() const {
  for (const WorldPoint& v : vertices_) {
    if (!std::isfinite(v.x) || !std::isfinite(v.y)) return false;
  }
  return true;
}

template class SkeletonPose<LowerBodyKind>;
template class SkeletonPose<UpperBodyKind>;
