/*
 * Keeps columns 0, 1 and 3 of the column-major matrix, without z.
 */
#include "platform/scene/Affine2.h"

#include "platform/scene/Transform.h"

namespace df {

Affine2 Affine2::FromWorld(const Transform& t) {
    const Mat4& m = t.LocalToWorldMatrix();
    return {m.m[0], m.m[1], m.m[4], m.m[5], m.m[12], m.m[13]};
}

}  // namespace df
