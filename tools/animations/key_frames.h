#pragma once

#include "anim/skeleton_animation.h"

namespace content {

// The soldiers' hand-made key frames, authored facing left (forward is -x).
LowerAnimationSet BodyAnimations();
UpperAnimationSet ArmAnimations();

}  // namespace content
